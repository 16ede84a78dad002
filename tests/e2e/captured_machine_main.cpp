// The desktop program on a machine captured under a root directory, read as quarvel-report
// --root reads it, for the cases that need firmware of their own. Otherwise the same as quarvel.
// Usage: quarvel_captured_machine ROOT
#include <iostream>
#include <string>

#include "app/retailer_host.h"
#include "forms/quarvel_forms.h"
#include "platform/linux/machine.h"
#include "platform/qt/qt_toolkit.h"

int main(int argc, char** argv) {
    using namespace quarvel;
    if (argc != 2) return 2;
    const linux_os::Machine machine(
        [](const std::string& cut) { std::cerr << "quarvel: " << cut << "\n"; });
    const auto source = machine.openCapturedTree(argv[1]);
    qt::QtToolkit toolkit(argv[0]);
    return runQuarvel(toolkit, {*source, std::string(kRetailerHost)});
}
