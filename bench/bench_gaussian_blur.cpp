// Times the acrylic blur: a 450 x 450 image at the radii menus and flyouts use.
// Goal: under 15 ms per blur.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

#include "toolkit/common/image_utils.h"

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);

    QImage image(450, 450, QImage::Format_RGB32);
    // The fixed seed gives the same noise image in every run of the program, so timings from two
    // builds compare like with like.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);

    for (int radius : {1, 2, 4, 18, 30, 35}) {
        constexpr int runs = 20;
        // Minus one marks that no run has been timed yet; without that test the minimum would stay
        // at -1.
        qint64 best = -1;
        qint64 total = 0;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer timer;
            timer.start();
            const QImage blurred = lumetta::gaussianBlurImage(image, radius, 0.85, QSize(450, 450));
            const qint64 ns = timer.nsecsElapsed();
            // Checked after the clock is read, so the test costs the measurement nothing; a null
            // result ends the program with status 1.
            if (blurred.isNull())
                return 1;
            total += ns;
            best = best < 0 ? ns : std::min(best, ns);
        }
        std::printf("radius %2d: best %.2f ms, mean %.2f ms\n", radius, best / 1e6, total / 1e6 / runs);
    }
    return 0;
}
