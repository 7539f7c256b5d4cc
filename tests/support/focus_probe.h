#pragma once

// Keyboard steps as a user makes them and a check that a control shows where
// the focus is: the control drawn with the focus against drawn without it.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QList>
#include <QScrollArea>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <functional>

#include "toolkit/base/color.h"

namespace focusprobe {

// A key pressed and released on the window, which hands it on as a real key
// does: to an open pop-up first, else to the focus widget.
inline void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

// Shown, exposed and active: a window gets keys only then, and no window
// manager hands out the focus under Xvfb.
inline bool showUp(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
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

// The control as its page draws it, also where it is scrolled away: the
// content of the scroll area around it, else its window.
inline QImage shotInPage(QWidget *control)
{
    for (QWidget *w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (area && area->widget() && area->widget()->isAncestorOf(control))
            return shotAround(control, area->widget());
    }
    return shotAround(control);
}

// One stop of a walk: the control and how it looked with the focus.
struct Stop
{
    QWidget *widget = nullptr;
    QImage focused;
};

// Presses the key (Tab or Backtab) from where the focus is until it comes
// back to the first stop, stays where it is, or `limit` presses went; each
// stop's picture with the focus is kept when a shot is given.
inline QList<Stop> walk(QWidget *window, Qt::Key key = Qt::Key_Tab, int limit = 200,
                        const std::function<QImage(QWidget *)> &shot = shotInPage)
{
    QList<Stop> stops;
    for (int i = 0; i < limit; ++i) {
        press(window, key);
        QWidget *now = QApplication::focusWidget();
        if (!now || (!stops.isEmpty() && (now == stops.first().widget || now == stops.last().widget)))
            break;
        stops.append({now, shot ? shot(now) : QImage()});
    }
    return stops;
}

inline QList<QWidget *> widgetsOf(const QList<Stop> &stops)
{
    QList<QWidget *> widgets;
    for (const Stop &stop : stops)
        widgets << stop.widget;
    return widgets;
}

// Whether b stands after a when the screen is read: in a later row, or right
// of it in the same row.
inline bool readsAfter(const QRect &a, const QRect &b)
{
    if (b.top() >= a.center().y())
        return true;
    const bool sameRow = b.top() <= a.bottom() && b.bottom() >= a.top();
    return sameRow && b.left() >= a.right();
}

// Every control under the root that Tab can reach at the moment.
inline QSet<QWidget *> keyboardControls(QWidget *root)
{
    QSet<QWidget *> controls;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisibleTo(root) && w->isEnabled()
            && w->window() == root->window())
            controls.insert(w);
    }
    return controls;
}

// The stops whose picture with the focus shows no mark against the control
// as drawn once the focus has left, each named by `role`; empty when all do.
inline QStringList unmarked(const QList<Stop> &stops, const std::function<QString(QWidget *)> &role,
                            const std::function<QImage(QWidget *)> &shot = shotInPage)
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QStringList failures;
    for (const Stop &stop : stops) {
        const QImage plain = shot(stop.widget);
        if (showsMark(stop.focused, plain, lumetta::themeColor()))
            continue;
        const Difference d = difference(stop.focused, plain, lumetta::themeColor());
        failures << QStringLiteral("%1: %2 changed, %3 accent").arg(role(stop.widget)).arg(d.changed).arg(d.accent);
    }
    return failures;
}

} // namespace focusprobe
