// The first scan of this machine in a new process, as Quarvel.exe runs it after OK: the
// management service's connection and the seven queries, with OLE and the number format set up
// before, as at the program's start. Prints its time in milliseconds, then that of a second scan.
#include <windows.h>

#include <cstdio>
#include <exception>

#include "inventory/scan.h"
#include "platform/win32/machine.h"

namespace {

double scanMilliseconds(const quarvel::win32::Machine& machine) {
    LARGE_INTEGER frequency;
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const auto source = machine.open();
    quarvel::SysInventory record;
    quarvel::scanInventory(*source, record);
    QueryPerformanceCounter(&end);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main() {
    try {
        const quarvel::win32::Machine machine(quarvel::win32::ComInitialisation::Kind::Ole);
        const double first = scanMilliseconds(machine);
        const double second = scanMilliseconds(machine);
        std::printf("%.1f %.1f\n", first, second);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
