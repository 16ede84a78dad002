#!/usr/bin/env bash
# Copies the files the Linux build reads about this machine into a tree that
# `quarvel-report --root DIR` reads as this machine: the SMBIOS firmware table, udev's record of
# the memory, the kernel's DMI identity files, the memory total, the processor list and its base
# frequency, and the machine's architecture (its system type). Run it as root to include the
# firmware table and the serial number; as an ordinary user it copies what that user can read. The
# tree holds the machine's serial number: look before you share it.
# Usage: tools/capture-root.sh DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "Usage: $0 DIR" >&2; exit 2; }
dest=$1
mkdir -p "$dest"

files=(
    /sys/firmware/dmi/tables/smbios_entry_point
    /sys/firmware/dmi/tables/DMI
    /run/udev/data/+dmi:id
    /proc/meminfo
    /proc/cpuinfo
    /sys/devices/system/cpu/cpu0/cpufreq/base_frequency
    /proc/sys/kernel/arch
)
for name in sys_vendor product_name product_version product_serial board_vendor board_name \
    bios_vendor bios_version; do
    files+=("/sys/class/dmi/id/$name")
done

copied=0
for file in "${files[@]}"; do
    if [ -r "$file" ] && [ -f "$file" ]; then
        mkdir -p "$dest$(dirname "$file")"
        # cat, not cp: the kernel's files report a size of 4096 or 0, whatever they hold.
        cat "$file" >"$dest$file"
        copied=$((copied + 1))
    elif [ -e "$file" ]; then
        echo "not readable here (run as root for it): $file" >&2
    fi
done
echo "$copied files copied to $dest; read them with: quarvel-report --root $dest"
