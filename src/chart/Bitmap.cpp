#include "Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;

constexpr std::uint32_t kBlack = ToPixel(clBlack);

} // namespace

TBitmap::TBitmap(int width, int height)
    : W(std::max(width, 0)), H(std::max(height, 0)),
      Bits(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), ToPixel(clWhite)) {}

void TCanvas::FillBlack() {
    std::uint32_t* bits = Target->Data();
    std::fill(bits,
              bits + static_cast<std::size_t>(Target->Width()) *
                         static_cast<std::size_t>(Target->Height()),
              kBlack);
}

void TCanvas::FillBlack(int w, int h) {
    const int bw = Target->Width();
    const int bh = Target->Height();
    if (w >= bw && h >= bh) {
        FillBlack();
        return;
    }
    const int cw = std::clamp(w, 0, bw);
    const int ch = std::clamp(h, 0, bh);
    std::uint32_t* row = Target->Data();
    for (int y = 0; y < ch; ++y, row += bw)
        std::fill(row, row + cw, kBlack);
}

void TCanvas::MoveTo(int x, int y) {
    CurX = x;
    CurY = y;
}

void TCanvas::LineTo(int x, int y) {
    const i64 x0 = CurX, y0 = CurY, x1 = x, y1 = y;
    CurX = x;
    CurY = y;

    const i64 w = Target->Width();
    const i64 h = Target->Height();
    if (w == 0 || h == 0 || (x0 == x1 && y0 == y1))
        return;
    const std::uint32_t colour = ToPixel(Pen.Color);
    std::uint32_t* bits = Target->Data();

    if (y0 == y1) {
        if (y0 < 0 || y0 >= h)
            return;
        // Pixels from the start towards the end, the end itself left out.
        const i64 lo = std::max<i64>(x0 < x1 ? x0 : x1 + 1, 0);
        const i64 hi = std::min<i64>(x0 < x1 ? x1 - 1 : x0, w - 1);
        if (lo <= hi)
            std::fill(bits + y0 * w + lo, bits + y0 * w + hi + 1, colour);
        return;
    }
    if (x0 == x1) {
        if (x0 < 0 || x0 >= w)
            return;
        const i64 lo = std::max<i64>(y0 < y1 ? y0 : y1 + 1, 0);
        const i64 hi = std::min<i64>(y0 < y1 ? y1 - 1 : y0, h - 1);
        if (lo > hi)
            return;
        std::uint32_t* p = bits + lo * w + x0;
        for (i64 n = hi - lo; n >= 0; --n, p += w)
            *p = colour;
        return;
    }

    // Sloped line: one pixel per step along the major axis, the minor coordinate being
    // the nearest to the true line (ties go towards the end). Step k sets
    //   major = a0 + sa * k,  minor = b0 + sb * floor((2 * k * m + len) / (2 * len)).
    const bool xMajor = std::abs(x1 - x0) >= std::abs(y1 - y0);
    const i64 a0 = xMajor ? x0 : y0, b0 = xMajor ? y0 : x0;
    const i64 da = xMajor ? x1 - x0 : y1 - y0, db = xMajor ? y1 - y0 : x1 - x0;
    const i64 sa = da > 0 ? 1 : -1, sb = db > 0 ? 1 : -1;
    const i64 len = da * sa, m = db * sb;
    const i64 aSize = xMajor ? w : h, bSize = xMajor ? h : w;

    // Only the steps whose major coordinate falls inside the bitmap, at most aSize of them;
    // each pixel is still the one the whole line would set.
    i64 kFirst = sa > 0 ? -a0 : a0 - (aSize - 1);
    i64 kLast = sa > 0 ? aSize - 1 - a0 : a0;
    kFirst = std::max<i64>(kFirst, 0);
    kLast = std::min<i64>(kLast, len - 1);
    if (kFirst > kLast)
        return;

    // The minor coordinate at the first step; a line that starts inside the bitmap, as the
    // chart's do, needs no wide division.
    i64 minor = 0;
    i64 rem = len;
    if (kFirst > 0) {
        // floor((2 k m + len) / (2 len)) and its remainder. 2 k m can need 65 bits when both
        // ends are far away, but k and m are below 2^32, so k m fits 64 unsigned bits:
        // with k m = q len + r, the quotient is q + (2 r + len) div (2 len).
        const u64 product = static_cast<u64>(kFirst) * static_cast<u64>(m);
        const auto ulen = static_cast<u64>(len);
        const u64 tail = 2 * (product % ulen) + ulen;
        minor = static_cast<i64>(product / ulen + tail / (2 * ulen));
        rem = static_cast<i64>(tail % (2 * ulen));
    }
    const i64 strideA = xMajor ? sa : sa * w;
    const i64 strideB = xMajor ? sb * w : sb;
    const i64 twoM = 2 * m, twoLen = 2 * len;
    const i64 bFirst = b0 + sb * minor;
    const i64 a = a0 + sa * kFirst;

    // The minor coordinate only moves from the start towards the end, so if both ends are
    // inside, every step is: no per-pixel test.
    const i64 bEnd = b0 + sb * m;
    if (bFirst >= 0 && bFirst < bSize && bEnd >= 0 && bEnd < bSize) {
        i64 at = xMajor ? bFirst * w + a : a * w + bFirst;
        for (i64 n = kLast - kFirst; n >= 0; --n) {
            bits[at] = colour;
            at += strideA;
            rem += twoM;
            if (rem >= twoLen) {
                rem -= twoLen;
                at += strideB;
            }
        }
        return;
    }

    i64 b = bFirst;
    for (i64 k = kFirst, aa = a; k <= kLast; ++k, aa += sa) {
        if (b >= 0 && b < bSize)
            bits[xMajor ? b * w + aa : aa * w + b] = colour;
        else if ((sb > 0) == (b >= bSize))
            break; // past the far edge: no later step comes back
        rem += twoM;
        if (rem >= twoLen) {
            rem -= twoLen;
            b += sb;
        }
    }
}

TCanvas& TPicture::Canvas(int controlWidth, int controlHeight) {
    if (!Bitmap) {
        Bitmap.emplace(controlWidth, controlHeight);
        Surface.emplace(*Bitmap);
    }
    return *Surface;
}

TCanvas& TPicture::SizedCanvas(int width, int height) {
    if (Bitmap && Bitmap->Width() == std::max(width, 0) && Bitmap->Height() == std::max(height, 0))
        return *Surface;
    const TPen pen = Surface ? Surface->Pen : TPen{};
    Surface.reset();
    Bitmap.emplace(width, height);
    Surface.emplace(*Bitmap);
    Surface->Pen = pen;
    return *Surface;
}

void TPicture::Discard() {
    Surface.reset();
    Bitmap.reset();
}
