#include "toolkit/components/navigation/navigation_widget.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include "toolkit/common/color.h"
#include "toolkit/common/config.h"
#include "toolkit/common/font.h"

using namespace lumetta;

namespace {

int greyLevel()
{
    return isDarkTheme() ? 255 : 0;
}

} // namespace

// ---------------------------------------------------------------- NavigationWidget

NavigationWidget::NavigationWidget(bool isSelectable, QWidget *parent)
    : QWidget(parent), isSelectable(isSelectable)
{
    setFixedSize(kNavigationCompactWidth, kNavigationItemHeight);
}

void NavigationWidget::enterEvent(QEnterEvent *)
{
    isEnter = true;
    update();
}

void NavigationWidget::leaveEvent(QEvent *)
{
    isEnter = false;
    isPressed = false;
    update();
}

void NavigationWidget::mousePressEvent(QMouseEvent *e)
{
    QWidget::mousePressEvent(e);
    isPressed = true;
    update();
}

// Every release clicks, whatever the button and wherever the pointer is now.
void NavigationWidget::mouseReleaseEvent(QMouseEvent *e)
{
    QWidget::mouseReleaseEvent(e);
    isPressed = false;
    update();
    emit clicked(true);
}

void NavigationWidget::click()
{
    emit clicked(true);
}

void NavigationWidget::setCompacted(bool isCompacted)
{
    if (isCompacted == this->isCompacted)
        return;
    this->isCompacted = isCompacted;
    if (isCompacted)
        setFixedSize(kNavigationCompactWidth, kNavigationItemHeight);
    else
        setFixedSize(EXPAND_WIDTH, kNavigationItemHeight);
    update();
}

void NavigationWidget::setSelected(bool isSelected)
{
    if (!isSelectable)
        return;
    this->isSelected = isSelected;
    update();
    emit selectedChanged(isSelected);
}

QColor NavigationWidget::textColor() const
{
    return isDarkTheme() ? darkTextColor : lightTextColor;
}

void NavigationWidget::setLightTextColor(const QColor &color)
{
    lightTextColor = QColor(color);
    update();
}

void NavigationWidget::setDarkTextColor(const QColor &color)
{
    darkTextColor = QColor(color);
    update();
}

void NavigationWidget::setTextColor(const QColor &light, const QColor &dark)
{
    setLightTextColor(light);
    setDarkTextColor(dark);
}

// ---------------------------------------------------------------- NavigationPushButton

NavigationPushButton::NavigationPushButton(const IconValue &icon, const QString &text, bool isSelectable,
                                           QWidget *parent)
    : NavigationWidget(isSelectable, parent), _icon(icon), _text(text)
{
    lumetta::setFont(this);
}

QString NavigationPushButton::text() const
{
    return _text;
}

void NavigationPushButton::setText(const QString &text)
{
    _text = text;
    update();
}

QIcon NavigationPushButton::icon() const
{
    return toQIcon(_icon).qicon();
}

void NavigationPushButton::setIcon(const IconValue &icon)
{
    _icon = icon;
    update();
}

QMargins NavigationPushButton::_margins() const
{
    return QMargins(0, 0, 0, 0);
}

bool NavigationPushButton::_canDrawIndicator() const
{
    return isSelected;
}

void NavigationPushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);

    if (isPressed)
        painter.setOpacity(kNavigationPressedOpacity);
    if (!isEnabled())
        painter.setOpacity(kNavigationDisabledOpacity);

    const int c = greyLevel();
    const QMargins margins = _margins();
    const int pl = margins.left();
    const int pr = margins.right();
    const QRect globalRect(mapToGlobal(QPoint()), size());

    if (_canDrawIndicator()) {
        painter.setBrush(QColor(c, c, c, isEnter ? kNavigationSelectedHoverAlpha : kNavigationFillAlpha));
        painter.drawRoundedRect(rect(), kNavigationFillRadius, kNavigationFillRadius);
        painter.setBrush(themeColor());
        painter.drawRoundedRect(QRectF(pl, kNavigationIndicatorTop, kNavigationIndicatorWidth, kNavigationIndicatorHeight),
                                kNavigationIndicatorRadius, kNavigationIndicatorRadius);
    } else if (isEnter && isEnabled() && globalRect.contains(QCursor::pos())) {
        // isEnter can be stale (the leave event went elsewhere): trust the cursor.
        painter.setBrush(QColor(c, c, c, kNavigationFillAlpha));
        painter.drawRoundedRect(rect(), kNavigationFillRadius, kNavigationFillRadius);
    }

    drawIcon(_icon, &painter, QRectF(pl + kNavigationIconLeft, kNavigationIconTop, kNavigationIconSize, kNavigationIconSize));

    if (isCompacted)
        return;

    painter.setFont(font());
    painter.setPen(textColor());
    const int left = icon().isNull() ? pl + kNavigationTextLeftWithoutIcon : pl + kNavigationTextLeft;
    painter.drawText(QRectF(left, 0, width() - kNavigationTextRightGap - left - pr, height()), Qt::AlignVCenter,
                     text());
}

// ---------------------------------------------------------------- NavigationToolButton

NavigationToolButton::NavigationToolButton(const IconValue &icon, QWidget *parent)
    : NavigationPushButton(icon, QString(), false, parent)
{
}

void NavigationToolButton::setCompacted(bool)
{
    setFixedSize(kNavigationCompactWidth, kNavigationItemHeight);
}

// ---------------------------------------------------------------- NavigationSeparator

NavigationSeparator::NavigationSeparator(QWidget *parent) : NavigationWidget(false, parent)
{
    setCompacted(true);
}

void NavigationSeparator::setCompacted(bool isCompacted)
{
    if (isCompacted)
        setFixedSize(kNavigationSeparatorCompactWidth, kNavigationSeparatorHeight);
    else
        setFixedSize(EXPAND_WIDTH + kNavigationSeparatorExtraWidth, kNavigationSeparatorHeight);
    update();
}

void NavigationSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int c = greyLevel();
    QPen pen(QColor(c, c, c, kNavigationSeparatorAlpha));
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawLine(0, 1, width(), 1);
}
