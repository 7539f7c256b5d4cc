/*
 * Blurs images and finds an image's dominant colour, keeping no state between calls. The blur
 * loads its source as a QImage, shrinks it if a bound asks for that, then copies one colour
 * channel at a time into a packed plane, blurs the plane in place and writes it back through a
 * brightness table. Small deviations use a fixed-point kernel, larger ones three box passes per
 * axis. The dominant colour goes from median-cut palette through value adjustment and hue filter
 * to a ranking by colourfulness; an exception on that way ends in the fall-back colour when the
 * caller gave a path.
 */
#include "toolkit/common/image_utils.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace lumetta {

namespace {

// Below this deviation a short sampled kernel is cheap and exact; above it
// three box passes approximate the Gaussian in constant time per pixel.
constexpr double EXACT_KERNEL_MAX_SIGMA = 2.0;

QImage loadSource(const BlurSource &source)
{
    QImage image;
    if (const auto *path = std::get_if<QString>(&source))
        image = QImage(*path); // files and ":" resources alike, without a QPixmap
    else if (const auto *pixmap = std::get_if<QPixmap>(&source))
        image = pixmap->toImage();
    else
        image = std::get<QImage>(source);
    // A missing file, an undecodable one and a null pixmap or image all end up here as a null
    // QImage.
    if (image.isNull())
        throw std::invalid_argument("cannot read the image to blur");
    return image;
}

using Plane = std::vector<std::uint8_t>;

// Rounded division by the (odd) box width as a multiplication. The product
// stays below 255 * 2^32 whatever the width, and for sums of 8-bit samples the
// error of the truncated inverse stays far below one half.
struct Divider
{
    explicit Divider(std::uint64_t d) : inverse((std::uint64_t(1) << 32) / d) {}
    std::uint8_t operator()(std::uint64_t sum) const
    {
        // Adding 2^31, one half in this scale, before the shift rounds to nearest. For d = 3 and
        // sum = 5 the result is 2, as 5 / 3 is 1.67.
        return std::uint8_t((sum * inverse + (std::uint64_t(1) << 31)) >> 32);
    }
    std::uint64_t inverse;
};

// Box of radius r along rows, edges replicated, rounded to the nearest value.
void boxRows(const Plane &src, Plane &dst, int w, int h, int r)
{
    // A running sum makes the cost per pixel independent of r. It starts as the window around x =
    // 0: r replicated copies of the first sample, that sample itself and the r samples to its
    // right. For r = 1 and the row 10, 40, 70 the sums are 60, 120 and 180, giving 20, 40 and 60.
    const Divider divide(2 * std::uint64_t(r) + 1);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t *in = src.data() + std::size_t(y) * w;
        std::uint8_t *out = dst.data() + std::size_t(y) * w;
        std::int64_t acc = (std::int64_t(r) + 1) * in[0];
        for (int i = 1; i <= r; ++i)
            acc += in[std::min(i, w - 1)];
        for (int x = 0; x < w; ++x) {
            out[x] = divide(std::uint64_t(acc));
            // Slides the window to x + 1. The 64-bit index keeps x + r + 1 from overflowing, and
            // the clamps supply the replicated edges. The sample that leaves is read after its
            // output was written, so src and dst must be different planes.
            acc += in[std::min<std::int64_t>(std::int64_t(x) + r + 1, w - 1)] - in[std::max(x - r, 0)];
        }
    }
}

// Box of radius r along columns, all columns at once to stay cache friendly.
void boxColumns(const Plane &src, Plane &dst, int w, int h, int r)
{
    const Divider divide(2 * std::uint64_t(r) + 1);
    // One running sum per column lets the loops below walk memory row by row instead of jumping a
    // whole row for each sample.
    std::vector<std::int64_t> acc(w);
    for (int x = 0; x < w; ++x) {
        std::int64_t sum = (std::int64_t(r) + 1) * src[x];
        for (int i = 1; i <= r; ++i)
            sum += src[std::size_t(std::min(i, h - 1)) * w + x];
        acc[x] = sum;
    }
    for (int y = 0; y < h; ++y) {
        const std::uint8_t *add = src.data() + std::size_t(std::min<std::int64_t>(std::int64_t(y) + r + 1, h - 1)) * w;
        const std::uint8_t *sub = src.data() + std::size_t(std::max(y - r, 0)) * w;
        std::uint8_t *out = dst.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x) {
            out[x] = divide(std::uint64_t(acc[x]));
            acc[x] += add[x] - sub[x];
        }
    }
}

