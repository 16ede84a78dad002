#!/usr/bin/env python3
"""tools/capture-root.sh on a machine that has what a real one has: in a mount namespace of its
own, the captured machines' firmware tables and udev's records of them, the kernel's DMI identity
files, the memory total, the processor list, cpufreq's base frequency and the architecture are
mounted where the kernel and udev keep them. The capture read with quarvel-report --root must give
exactly what quarvel-report gives on that machine, and what it gives on the tree mounted there; the
machine's modules among it. As root the table is read; as an ordinary user, who cannot read it,
udev's record is. Without a way to make a mount namespace here the test is skipped (77).

Usage: capture_root_test.py CAPTURE_ROOT QUARVEL_REPORT DUMPS DMI_MEMORY_ID
"""

import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from case_table import Failed, run_cases  # noqa: E402

SKIPPED = 77
# The kernel's DMI identity files and the dmidecode keywords of what they hold.
IDENTITY = {"sys_vendor": "system-manufacturer", "product_name": "system-product-name",
            "product_version": "system-version", "product_serial": "system-serial-number",
            "board_vendor": "baseboard-manufacturer", "board_name": "baseboard-product-name",
            "bios_vendor": "bios-vendor", "bios_version": "bios-version"}
# Where the machine-like tree is mounted in the namespace, over what this machine has there.
MOUNTS = ["sys/firmware", "sys/class", "sys/devices/system/cpu", "run", "proc/meminfo",
          "proc/cpuinfo", "proc/sys/kernel/arch"]
CPUINFO = ("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: {name}\n"
           "cpu MHz\t\t: 2112.004\n\n")
# Runs in the namespace: mounts the tree, captures the machine into $2/captured and writes what
# quarvel-report finds on it to $2/machine.
IN_NAMESPACE = """set -e
tree=$1 work=$2 capture=$3 report=$4
shift 4
for place in "$@"; do mount --bind "$tree/$place" "/$place"; done
"$capture" "$work/captured" >/dev/null
"$report" >"$work/machine"
"$report" --json >"$work/machine.json"
"""


def write(path, contents):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb" if isinstance(contents, bytes) else "w") as file:
        file.write(contents)


def dmidecode(dump, keyword):
    return subprocess.run(["dmidecode", "--from-dump", dump, "-s", keyword], check=True,
                          capture_output=True, text=True).stdout


def machine_tree(args, root, machine, with_table):
    """A machine's root as the kernel and udev show it: the table only where it can be read."""
    dump = os.path.join(args.dumps, machine + ".bin")
    with open(dump, "rb") as file:
        table = file.read()
    tables = os.path.join(root, "sys/firmware/dmi/tables")
    os.makedirs(tables)
    if with_table:
        entry_length = table[6] if table.startswith(b"_SM3_") else table[5]
        write(os.path.join(tables, "smbios_entry_point"), table[:entry_length])
        write(os.path.join(tables, "DMI"), table[0x20:])
    for name, keyword in IDENTITY.items():
        write(os.path.join(root, "sys/class/dmi/id", name), dmidecode(dump, keyword))
    # udev's record of the DMI device: what its dmi_memory_id finds in the table, as udev keeps it.
    found = subprocess.run([args.dmi_memory_id, "-F", dump], check=True, capture_output=True,
                           text=True).stdout
    write(os.path.join(root, "run/udev/data/+dmi:id"),
          "I:1234567\n" + "".join(f"E:{line}\n" for line in found.splitlines() if line))
    write(os.path.join(root, "sys/devices/system/cpu/cpu0/cpufreq/base_frequency"), "1900000\n")
    write(os.path.join(root, "proc/meminfo"), "MemTotal:       23792736 kB\nMemFree: 1 kB\n")
    name = dmidecode(dump, "processor-version").splitlines()[-1].strip()
    write(os.path.join(root, "proc/cpuinfo"), CPUINFO.format(name=name))
    write(os.path.join(root, "proc/sys/kernel/arch"), "x86_64\n")


def report(args, *options):
    done = subprocess.run([args.report, *options], capture_output=True)
    if done.returncode != 0:
        raise Failed(f"quarvel-report {' '.join(options)}: status {done.returncode}: "
                     f"{done.stderr.decode(errors='replace')}")
    return done.stdout


def captured_as_the_machine(args, work, machine, with_table):
    tree = os.path.join(work, "tree")
    machine_tree(args, tree, machine, with_table)
    done = subprocess.run(args.unshare + ["sh", "-c", IN_NAMESPACE, "sh", tree, work,
                                          args.capture, args.report, *MOUNTS],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise Failed(f"in the namespace: status {done.returncode}: {done.stderr}")
    expected = {(): report(args, "--root", tree), ("--json",): report(args, "--root", tree, "--json")}
    slots = [line for line in expected[()].split(b"\r\n") if line.startswith(b"Slots: ")]
    if slots in ([], [b"Slots: "]):
        raise Failed(f"the machine's tree shows no module:\n{expected[()].decode()}")
    for options, seen in (((), "machine"), (("--json",), "machine.json")):
        with open(os.path.join(work, seen), "rb") as file:
            on_machine = file.read()
        if on_machine != expected[options]:
            raise Failed(f"{command(options)} on the machine differs from its tree, so the "
                         f"mounts are not the machine:\n{on_machine.decode()}")
        same_as_the_machine(args, work, options, on_machine)


def command(options):
    return " ".join(("quarvel-report",) + options)


def same_as_the_machine(args, work, options, on_machine):
    from_capture = report(args, "--root", os.path.join(work, "captured"), *options)
    if from_capture != on_machine:
        raise Failed(f"{command(options)} on the capture:\n{from_capture.decode()}\n"
                     f"on the machine:\n{on_machine.decode()}")


def this_machine_as_it_is(args, work):
    """The machine running the tests, whatever it has (often no table, no udev record)."""
    subprocess.run([args.capture, os.path.join(work, "captured")], check=True,
                   capture_output=True)
    for options in ((), ("--json",)):
        same_as_the_machine(args, work, options, report(args, *options))


def namespace_command():
    """unshare's command for a mount namespace of this process's own, or None where none can be
    made (neither root nor user namespaces)."""
    for command in (["unshare", "--mount", "--propagation", "private"],
                    ["unshare", "--map-root-user", "--mount", "--propagation", "private"]):
        if shutil.which("unshare") and subprocess.run(
                command + ["mount", "-t", "tmpfs", "none", "/sys/firmware"],
                capture_output=True).returncode == 0:
            return command
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("capture")
    parser.add_argument("report")
    parser.add_argument("dumps")
    parser.add_argument("dmi_memory_id")
    args = parser.parse_args()
    args.unshare = namespace_command()
    if not args.unshare:
        print("skipped: no mount namespace can be made here (unshare --mount)")
        return SKIPPED
    cases = [("this machine as it is", lambda work: this_machine_as_it_is(args, work))]
    cases += [(f"{machine}, {'as root' if table else 'as an ordinary user'}",
              lambda work, m=machine, t=table: captured_as_the_machine(args, work, m, t))
             for machine, table in (("Lenovo-ThinkPad-T480", True),
                                    ("Lenovo-ThinkPad-T480", False),
                                    ("SuperMicro-X9DBL", False))]
    return run_cases(cases, "quarvel-capture-")


if __name__ == "__main__":
    sys.exit(main())
