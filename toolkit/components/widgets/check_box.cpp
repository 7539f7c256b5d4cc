/*
 * Draws a check box's indicator over Qt's own painting, in colours chosen from the box's live
 * state. The mouse handlers keep two flags, which _state() combines with Qt's enabled and checked
 * state into one of eight looks. The border and fill colours are looked up from that look, accent
 * colours first and plain ones otherwise. The painter and the focus mark both take their rectangle
 * from indicatorRect(), so they stay aligned.
 */
#include "toolkit/components/widgets/check_box.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <optional>

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/common/style_sheet.h"

namespace lumetta {

// The second string becomes part of the resource file name that path() builds, so it must match
// the image files.
const CheckBoxIcon CheckBoxIcon::ACCEPT("ACCEPT", "Accept");
const CheckBoxIcon CheckBoxIcon::PARTIAL_ACCEPT("PARTIAL_ACCEPT", "PartialAccept");

QString CheckBoxIcon::path(Theme theme) const
{
    return QStringLiteral(":/lumetta/images/check_box/") + value() + QLatin1Char('_')
        + getIconColor(theme, true) + QStringLiteral(".svg");
}

const QList<const CheckBoxIcon *> &CheckBoxIcon::members()
{
    static const QList<const CheckBoxIcon *> all = {&ACCEPT, &PARTIAL_ACCEPT};
    return all;
}

} // namespace lumetta

using lumetta::CheckBoxState;

namespace {

struct StateColors
{
    QColor lightBorder, lightFill, darkBorder, darkFill;
};

// Plain colours of the unchecked and disabled looks; checked looks use the accent.
StateColors plainColors(CheckBoxState state)
{
    // Each row lists light border, light fill, dark border, dark fill. CHECKED_DISABLED has a
    // fully transparent border, so that box shows as a plain filled shape.
    switch (state) {
    case CheckBoxState::NORMAL:
        return {{0, 0, 0, 122}, {0, 0, 0, 6}, {255, 255, 255, 141}, {0, 0, 0, 26}};
    case CheckBoxState::HOVER:
        return {{0, 0, 0, 143}, {0, 0, 0, 13}, {255, 255, 255, 141}, {255, 255, 255, 11}};
    case CheckBoxState::PRESSED:
        return {{0, 0, 0, 69}, {0, 0, 0, 31}, {255, 255, 255, 40}, {255, 255, 255, 18}};
    case CheckBoxState::DISABLED:
        return {{0, 0, 0, 56}, {0, 0, 0, 0}, {255, 255, 255, 41}, {0, 0, 0, 0}};
    case CheckBoxState::CHECKED_DISABLED:
        return {{0, 0, 0, 0}, {0, 0, 0, 56}, {0, 0, 0, 0}, {255, 255, 255, 41}};
    default:
        // Reached by the three enabled checked looks, which both callers resolve through
        // accentColor() before they come here.
        return {};
    }
}

// Border and fill are one colour in the checked looks.
std::optional<QColor> accentColor(CheckBoxState state, bool dark)
{
    using lumetta::ThemeColor;
    switch (state) {
    case CheckBoxState::CHECKED:
        return lumetta::themeColor();
    case CheckBoxState::CHECKED_HOVER:
        return lumetta::color(dark ? ThemeColor::DARK_1 : ThemeColor::LIGHT_1);
    case CheckBoxState::CHECKED_PRESSED:
        return lumetta::color(dark ? ThemeColor::DARK_2 : ThemeColor::LIGHT_2);
    default:
        // No value sends the caller on to plainColors().
        return std::nullopt;
    }
}

} // namespace

CheckBox::CheckBox(QWidget *parent) : QCheckBox(parent)
{
    lumetta::SorvelStyleSheet::CHECK_BOX.apply(this);
    // Around the box, not the caption.
    lumetta::FocusMark::install(this, [](const QWidget *w) {
        return lumetta::FocusShape{QRectF(static_cast<const CheckBox *>(w)->indicatorRect()), kIndicatorRadius};
    });
}

CheckBox::CheckBox(const QString &text, QWidget *parent) : CheckBox(parent)
{
    setText(text);
}

