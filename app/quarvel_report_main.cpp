// quarvel-report: the report and the lookup address on standard output, for machines without a
// desktop.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/report_command.h"
#include "app/retailer_host.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/win32/machine.h"
#else
#include "platform/linux/machine.h"
#endif

int main(int argc, char** argv) {
    using namespace quarvel;
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    try {
#ifdef _WIN32
        // The report's "\r\n" goes out as it is, and its UTF-8 shows as such in a console.
        _setmode(_fileno(stdout), _O_BINARY);
        SetConsoleOutputCP(CP_UTF8);
        const win32::Machine machine;
        const ReportSources sources{[&] { return machine.open(); }, {}};
#else
        const linux_os::Machine machine(
            [](const std::string& cut) { std::cerr << "quarvel-report: " << cut << "\n"; });
        const ReportSources sources{
            [&] { return machine.open(); },
            [&](const std::string& root) { return machine.openCapturedTree(root); }, true};
#endif
        return runReportCommand(args, sources, kRetailerHost, std::cout, std::cerr);
    } catch (const std::exception& failure) {
        return reportFailure(failure, std::cerr);
    }
}
