#pragma once

#include <windows.h>

#include <string>

// The text of another program's control, asked of the control itself (WM_GETTEXT, which the system
// carries between processes): Wine keeps an edit control's text inside the control, where
// GetWindowText from another process does not look. Empty when the control does not answer.
inline std::wstring controlText(HWND control) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 10000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXT, text.size(),
                             reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, 10000, &copied))
        return {};
    text.resize(copied);
    return text;
}
