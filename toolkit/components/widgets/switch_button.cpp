/*
 * Builds and paints an on/off switch: a pill-shaped indicator with a sliding knob, next to a
 * label. The indicator's checked flag is the one state, and SwitchButton reads and writes it
 * there. A change of that flag emits toggled, which first starts the knob's slide, then refreshes
 * the label, then leaves the switch as checkedChanged. Clicks on the indicator are handled by the
 * button itself, while those that land elsewhere on the switch come in through an event filter the
 * switch installs on itself.
 */
#include "toolkit/components/widgets/switch_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>

#include <algorithm>

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"

using namespace lumetta;

namespace {

// Track, outline and knob colours that do not come from the accent colour.
constexpr QColor kClear(0, 0, 0, 0);
// The fourth value is alpha out of 255, so 41 is about 16 % opaque and the surface behind shows
// through.
constexpr QColor kDarkCheckedDisabledFill(255, 255, 255, 41);
constexpr QColor kLightCheckedDisabledFill(0, 0, 0, 56);
constexpr QColor kDarkPressedFill(255, 255, 255, 18);
constexpr QColor kLightPressedFill(0, 0, 0, 23);
constexpr QColor kDarkHoverFill(255, 255, 255, 10);
constexpr QColor kLightHoverFill(0, 0, 0, 15);
constexpr QColor kDarkOutline(255, 255, 255, 153);
constexpr QColor kLightOutline(0, 0, 0, 133);
constexpr QColor kDarkDisabledOutline(255, 255, 255, 41);
constexpr QColor kLightDisabledOutline(0, 0, 0, 56);
constexpr QColor kDarkCheckedKnob(0, 0, 0, 255);
constexpr QColor kLightCheckedKnob(255, 255, 255, 255);
constexpr QColor kDarkCheckedDisabledKnob(255, 255, 255, 77);
constexpr QColor kDarkKnob(255, 255, 255, 201);
constexpr QColor kLightKnob(0, 0, 0, 156);
constexpr QColor kDarkDisabledKnob(255, 255, 255, 96);
constexpr QColor kLightDisabledKnob(0, 0, 0, 91);

} // namespace

// ---------------------------------------------------------------- indicator

Indicator::Indicator(QWidget *parent) : ToolButton(parent)
{
    setCheckable(true);
    setFixedSize(kIndicatorWidth, kIndicatorHeight);
    _sliderX = kIndicatorOffX;
    // The animation writes the property, so each of its steps runs through setSliderX, which
    // clamps the position and schedules a repaint.
    slideAni = new QPropertyAnimation(this, "sliderX", this);
    slideAni->setDuration(kIndicatorSlideDuration);
    connect(this, &QAbstractButton::toggled, this, &Indicator::_toggleSlider);
}

void Indicator::toggle()
{
    setChecked(!isChecked());
}

void Indicator::setDown(bool isDown)
{
    // Painting reads this flag, not isDown(), so both have to be set together.
    isPressed = isDown;
    QAbstractButton::setDown(isDown);
}

void Indicator::setHover(bool hover)
{
    isHover = hover;
    update();
}

void Indicator::setSliderX(double x)
{
    _sliderX = std::max(x, kIndicatorOffX);
    update();
}

void Indicator::_toggleSlider()
{
    // A slide already running keeps its start and elapsed time; only its end moves.
    slideAni->setEndValue(isChecked() ? kIndicatorOnX : kIndicatorOffX);
    // No start value is set, so a new slide begins at the knob's present position.
    slideAni->start();
}

void Indicator::mouseReleaseEvent(QMouseEvent *e)
{
    // A clicked() receiver may delete the indicator.
    QPointer<Indicator> guard(this);
    ToolButton::mouseReleaseEvent(e);
    // The base handler has dealt with the click by now, so this is the state after it.
    if (guard)
        emit checkedChanged(isChecked());
}

void Indicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    _drawBackground(painter);
    _drawCircle(painter);
}

void Indicator::_drawBackground(QPainter &painter)
{
    // The inset leaves a 40 x 20 track inside 42 x 22. The radius of 11 is more than half of 20,
    // and Qt limits it to 10, which gives fully round ends.
    const double r = height() / 2.0;
    painter.setPen(_borderColor());
    painter.setBrush(_backgroundColor());
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), r, r);
}

void Indicator::_drawCircle(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(_sliderColor());
    // At rest the knob covers 5 to 17 or 25 to 37 of the width of 42, so 5 pixels stay free at
    // either end.
    painter.drawEllipse(static_cast<int>(_sliderX), kIndicatorKnobY, kIndicatorKnobSize, kIndicatorKnobSize);
}

QColor Indicator::_backgroundColor() const
{
    const bool dark = isDarkTheme();
    // Disabled wins over pressed, and pressed over hover, in both halves.
    if (isChecked()) {
        if (!isEnabled())
            return dark ? kDarkCheckedDisabledFill : kLightCheckedDisabledFill;
        if (isPressed)
            return color(ThemeColor::LIGHT_2);
        if (isHover)
            return color(ThemeColor::LIGHT_1);
        return themeColor();
    }
    if (!isEnabled())
        return kClear;
    if (isPressed)
        return dark ? kDarkPressedFill : kLightPressedFill;
    if (isHover)
        return dark ? kDarkHoverFill : kLightHoverFill;
    return kClear;
}

