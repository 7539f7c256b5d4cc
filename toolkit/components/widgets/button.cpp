#include "toolkit/components/widgets/button.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/font.h"
#include "toolkit/common/style_sheet.h"

namespace lumetta {

IconValue iconValueFromVariant(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<IconValue>())
        return value.value<IconValue>();
    if (type == QMetaType::fromType<QIcon>())
        return IconValue(value.value<QIcon>());
    if (type == QMetaType::fromType<QString>())
        return IconValue(value.toString());
    if (type == QMetaType::fromType<SorvelIconPtr>())
        return IconValue(value.value<SorvelIconPtr>());
    if (type == QMetaType::fromType<const SorvelIcon *>()) {
        const SorvelIcon *icon = value.value<const SorvelIcon *>();
        return icon ? IconValue(*icon) : IconValue();
    }
    return IconValue();
}

IconValue primaryIcon(const QWidget *button, const IconValue &icon, QPainter *painter, bool withIconKind)
{
    const bool dark = isDarkTheme();
    const Theme opposite = dark ? Theme::LIGHT : Theme::DARK;
    if (button->isEnabled()) {
        if (icon.isThemed() || (withIconKind && icon.isIcon()))
            return IconValue(icon.sorvelIcon()->icon(opposite));
        return icon;
    }
    painter->setOpacity(dark ? kPrimaryDisabledOpacityDark : kPrimaryDisabledOpacityLight);
    if (icon.isThemed())
        return IconValue(icon.sorvelIcon()->icon(Theme::DARK));
    return icon;
}

QColor pillFillColor(bool checked, bool enabled, bool pressed, bool hover, bool dark)
{
    if (!checked) {
        if (!enabled)
            return dark ? QColor(255, 255, 255, 11) : QColor(249, 249, 249, 75);
        if (pressed || hover)
            return dark ? QColor(255, 255, 255, 21) : QColor(249, 249, 249, 128);
        return dark ? QColor(255, 255, 255, 15) : QColor(243, 243, 243, 194);
    }
    if (!enabled)
        return dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 55);
    if (pressed)
        return color(dark ? ThemeColor::DARK_2 : ThemeColor::LIGHT_3);
    if (hover)
        return color(dark ? ThemeColor::DARK_1 : ThemeColor::LIGHT_1);
    return themeColor();
}

} // namespace lumetta

using namespace lumetta;

