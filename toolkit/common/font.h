#pragma once

#include <QFont>
#include <QStringList>

class QWidget;

namespace lumetta {

constexpr int kDefaultFontPixelSize = 14;

// "Segoe UI", "Microsoft YaHei", "PingFang SC", in order of preference.
QStringList fontFamilies();

// The toolkit's font: its family list, a pixel size and a weight.
QFont getFont(int fontSize = kDefaultFontPixelSize, QFont::Weight weight = QFont::Normal);

// Replaces the widget's whole font with getFont(fontSize, weight).
void setFont(QWidget *widget, int fontSize = kDefaultFontPixelSize, QFont::Weight weight = QFont::Normal);

} // namespace lumetta