QColor Indicator::_borderColor() const
{
    const bool dark = isDarkTheme();
    // A checked track takes its fill as outline, so none is seen. When disabled it has no outline,
    // since a translucent one would show up darker where it overlaps the translucent fill.
    if (isChecked())
        return isEnabled() ? _backgroundColor() : kClear;
    if (isEnabled())
        return dark ? kDarkOutline : kLightOutline;
    return dark ? kDarkDisabledOutline : kLightDisabledOutline;
}

QColor Indicator::_sliderColor() const
{
    const bool dark = isDarkTheme();
    if (isChecked()) {
        if (isEnabled())
            return dark ? kDarkCheckedKnob : kLightCheckedKnob;
        return dark ? kDarkCheckedDisabledKnob : kLightCheckedKnob;
    }
    if (isEnabled())
        return dark ? kDarkKnob : kLightKnob;
    return dark ? kDarkDisabledKnob : kLightDisabledKnob;
}

// ---------------------------------------------------------------- switch button

SwitchButton::SwitchButton(QWidget *parent, IndicatorPosition indicatorPos)
    : QWidget(parent)
    , indicatorPos(indicatorPos)
{
    // A new indicator is unchecked, so the label starts with the off text.
    _text = tr("Off");
    _offText = tr("Off");
    _onText = tr("On");
    _spacing = kSwitchButtonSpacing;
    hBox = new QHBoxLayout(this);
    indicator = new Indicator(this);
    label = new QLabel(_text, this);
    _initWidget();
}

SwitchButton::SwitchButton(const QString &text, QWidget *parent, IndicatorPosition indicatorPos)
    : SwitchButton(parent, indicatorPos)
{
    // Also kept as the off text; otherwise switching on and off again would bring back the default
    // "Off".
    _offText = text;
    setText(text);
}

void SwitchButton::_initWidget()
{
    setAttribute(Qt::WA_StyledBackground);
    // QLabel leaves plain mouse clicks unhandled, so Qt passes them up to the switch, where this
    // filter sees them.
    installEventFilter(this);
    setFixedHeight(kSwitchButtonHeight);

    hBox->setSpacing(_spacing);
    hBox->setContentsMargins(kSwitchButtonLeftMargin, 0, 0, 0);
    if (indicatorPos == IndicatorPosition::LEFT) {
        hBox->addWidget(indicator);
        hBox->addWidget(label);
        hBox->setAlignment(Qt::AlignLeft);
    } else {
        hBox->addWidget(label, 0, Qt::AlignRight);
        hBox->addWidget(indicator, 0, Qt::AlignRight);
        hBox->setAlignment(Qt::AlignRight);
    }

    SorvelStyleSheet::SWITCH_BUTTON.apply(this);

    // The label must show the new state's text by the time checkedChanged arrives.
    connect(indicator, &QAbstractButton::toggled, this, &SwitchButton::_updateText);
    // Qt calls slots in the order of connection, so this has to stay below the label's.
    connect(indicator, &QAbstractButton::toggled, this, &SwitchButton::checkedChanged);
}

bool SwitchButton::isChecked() const
{
    return indicator->isChecked();
}

void SwitchButton::setChecked(bool isChecked)
{
    // Needed when the state stays the same: toggled is not emitted then, yet a text shown through
    // setText must give way to the on or off text. On a change, toggled refreshes the label once
    // more.
    _updateText();
    indicator->setChecked(isChecked);
}

void SwitchButton::toggleChecked()
{
    indicator->setChecked(!indicator->isChecked());
}

void SwitchButton::setText(const QString &text)
{
    // Lasts until the next _updateText, which a state change, setChecked, setOnText or setOffText
    // brings about.
    _text = text;
    label->setText(text);
    adjustSize();
}

void SwitchButton::setSpacing(int spacing)
{
    _spacing = spacing;
    hBox->setSpacing(spacing);
    update();
}

void SwitchButton::setOnText(const QString &text)
{
    _onText = text;
    _updateText();
}

void SwitchButton::setOffText(const QString &text)
{
    _offText = text;
    _updateText();
}

void SwitchButton::_updateText()
{
    setText(isChecked() ? getOnText() : getOffText());
    adjustSize();
}

bool SwitchButton::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == this && isEnabled()) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            indicator->setDown(true);
            break;
        case QEvent::MouseButtonRelease:
            // Released before toggling, so that receivers of checkedChanged find the indicator up.
            indicator->setDown(false);
            indicator->toggle();
            break;
        case QEvent::Enter:
            indicator->setHover(true);
            break;
        case QEvent::Leave:
            indicator->setHover(false);
            break;
        default:
            break;
        }
    }
    // The event is only watched, not consumed, and goes on to its normal handling.
    return QWidget::eventFilter(obj, e);
}
