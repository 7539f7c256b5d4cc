#pragma once

// Keyboard steps as a user makes them and a check that a control shows where
// the focus is: the control drawn with the focus against drawn without it.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace focusprobe {

// A key pressed and released on the window, which hands it on as a real key
// does: to an open pop-up first, else to the focus widget.
inline void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

inline QImage shot(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The control and a few pixels around it as drawn on the canvas (its window
// unless given; a scroll area's content draws also what is scrolled away): a
// ring may stand outside a control whose content reaches its edges.
inline QImage shotAround(QWidget *control, QWidget *canvas = nullptr, int margin = 6)
{
    if (!canvas)
        canvas = control->window();
    const QRect area = QRect(control->mapTo(canvas, QPoint(0, 0)), control->size())
                           .adjusted(-margin, -margin, margin, margin)
                           .intersected(canvas->rect());
    return canvas->grab(area).toImage().convertToFormat(QImage::Format_ARGB32);
}

inline bool near(QRgb a, const QColor &b, int tolerance)
{
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance
        && qAbs(qBlue(a) - b.blue()) <= tolerance;
}

struct Difference
{
    int changed = 0;
    // Changed pixels that the focused picture has in the accent colour.
    int accent = 0;
    // Where the changes lie.
    QRect bounds;
};

inline Difference difference(const QImage &focused, const QImage &plain, const QColor &accent)
{
    Difference d;
    if (focused.size() != plain.size())
        return d;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            const QRgb f = focused.pixel(x, y);
            const QRgb p = plain.pixel(x, y);
            if (qAbs(qRed(f) - qRed(p)) + qAbs(qGreen(f) - qGreen(p)) + qAbs(qBlue(f) - qBlue(p))
                    + qAbs(qAlpha(f) - qAlpha(p))
                < 24)
                continue;
            ++d.changed;
            d.bounds |= QRect(x, y, 1, 1);
            if (near(f, accent, 48))
                ++d.accent;
        }
    }
    return d;
}

// A mark is a ring or a band two pixels deep along the longer side of what
// changed, partly in the accent colour (round an accent fill the ring's
// inner line changes more than its accent edge); a caret or a speck is none.
inline bool showsMark(const QImage &focused, const QImage &plain, const QColor &accent)
{
    const Difference d = difference(focused, plain, accent);
    const int side = qMax(d.bounds.width(), d.bounds.height());
    return side >= 16 && d.changed >= 2 * side && d.accent * 2 >= side;
}

} // namespace focusprobe