bool CheckBox::event(QEvent *e)
{
    // The sheet sets a minimum size (28 x 22) at every polish. A fixed size
    // that the owner gave before the first polish, such as a task card's
    // 23 x 23, wins over it, then and at every restyle.
    if (e->type() == QEvent::Polish && minimumSize() == maximumSize())
        _ownerFixedSize = maximumSize();
    // Qt polishes inside this call, so the owner's size has to be read before it and restored
    // after it.
    const bool result = QCheckBox::event(e);
    // With an owner size of 23 x 23 the sheet leaves a minimum of 28 x 22 and a maximum of 23 x
    // 23, which passes this test. If the owner has since set another maximum, the recorded size no
    // longer applies.
    if ((e->type() == QEvent::Polish || e->type() == QEvent::StyleChange) && _ownerFixedSize
        && maximumSize() == *_ownerFixedSize && minimumSize() != *_ownerFixedSize) {
        setMinimumSize(*_ownerFixedSize);
        resize(*_ownerFixedSize);
    }
    return result;
}

void CheckBox::mousePressEvent(QMouseEvent *e)
{
    isPressed = true;
    QCheckBox::mousePressEvent(e);
}

void CheckBox::mouseReleaseEvent(QMouseEvent *e)
{
    // Cleared before the base call, because that call emits clicked(), whose receiver may delete
    // the box.
    isPressed = false;
    QCheckBox::mouseReleaseEvent(e);
}

void CheckBox::enterEvent(QEnterEvent *)
{
    isHover = true;
    update();
}

void CheckBox::leaveEvent(QEvent *)
{
    isHover = false;
    update();
}

CheckBoxState CheckBox::_state() const
{
    // Disabled outranks checked, and pressed outranks hover. A partially checked box counts as
    // checked here, since Qt's isChecked() is true for it, and so gets the accent colours.
    if (!isEnabled())
        return isChecked() ? CheckBoxState::CHECKED_DISABLED : CheckBoxState::DISABLED;
    if (isChecked()) {
        if (isPressed)
            return CheckBoxState::CHECKED_PRESSED;
        return isHover ? CheckBoxState::CHECKED_HOVER : CheckBoxState::CHECKED;
    }
    if (isPressed)
        return CheckBoxState::PRESSED;
    return isHover ? CheckBoxState::HOVER : CheckBoxState::NORMAL;
}

QColor CheckBox::_borderColor() const
{
    const bool dark = lumetta::isDarkTheme();
    const CheckBoxState state = _state();
    if (const auto accent = accentColor(state, dark))
        return *accent;
    const StateColors c = plainColors(state);
    return dark ? c.darkBorder : c.lightBorder;
}

QColor CheckBox::_backgroundColor() const
{
    const bool dark = lumetta::isDarkTheme();
    const CheckBoxState state = _state();
    if (const auto accent = accentColor(state, dark))
        return *accent;
    const StateColors c = plainColors(state);
    return dark ? c.darkFill : c.lightFill;
}

QRect CheckBox::indicatorRect() const
{
    QStyleOptionButton opt;
    opt.initFrom(this);
    return style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
}

void CheckBox::paintEvent(QPaintEvent *e)
{
    // Qt paints the caption first; the indicator then goes on top of whatever the style drew in
    // its place.
    QCheckBox::paintEvent(e);

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    const QRect rect = indicatorRect();
    painter.setPen(_borderColor());
    painter.setBrush(_backgroundColor());
    painter.drawRoundedRect(rect, kIndicatorRadius, kIndicatorRadius);

    // Set after the box is drawn, so only the glyph is faded.
    if (!isEnabled())
        painter.setOpacity(kDisabledGlyphOpacity);
    // checkState() is needed to tell the tick from the dash; an unchecked box gets neither.
    if (checkState() == Qt::Checked)
        lumetta::CheckBoxIcon::ACCEPT.render(&painter, rect);
    else if (checkState() == Qt::PartiallyChecked)
        lumetta::CheckBoxIcon::PARTIAL_ACCEPT.render(&painter, rect);
}
