#!/usr/bin/env python3
"""Signs a Windows program with the retailer's code-signing certificate (SHA-256 Authenticode, with
osslsigncode), at build time: cmake/signing.cmake runs it for each program.

The password comes from the file QUARVEL_SIGNING_PASSWORD_FILE names, else from the environment
variable QUARVEL_SIGNING_PASSWORD; one line end at its end is not part of it. It reaches openssl and
osslsigncode on their standard input, never on a command line, and is never printed.

Before signing, the certificate is checked: the password opens it, it holds one certificate with its
key, valid now and meant for code signing. The signed program is written to a temporary name and
renamed to OUT; on any failure OUT is removed, so no unsigned file stands where a signed one
belongs.
"""

import argparse
import datetime
import os
import re
import subprocess
import sys


class Refused(Exception):
    """The signing cannot go on; the message says why, naming the build setting to change."""


def password(password_file):
    if password_file:
        try:
            with open(password_file, "rb") as source:
                text = source.read()
        except OSError as error:
            raise Refused(f"QUARVEL_SIGNING_PASSWORD_FILE: cannot read {password_file} "
                          f"({error.strerror})") from None
    elif b"QUARVEL_SIGNING_PASSWORD" in os.environb:
        text = os.environb[b"QUARVEL_SIGNING_PASSWORD"]
    else:
        raise Refused("QUARVEL_SIGNING_CERTIFICATE is set but its password is not: set "
                      "QUARVEL_SIGNING_PASSWORD_FILE at configure, or the environment variable "
                      "QUARVEL_SIGNING_PASSWORD for the build")
    for line_end in (b"\r\n", b"\n"):
        if text.endswith(line_end):
            return text[: -len(line_end)]
    return text


def where_the_password_is(password_file):
    if password_file:
        return f"the password in QUARVEL_SIGNING_PASSWORD_FILE ({password_file})"
    return "the password in the environment variable QUARVEL_SIGNING_PASSWORD"


def signing_certificate(args, secret):
    """The PEM of the certificate that goes with the PKCS#12 file's key."""
    base = [args.openssl, "pkcs12", "-in", args.certificate, "-passin", "stdin", "-nokeys",
            "-clcerts"]
    for legacy in ([], ["-legacy"]):  # Older exports encrypt with RC2, which needs -legacy.
        done = subprocess.run(base + legacy, input=secret + b"\n", capture_output=True)
        if done.returncode == 0 or b"unsupported" not in done.stderr:
            break
    if done.returncode != 0:
        error = done.stderr.decode(errors="replace")
        if "mac verify" in error.lower() or "invalid password" in error.lower():
            raise Refused(f"{where_the_password_is(args.password_file)} does not open "
                          f"QUARVEL_SIGNING_CERTIFICATE ({args.certificate})")
        first = error.strip().splitlines()[0] if error.strip() else "no message"
        raise Refused(f"QUARVEL_SIGNING_CERTIFICATE ({args.certificate}) is not a PKCS#12 file "
                      f"openssl can read: {first}")
    pem = done.stdout.decode()
    count = pem.count("-----BEGIN CERTIFICATE-----")
    if count != 1:
        raise Refused(f"QUARVEL_SIGNING_CERTIFICATE ({args.certificate}) holds {count} "
                      "certificates with a private key, not one: export the code-signing "
                      "certificate with its key (and its chain)")
    return pem


def openssl_date(text):
    return datetime.datetime.strptime(text, "%b %d %H:%M:%S %Y GMT").replace(
        tzinfo=datetime.timezone.utc)


def check_certificate(args, pem):
    done = subprocess.run([args.openssl, "x509", "-noout", "-subject", "-startdate", "-enddate",
                           "-ext", "extendedKeyUsage,keyUsage"], input=pem, capture_output=True,
                          text=True, check=True)
    facts = done.stdout
    subject = re.search(r"^subject=\s*(.*)$", facts, re.M).group(1)
    start = openssl_date(re.search(r"^notBefore=(.*)$", facts, re.M).group(1))
    end = openssl_date(re.search(r"^notAfter=(.*)$", facts, re.M).group(1))
    named = f'QUARVEL_SIGNING_CERTIFICATE ({args.certificate}): the certificate "{subject}"'
    now = datetime.datetime.now(datetime.timezone.utc)
    if now > end:
        raise Refused(f"{named} expired on {end:%Y-%m-%d %H:%M} UTC")
    if now < start:
        raise Refused(f"{named} is valid only from {start:%Y-%m-%d %H:%M} UTC")
    usage = re.search(r"Extended Key Usage:.*\n\s*(.*)", facts)
    if not usage or "Code Signing" not in usage.group(1).split(", "):
        found = usage.group(1).strip() if usage else "none"
        raise Refused(f"{named} is not meant for code signing (its extended key usage: {found})")
    key_usage = re.search(r"X509v3 Key Usage:.*\n\s*(.*)", facts)
    if key_usage and "Digital Signature" not in key_usage.group(1):
        raise Refused(f"{named} is not meant for code signing (its key usage: "
                      f"{key_usage.group(1).strip()})")


def sign(args, secret, unfinished):
    command = [args.osslsigncode, "sign", "-pkcs12", args.certificate, "-readpass", "/dev/stdin",
               "-h", "sha256", "-n", args.description]
    if args.timestamp_url:
        command += ["-ts", args.timestamp_url]
    command += ["-in", args.input, "-out", unfinished]
    done = subprocess.run(command, input=secret + b"\n", capture_output=True)
    if done.returncode != 0:
        said = (done.stdout + done.stderr).decode(errors="replace").strip()
        setting = "QUARVEL_SIGNING_CERTIFICATE"
        if args.timestamp_url and "timestamp" in said.lower():
            setting = f"QUARVEL_SIGNING_TIMESTAMP_URL ({args.timestamp_url})"
        raise Refused(f"osslsigncode could not sign {args.input} ({setting}):\n{said}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--openssl", required=True)
    parser.add_argument("--osslsigncode", required=True)
    parser.add_argument("--certificate", required=True)
    parser.add_argument("--password-file", default="")
    parser.add_argument("--timestamp-url", default="")
    parser.add_argument("--description", required=True, help="the program's name in prompts")
    parser.add_argument("input", help="the unsigned program")
    parser.add_argument("out", help="the signed program")
    args = parser.parse_args()

    unfinished = args.out + ".unfinished"
    for stale in (args.out, unfinished):
        if os.path.exists(stale):
            os.remove(stale)
    try:
        if not os.path.isfile(args.certificate):
            raise Refused(f"QUARVEL_SIGNING_CERTIFICATE: there is no file {args.certificate}")
        secret = password(args.password_file)
        check_certificate(args, signing_certificate(args, secret))
        sign(args, secret, unfinished)
        os.chmod(unfinished, os.stat(args.input).st_mode)
        os.replace(unfinished, args.out)
    except Refused as refused:
        if os.path.exists(unfinished):
            os.remove(unfinished)
        sys.exit(f"Not signed: {refused}")


if __name__ == "__main__":
    main()
