#!/usr/bin/env python3
"""tools/install-deps.sh against stand-ins of apt-get, dpkg, dpkg-query and sudo on the PATH:
which lists it installs, and how it meets a package manager that holds the lock.

Usage: install_deps_test.py TOOLS_DIR
"""

import os
import stat
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from case_table import Failed, run_cases  # noqa: E402

# The stand-ins log their arguments, one call a line. apt-get update fails with apt's own message
# while the file "busy" holds a number above 0, counting it down, and fails otherwise while "broken"
# exists. dpkg-query knows the packages listed in "installed".
STAND_INS = {
    "apt-get": """#!/bin/sh
echo "apt-get $*" >> "$WORK/calls"
case " $* " in *" update "*)
    busy=$(cat "$WORK/busy" 2>/dev/null || echo 0)
    if [ "$busy" -gt 0 ]; then
        echo $((busy - 1)) > "$WORK/busy"
        echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1 (apt-get)" >&2
        exit 100
    fi
    [ ! -e "$WORK/broken" ] || { echo "E: The repository is not signed." >&2; exit 100; }
esac
""",
    "dpkg-query": """#!/bin/sh
eval "package=\\${$#}"
grep -qx "$package" "$WORK/installed" 2>/dev/null && echo "install ok installed"
""",
    "dpkg": """#!/bin/sh
echo "dpkg $*" >> "$WORK/calls"
case $1 in --print-architecture) echo amd64 ;; esac
""",
    "sudo": """#!/bin/sh
exec "$@"
""",
}


def read_list(tools, name):
    with open(os.path.join(tools, f"packages-{name}.txt")) as lines:
        return [line.split("#")[0].strip() for line in lines if line.split("#")[0].strip()]


def run(tools, work, *lists, busy=0, broken=False, installed=()):
    with open(os.path.join(work, "busy"), "w") as f:
        f.write(str(busy))
    if broken:
        open(os.path.join(work, "broken"), "w").close()
    with open(os.path.join(work, "installed"), "w") as f:
        f.write("".join(f"{package}\n" for package in installed))
    env = dict(os.environ, WORK=work, PATH=os.path.join(work, "bin") + os.pathsep +
               os.environ["PATH"])
    done = subprocess.run([os.path.join(tools, "install-deps.sh"), *lists], env=env,
                          capture_output=True, text=True)
    calls_file = os.path.join(work, "calls")
    calls = open(calls_file).read().splitlines() if os.path.exists(calls_file) else []
    return done.returncode, done.stdout + done.stderr, calls


def installs(calls):
    """The packages of the install call, and its options."""
    found = [call.split()[1:] for call in calls if " install " in f" {call} "]
    if len(found) != 1:
        raise Failed(f"expected one install call: {calls}")
    words = found[0]
    return [w for w in words if not w.startswith("-") and "=" not in w and w != "install"], words


def case_run_list_only(tools, work):
    """./run.sh's list is all it installs: nothing from the test list, no i386."""
    status, out, calls = run(tools, work, "run")
    packages, _ = installs(calls)
    if status != 0 or packages != read_list(tools, "run"):
        raise Failed(f"status {status}, installed {packages}\n{out}")
    if any("add-architecture" in call for call in calls):
        raise Failed(f"an architecture was added: {calls}")


def case_both_lists(tools, work):
    """./test.sh's lists: both, less what is installed, i386 added for wine32:i386."""
    installed = read_list(tools, "run")[:3]
    status, out, calls = run(tools, work, "run", "test", installed=installed)
    packages, _ = installs(calls)
    expected = [p for p in read_list(tools, "run") + read_list(tools, "test") if p not in installed]
    if status != 0 or packages != expected:
        raise Failed(f"status {status}, installed {packages}, not {expected}\n{out}")
    if "dpkg --add-architecture i386" not in calls:
        raise Failed(f"i386 was not added: {calls}")


def case_busy_lock(tools, work):
    """An update that meets another one's lock is tried again; the install waits for dpkg's lock
    through apt-get's own option."""
    status, out, calls = run(tools, work, "run", busy=1)
    updates = [call for call in calls if call.endswith(" update")]
    if status != 0 or len(updates) != 2 or "Waiting for another package manager" not in out:
        raise Failed(f"status {status}, calls {calls}\n{out}")
    _, words = installs(calls)
    if not any(word.startswith("DPkg::Lock::Timeout=") for word in words):
        raise Failed(f"the install does not wait for dpkg's lock: {words}")


def case_failed_update(tools, work):
    """Any other failure of the update ends it at once, with apt's message, nothing installed."""
    status, out, calls = run(tools, work, "run", broken=True)
    if status == 0 or "not signed" not in out or any(" install " in c for c in calls):
        raise Failed(f"status {status}, calls {calls}\n{out}")


def case_nothing_missing(tools, work):
    """With everything there, apt is not asked at all (no root, no network)."""
    status, out, calls = run(tools, work, "run", installed=read_list(tools, "run"))
    if status != 0 or calls:
        raise Failed(f"status {status}, calls {calls}\n{out}")


def case_unknown_list(tools, work):
    status, out, calls = run(tools, work, "everything")
    if status != 2 or "packages-everything.txt" not in out or calls:
        raise Failed(f"status {status}, calls {calls}\n{out}")


CASES = [case_run_list_only, case_both_lists, case_busy_lock, case_failed_update,
         case_nothing_missing, case_unknown_list]


def with_stand_ins(case, tools):
    def run_case(work):
        os.mkdir(os.path.join(work, "bin"))
        for name, text in STAND_INS.items():
            path = os.path.join(work, "bin", name)
            with open(path, "w") as script:
                script.write(text)
            os.chmod(path, stat.S_IRWXU)
        case(tools, work)
    return run_case


def main():
    tools = os.path.abspath(sys.argv[1])
    return run_cases([(case.__name__, with_stand_ins(case, tools)) for case in CASES],
                     "quarvel-install-deps-")

if __name__ == "__main__":
    sys.exit(main())
