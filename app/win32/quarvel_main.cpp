// Quarvel.exe, the Windows program: OLE for the browser control (the management service's COM
// comes with it), the user's number format, the toolkit, and the notice first. A failure no window
// could report shows in a message box under the program's title.
#include <windows.h>

#include <exception>
#include <string>

#include "app/retailer_host.h"
#include "forms/program.h"
#include "forms/quarvel_forms.h"
#include "platform/win32/machine.h"
#include "platform/win32/utf.h"
#include "platform/win32/win32_toolkit.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace quarvel;
    try {
        const win32::Machine machine(win32::ComInitialisation::Kind::Ole);
        const auto source = machine.open();
        win32::Win32Toolkit toolkit;
        return runQuarvel(toolkit, {*source, std::string(kRetailerHost)});
    } catch (const std::exception& failure) {
        MessageBoxW(nullptr, win32::toUtf16(failure.what()).c_str(),
                    win32::toUtf16(kApplicationTitle).c_str(), MB_OK);
        return 1;
    }
}
