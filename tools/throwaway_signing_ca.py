#!/usr/bin/env python3
"""A throwaway certificate authority and the code-signing certificates it issues, made with openssl,
for checking the Windows programs' signing without the retailer's certificate: the signing tests and
tools/check-reproducible.sh. Nothing it makes is worth keeping.

Usage: throwaway_signing_ca.py FOLDER
writes FOLDER/ca.pem (the authority), FOLDER/signer.p12 (a code-signing certificate with its key)
and FOLDER/password (the PKCS#12 file's password, one line).
"""

import os
import subprocess
import sys

CODE_SIGNING = "extendedKeyUsage = codeSigning\nkeyUsage = critical, digitalSignature\n"
SERVER_ONLY = "extendedKeyUsage = serverAuth\nkeyUsage = critical, digitalSignature\n"

CA_CONFIG = """[ca]
default_ca = throwaway
[throwaway]
database = {folder}/index.txt
new_certs_dir = {folder}
serial = {folder}/serial
default_md = sha256
policy = anything
unique_subject = no
[anything]
commonName = supplied
organizationName = optional
"""


def openssl(*args, cwd):
    done = subprocess.run(["openssl", *args], cwd=cwd, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"openssl {args[0]} failed: {done.stderr.strip()}")


class ThrowawayCa:
    """An authority in FOLDER/ca.pem and ca.key, which issues certificates as asked."""

    def __init__(self, folder):
        self.folder = os.path.abspath(folder)
        os.makedirs(self.folder, exist_ok=True)
        self.pem = os.path.join(self.folder, "ca.pem")
        with open(os.path.join(self.folder, "ca.cnf"), "w") as config:
            config.write(CA_CONFIG.format(folder=self.folder))
        open(os.path.join(self.folder, "index.txt"), "w").close()
        with open(os.path.join(self.folder, "serial"), "w") as serial:
            serial.write("1000\n")
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key",
                "-out", "ca.pem", "-days", "2", "-subj", "/CN=Quarvel throwaway CA",
                "-addext", "basicConstraints = critical, CA:TRUE",
                "-addext", "keyUsage = critical, keyCertSign, cRLSign", cwd=self.folder)

    def issue(self, name, extensions=CODE_SIGNING, start=None, end=None):
        """A certificate NAME.pem with its key NAME.key; start and end as YYMMDDHHMMSSZ, or valid
        from now for two days."""
        with open(os.path.join(self.folder, f"{name}.ext"), "w") as ext:
            ext.write(extensions)
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", f"{name}.key",
                "-out", f"{name}.csr", "-subj", f"/CN=Quarvel throwaway {name}/O=Retailer",
                cwd=self.folder)
        dates = ["-startdate", start, "-enddate", end] if start else ["-days", "2"]
        openssl("ca", "-batch", "-config", "ca.cnf", "-cert", "ca.pem", "-keyfile", "ca.key",
                "-notext", "-in", f"{name}.csr", "-out", f"{name}.pem", "-extfile", f"{name}.ext",
                *dates, cwd=self.folder)
        return os.path.join(self.folder, f"{name}.pem")

    def pkcs12(self, name, password, with_chain=False, legacy=False):
        """NAME.p12: the certificate NAME with its key (and the authority's, with_chain), under
        password, which passes to openssl on its standard input, never on its command line;
        legacy: encrypted with RC2 and 3DES, as older Windows exports are."""
        options = ["-certfile", "ca.pem"] if with_chain else []
        options += ["-legacy"] if legacy else []
        done = subprocess.run(["openssl", "pkcs12", "-export", "-inkey", f"{name}.key",
                               "-in", f"{name}.pem", *options, "-out", f"{name}.p12",
                               "-passout", "stdin"], cwd=self.folder, input=password + "\n",
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"openssl pkcs12 failed: {done.stderr.strip()}")
        return os.path.join(self.folder, f"{name}.p12")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    ca = ThrowawayCa(sys.argv[1])
    password = "throwaway"
    ca.issue("signer")
    ca.pkcs12("signer", password)
    with open(os.path.join(ca.folder, "password"), "w") as out:
        out.write(password + "\n")


if __name__ == "__main__":
    main()
