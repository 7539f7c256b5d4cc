#pragma once

// Helpers shared by the tests of the label and text-field families.

#include <QApplication>
#include <QColor>
#include <QContextMenuEvent>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <QtTest>

#include "toolkit/components/widgets/menu.h"

namespace textprobe {

// Shows and activates the window, then gives the focus to `start`: an
// activated window would hand it to its first field.
inline bool showActive(QWidget *window, QWidget *start)
{
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        return false;
    start->setFocus();
    return QTest::qWaitFor([start] { return start->hasFocus(); });
}

// A right click as the window system reports it.
inline void rightClick(QWidget *target, const QPoint &pos = QPoint(10, 10))
{
    QContextMenuEvent e(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &e);
}

inline QStringList rowTexts(const RoundMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->menuActions())
        texts << a->text();
    return texts;
}

// The glyph colour of a picture drawn over grey: the pixel farthest from grey.
inline QColor inkIn(const QImage &img)
{
    QColor best(128, 128, 128);
    int bestDistance = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const int d = qAbs(c.red() - 128) + qAbs(c.green() - 128) + qAbs(c.blue() - 128);
            if (d > bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
    return best;
}

// The glyph colour of a grab over a grey host.
inline QColor ink(QWidget *host)
{
    return inkIn(host->grab().toImage());
}

} // namespace textprobe
