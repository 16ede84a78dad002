// Two functions newer than the programs' floor, Windows 7: with the floor's definitions, the
// Windows headers declare neither, so this file must not compile.
#include <windows.h>

int main() {
    HANDLE file = CreateFile2(L"probe", GENERIC_READ, 0, OPEN_EXISTING, nullptr);  // Windows 8
    return static_cast<int>(GetDpiForWindow(nullptr)) + (file == nullptr);  // Windows 10, 1607
}
