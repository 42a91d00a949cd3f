#include "Fonts.h"

#include <initializer_list>

namespace {
constexpr int kDesignFontHeight = 12;

bool HasFace(HDC dc, const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM data) -> int {
            *reinterpret_cast<bool*>(data) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

struct TFaceSearch {
    bool FixedPitch = false;
    std::wstring Face;
    int Score = -1;
};

// How well a face with the Japanese character set stands in: a sans-serif face first (a gothic
// one, as the named faces are, rather than a mincho), then one of the pitch wanted, then one
// whose name says it is a gothic or Japanese face rather than a Chinese or Korean one.
int Score(const LOGFONTW& font, bool fixedPitch) {
    const std::wstring_view name = font.lfFaceName;
    const bool sans = (font.lfPitchAndFamily & 0xF0) != FF_ROMAN;
    const bool fixed = (font.lfPitchAndFamily & 3) == FIXED_PITCH;
    const bool gothic = name.find(L"ゴシック") != name.npos || name.find(L"Gothic") != name.npos ||
                        name.find(L" JP") != name.npos;
    return (sans ? 4 : 0) + (fixed == fixedPitch ? 2 : 0) + (gothic ? 1 : 0);
}

// The best of the faces with the Japanese character set; vertical faces ("@...") left out.
std::wstring AnyJapaneseFace(HDC dc, bool fixedPitch) {
    LOGFONTW wanted{};
    wanted.lfCharSet = SHIFTJIS_CHARSET;
    TFaceSearch search;
    search.FixedPitch = fixedPitch;
    EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) -> int {
            auto& found = *reinterpret_cast<TFaceSearch*>(data);
            if (font->lfFaceName[0] == L'@')
                return 1;
            const int score = Score(*font, found.FixedPitch);
            if (score > found.Score) {
                found.Score = score;
                found.Face = font->lfFaceName;
            }
            return 1;
        },
        reinterpret_cast<LPARAM>(&search), 0);
    return search.Face;
}

std::wstring ChooseFace(std::initializer_list<const wchar_t*> named, bool fixedPitch) {
    const HDC dc = GetDC(nullptr);
    std::wstring face;
    for (const wchar_t* candidate : named)
        if (HasFace(dc, candidate)) {
            face = candidate;
            break;
        }
    if (face.empty())
        face = AnyJapaneseFace(dc, fixedPitch);
    ReleaseDC(nullptr, dc);
    // No Japanese face at all: the name is kept and the system substitutes what it can.
    return face.empty() ? std::wstring(*named.begin()) : face;
}
} // namespace

const std::wstring& GothicFace() {
    static const std::wstring face =
        ChooseFace({L"ＭＳ ゴシック", L"MS Gothic", L"Yu Gothic UI", L"Meiryo UI"}, true);
    return face;
}

const std::wstring& PGothicFace() {
    static const std::wstring face =
        ChooseFace({L"ＭＳ Ｐゴシック", L"MS PGothic", L"Yu Gothic UI", L"Meiryo UI"}, false);
    return face;
}

HFONT MakeFont(const std::wstring& face, UINT dpi) {
    const int height = -MulDiv(kDesignFontHeight, static_cast<int>(dpi), 96);
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

int TextHeight(HFONT font) {
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return static_cast<int>(metrics.tmAscent + metrics.tmDescent);
}

SIZE TextExtent(HFONT font, std::wstring_view text) {
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    const int line = static_cast<int>(metrics.tmAscent + metrics.tmDescent);
    if (size.cy < line)
        size.cy = line;
    return size;
}
