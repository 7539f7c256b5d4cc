/*
 * Paints thin separator strips in a translucent line colour chosen by the current theme.
 */
#include "toolkit/components/widgets/separator.h"

#include <QPainter>

#include "toolkit/base/config.h"

namespace lumetta {

QColor separatorColor(bool dark)
{
    // fromRgba keeps the alpha, which QColor's constructor from a QRgb ignores; without it the
    // faint line would be solid black or white.
    return QColor::fromRgba(dark ? kSeparatorColorDark : kSeparatorColorLight);
}

} // namespace lumetta

namespace {

// The colour is read at every paint: a theme change shows at the next repaint.
void paintSeparatorLine(QWidget *separator, const QLine &line)
{
    QPainter painter(separator);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(lumetta::separatorColor(lumetta::isDarkTheme()));
    painter.drawLine(line);
}

} // namespace

HorizontalSeparator::HorizontalSeparator(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(lumetta::kSeparatorThickness);
}

void HorizontalSeparator::paintEvent(QPaintEvent *)
{
    // Row 1 is the middle of the strip's rows 0 to 2, which leaves one row free on either side.
    paintSeparatorLine(this, QLine(0, 1, width(), 1));
}

VerticalSeparator::VerticalSeparator(QWidget *parent) : QWidget(parent)
{
    setFixedWidth(lumetta::kSeparatorThickness);
}

void VerticalSeparator::paintEvent(QPaintEvent *)
{
    paintSeparatorLine(this, QLine(1, 0, 1, height()));
}
