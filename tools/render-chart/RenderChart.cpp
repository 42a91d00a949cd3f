// render-chart <daycount> <out.ppm> [W H]
//
// Draws the chart for a day count exactly as the main window's refresh does (grid, then the
// physical, emotional and intellectual curves) at W x H (default 392 x 121), and the three
// 50 x 16 legend swatches below it, and writes the picture as a binary PPM (P6) file.
// For a PNG: convert out.ppm out.png (ImageMagick).
#include "Chart.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kSwatchW = 50, kSwatchH = 16, kGap = 12;
constexpr Rgb kBackground{212, 208, 200};

int Usage() {
    std::fprintf(stderr,
                 "usage: render-chart <daycount> <out.ppm> [W H]\n"
                 "  daycount  days from the birth date to the target date (may be negative)\n"
                 "  W H       chart size in pixels, 1 to 10000 (default 392 121)\n"
                 "For a PNG, convert the PPM: convert out.ppm out.png\n");
    return 2;
}

bool ParseInt(const char* text, long lo, long hi, long& value) {
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= lo && value <= hi;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The picture: chart at the top left, the swatches centred in three equal columns below it.
struct Picture {
    int Width, Height;
    std::vector<Rgb> Pixels;
    Picture(int w, int h)
        : Width(w), Height(h),
          Pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kBackground) {}
    void Paste(const TBitmap& b, int left, int top) {
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                Pixels[static_cast<std::size_t>((top + y) * Width + left + x)] = b.Pixel(x, y);
    }
};

bool WritePpm(const Picture& p, const std::string& name) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", p.Width, p.Height);
    std::vector<unsigned char> bytes;
    bytes.reserve(p.Pixels.size() * 3);
    for (const Rgb& c : p.Pixels) {
        bytes.push_back(c.R);
        bytes.push_back(c.G);
        bytes.push_back(c.B);
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5)
        return Usage();
    long dayCount = 0, w = 392, h = 121;
    if (!ParseInt(argv[1], INT32_MIN, INT32_MAX, dayCount))
        return Usage();
    if (argc == 5 && !(ParseInt(argv[3], 1, 10000, w) && ParseInt(argv[4], 1, 10000, h)))
        return Usage();
    const std::string out = argv[2];
    if (!EndsWith(out, ".ppm")) {
        std::fprintf(stderr, "render-chart writes PPM only; name the file *.ppm and convert it.\n");
        return Usage();
    }
    const int W = static_cast<int>(w), H = static_cast<int>(h);

    TPicture chart;
    TCanvas& canvas = chart.Canvas(W, H);
    DrawGrid(canvas, W, H);
    for (const TCycle& c : Cycles)
        DrawCurve(canvas, W, H, static_cast<std::int32_t>(dayCount), c.Period, c.Colour);

    const int pictureW = std::max(W, 3 * (kSwatchW + kGap));
    Picture picture(pictureW, H + 2 * kGap + kSwatchH);
    picture.Paste(*chart.Image(), 0, 0);
    for (std::size_t k = 0; k < Cycles.size(); ++k) {
        TPicture swatch;
        DrawLegendLine(swatch.Canvas(kSwatchW, kSwatchH), kSwatchW, kSwatchH, Cycles[k].Colour);
        const int centre = (2 * static_cast<int>(k) + 1) * pictureW / 6;
        picture.Paste(*swatch.Image(), centre - kSwatchW / 2, H + kGap);
    }

    if (!WritePpm(picture, out)) {
        std::fprintf(stderr, "render-chart: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
