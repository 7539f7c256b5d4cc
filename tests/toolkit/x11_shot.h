#pragma once

// Shared steps of the screenshot cases: one row per theme, a window with the
// colour of a page behind the widgets, and a grab of the screen saved as a
// test artifact named after the case and the theme.

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include "toolkit/common/color.h"
#include "toolkit/common/config.h"
#include "toolkit/common/style_sheet.h"

namespace shot {

inline void themeRows()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The colour of a page behind the widgets in each theme.
inline QColor pageColor(bool dark)
{
    return dark ? QColor(32, 32, 32) : QColor(243, 243, 243);
}

// Sets the theme and gives the window the page colour of that theme, near the
// screen's top-left corner.
inline bool preparePage(QWidget *window, bool dark, const QString &selector = QStringLiteral("QWidget"))
{
    if (!lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT))
        return false;
    window->setStyleSheet(selector + QStringLiteral("{background:%1}").arg(pageColor(dark).name()));
    window->move(QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(60, 60));
    return true;
}

// A window of the theme's page colour around one widget that fills it, as the
// main window's page area holds a transparent page.
inline bool hostPage(QWidget *window, QWidget *page, const QSize &size, bool dark)
{
    window->setObjectName(QStringLiteral("pageHost"));
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    window->resize(size);
    return preparePage(window, dark, QStringLiteral("QWidget#pageHost"));
}

// The screen in the rectangle (global coordinates; the window's own area when
// none is given), saved as "<name>_light.png" or "<name>_dark.png". Null when
// the grab or the save failed.
inline QImage grabSaved(QWidget *window, const QString &name, bool dark, const QRect &area = QRect())
{
    QImage image;
    const bool grabbed = QTest::qWaitFor([&] {
        image = area.isNull()
                  ? window->screen()->grabWindow(window->winId()).toImage()
                  : window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        return !image.isNull();
    }, 5000);
    if (!grabbed || !image.save(name + (dark ? "_dark.png" : "_light.png")))
        return QImage();
    return image;
}

// A picture with something to look at, so that scaling, cutting and rounded
// corners show: a diagonal gradient under a translucent white disc.
inline QImage picture(const QSize &size, const QColor &from, const QColor &to, const QPointF &discCentre,
                      qreal discRadius, int discAlpha)
{
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, discAlpha));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(discCentre, discRadius, discRadius);
    return image;
}

// Colours equal in each channel within the tolerance (alpha ignored).
inline bool closeTo(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Whether the screen shows the accent colour at the point of the widget: a
// focus ring painted there, not only asked for (await it with QTRY_VERIFY).
inline bool accentOnScreen(QWidget *widget, const QPoint &point)
{
    QWidget *window = widget->window();
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    return closeTo(image.pixelColor(widget->mapTo(window, point)), lumetta::themeColor(), 24);
}

} // namespace shot
