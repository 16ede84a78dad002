// quarvel: the desktop program. It takes no arguments: the notice, the scan of this machine, and
// the main window with the retailer's page. A failure no window could report ends it with one line
// on standard error.
#include <exception>
#include <iostream>
#include <string>

#include "app/retailer_host.h"
#include "forms/quarvel_forms.h"
#include "platform/linux/machine.h"
#include "platform/qt/qt_toolkit.h"

int main(int /*argc*/, char** argv) {
    using namespace quarvel;
    try {
        const linux_os::Machine machine(
            [](const std::string& cut) { std::cerr << "quarvel: " << cut << "\n"; });
        const auto source = machine.open();
        qt::QtToolkit toolkit(argv[0]);
        return runQuarvel(toolkit, {*source, std::string(kRetailerHost)});
    } catch (const std::exception& failure) {
        std::cerr << "quarvel: " << failure.what() << "\n";
        return 1;
    }
}
