/*
 * Copies a picture and its text into global memory blocks and offers both under one opening of the
 * clipboard, replacing what was there. A block belongs to the system once SetClipboardData accepts
 * it, so it is freed here only when refused.
 */
#include "Clipboard.h"

#include "WideText.h"

#include <cstring>
#include <string>

namespace {
// Joins two pieces of memory in one movable block, the kind SetClipboardData requires. Null when
// the allocation fails, and the caller then skips that format.
HGLOBAL Global(const void* data, std::size_t size, const void* more = nullptr,
               std::size_t moreSize = 0) {
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size + moreSize);
    if (!memory)
        return nullptr;
    auto* bytes = static_cast<unsigned char*>(GlobalLock(memory));
    std::memcpy(bytes, data, size);
    if (more)
        std::memcpy(bytes + size, more, moreSize);
    GlobalUnlock(memory);
    return memory;
}

// A bottom-up 32-bit DIB, the form every program reads.
HGLOBAL PackedDib(const TBitmap& picture) {
    const auto width = static_cast<std::size_t>(picture.Width());
    const auto height = static_cast<std::size_t>(picture.Height());
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = picture.Width();
    header.biHeight = picture.Height();
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(width * height * 4);
    std::string pixels(width * height * 4, '\0');
    // Reverses the row order: with 3 rows, row 0 is copied to offset 2 * width * 4 and row 2 to
    // offset 0.
    for (std::size_t row = 0; row < height; ++row)
        std::memcpy(pixels.data() + (height - 1 - row) * width * 4, picture.Data() + row * width,
                    width * 4);
    return Global(&header, sizeof header, pixels.data(), pixels.size());
}

} // namespace

bool CopyToClipboard(HWND owner, const TBitmap& picture, std::string_view text) {
    const std::wstring unicode = WithCrLf(text);
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    if (const HGLOBAL dib = PackedDib(picture); dib && !SetClipboardData(CF_DIB, dib))
        GlobalFree(dib);
    // The added 1 carries the terminating null that marks the end of CF_UNICODETEXT.
    if (const HGLOBAL chars = Global(unicode.c_str(), (unicode.size() + 1) * sizeof(wchar_t));
        chars && !SetClipboardData(CF_UNICODETEXT, chars))
        GlobalFree(chars);
    CloseClipboard();
    return true;
}
