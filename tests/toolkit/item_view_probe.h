#pragma once

// Test helpers for the item views: pixels of a viewport painted without a
// window, read back unpremultiplied.

#include "button_probe.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QtTest>

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"

namespace viewprobe {

// The viewport as painted now; its background is transparent, so every pixel
// is what the delegate drew.
inline QImage paintViewport(QAbstractItemView *view)
{
    QApplication::processEvents();
    return view->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The row fill colour of the theme at an alpha: black in the light theme, white in the dark one.
inline QColor rowFill(int alpha)
{
    const int c = lumetta::isDarkTheme() ? 255 : 0;
    return QColor(c, c, c, alpha);
}

// Premultiplied storage loses precision at low alpha: compare alpha closely,
// the colour only where the alpha carries it.
inline bool sameFill(const QColor &actual, const QColor &expected, int tolerance = 1)
{
    if (qAbs(actual.alpha() - expected.alpha()) > tolerance)
        return false;
    if (expected.alpha() == 0)
        return true;
    return qAbs(actual.red() - expected.red()) <= 40 && qAbs(actual.blue() - expected.blue()) <= 40;
}

inline bool isAccent(const QColor &c)
{
    const QColor accent = lumetta::themeColor();
    return c.alpha() > 200 && qAbs(c.red() - accent.red()) <= 8 && qAbs(c.green() - accent.green()) <= 8
        && qAbs(c.blue() - accent.blue()) <= 8;
}

// Rows of column x whose pixel is the accent colour, as [first, last].
inline QPair<int, int> accentRun(const QImage &image, int x, int fromY, int toY)
{
    int first = -1, last = -1;
    for (int y = fromY; y <= toY; ++y) {
        if (isAccent(image.pixelColor(x, y))) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return {first, last};
}

inline QString describe(const QColor &c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

using probe::ThemeScope;

} // namespace viewprobe