// Radii of three boxes whose succession has the variance of the Gaussian.
std::array<int, 3> boxRadii(double sigma)
{
    constexpr int n = 3;
    // The width three equal boxes would need, generally not an odd whole number. The odd widths on
    // either side of it are mixed instead, m being how many of the three take the smaller one. For
    // sigma 18 the ideal is 36.01, the widths are 35 and 37 and m is 1.5, rounded to 2, so the
    // radii are 17, 17 and 18.
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = (12.0 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4);
    const int lowerCount = int(std::lround(m));
    std::array<int, 3> radii{};
    for (int i = 0; i < n; ++i)
        radii[i] = ((i < lowerCount ? lower : upper) - 1) / 2;
    return radii;
}

// Fixed-point weights of a Gaussian over ±3σ, summing to exactly 2^16.
std::vector<std::uint32_t> integerKernel(double sigma)
{
    const int radius = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<double> weights(2 * radius + 1);
    double total = 0;
    for (int i = -radius; i <= radius; ++i)
        total += weights[i + radius] = std::exp(-0.5 * i * i / (sigma * sigma));
    std::vector<std::uint32_t> kernel(weights.size());
    std::uint32_t sum = 0;
    // Each weight is rounded on its own, so the sum may miss 65536 by a little either way. If it
    // is above, the unsigned difference wraps, and adding it to the centre weight still subtracts
    // the excess.
    for (std::size_t i = 0; i < weights.size(); ++i)
        sum += kernel[i] = std::uint32_t(std::lround(weights[i] / total * 65536));
    // The rounding remainder goes to the centre, so a flat area stays flat.
    kernel[radius] += 65536 - sum;
    return kernel;
}

// Separable sampled Gaussian in fixed point: rows keep eight extra bits for the columns.
void sampledGaussian(Plane &plane, int w, int h, double sigma)
{
    const std::vector<std::uint32_t> kernel = integerKernel(sigma);
    const int taps = int(kernel.size());
    const int radius = taps / 2;

    // Tap by tap over a whole row, like the column pass: the inner loops vectorise.
    std::vector<std::uint32_t> padded(std::size_t(w) + 2 * radius);
    // The row pass writes to a plane of its own, so the column pass can overwrite the input
    // without reading samples it has already replaced.
    std::vector<std::uint32_t> sums(w);
    std::vector<std::uint16_t> rows(plane.size());
    for (int y = 0; y < h; ++y) {
        const std::uint8_t *in = plane.data() + std::size_t(y) * w;
        for (int x = -radius; x < w + radius; ++x)
            padded[x + radius] = in[std::clamp(x, 0, w - 1)];
        std::fill(sums.begin(), sums.end(), 0u);
        for (int i = 0; i < taps; ++i) {
            const std::uint32_t k = kernel[i];
            // Tap i reads the padded row shifted by i, which is source position x + i - radius;
            // the padding on both sides spares the inner loop any clamping.
            const std::uint32_t *window = padded.data() + i;
            for (int x = 0; x < w; ++x)
                sums[x] += k * window[x];
        }
        std::uint16_t *out = rows.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x)
            out[x] = std::uint16_t((sums[x] + 128) >> 8); // at most 255 * 256
    }
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int i = 0; i < taps; ++i) {
            const std::uint32_t k = kernel[i];
            const std::uint16_t *in = rows.data() + std::size_t(std::clamp(y + i - radius, 0, h - 1)) * w;
            for (int x = 0; x < w; ++x)
                sums[x] += k * in[x]; // at most 2^16 * 255 * 256: fits
        }
        std::uint8_t *out = plane.data() + std::size_t(y) * w;
        // The shift by 24 removes the 16 bits of the column weights and the 8 extra bits kept by
        // the rows; 2^23 is one half at that scale.
        for (int x = 0; x < w; ++x)
            out[x] = std::uint8_t((std::uint64_t(sums[x]) + (1u << 23)) >> 24);
    }
}

// Blurs in place. The condition is written as a negated comparison so that a NaN deviation returns
// early too, like zero and negative ones, with the plane unchanged.
void blurPlane(Plane &plane, int w, int h, double sigma)
{
    if (!(sigma > 0) || w <= 0 || h <= 0)
        return;
    // Beyond the image's own size a wider Gaussian only spreads the replicated
    // edges further; clamping keeps the box arithmetic in range.
    sigma = std::min(sigma, double(std::max(w, h)));
    if (sigma <= EXACT_KERNEL_MAX_SIGMA) {
        sampledGaussian(plane, w, h, sigma);
        return;
    }
    Plane scratch(plane.size());
    const std::array<int, 3> radii = boxRadii(sigma);
    // Each pass reads plane and writes scratch, and the swap puts the result back into plane for
    // the next one. The deviation was limited by the longer side, so the radius is limited again
    // by the side the pass runs along.
    for (int r : radii) {
        boxRows(plane, scratch, w, h, std::min(r, w));
        plane.swap(scratch);
    }
    for (int r : radii) {
        boxColumns(plane, scratch, w, h, std::min(r, h));
        plane.swap(scratch);
    }
}

