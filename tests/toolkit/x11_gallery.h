#pragma once

// Shared by the screenshot cases: each look is shown on a window of the
// theme's own background, once per theme.

#include <QPalette>
#include <QWidget>
#include <QtTest>

#include "toolkit/common/style_sheet.h"

namespace gallery {

inline void addThemeRows()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Switches the toolkit's theme for one case and back to light afterwards.
struct ThemedWindow : QWidget
{
    explicit ThemedWindow(bool dark)
    {
        lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, dark ? QColor(32, 32, 32) : QColor(243, 243, 243));
        p.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        setPalette(p);
    }
    ~ThemedWindow() override { lumetta::setTheme(lumetta::Theme::LIGHT); }
};

} // namespace gallery
