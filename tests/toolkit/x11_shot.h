#pragma once

// Shared steps of the screenshot cases: one row per theme, a window with the
// colour of a page behind the widgets, and a grab of the screen saved as a
// test artifact named after the case and the theme.

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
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

// The window as painted once a change has reached the screen: the part
// `changed` (in the window's frame) differs from `before` and two grabs in a
// row agree. Null after 5 s.
inline QImage settledImage(QWidget *window, const QImage &before, const QRect &changed)
{
    const auto grab = [window] { return window->screen()->grabWindow(window->winId()).toImage(); };
    const QImage was = before.copy(changed);
    QImage last;
    QImage next = grab();
    const bool settled = QTest::qWaitFor([&] {
        last = next;
        next = grab();
        return next.copy(changed) != was && next == last;
    }, 5000);
    return settled ? next : QImage();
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

// How well the picture in `area` of the image stands out from what is around
// it: of the pixels that differ from the background (read just left of the
// area) at all, the share that differs clearly. A dark glyph on a dark card
// scores low however much of it is painted.
inline qreal legibility(const QImage &image, const QRect &area)
{
    const QColor background = image.pixelColor(area.left() - 3, area.center().y());
    const auto distance = [&background](const QColor &c) {
        const int r = c.red() - background.red(), g = c.green() - background.green(),
                  b = c.blue() - background.blue();
        return std::sqrt(qreal(r * r + g * g + b * b));
    };
    int painted = 0;
    int clear = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const qreal d = distance(image.pixelColor(x, y));
            painted += d > 12;
            clear += d > 64;
        }
    }
    return painted ? qreal(clear) / painted : 0;
}

// The share legibility() asks of every icon a card shows.
inline constexpr qreal kLegibleIcon = 0.4;

// Of the icons wholly shown in `image`, a grab of `window` (scrolled into
// view, not under one of the `covered` rectangles of the window), those that
// do not read: "<what>: <legibility>" each. `what` names an icon.
inline QStringList illegibleIcons(const QImage &image, QWidget *window, const QList<QWidget *> &icons,
                                  const std::function<QString(QWidget *)> &what,
                                  const QList<QRect> &covered = {})
{
    QStringList found;
    for (QWidget *icon : icons) {
        if (!icon->isVisible() || icon->visibleRegion().boundingRect() != icon->rect())
            continue;
        const QRect area(icon->mapTo(window, QPoint()), icon->size());
        if (!image.rect().contains(area.adjusted(-3, 0, 0, 0))
            || std::any_of(covered.cbegin(), covered.cend(), [&area](const QRect &r) { return r.intersects(area); }))
            continue;
        const qreal legible = legibility(image, area);
        if (legible < kLegibleIcon)
            found << QStringLiteral("%1: %2").arg(what(icon)).arg(legible, 0, 'f', 2);
    }
    return found;
}

// One row a scale (100 % and 200 %), a theme and a value of the column
// `column`, named "<scale> %, <theme>, <value>"; atScale runs each.
inline void scaledThemeRows(const char *column, const QStringList &values)
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>(column);
    for (const int scale : {100, 200}) {
        for (const bool dark : {false, true}) {
            for (const QString &value : values)
                QTest::addRow("%d %%, %s, %s", scale, dark ? "dark" : "light", qPrintable(value))
                    << scale << dark << value;
        }
    }
}

// Qt reads the scale as it starts: a row at another scale than this start's
// runs in a start of its own at that scale (per cent), on the same X server,
// in `folder`, where its shots go. True when the row is to run here; else it
// has run there, and `failure` holds its report when it failed.
inline bool atScale(int scale, const QString &folder, QString *failure)
{
    if (qRound(QGuiApplication::primaryScreen()->devicePixelRatio() * 100) == scale)
        return true;
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale / 100.0));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.setWorkingDirectory(folder);
    run.start(QCoreApplication::applicationFilePath(),
              {QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char(':')
               + QString::fromUtf8(QTest::currentDataTag())});
    const bool ran = run.waitForFinished(120000);
    if (!ran || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        *failure = QStringLiteral("at %1 %: ").arg(scale) + QString::fromUtf8(run.readAll());
    return false;
}

} // namespace shot
