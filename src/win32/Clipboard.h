#pragma once
// Puts a picture (CF_DIB) and its text summary (CF_UNICODETEXT) on the clipboard together.
#include "Bitmap.h"

#include <windows.h>

#include <string_view>

// False when the clipboard could not be had (another program holds it).
bool CopyToClipboard(HWND owner, const TBitmap& picture, std::string_view text);
