#pragma once
// A retained 32-bit bitmap with a pen, drawn by the rules of a GDI canvas:
// lines exclude their end pixel and everything outside the bitmap is clipped.
#include "Rhythm.h"

#include <cstdint>
#include <optional>
#include <vector>

// Pixels are 0xFFRRGGBB, the layout a window toolkit can show without conversion.
constexpr std::uint32_t ToPixel(Rgb c) {
    return 0xFF000000u | (std::uint32_t{c.R} << 16) | (std::uint32_t{c.G} << 8) | c.B;
}
constexpr Rgb FromPixel(std::uint32_t p) {
    return Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
               static_cast<std::uint8_t>(p)};
}

class TBitmap {
public:
    // A new bitmap is white; negative sizes count as 0.
    TBitmap(int width, int height);
    int Width() const { return W; }
    int Height() const { return H; }
    // Colour of a pixel inside the bitmap.
    Rgb Pixel(int x, int y) const { return FromPixel(Bits[Offset(x, y)]); }
    const std::uint32_t* Data() const { return Bits.data(); }
    std::uint32_t* Data() { return Bits.data(); }
    int BytesPerLine() const { return W * 4; }

private:
    std::size_t Offset(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(W) +
               static_cast<std::size_t>(x);
    }
    int W;
    int H;
    std::vector<std::uint32_t> Bits;
};

// Always solid, one pixel wide, copying its colour: the only pen the chart draws with.
struct TPen {
    Rgb Color = clBlack;
};

class TCanvas {
public:
    explicit TCanvas(TBitmap& bitmap) : Target(&bitmap) {}
    TPen Pen;
    // Every pixel of the rectangle (0, 0)-(W, H), the whole bitmap, becomes black.
    void FillBlack();
    // Every pixel of the rectangle (0, 0)-(w, h) that lies inside the bitmap becomes black.
    void FillBlack(int w, int h);
    void MoveTo(int x, int y);
    // One-pixel line in the pen colour from the current point to (x, y), (x, y) excluded.
    void LineTo(int x, int y);
    TBitmap& Bitmap() { return *Target; }

private:
    TBitmap* Target;
    int CurX = 0;
    int CurY = 0;
};

// The retained image of a control: no bitmap until the first drawing, which creates it
// with the control's size at that moment; afterwards size and pixels are kept, unless the
// drawing asks for the bitmap at the control's present size (SizedCanvas).
class TPicture {
public:
    TPicture() = default;
    // The canvas points into this object, so it must stay where it was created.
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    TCanvas& Canvas(int controlWidth, int controlHeight);
    // The canvas of a bitmap of exactly this size: the one there is if it has that size, else a
    // new white one, which keeps the pen's colour. For a picture drawn whole at every drawing.
    TCanvas& SizedCanvas(int width, int height);
    bool Exists() const { return Bitmap.has_value(); }
    // Back to no bitmap: the next drawing creates one afresh, at the size given then.
    void Discard();
    const TBitmap* Image() const { return Bitmap ? &*Bitmap : nullptr; }

private:
    std::optional<TBitmap> Bitmap;
    std::optional<TCanvas> Surface;
};
