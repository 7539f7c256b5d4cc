/*
 * Builds a card with an icon above a caption, both centred, and paints its rounded fill itself.
 * The colour for the current theme comes from _normalBackgroundColor, and paintEvent takes the
 * card's background colour from the toolkit when it draws.
 */
#include "app/components/empty_status_widget.h"

#include "toolkit/base/config.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/label.h"

#include <QPainter>
#include <QVBoxLayout>

namespace cadmora {

// The card's first colour is asked of the most derived class on first use
// (the toolkit's background colour object), so this class's fill is there
// from the first paint.
EmptyStatusWidget::EmptyStatusWidget(const lumetta::IconValue &icon, const QString &text, QWidget *parent)
    : SimpleCardWidget(parent)
    , iconWidget(new IconWidget)
    , label(new CaptionLabel(text))
    , vBoxLayout(new QVBoxLayout(this))
{
    iconWidget->setIcon(icon);
    _initWidget();
}

void EmptyStatusWidget::_initWidget()
{
    setBorderRadius(kEmptyStatusRadius);
    iconWidget->setFixedSize(kEmptyStatusIconSize);
    label->setTextColor(kEmptyStatusTextLight, kEmptyStatusTextDark);
    label->setAlignment(Qt::AlignCenter);
    vBoxLayout->setSpacing(10);
    vBoxLayout->setContentsMargins(16, 20, 16, 20);
    // The icon and the caption were created without a parent; adding them to the card's layout
    // makes the card their owner.
    vBoxLayout->addWidget(iconWidget, 0, Qt::AlignHCenter);
    vBoxLayout->addWidget(label, 0, Qt::AlignHCenter);
}

void EmptyStatusWidget::setIcon(const lumetta::IconValue &icon)
{
    iconWidget->setIcon(icon);
}

void EmptyStatusWidget::setText(const QString &text)
{
    label->setText(text);
}

QColor EmptyStatusWidget::_normalBackgroundColor() const
{
    return lumetta::isDarkTheme() ? kEmptyStatusFillDark : kEmptyStatusFillLight;
}

// The base class's painting is not called, which is why no outline appears.
void EmptyStatusWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(backgroundColor());
    painter.setPen(Qt::NoPen);
    const int r = getBorderRadius();
    // The shape is drawn one pixel inside the widget on each side, 198 by 98 in a card of 200 by
    // 100, so that its smoothed edge is not clipped.
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), r, r);
}

} // namespace cadmora
