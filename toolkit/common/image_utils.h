#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace lumetta {

// The image utilities are built in: acrylic surfaces may rely on the blur.
constexpr bool isImageUtilsAvailable() { return true; }

// A file path, a Qt resource path (":" first), a QPixmap or a QImage.
using BlurSource = std::variant<QString, QPixmap, QImage>;

constexpr int GAUSSIAN_BLUR_RADIUS = 18;

// Shrinks the image into blurPicSize (never enlarges), blurs its colour
// channels with a Gaussian of standard deviation blurRadius, multiplies them by
// brightFactor and leaves alpha as it was. Device pixel ratio 1.
// Throws std::invalid_argument for an unreadable source or a zero-sized image
// with a size bound.
QPixmap gaussianBlur(const BlurSource &image, int blurRadius = GAUSSIAN_BLUR_RADIUS,
                     double brightFactor = 1, const std::optional<QSize> &blurPicSize = std::nullopt);

// The same on a worker thread: no QPixmap is involved. The result is
// Format_RGB888, or Format_RGBA8888 for a source with alpha.
QImage gaussianBlurImage(const BlurSource &image, int blurRadius = GAUSSIAN_BLUR_RADIUS,
                         double brightFactor = 1, const std::optional<QSize> &blurPicSize = std::nullopt);

// Round trip through an in-memory PNG (with alpha) or PPM (without) image.
QImage fromqpixmap(const QImage &im);
QImage fromqpixmap(const QPixmap &im);

using RgbColor = std::array<int, 3>;
using HsvColor = std::array<double, 3>;

class DominantColor
{
public:
    static constexpr RgbColor FALLBACK_COLOR{24, 24, 24};
    static constexpr int ANALYSIS_SIZE = 400;
    static constexpr int PALETTE_QUALITY = 9;

    // The most colourful of the first five palette colours that survive; the
    // fall-back colour for a resource path and for any failure.
    static RgbColor getDominantColor(const QString &imagePath);

    // Adjusts the palette, drops hue-0 colours and picks as getDominantColor
    // does after extraction. Throws std::invalid_argument when nothing remains.
    static RgbColor pickFromPalette(const QList<RgbColor> &palette);

    static HsvColor rgb2hsv(const RgbColor &rgb);
    static RgbColor hsv2rgb(double h, double s, double v);
    static double colorfulness(double r, double g, double b);
    static double colorfulness(const std::vector<double> &r, const std::vector<double> &g,
                               const std::vector<double> &b);

    // The dominant colours of an image, most frequent first (median cut over
    // every quality-th pixel, transparent and near-white pixels skipped).
    static QList<RgbColor> palette(const QImage &image, int colorCount = 10, int quality = PALETTE_QUALITY);

private:
    static QList<RgbColor> adjustPaletteValue(const QList<RgbColor> &palette);
};

} // namespace lumetta
