// A console program for tools/wine-run's tests, which leaves behind what Windows programs leave
// running.
//
//   outliving_program            writes a line to its output and one to its errors, starts a copy
//                                of itself that inherits both and stays a minute, and ends with
//                                status 3 at once
//   outliving_program --outlive  that copy
//   outliving_program --stay     writes "staying" to its output and stays ten minutes
#include <windows.h>

#include <string>
#include <string_view>

namespace {

void write(DWORD which, std::string_view text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(which), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

bool startOutlivingCopy() {
    wchar_t self[MAX_PATH];
    if (GetModuleFileNameW(nullptr, self, MAX_PATH) == 0) return false;
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --outlive";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &started)) {
        return false;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring_view mode = argc > 1 ? argv[1] : L"";
    if (mode == L"--outlive") {
        Sleep(60 * 1000);
        return 0;
    }
    if (mode == L"--stay") {
        write(STD_OUTPUT_HANDLE, "staying\n");
        Sleep(600 * 1000);
        return 0;
    }
    write(STD_OUTPUT_HANDLE, "to the output\n");
    write(STD_ERROR_HANDLE, "to the errors\n");
    if (!startOutlivingCopy()) {
        write(STD_ERROR_HANDLE, "could not start a copy of this program\n");
        return 1;
    }
    return 3;
}