namespace {

// A push button stores an empty QIcon for every icon value that shows nothing.
IconValue storedPushIcon(const IconValue &icon)
{
    switch (icon.kind()) {
    case IconValue::Kind::None:
        return IconValue(QIcon());
    case IconValue::Kind::QIcon:
        return icon.qicon().isNull() ? IconValue(QIcon()) : icon;
    case IconValue::Kind::Path:
        return icon.path().isEmpty() ? IconValue(QIcon()) : icon;
    default:
        return icon;
    }
}

void setUpPainter(QPainter &painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

} // namespace

// ---------------------------------------------------------------- push button

PushButton::PushButton(QWidget *parent, DeferInit) : IconButtonBase(parent)
{
    SorvelStyleSheet::BUTTON.apply(this);
    isPressed = false;
    isHover = false;
    setIconSize(QSize(kButtonIconSize, kButtonIconSize));
    setIcon();
    lumetta::setFont(this);
}

void PushButton::_finishInit(const QString &text, const IconValue &icon)
{
    _postInit();
    setText(text);
    setIcon(icon);
}

void PushButton::setIcon(const IconValue &icon)
{
    setProperty("hasIcon", !icon.isNone());
    // The hasIcon padding rules only apply after a re-polish.
    setStyle(QApplication::style());
    _icon = storedPushIcon(icon);
    update();
}

void PushButton::paintEvent(QPaintEvent *e)
{
    QPushButton::paintEvent(e);
    if (icon().isNull())
        return;

    QPainter painter(this);
    setUpPainter(painter);
    if (!isEnabled())
        painter.setOpacity(kPushDisabledOpacity);
    else if (isPressed)
        painter.setOpacity(kPushPressedOpacity);

    const int w = iconSize().width();
    const int h = iconSize().height();
    const double y = (height() - h) / 2.0;
    const int mw = minimumSizeHint().width();
    // A button narrower than its hint moves the icon left.
    int x = kPushIconLeft;
    if (mw > 0)
        x += floorHalf(width() - mw);
    if (isRightToLeft())
        x = width() - w - x;
    _drawIcon(_icon, &painter, QRectF(x, y, w, h));
}

void PrimaryPushButton::_drawIcon(const IconValue &icon, QPainter *painter, const QRectF &rect, QIcon::State state)
{
    PushButton::_drawIcon(primaryIcon(this, icon, painter, false), painter, rect, state);
}

void ToggleButton::_postInit()
{
    setCheckable(true);
    setChecked(false);
}

void ToggleButton::_drawIcon(const IconValue &icon, QPainter *painter, const QRectF &rect, QIcon::State)
{
    if (!isChecked()) {
        PushButton::_drawIcon(icon, painter, rect);
        return;
    }
    PushButton::_drawIcon(primaryIcon(this, icon, painter, false), painter, rect, QIcon::On);
}

// ---------------------------------------------------------------- tool button

ToolButton::ToolButton(QWidget *parent, DeferInit) : IconButtonBase(parent)
{
    SorvelStyleSheet::BUTTON.apply(this);
    isPressed = false;
    isHover = false;
    setIconSize(QSize(kButtonIconSize, kButtonIconSize));
    setIcon(QIcon());
    lumetta::setFont(this);
}

void ToolButton::_finishInit(const IconValue &icon)
{
    _postInit();
    setIcon(icon);
}

void ToolButton::setIcon(const IconValue &icon)
{
    _icon = icon;
    update();
}

void ToolButton::paintEvent(QPaintEvent *e)
{
    QToolButton::paintEvent(e);
    if (_icon.isNone())
        return;

    QPainter painter(this);
    setUpPainter(painter);
    if (!isEnabled())
        painter.setOpacity(kToolDisabledOpacity);
    else if (isPressed)
        painter.setOpacity(kToolPressedOpacity);

    const int w = iconSize().width();
    const int h = iconSize().height();
    _drawIcon(_icon, &painter, QRectF((width() - w) / 2.0, (height() - h) / 2.0, w, h));
}

void PrimaryToolButton::_drawIcon(const IconValue &icon, QPainter *painter, const QRectF &rect, QIcon::State state)
{
    drawIcon(primaryIcon(this, icon, painter, true), painter, rect, state);
}

void ToggleToolButton::_postInit()
{
    setCheckable(true);
    setChecked(false);
}

void ToggleToolButton::_drawIcon(const IconValue &icon, QPainter *painter, const QRectF &rect, QIcon::State)
{
    if (!isChecked()) {
        ToolButton::_drawIcon(icon, painter, rect);
        return;
    }
    drawIcon(primaryIcon(this, icon, painter, true), painter, rect, QIcon::On);
}

// ---------------------------------------------------------------- hyperlink

HyperlinkButton::HyperlinkButton(QWidget *parent, DeferInit tag) : PushButton(parent, tag)
{
    _url = QUrl();
    SorvelStyleSheet::BUTTON.apply(this);
    setCursor(Qt::PointingHandCursor);
    lumetta::setFont(this);
    connect(this, &QAbstractButton::clicked, this, &HyperlinkButton::_onClicked);
}

void HyperlinkButton::_finishInit(const QString &url, const QString &text, const IconValue &icon)
{
    _postInit();
    setText(text);
    setUrl(url);
    setIcon(icon);
}

void HyperlinkButton::_onClicked()
{
    if (_url.isValid())
        QDesktopServices::openUrl(_url);
}

FocusShape HyperlinkButton::_focusShape() const
{
    return {QRectF(rect()), kHyperlinkRadius};
}

void HyperlinkButton::_drawIcon(const IconValue &icon, QPainter *painter, const QRectF &rect, QIcon::State state)
{
    if (icon.isThemed() && isEnabled()) {
        drawIcon(IconValue(icon.sorvelIcon()->icon(Theme::AUTO, themeColor())), painter, rect, state);
        return;
    }
    if (!isEnabled())
        painter->setOpacity(isDarkTheme() ? kHyperlinkDisabledOpacityDark : kHyperlinkDisabledOpacityLight);
    drawIcon(icon, painter, rect, state);
}

// ---------------------------------------------------------------- radio

RadioButton::RadioButton(QWidget *parent, DeferInit) : QRadioButton(parent)
{
    SorvelStyleSheet::BUTTON.apply(this);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Round the circle, not the caption, as a check box's round its box.
    FocusMark::install(this, [](const QWidget *w) {
        return FocusShape{QRectF(static_cast<const RadioButton *>(w)->indicatorRect()), double(kOuterRadius)};
    });
}

QRect RadioButton::indicatorRect() const
{
    return QRect(indicatorPos - QPoint(kOuterRadius, kOuterRadius), QSize(2 * kOuterRadius, 2 * kOuterRadius));
}

QColor RadioButton::textColor() const
{
    return isDarkTheme() ? getDarkTextColor() : getLightTextColor();
}

void RadioButton::setLightTextColor(const QColor &color)
{
    _lightTextColor = color;
    update();
}

void RadioButton::setDarkTextColor(const QColor &color)
{
    _darkTextColor = color;
    update();
}

void RadioButton::enterEvent(QEnterEvent *)
{
    isHover = true;
    update();
}

void RadioButton::leaveEvent(QEvent *)
{
    isHover = false;
    update();
}

void RadioButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    _drawIndicator(&painter);
    _drawText(&painter);
}

