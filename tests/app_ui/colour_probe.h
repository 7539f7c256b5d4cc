#pragma once

// Colour checks of the task page cases: a window of one colour that the
// widgets stand on, and colours compared with a small tolerance.

#include "support/plain_window.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>

namespace colourtest {

// Square unless told.
class Host : public testsupport::PlainWindow
{
public:
    explicit Host(const QColor &color = Qt::white, const QSize &size = QSize(800, 800))
        : PlainWindow(color, size)
    {
    }
};

// `over` painted on the opaque `under`.
inline QColor blend(const QColor &under, const QColor &over)
{
    const double a = over.alphaF();
    return QColor::fromRgbF(under.redF() * (1 - a) + over.redF() * a, under.greenF() * (1 - a) + over.greenF() * a,
                            under.blueF() * (1 - a) + over.blueF() * a);
}

inline bool near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

inline QString describe(const QColor &c)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

} // namespace colourtest
