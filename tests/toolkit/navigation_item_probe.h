#pragma once

// Helpers of the navigation item cases.

#include <QColor>
#include <QImage>
#include <QPair>

namespace itemprobe {

// The first and last columns holding red text pixels; -1 when there are none.
inline QPair<int, int> redColumns(const QImage &image)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

} // namespace itemprobe
