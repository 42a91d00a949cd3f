#pragma once
// UTF-8 text of the rules at the wide-character calls, and back.
#include "Texts.h"

#include <windows.h>

#include <string>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16");

inline std::wstring Wide(std::string_view utf8) {
    const std::u16string text = ToUtf16(utf8);
    return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

inline std::string Narrow(std::wstring_view wide) {
    return ToUtf8({reinterpret_cast<const char16_t*>(wide.data()), wide.size()});
}

// Lines end in CR LF on the clipboard and in tooltips.
inline std::wstring WithCrLf(std::string_view utf8) {
    std::wstring lines;
    for (const wchar_t c : Wide(utf8)) {
        if (c == L'\n')
            lines += L'\r';
        lines += c;
    }
    return lines;
}

inline std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}
