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
    ("2001:db8::1", "is an IPv6 address without brackets"),
    ("[2001:db8::1]8080", "is not an IPv6 address in brackets"),
    ("[www.your-shop.com]", "is not an IPv6 address in brackets"),
    ("[2001:db8::1]:http", "has a port that is not a number"),
    ("[2001:db8::1]:65536", "has a port out of range"),
]
GOOD_HOSTS = ["www.your-shop.com", "shop.co.uk:8080", "127.0.0.1:1", "SHOP.COM:65535", "localhost",
              "[2001:db8::1]:8080", "[::1]", "[::ffff:192.0.2.1]:80"]
MAINTAINER = "Your Shop <support@your-shop.com>"
MAINTAINER_HOW = "-DQUARVEL_PACKAGE_MAINTAINER='Your Shop <support@your-shop.com>'"
STALE_DEB = "quarvel_1.0.0_amd64.deb"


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


def stale_package(build):
    """A package an earlier build left in the build folder."""
    os.makedirs(build, exist_ok=True)
    with open(os.path.join(build, STALE_DEB), "w") as stale:
        stale.write("an earlier package")


def check_no_stale_package(build, when):
    if os.path.exists(os.path.join(build, STALE_DEB)):
        raise Failed(f"{when}: the earlier {STALE_DEB} is still in the build folder")


def release_refuses_the_placeholder(args, work):
    """A build to ship without the host set says how to set it, and leaves no earlier package
    behind; with the host it configures."""
    build = os.path.join(work, "build")
    stale_package(build)
    status, out = configure(args, build, "-DBUILD_TESTING=OFF", "-DQUARVEL_QT=OFF",
                            "-DQUARVEL_RELEASE=ON")
    if status == 0 or f"the placeholder {PLACEHOLDER}" not in out or HOW not in out:
        raise Failed(f"status {status}:\n{out}")
    check_no_stale_package(build, "configure refused")
    status, out = configure(args, build, "-DQUARVEL_RETAILER_HOST=www.your-shop.com")
    if status != 0:
        raise Failed(f"with the host set, status {status}:\n{out}")


def release_refuses_the_placeholder_maintainer(args, work):
    """A package to ship names the retailer as its maintainer: a build to ship refuses the
    placeholder and says how to set it; set, it is the package's Maintainer and the changelog's."""
    build = os.path.join(work, "build")
    stale_package(build)
    host = "-DQUARVEL_RETAILER_HOST=www.your-shop.com"
    status, out = configure(args, build, "-DBUILD_TESTING=OFF", "-DQUARVEL_RELEASE=ON", host)
    if status == 0 or "QUARVEL_PACKAGE_MAINTAINER is the placeholder" not in out \
            or MAINTAINER_HOW not in out:
        raise Failed(f"status {status}:\n{out}")
    check_no_stale_package(build, "configure refused")
    status, out = configure(args, build, "-DQUARVEL_PACKAGE_MAINTAINER=support@your-shop.com")
    if status == 0 or "is not a name and an address" not in out:
        raise Failed(f"a bare address: status {status}:\n{out}")
    status, out = configure(args, build, f"-DQUARVEL_PACKAGE_MAINTAINER={MAINTAINER}")
    if status != 0:
        raise Failed(f"with the maintainer set, status {status}:\n{out}")
    with open(os.path.join(build, "CPackConfig.cmake")) as config:
        if f'set(CPACK_DEBIAN_PACKAGE_MAINTAINER "{MAINTAINER}")' not in config.read():
            raise Failed("the package's Maintainer is not the one set")
    with open(os.path.join(build, "app", "linux", "changelog")) as changelog:
        if f" -- {MAINTAINER}  " not in changelog.read():
            raise Failed("the changelog is not signed by the maintainer set")


def package_refuses_the_placeholder_maintainer(args, work):
    """A development build for a retailer's host packages only with the retailer's maintainer;
    the refusal comes before anything is copied, and removes the build's earlier package."""
    build = os.path.join(work, "build")
    status, out = configure(args, build, "-DBUILD_TESTING=OFF",
                            "-DQUARVEL_RETAILER_HOST=www.your-shop.com")
    if status != 0:
        raise Failed(f"configure: status {status}:\n{out}")
    stale_package(build)
    done = subprocess.run([args.cpack, "--config", os.path.join(build, "CPackConfig.cmake")],
                          cwd=build, capture_output=True, text=True)
    out = one_line(done.stdout + done.stderr)
    if done.returncode == 0 or "maintainer is the placeholder" not in out \
            or MAINTAINER_HOW not in out:
        raise Failed(f"cpack: status {done.returncode}:\n{out}")
    check_no_stale_package(build, "cpack refused")
    if os.path.exists(os.path.join(build, "_CPack_Packages")):
        raise Failed("cpack installed the programs before refusing")


def package_refuses_the_placeholder(args, work):
    """A development build may look up the placeholder, but neither packages nor installs it:
    the refusal comes before anything is copied, and removes the build's earlier package."""
    build = os.path.join(work, "build")
    status, out = configure(args, build, "-DBUILD_TESTING=OFF")
    if status != 0 or f"Retailer's host: {PLACEHOLDER}, the placeholder" not in out:
        raise Failed(f"configure: status {status}:\n{out}")
    stale_package(build)
    for command in ([args.cpack, "--config", os.path.join(build, "CPackConfig.cmake")],
                    [args.cmake, "--install", build, "--prefix", os.path.join(work, "root")]):
        done = subprocess.run(command, cwd=build, capture_output=True, text=True)
        out = one_line(done.stdout + done.stderr)
        if done.returncode == 0 or "built for the placeholder host" not in out or HOW not in out:
            raise Failed(f"{command[0]}: status {done.returncode}:\n{out}")
        check_no_stale_package(build, f"{command[0]} refused")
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
              ("a release build refuses the placeholder maintainer",
               lambda work: release_refuses_the_placeholder_maintainer(args, work)),
              ("the package of a retailer's host refuses the placeholder maintainer",
               lambda work: package_refuses_the_placeholder_maintainer(args, work)),
              ("the package refuses the placeholder",
               lambda work: package_refuses_the_placeholder(args, work)),
              ("the package refuses a test host unless the tests ask",
               lambda work: package_refuses_a_test_host(args, work))])
    return run_cases(cases, "quarvel-host-")

if __name__ == "__main__":
    sys.exit(main())
