#!/usr/bin/env python3
"""The retailer's host as a build meets it: configure stops on a host that would make a broken
address, a build to ship refuses the placeholder, and the placeholder is never packaged. Each case
configures this project afresh in a folder of its own and reads what cmake says.

Usage: retailer_host_test.py SOURCE_DIR CMAKE CPACK GENERATOR
"""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from case_table import Failed, run_cases  # noqa: E402

PLACEHOLDER = "retailer.example"
HOW = "-DQUARVEL_RETAILER_HOST=www.your-shop.com"

# A value of QUARVEL_RETAILER_HOST, and what configure says of it.
BAD_HOSTS = [
    ("", "is empty"),
    ("https://www.your-shop.com", "has a scheme"),
    ("http://www.your-shop.com/", "has a scheme"),
    ("www.your-shop.com/", "has a path"),
    ("www.your-shop.com/shop", "has a path"),
    ("www.your shop.com", "has a space"),
    ("www.your-shop.com:0", "has a port out of range"),
    ("www.your-shop.com:65536", "has a port out of range"),
    ("www.your-shop.com:1000000", "has a port out of range"),
    ("www.your-shop.com:", "has a port that is not a number"),
    ("www.your-shop.com:http", "has a port that is not a number"),
    ("www.your-shop.com:-1", "has a port that is not a number"),
    ("www..your-shop.com", "is not a host name"),
    ("www.your-shop.com.", "is not a host name"),
    ("-shop.com", "is not a host name"),
    ("www.your_shop.com", "is not a host name"),
    ("shop.com?x=1", "is not a host name"),
    ("user@shop.com", "is not a host name"),
]
GOOD_HOSTS = ["www.your-shop.com", "shop.co.uk:8080", "127.0.0.1:1", "SHOP.COM:65535", "localhost"]


def one_line(text):
    """cmake's message, unwrapped: it breaks long messages over indented lines."""
    return " ".join(text.split())


def configure(args, build, *options):
    done = subprocess.run([args.cmake, "-S", args.source, "-B", build, "-G", args.generator,
                           *options], capture_output=True, text=True)
    return done.returncode, one_line(done.stdout + done.stderr)


def fast(host, *options):
    """A configure of the programs alone: the host is checked before anything else is found."""
    return ["-DBUILD_TESTING=OFF", "-DQUARVEL_QT=OFF", f"-DQUARVEL_RETAILER_HOST={host}",
            *options]


def bad_host(args, work, host, says):
    status, out = configure(args, os.path.join(work, "build"), *fast(host))
    expected = f'QUARVEL_RETAILER_HOST "{host}" {says}'
    if status == 0 or expected not in out or HOW not in out:
        raise Failed(f"status {status}; expected {expected!r} and {HOW!r} in:\n{out}")


def good_host(args, work, host):
    status, out = configure(args, os.path.join(work, "build"), *fast(host))
    if status != 0 or f"Retailer's host: {host}" not in out:
        raise Failed(f"status {status}:\n{out}")


def release_refuses_the_placeholder(args, work):
    """A build to ship without the host set says how to set it; with the host it configures."""
    build = os.path.join(work, "build")
    status, out = configure(args, build, "-DBUILD_TESTING=OFF", "-DQUARVEL_QT=OFF",
                            "-DQUARVEL_RELEASE=ON")
    if status == 0 or f"the placeholder {PLACEHOLDER}" not in out or HOW not in out:
        raise Failed(f"status {status}:\n{out}")
    status, out = configure(args, build, "-DQUARVEL_RETAILER_HOST=www.your-shop.com")
    if status != 0:
        raise Failed(f"with the host set, status {status}:\n{out}")


def package_refuses_the_placeholder(args, work):
    """A development build may look up the placeholder, but neither packages nor installs it:
    the refusal comes before anything is copied."""
    build = os.path.join(work, "build")
    status, out = configure(args, build, "-DBUILD_TESTING=OFF")
    if status != 0 or f"Retailer's host: {PLACEHOLDER}, the placeholder" not in out:
        raise Failed(f"configure: status {status}:\n{out}")
    for command in ([args.cpack, "--config", os.path.join(build, "CPackConfig.cmake")],
                    [args.cmake, "--install", build, "--prefix", os.path.join(work, "root")]):
        done = subprocess.run(command, cwd=build, capture_output=True, text=True)
        out = one_line(done.stdout + done.stderr)
        if done.returncode == 0 or "built for the placeholder host" not in out or HOW not in out:
            raise Failed(f"{command[0]}: status {done.returncode}:\n{out}")
    if os.path.exists(os.path.join(work, "root")):
        raise Failed(f"installed: {os.listdir(os.path.join(work, 'root'))}")


def package_refuses_a_test_host(args, work):
    """A build for a host only tests use (the test presets' retailer.test, a stand-in on the
    loopback) packages and installs only when the tests ask for it."""
    for host in ("retailer.test", "127.0.0.1:47311"):
        build = os.path.join(work, host.replace(":", "_"))
        status, out = configure(args, build, "-DBUILD_TESTING=OFF",
                                f"-DQUARVEL_RETAILER_HOST={host}")
        if status != 0:
            raise Failed(f"configure for {host}: status {status}:\n{out}")
        install = [args.cmake, "--install", build, "--prefix", os.path.join(build, "root")]
        done = subprocess.run(install, cwd=build, capture_output=True, text=True)
        out = one_line(done.stdout + done.stderr)
        if done.returncode == 0 or f"built for {host}, a host only tests use" not in out \
                or HOW not in out or os.path.exists(os.path.join(build, "root")):
            raise Failed(f"install for {host}: status {done.returncode}:\n{out}")
        asked = subprocess.run(install, cwd=build, capture_output=True, text=True,
                               env=dict(os.environ, QUARVEL_PACKAGE_FOR_TESTS="1"))
        if "a host only tests use" in one_line(asked.stdout + asked.stderr):
            raise Failed(f"install for {host}, asked by the tests: refused")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("source", "cmake", "cpack", "generator"):
        parser.add_argument(name)
    args = parser.parse_args()
    cases = ([(f"bad host {host!r}", lambda work, h=host, w=says: bad_host(args, work, h, w))
              for host, says in BAD_HOSTS] +
             [(f"good host {host!r}", lambda work, h=host: good_host(args, work, h))
              for host in GOOD_HOSTS] +
             [("a release build refuses the placeholder",
               lambda work: release_refuses_the_placeholder(args, work)),
              ("the package refuses the placeholder",
               lambda work: package_refuses_the_placeholder(args, work)),
              ("the package refuses a test host unless the tests ask",
               lambda work: package_refuses_a_test_host(args, work))])
    return run_cases(cases, "quarvel-host-")

if __name__ == "__main__":
    sys.exit(main())
