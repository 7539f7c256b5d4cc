#pragma once

#include <QFont>
#include <QStringList>

class QWidget;

namespace lumetta {

constexpr int kDefaultFontPixelSize = 14;

// "Segoe UI", "Microsoft YaHei", "PingFang SC", in order of preference.
QStringList fontFamilies();

// Where the listed families are missing (any desktop but Windows' and
// macOS'), lets a Han family with a bold face of its own ("Noto Sans CJK SC",
// "Source Han Sans SC") stand in for the two Han families, and the desktop's
// sans for "Segoe UI", so Chinese headings are bold and Latin text keeps its
// face. Called once the application object exists, before the first widget;
// a second call changes nothing. False when no such Han family is installed.
bool installFontStandIns();

// The toolkit's font: its family list, a pixel size and a weight.
QFont getFont(int fontSize = kDefaultFontPixelSize, QFont::Weight weight = QFont::Normal);

// Replaces the widget's whole font with getFont(fontSize, weight).
void setFont(QWidget *widget, int fontSize = kDefaultFontPixelSize, QFont::Weight weight = QFont::Normal);

} // namespace lumetta
