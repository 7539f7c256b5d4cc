#include "toolkit/components/widgets/separator.h"

#include <QPainter>

#include "toolkit/common/config.h"

namespace lumetta {

QColor separatorColor(bool dark)
{
    return QColor::fromRgba(dark ? kSeparatorColorDark : kSeparatorColorLight);
}

} // namespace lumetta

HorizontalSeparator::HorizontalSeparator(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(lumetta::kSeparatorThickness);
}

void HorizontalSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(lumetta::separatorColor(lumetta::isDarkTheme()));
    painter.drawLine(0, 1, width(), 1);
}

VerticalSeparator::VerticalSeparator(QWidget *parent) : QWidget(parent)
{
    setFixedWidth(lumetta::kSeparatorThickness);
}

void VerticalSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(lumetta::separatorColor(lumetta::isDarkTheme()));
    painter.drawLine(1, 0, 1, height());
}
