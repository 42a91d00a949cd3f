#pragma once
// The windows' two faces, "ＭＳ ゴシック" and "ＭＳ Ｐゴシック", or a Japanese face the system
// has where one is missing, made at 12 pixels for 96 dpi, and what the layout needs to know of
// them.
#include <windows.h>

#include <string>
#include <string_view>

// The main window's face.
const std::wstring& GothicFace();
// The date label's, the reset button's and both dialogs' face.
const std::wstring& PGothicFace();

// A font of the face, 12 pixels high at 96 dpi, scaled to dpi.
HFONT MakeFont(const std::wstring& face, UINT dpi);
// The height of a line of the font's text, ascent plus descent, in pixels.
int TextHeight(HFONT font);
// The size of a text in the font, its height at least the line's.
SIZE TextExtent(HFONT font, std::wstring_view text);

// Owns a font and deletes it when replaced or gone.
class TFont {
public:
    TFont() = default;
    ~TFont() { Reset(nullptr); }
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;
    void Reset(HFONT font) {
        if (Handle)
            DeleteObject(Handle);
        Handle = font;
    }
    HFONT Get() const { return Handle; }

private:
    HFONT Handle = nullptr;
};
