#pragma once

// Shared by the screenshot cases: each look is shown on a window of the
// theme's own background, once per theme.

#include <QPalette>
#include <QWidget>
#include <QtTest>

#include "toolkit/common/style_sheet.h"
#include "x11_shot.h"

namespace gallery {

inline void addThemeRows()
{
    shot::themeRows();
}

// Switches the toolkit's theme for one case and back to light afterwards.
struct ThemedWindow : QWidget
{
    explicit ThemedWindow(bool dark)
    {
        lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, shot::pageColor(dark));
        p.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        setPalette(p);
    }
    ~ThemedWindow() override { lumetta::setTheme(lumetta::Theme::LIGHT); }
};

} // namespace gallery
