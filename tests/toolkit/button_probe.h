#pragma once

// Test helpers for the button family: a themed icon and an icon engine that
// record how they were drawn, and pixel helpers for panels over a known host.

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QtTest>

#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/style_sheet.h"

namespace probe {

struct Draw
{
    QString tag;    // "render:light", "render:dark", "engine:light", "engine:dark", "engine:plain", "engine:#rrggbb"
    double opacity; // the painter's opacity when drawn
    QRectF rect;
    QIcon::State state;
};

inline QList<Draw> &draws()
{
    static QList<Draw> list;
    return list;
}

inline QString themeName(lumetta::Theme theme)
{
    if (theme == lumetta::Theme::AUTO)
        theme = lumetta::theme();
    return theme == lumetta::Theme::DARK ? QStringLiteral("dark") : QStringLiteral("light");
}

class Engine : public QIconEngine
{
public:
    explicit Engine(QString tag) : m_tag(std::move(tag)) {}
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State state) override
    {
        draws().append({QStringLiteral("engine:") + m_tag, painter->opacity(), rect, state});
    }
    QIconEngine *clone() const override { return new Engine(m_tag); }

private:
    QString m_tag;
};

inline QIcon plainIcon() { return QIcon(new Engine(QStringLiteral("plain"))); }

class Icon final : public lumetta::SorvelIconBase
{
public:
    QString path(lumetta::Theme theme = lumetta::Theme::AUTO) const override
    {
        // A real glyph, so that QIcons made from the path are not null.
        return lumetta::SorvelIcon::ADD.path(theme);
    }
    QIcon icon(lumetta::Theme theme = lumetta::Theme::AUTO,
               const std::optional<QColor> &color = std::nullopt) const override
    {
        return QIcon(new Engine(color ? color->name() : themeName(theme)));
    }
    void render(QPainter *painter, const QRectF &rect, lumetta::Theme theme = lumetta::Theme::AUTO,
                const lumetta::PathIndexes & = std::nullopt, const lumetta::SvgAttributes &attributes = {}) const override
    {
        QString tag = QStringLiteral("render:") + themeName(theme);
        for (const auto &attribute : attributes)
            tag += QLatin1Char(' ') + attribute.first + QLatin1Char('=') + attribute.second;
        draws().append({tag, painter->opacity(), rect, QIcon::Off});
    }
};

inline const Icon &icon()
{
    static const Icon instance;
    return instance;
}

// The one draw made since the last clear; fails the test when there are others.
inline Draw takeOnly(bool *ok)
{
    *ok = draws().size() == 1;
    Draw d = draws().value(0, Draw{QStringLiteral("none"), -1, {}, QIcon::Off});
    draws().clear();
    return d;
}

// Painting into an image does not need the widget on screen.
inline QImage render(QWidget *widget)
{
    draws().clear();
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// A plain opaque surface of a known colour under the widget, so that
// translucent panels blend to a predictable pixel.
class Host : public QWidget
{
public:
    explicit Host(const QColor &color = QColor(128, 128, 128))
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, color);
        setPalette(p);
    }
};

inline QColor over(const QColor &src, const QColor &dst)
{
    const double a = src.alphaF();
    return QColor(qRound(src.red() * a + dst.red() * (1 - a)), qRound(src.green() * a + dst.green() * (1 - a)),
                  qRound(src.blue() * a + dst.blue() * (1 - a)));
}

inline bool near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

inline QColor pixel(QWidget *host, const QPoint &pos)
{
    return host->grab().toImage().pixelColor(pos);
}

// Moves the pointer onto the widget as a user would: a push button only
// shows :hover after a real hover move, the under-mouse flag is not enough.
inline bool hover(QWidget *widget)
{
    QWidget *window = widget->window();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    QTest::mouseMove(window, QPoint(window->width() - 1, window->height() - 1));
    QTest::mouseMove(widget, widget->rect().center());
    return QTest::qWaitFor([widget] { return widget->underMouse(); });
}

// Switches the theme (with restyling) for one test and back afterwards.
struct ThemeScope
{
    explicit ThemeScope(bool dark) { lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT); }
    ~ThemeScope() { lumetta::setTheme(lumetta::Theme::LIGHT); }
};

} // namespace probe