void RadioButton::_drawIndicator(QPainter *painter)
{
    const bool dark = isDarkTheme();
    const QColor dim = dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 55);
    const QColor disc = dark ? QColor(Qt::black) : QColor(Qt::white);
    const bool down = isDown();

    if (isChecked()) {
        const QColor ring = isEnabled() ? themeColor() : dim;
        const int thickness = (isHover && !down) ? 4 : 5;
        _drawCircle(painter, indicatorPos, kOuterRadius, thickness, ring, disc);
        return;
    }

    if (!isEnabled()) {
        _drawCircle(painter, indicatorPos, kOuterRadius, 1, dim, Qt::transparent);
        return;
    }

    const QColor ring = down ? dim : (dark ? QColor(255, 255, 255, 153) : QColor(0, 0, 0, 153));
    QColor centre;
    if (down)
        centre = disc;
    else if (isHover)
        centre = dark ? QColor(255, 255, 255, 11) : QColor(0, 0, 0, 15);
    else
        centre = dark ? QColor(0, 0, 0, 26) : QColor(0, 0, 0, 6);
    _drawCircle(painter, indicatorPos, kOuterRadius, 1, ring, centre);

    if (down) {
        const QColor inner = dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 24);
        _drawCircle(painter, indicatorPos, kOuterRadius - 1, 4, inner, Qt::transparent);
    }
}

void RadioButton::_drawCircle(QPainter *painter, const QPoint &center, int radius, int thickness,
                              const QColor &borderColor, const QColor &filledColor)
{
    QPainterPath outer;
    outer.setFillRule(Qt::WindingFill);
    outer.addEllipse(QRectF(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius));

    const int r = radius - thickness;
    QPainterPath inner;
    inner.addEllipse(QRectF(center.x() - r, center.y() - r, 2 * r, 2 * r));

    painter->setPen(Qt::NoPen);
    painter->fillPath(outer.subtracted(inner), borderColor);
    painter->fillPath(inner, filledColor);
}

void RadioButton::_drawText(QPainter *painter)
{
    if (!isEnabled())
        painter->setOpacity(kDisabledTextOpacity);
    painter->setFont(font());
    painter->setPen(textColor());
    painter->drawText(QRect(kTextLeft, 0, width(), height()), Qt::AlignVCenter, text());
}

// ---------------------------------------------------------------- pills

void PillButtonBase::_paintPill(QAbstractButton *button, bool isPressed, bool isHover) const
{
    QPainter painter(button);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkTheme();
    const bool checked = button->isChecked();

    QRectF rect;
    QColor border;
    if (!checked) {
        rect = button->rect().adjusted(1, 1, -1, -1);
        border = dark ? QColor(255, 255, 255, 18) : QColor(0, 0, 0, 15);
    } else {
        rect = button->rect();
        border = Qt::transparent;
    }
    painter.setPen(border);
    painter.setBrush(pillFillColor(checked, button->isEnabled(), isPressed, isHover, dark));
    const double radius = rect.height() / 2.0;
    painter.drawRoundedRect(rect, radius, radius);
}

FocusShape PillButtonBase::_pillShape(const QAbstractButton *button)
{
    return {QRectF(button->rect()), button->height() / 2.0};
}

void PillPushButton::paintEvent(QPaintEvent *e)
{
    _paintPill(this, isPressed, isHover);
    TogglePushButton::paintEvent(e);
}

void PillToolButton::paintEvent(QPaintEvent *e)
{
    _paintPill(this, isPressed, isHover);
    ToggleToolButton::paintEvent(e);
}
