#include "toolkit/common/font.h"

#include <QWidget>

namespace lumetta {

QStringList fontFamilies()
{
    return {QStringLiteral("Segoe UI"), QStringLiteral("Microsoft YaHei"), QStringLiteral("PingFang SC")};
}

QFont getFont(int fontSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies(fontFamilies());
    font.setPixelSize(fontSize);
    font.setWeight(weight);
    return font;
}

void setFont(QWidget *widget, int fontSize, QFont::Weight weight)
{
    if (widget)
        widget->setFont(getFont(fontSize, weight));
}

} // namespace lumetta