QImage encodeRoundTrip(const QImage &image, bool alpha)
{
    // The image returned is what Qt's decoder makes of the encoded bytes, so its pixel format may
    // differ from the input's.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    image.save(&buffer, alpha ? "png" : "ppm");
    const QByteArray bytes = buffer.data();
    buffer.close();
    return QImage::fromData(bytes);
}

} // namespace

QImage gaussianBlurImage(const BlurSource &source, int blurRadius, double brightFactor,
                         const std::optional<QSize> &blurPicSize)
{
    QImage image = loadSource(source);

    // A size with a negative side is not valid and counts as no bound. A side of zero is valid and
    // leads to the exception below.
    if (blurPicSize && blurPicSize->isValid()) {
        const int w = image.width();
        const int h = image.height();
        if (w == 0 || h == 0)
            throw std::invalid_argument("cannot fit an empty image into a size bound");
        // The smaller ratio makes both sides fit: 800 x 400 into 200 x 200 gives 0.25 and so 200 x
        // 100. A very flat image can lose its short side to truncation: 1000 x 1 into 100 x 100
        // would be 0 pixels high, which throws.
        const double ratio = std::min(double(blurPicSize->width()) / w, double(blurPicSize->height()) / h);
        const double scaledW = w * ratio;
        const double scaledH = h * ratio;
        // Truncation, not rounding: 591 * (450 / 591) is just below 450.
        if (scaledW < w) {
            const QSize target{int(scaledW), int(scaledH)};
            if (target.isEmpty())
                throw std::invalid_argument("the size bound leaves no pixel of the image");
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }

    const bool alpha = image.hasAlphaChannel();
    // Both formats store R, G, B in this byte order on any platform, which the channel offsets
    // below rely on. Alpha is not premultiplied here, so colours can be blurred without touching
    // it.
    image = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    image.setDevicePixelRatio(1);

    const int w = image.width();
    const int h = image.height();
    const int channels = alpha ? 4 : 3;
    Plane plane(std::size_t(w) * h);
    // Brightness is applied after the blur, by table. With a factor of 1.5 the value 100 becomes
    // 150, and 200 would be 300 and is held at 255.
    std::array<uchar, 256> bright{};
    for (int v = 0; v < 256; ++v)
        bright[v] = uchar(std::clamp(std::lround(v * brightFactor), 0L, 255L));
    for (int c = 0; c < 3; ++c) {
        for (int y = 0; y < h; ++y) {
            // Lines are fetched one by one because QImage pads them to a multiple of four bytes,
            // while the plane has no padding.
            const uchar *line = image.constScanLine(y);
            for (int x = 0; x < w; ++x)
                plane[std::size_t(y) * w + x] = line[x * channels + c];
        }
        blurPlane(plane, w, h, blurRadius);
        for (int y = 0; y < h; ++y) {
            uchar *line = image.scanLine(y);
            for (int x = 0; x < w; ++x)
                line[x * channels + c] = bright[plane[std::size_t(y) * w + x]];
        }
    }
    return image;
}

QPixmap gaussianBlur(const BlurSource &image, int blurRadius, double brightFactor,
                     const std::optional<QSize> &blurPicSize)
{
    return QPixmap::fromImage(gaussianBlurImage(image, blurRadius, brightFactor, blurPicSize));
}

QImage fromqpixmap(const QImage &im)
{
    return encodeRoundTrip(im, im.hasAlphaChannel());
}

QImage fromqpixmap(const QPixmap &im)
{
    // Whether to keep alpha is asked of the pixmap itself, not of the image converted from it.
    return encodeRoundTrip(im.toImage(), im.hasAlphaChannel());
}

// ---------------------------------------------------------------- dominant colour

RgbColor DominantColor::getDominantColor(const QString &imagePath)
{
    if (imagePath.startsWith(QLatin1Char(':')))
        return FALLBACK_COLOR;
    try {
        QImage image(imagePath);
        if (image.isNull())
            return FALLBACK_COLOR;
        // Bounds the work: at most 400 x 400 pixels are left, of which the palette samples about
        // 17,800. Stretching to a square is harmless, since colours are counted and positions are
        // not used.
        if (std::max(image.width(), image.height()) > ANALYSIS_SIZE)
            image = image.scaled(ANALYSIS_SIZE, ANALYSIS_SIZE, Qt::IgnoreAspectRatio);
        return pickFromPalette(palette(image, 10, PALETTE_QUALITY));
    } catch (...) {
        return FALLBACK_COLOR;
    }
}

RgbColor DominantColor::pickFromPalette(const QList<RgbColor> &input)
{
    QList<RgbColor> palette = adjustPaletteValue(input);
    // The loop walks a copy because it removes from the palette. Greys have hue 0 in rgb2hsv and
    // go as well as pure reds. Removal stops once two or fewer are left, so of five greys two
    // survive and one is picked; a single grey leaves nothing and throws.
    const QList<RgbColor> walk = palette;
    for (const RgbColor &color : walk) {
        if (rgb2hsv(color)[0] < 0.02) {
            palette.removeOne(color);
            if (palette.size() <= 2)
                break;
        }
    }

    QList<RgbColor> candidates = palette.mid(0, 5);
    if (candidates.isEmpty())
        throw std::invalid_argument("no colour is left in the palette");
    // The sort is stable, so of equally colourful candidates the one earlier in the palette wins.
    std::stable_sort(candidates.begin(), candidates.end(), [](const RgbColor &a, const RgbColor &b) {
        return colorfulness(a[0], a[1], a[2]) > colorfulness(b[0], b[1], b[2]);
    });
    return candidates.first();
}

QList<RgbColor> DominantColor::adjustPaletteValue(const QList<RgbColor> &palette)
{
    QList<RgbColor> result;
    result.reserve(palette.size());
    for (const RgbColor &color : palette) {
        HsvColor hsv = rgb2hsv(color);
        const double v = hsv[2];
        // Darkens bright colours and keeps hue and saturation: a value of 1.0 becomes 0.8, and
        // 0.75 becomes 0.7125. Colours at 0.7 or below keep their value but still pass through the
        // conversion, whose truncation can lower a channel by one.
        double factor = 1;
        if (v > 0.9)
            factor = 0.8;
        else if (v > 0.8)
            factor = 0.9;
        else if (v > 0.7)
            factor = 0.95;
        result.append(hsv2rgb(hsv[0], hsv[1], v * factor));
    }
    return result;
}

HsvColor DominantColor::rgb2hsv(const RgbColor &rgb)
{
    const double r = rgb[0] / 255.0;
    const double g = rgb[1] / 255.0;
    const double b = rgb[2] / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double df = mx - mn;
    double h = 0;
    // Hue is in degrees from 0 up to but not including 360. Equal channels are handled first, as
    // df would be a zero divisor. For (255, 0, 255) red is the maximum: 60 * -1 + 360 = 300;
    // adding 360 keeps such hues positive, and fmod brings pure red's 360 back to 0.
    if (mx == mn)
        h = 0;
    else if (mx == r)
        h = std::fmod(60 * ((g - b) / df) + 360, 360);
    else if (mx == g)
        h = std::fmod(60 * ((b - r) / df) + 120, 360);
    else
        h = std::fmod(60 * ((r - g) / df) + 240, 360);
    const double s = mx == 0 ? 0 : df / mx;
    return {h, s, mx};
}

RgbColor DominantColor::hsv2rgb(double h, double s, double v)
{
    const double h60 = h / 60.0;
    const double h60f = std::floor(h60);
    // The second remainder brings negative hues into sectors 0 to 5. Hue 300 with s = v = 1 gives
    // sector 5 and f = 0, so p = 0, q = 1 and the colour is (255, 0, 255).
    const int hi = ((int(h60f) % 6) + 6) % 6;
    const double f = h60 - h60f;
    const double p = v * (1 - s);
    const double q = v * (1 - f * s);
    const double t = v * (1 - (1 - f) * s);
    double r = 0, g = 0, b = 0;
    switch (hi) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    return {int(r * 255), int(g * 255), int(b * 255)};
}

double DominantColor::colorfulness(double r, double g, double b)
{
    // With one sample both deviations are zero, so the result is 0.3 times the mean term. (200,
    // 100, 50) has differences of 100 and 100 and scores about 42.4; a grey scores 0.
    return colorfulness(std::vector<double>{r}, std::vector<double>{g}, std::vector<double>{b});
}

double DominantColor::colorfulness(const std::vector<double> &r, const std::vector<double> &g,
                                   const std::vector<double> &b)
{
    // Extra entries in the longer vectors are ignored.
    const std::size_t n = std::min({r.size(), g.size(), b.size()});
    if (n == 0)
        return 0;
    std::vector<double> rg(n), yb(n);
    for (std::size_t i = 0; i < n; ++i) {
        rg[i] = std::abs(r[i] - g[i]);
        yb[i] = std::abs(0.5 * (r[i] + g[i]) - b[i]);
    }
    const auto meanStd = [n](const std::vector<double> &values) {
        double mean = 0;
        for (double v : values)
            mean += v;
        mean /= n;
        double var = 0;
        for (double v : values)
            var += (v - mean) * (v - mean);
        return std::pair<double, double>(mean, std::sqrt(var / n));
    };
    const auto [rgMean, rgStd] = meanStd(rg);
    const auto [ybMean, ybStd] = meanStd(yb);
    const double stdRoot = std::sqrt(rgStd * rgStd + ybStd * ybStd);
    const double meanRoot = std::sqrt(rgMean * rgMean + ybMean * ybMean);
    return stdRoot + 0.3 * meanRoot;
}

QList<RgbColor> DominantColor::palette(const QImage &source, int colorCount, int quality)
{
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    // A quality below 1 would keep the sampling loop from advancing.
    const int step = std::max(1, quality);
    std::vector<RgbColor> pixels;
    const qsizetype total = qsizetype(image.width()) * image.height();
    for (qsizetype i = 0; i < total; i += step) {
        const uchar *px = image.constScanLine(int(i / image.width())) + (i % image.width()) * 4;
        if (px[3] < 125)
            continue;
        if (px[0] > 250 && px[1] > 250 && px[2] > 250)
            continue;
        pixels.push_back({px[0], px[1], px[2]});
    }
    if (pixels.empty())
        return {};

    // Median cut: split the most populous box along its widest channel.
    struct Box
    {
        std::size_t begin, end;
    };
    // Boxes are half-open ranges of pixels; splitting reorders pixels inside one range, so the
    // other boxes stay valid.
    std::vector<Box> boxes{{0, pixels.size()}};
    const auto widest = [&pixels](const Box &box, int &channel) {
        // Starting at -1 makes the first channel set the output even if its spread is 0; of equal
        // spreads the earlier channel wins.
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (std::size_t i = box.begin; i < box.end; ++i) {
                lo = std::min(lo, pixels[i][c]);
                hi = std::max(hi, pixels[i][c]);
            }
            if (hi - lo > best) {
                best = hi - lo;
                channel = c;
            }
        }
        return best;
    };
    while (int(boxes.size()) < colorCount) {
        int chosen = -1;
        int channel = 0;
        std::size_t population = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            int c = 0;
            const std::size_t count = boxes[i].end - boxes[i].begin;
            // More than one pixel and some spread are needed, so a box of a single colour is not
            // split. If no box qualifies, the palette stays shorter than colorCount.
            if (count > 1 && widest(boxes[i], c) > 0 && count > population) {
                population = count;
                chosen = i;
                channel = c;
            }
        }
        if (chosen < 0)
            break;
        Box box = boxes[chosen];
        const auto first = pixels.begin() + std::ptrdiff_t(box.begin);
        const auto last = pixels.begin() + std::ptrdiff_t(box.end);
        const auto middle = first + (last - first) / 2;
        // A full sort is not needed: nth_element puts values no greater than the median before it
        // and the rest after. Five pixels split into two and three, and neither half is empty.
        // Pixels equal to the median may fall on both sides, so two boxes can end up with the same
        // average.
        std::nth_element(first, middle, last,
                         [channel](const RgbColor &a, const RgbColor &b) { return a[channel] < b[channel]; });
        const std::size_t split = box.begin + std::size_t(middle - first);
        boxes[chosen] = {box.begin, split};
        boxes.push_back({split, box.end});
    }

    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const Box &a, const Box &b) { return a.end - a.begin > b.end - b.begin; });
    QList<RgbColor> colors;
    for (const Box &box : boxes) {
        long sum[3] = {0, 0, 0};
        for (std::size_t i = box.begin; i < box.end; ++i)
            for (int c = 0; c < 3; ++c)
                sum[c] += pixels[i][c];
        // No box is empty, so the division is defined; the averages are truncated.
        const long n = long(box.end - box.begin);
        colors.append({int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)});
    }
    return colors;
}

} // namespace lumetta
