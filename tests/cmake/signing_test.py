#!/usr/bin/env python3
"""The Windows programs signed as the retailer's release build signs them, offline: a throwaway
certificate authority made with openssl issues the certificates, the programs are built with the
`windows` preset's settings in BUILD (kept between runs, so that a later run only signs again), and
osslsigncode checks the signatures against that authority. Every certificate lies in a folder whose
name has a space, and the password has quotes in it.

Usage: signing_test.py SOURCE_DIR CMAKE BUILD
"""

import argparse
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools"))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "app", "win32"))
from case_table import Failed, run_cases  # noqa: E402
from pe_file import RT_VERSION, PeFile, version_info  # noqa: E402
from throwaway_signing_ca import SERVER_ONLY, ThrowawayCa  # noqa: E402

PASSWORD = "it's a \"quoted\" pass"
PROGRAMS = ["Quarvel.exe", "quarvel-report.exe"]
RETAILER = 'Mémoire "Shop" \\ Ltd'  # a quote, a backslash and UTF-8 in an rc string


def one_line(text):
    return " ".join(text.split())


class Release:
    """The nested build of the Windows programs, configured and built with the given settings."""

    def __init__(self, args, certificates):
        self.args = args
        self.build = args.build
        self.certificates = certificates

    def configure(self, certificate="", password_file="", timestamp_url="", *extra):
        done = subprocess.run(
            [self.args.cmake, "-S", self.args.source, "--preset", "windows", "-B", self.build,
             "-DQUARVEL_RETAILER_HOST=retailer.test", f"-DQUARVEL_RETAILER_NAME={RETAILER}",
             f"-DQUARVEL_SIGNING_CERTIFICATE={certificate}",
             f"-DQUARVEL_SIGNING_PASSWORD_FILE={password_file}",
             f"-DQUARVEL_SIGNING_TIMESTAMP_URL={timestamp_url}", *extra],
            capture_output=True, text=True)
        return done.returncode, one_line(done.stdout + done.stderr)

    def make(self, password=None):
        """Builds afresh what is signed; PASSWORD, when given, in the build's environment."""
        for program in PROGRAMS:
            if os.path.exists(self.shipped(program)):
                os.remove(self.shipped(program))
        environment = dict(os.environ)
        environment.pop("QUARVEL_SIGNING_PASSWORD", None)
        if password is not None:
            environment["QUARVEL_SIGNING_PASSWORD"] = password
        done = subprocess.run([self.args.cmake, "--build", self.build], env=environment,
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr

    def shipped(self, program):
        return os.path.join(self.build, "app", program)

    def unsigned(self, program):
        return os.path.join(self.build, "app", "unsigned", program)

    def signed_build(self, certificate, **settings):
        status, out = self.configure(certificate, settings.get("password_file", ""))
        if status != 0:
            raise Failed(f"configure failed:\n{out}")
        status, out = self.make(settings.get("password"))
        if status != 0:
            raise Failed(f"the build failed:\n{out}")
        if PASSWORD in out:
            raise Failed(f"the build printed the password:\n{out}")

    def refused_build(self, certificate, expected, **settings):
        """The build stops, saying EXPECTED, and leaves no program where a signed one belongs."""
        status, out = self.configure(certificate, settings.get("password_file", ""),
                                     settings.get("timestamp_url", ""))
        if status != 0:
            raise Failed(f"configure failed:\n{out}")
        status, out = self.make(settings.get("password", PASSWORD))
        if status == 0 or expected not in one_line(out):
            raise Failed(f"status {status}; expected {expected!r} in:\n{out}")
        if PASSWORD in out:
            raise Failed(f"the build printed the password:\n{out}")
        left = [program for program in PROGRAMS if os.path.exists(self.shipped(program))]
        if left:
            raise Failed(f"{left} left in {self.build}/app after a refused signing")
        return out


def verify(program, ca):
    done = subprocess.run(["osslsigncode", "verify", "-CAfile", ca, "-in", program],
                          capture_output=True, text=True)
    return done.returncode == 0, done.stdout + done.stderr


def check_signed(release, ca):
    for program in PROGRAMS:
        good, out = verify(release.shipped(program), ca)
        if not good or "Message digest algorithm  : SHA256" not in out:
            raise Failed(f"{program} does not verify as signed with SHA-256:\n{out}")
        if not os.access(release.shipped(program), os.X_OK):
            raise Failed(f"the signed {program} is not executable")


def signs_and_verifies(release, ca, work):
    """A good signature verifies, and removed it gives back the unsigned bytes; one byte changed in
    a signed program fails; the version information survives the signing."""
    password_file = os.path.join(release.certificates, "password")
    release.signed_build(release.certificates + "/signer.p12", password_file=password_file)
    check_signed(release, ca)
    for program in PROGRAMS:
        removed = os.path.join(work, program)
        subprocess.run(["osslsigncode", "remove-signature", "-in", release.shipped(program),
                        "-out", removed], check=True, capture_output=True)
        with open(removed, "rb") as a, open(release.unsigned(program), "rb") as b:
            if a.read() != b.read():
                raise Failed(f"{program} without its signature is not the unsigned build")
        _, _, strings = version_info(PeFile(release.shipped(program)).resources(RT_VERSION)[0])
        if strings.get("CompanyName") != RETAILER:
            raise Failed(f"the signed {program}'s version information: {strings}")
    changed = os.path.join(work, "changed.exe")
    shutil.copy(release.shipped("Quarvel.exe"), changed)
    with open(changed, "r+b") as program:
        program.seek(0x1000)
        byte = program.read(1)
        program.seek(0x1000)
        program.write(bytes([byte[0] ^ 0x01]))
    good, out = verify(changed, ca)
    if good:
        raise Failed(f"a changed byte still verifies:\n{out}")
    with open(os.path.join(release.build, "CMakeCache.txt")) as cache:
        if PASSWORD in cache.read():
            raise Failed("the password is in the CMake cache")


def password_off_command_lines(release, ca, work):
    """openssl and osslsigncode, found on the PATH as the build finds them, never get the password
    in their arguments, which every local user's ps shows: stand-ins that record their arguments,
    then run the real tool, sign with the password from the file and from the environment."""
    tools = os.path.join(work, "bin")
    os.mkdir(tools)
    calls = os.path.join(work, "calls")
    for tool in ("openssl", "osslsigncode"):
        with open(os.path.join(tools, tool), "w") as script:
            script.write("#!/bin/sh\n"
                         f"printf '%s\\0' \"$0\" \"$@\" >> '{calls}'\n"
                         f"printf '\\n' >> '{calls}'\n"
                         f"exec '{shutil.which(tool)}' \"$@\"\n")
        os.chmod(os.path.join(tools, tool), 0o755)
    path = os.environ["PATH"]
    os.environ["PATH"] = tools + os.pathsep + path
    try:
        release.configure("", "", "", "-UQUARVEL_OSSLSIGNCODE", "-UQUARVEL_OPENSSL")
        release.signed_build(release.certificates + "/signer.p12",
                             password_file=os.path.join(release.certificates, "password"))
        release.signed_build(release.certificates + "/signer.p12", password=PASSWORD + "\n")
    finally:
        os.environ["PATH"] = path
        release.configure("", "", "", "-UQUARVEL_OSSLSIGNCODE", "-UQUARVEL_OPENSSL")
    check_signed(release, ca)
    with open(calls, "rb") as recorded:
        runs = [line.split(b"\0")[:-1] for line in recorded.read().split(b"\0\n") if line]
    used = {os.path.basename(run[0]) for run in runs}
    if used != {b"openssl", b"osslsigncode"}:
        raise Failed(f"the stand-ins on the PATH ran as {sorted(used)}, not both")
    secret = PASSWORD.encode()
    for run in runs:
        if any(secret in argument for argument in run):
            raise Failed(f"the password is on a command line: {run}")


def password_from_environment(release, ca, work):
    """The environment's password, with a line end at its end as `$(cat file)` would not leave
    one but an editor's export might."""
    release.signed_build(release.certificates + "/signer.p12", password=PASSWORD + "\n")
    check_signed(release, ca)


def chain_in_pkcs12(release, ca, work):
    """A PKCS#12 file with the signer's certificate and its authority's signs with the signer's."""
    release.signed_build(release.certificates + "/chain.p12", password=PASSWORD)
    check_signed(release, ca)


def legacy_pkcs12(release, ca, work):
    """A PKCS#12 file encrypted as older Windows exports are (RC2), which OpenSSL 3 opens only with
    its legacy algorithms."""
    release.signed_build(release.certificates + "/legacy.p12", password=PASSWORD)
    check_signed(release, ca)


def wrong_password(release, ca, work):
    release.refused_build(release.certificates + "/signer.p12",
                          "the environment variable QUARVEL_SIGNING_PASSWORD does not open "
                          "QUARVEL_SIGNING_CERTIFICATE", password="not the password")


def no_password(release, ca, work):
    release.refused_build(release.certificates + "/signer.p12",
                          "set QUARVEL_SIGNING_PASSWORD_FILE at configure, or the environment "
                          "variable QUARVEL_SIGNING_PASSWORD", password=None)


def not_for_code_signing(release, ca, work):
    release.refused_build(release.certificates + "/server.p12",
                          "is not meant for code signing (its extended key usage: TLS Web "
                          "Server Authentication)")


def expired(release, ca, work):
    release.refused_build(release.certificates + "/expired.p12", "expired on 2021-01-01 00:00 UTC")


def timestamp_url_reaches_osslsigncode(release, ca, work):
    """The time-stamping server is asked for an RFC 3161 time stamp; this stand-in refuses, so the
    build stops, naming the setting."""
    requests = []

    class StandIn(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
            requests.append((self.path, self.headers.get("Content-Type"), body))
            self.send_response(503)
            self.end_headers()

        def log_message(self, *args):
            pass

    server = http.server.HTTPServer(("127.0.0.1", 0), StandIn)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/rfc3161"
    try:
        release.refused_build(release.certificates + "/signer.p12",
                              f"(QUARVEL_SIGNING_TIMESTAMP_URL ({url}))", timestamp_url=url)
    finally:
        server.shutdown()
    if not requests or requests[0][:2] != ("/rfc3161", "application/timestamp-query"):
        raise Failed(f"the time-stamping server was asked {[r[:2] for r in requests]}")


def configure_refuses(release, expected, *options):
    status, out = release.configure(*options)
    if status == 0 or expected not in out:
        raise Failed(f"status {status}; expected {expected!r} in:\n{out}")
    return out


def missing_certificate(release, ca, work):
    configure_refuses(release, "QUARVEL_SIGNING_CERTIFICATE: there is no file",
                      release.certificates + "/none.p12")


def missing_osslsigncode(release, ca, work):
    configure_refuses(release, "osslsigncode, which signs the Windows programs, is not installed",
                      release.certificates + "/signer.p12", "", "",
                      "-DQUARVEL_OSSLSIGNCODE=/nonexistent/osslsigncode")
    release.configure("", "", "", "-UQUARVEL_OSSLSIGNCODE")


def password_in_the_cache(release, ca, work):
    configure_refuses(release, "QUARVEL_SIGNING_PASSWORD is not a build setting",
                      release.certificates + "/signer.p12", "", "",
                      f"-DQUARVEL_SIGNING_PASSWORD={PASSWORD}")
    with open(os.path.join(release.build, "CMakeCache.txt")) as cache:
        if PASSWORD in cache.read():
            raise Failed("the refused password stayed in the CMake cache")


def unsigned_without_certificate(release, ca, work):
    status, out = release.configure()
    if status != 0 or "Quarvel.exe and quarvel-report.exe are not signed: no " \
                      "QUARVEL_SIGNING_CERTIFICATE" not in out:
        raise Failed(f"status {status}:\n{out}")
    status, out = release.make()
    if status != 0:
        raise Failed(f"the build failed:\n{out}")
    good, out = verify(release.shipped("Quarvel.exe"), ca)
    if good or "No signature found" not in out:
        raise Failed(f"the unsigned build's Quarvel.exe:\n{out}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("cmake")
    parser.add_argument("build")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="quarvel-signing-") as scratch:
        certificates = os.path.join(scratch, "signing certificates")
        ca = ThrowawayCa(certificates)
        ca.issue("signer")
        ca.pkcs12("signer", PASSWORD)
        ca.issue("chain")
        ca.pkcs12("chain", PASSWORD, with_chain=True)
        ca.issue("legacy")
        ca.pkcs12("legacy", PASSWORD, legacy=True)
        ca.issue("server", extensions=SERVER_ONLY)
        ca.pkcs12("server", PASSWORD)
        ca.issue("expired", start="200101000000Z", end="210101000000Z")
        ca.pkcs12("expired", PASSWORD)
        with open(os.path.join(certificates, "password"), "w") as out:
            out.write(PASSWORD + "\n")
        release = Release(args, certificates)
        cases = [signs_and_verifies, password_off_command_lines, password_from_environment,
                 chain_in_pkcs12, legacy_pkcs12,
                 wrong_password, no_password, not_for_code_signing, expired,
                 timestamp_url_reaches_osslsigncode, missing_certificate, missing_osslsigncode,
                 password_in_the_cache, unsigned_without_certificate]
        return run_cases([(case.__name__, lambda work, case=case: case(release, ca.pem, work))
                          for case in cases], "quarvel-signing-case-")


if __name__ == "__main__":
    sys.exit(main())
