/*
 * Builds the rows of a settings page and ties their controls to settings items. A user's change
 * goes from the control to the card's handler and on to writeSetting, whose answer is what the
 * card must show; when it differs from the value sent, the control is put back and the card
 * announces nothing. Changes made elsewhere arrive through the item's valueChanged signal at the
 * virtual setValue. The bound cards fill their control before they connect its signals, so
 * building one does not run the handlers.
 */
#include "toolkit/components/settings/setting_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <stdexcept>

#include "toolkit/common/keyboard_focus.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/dialog_box/color_dialog.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/separator_wrap_label.h"
#include "toolkit/components/widgets/switch_button.h"

using namespace lumetta;

QVariant lumetta::writeSetting(ConfigItem &item, const QVariant &value)
{
    // Callers that must react to a refusal compare this answer with the value they passed; there
    // is no separate error result.
    return qconfig().set(item, value) ? value : qconfig().get(item);
}

// ---------------------------------------------------------------- icon

SettingIconWidget::SettingIconWidget(QWidget *parent) : IconWidget(parent) {}

SettingIconWidget::SettingIconWidget(const IconValue &icon, QWidget *parent) : IconWidget(parent)
{
    setIcon(icon);
}

void SettingIconWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Opacity acts only on later drawing, so it has to be set before drawIcon.
    if (!isEnabled())
        painter.setOpacity(kSettingIconDisabledOpacity);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    drawIcon(_icon, &painter, rect());
}

// ---------------------------------------------------------------- card

SettingCard::SettingCard(const IconValue &icon, const QString &title, const QString &content, QWidget *parent)
    : QFrame(parent)
    , iconLabel(new SettingIconWidget(icon, this))
    , titleLabel(new QLabel(title, this))
    , contentLabel(new SeparatorWrapLabel(content, this))
    , hBoxLayout(new QHBoxLayout(this))
    , vBoxLayout(new QVBoxLayout())
{
    if (content.isEmpty())
        contentLabel->hide();
    setFixedHeight(content.isEmpty() ? kSettingCardHeight : kSettingCardContentHeight);
    iconLabel->setFixedSize(kSettingCardIconSize, kSettingCardIconSize);

    hBoxLayout->setSpacing(0);
    // The right margin is 0 because _addControl appends its own spacing after the control.
    hBoxLayout->setContentsMargins(kSettingCardMargin, 0, 0, 0);
    hBoxLayout->setAlignment(Qt::AlignVCenter);
    vBoxLayout->setSpacing(0);
    vBoxLayout->setContentsMargins(0, 0, 0, 0);

    // A card narrower than its line of content beside its control wraps
    // the line, rather than widening the page: the text takes the room the
    // control leaves, not its size hint, which a wrapping label keeps narrow.
    // A path wraps between its names, not inside one at a hyphen.
    // Centred by stretches, not by aligning the text's layout: an aligned
    // layout is cut to its size hint's height, less than wrapped lines take.
    hBoxLayout->addWidget(iconLabel, 0, Qt::AlignLeft);
    hBoxLayout->addSpacing(kSettingCardSpacing);
    hBoxLayout->addLayout(vBoxLayout, 1);
    vBoxLayout->addStretch(1);
    vBoxLayout->addWidget(titleLabel, 0, Qt::AlignLeft);
    vBoxLayout->addWidget(contentLabel);
    vBoxLayout->addStretch(1);
    // Keeps the text clear of whatever a derived card appends next.
    hBoxLayout->addSpacing(kSettingCardSpacing);

    contentLabel->setObjectName(QStringLiteral("contentLabel"));
    SorvelStyleSheet::SETTING_CARD.apply(this);
}

void SettingCard::setTitle(const QString &title)
{
    titleLabel->setText(title);
}

void SettingCard::setContent(const QString &content)
{
    contentLabel->setText(content);
    contentLabel->setVisible(!content.isEmpty());
}

void SettingCard::setIconSize(int width, int height)
{
    iconLabel->setFixedSize(width, height);
}

void SettingCard::setValue(const QVariant &) {}

void SettingCard::_addControl(QWidget *control)
{
    // Controls line up in the order they are added, and the closing gap follows at once. A card
    // with several parts adds the others to hBoxLayout first and passes the last one here, as
    // RangeSettingCard does with its number and slider.
    hBoxLayout->addWidget(control, 0, Qt::AlignRight);
    hBoxLayout->addSpacing(kSettingCardMargin);
}

void SettingCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The theme is asked at every paint, so a theme change needs a repaint and no stored colours.
    const bool dark = isDarkTheme();
    painter.setBrush(dark ? kSettingCardBackgroundDark : kSettingCardBackgroundLight);
    painter.setPen(dark ? kSettingCardBorderDark : kSettingCardBorderLight);
    // Shrunk by a pixel on each side so that the outline is not cut off at the widget's edge: a
    // card of 400 by 70 gets a rectangle of 398 by 68.
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), kSettingCardRadius, kSettingCardRadius);
}

// ---------------------------------------------------------------- switch

SwitchSettingCard::SwitchSettingCard(const IconValue &icon, const QString &title, const QString &content,
                                     ConfigItem *configItem, QWidget *parent)
    : SettingCard(icon, title, content, parent)
    , configItem(configItem)
    , switchButton(new SwitchButton(tr("Off"), this, IndicatorPosition::RIGHT))
{
    // Without an item the switch keeps its initial state and works on its own.
    if (configItem) {
        setValue(qconfig().get(*configItem).toBool());
        // The base's setValue is named because it has a single overload; being virtual, it still
        // lands in this class's override, which hands on to the bool version.
        connect(configItem, &ConfigItem::valueChanged, this, &SettingCard::setValue);
    }
    _addControl(switchButton);
    connect(switchButton, &SwitchButton::checkedChanged, this, &SwitchSettingCard::_onCheckedChanged);
}

void SwitchSettingCard::setValue(const QVariant &value)
{
    setValue(value.toBool());
}

void SwitchSettingCard::setValue(bool isChecked)
{
    // A refused value puts the switch back without a signal.
    std::optional<QSignalBlocker> quiet;
    // An unbound card has nothing that could refuse, so the value goes straight to the switch.
    if (configItem) {
        const bool shown = writeSetting(*configItem, isChecked).toBool();
        if (shown != isChecked)
            quiet.emplace(switchButton);
        isChecked = shown;
    }
    // The blocker, when set, lives to the end of the method and so covers this call. An accepted
    // value leaves the switch free to signal, which lets a change made by code reach
    // _onCheckedChanged too.
    switchButton->setChecked(isChecked);
    switchButton->setText(isChecked ? tr("On") : tr("Off"));
}

void SwitchSettingCard::setChecked(bool isChecked)
{
    // Takes the same route as setValue, so on a bound card it also writes the item.
    setValue(isChecked);
}

bool SwitchSettingCard::isChecked() const
{
    return switchButton->isChecked();
}

void SwitchSettingCard::_onCheckedChanged(bool isChecked)
{
    // May flip the switch back, which is why the state is read again before announcing. With the
    // item at false and a refused true, setValue restores false silently, the comparison below
    // fails and checkedChanged is not emitted.
    setValue(isChecked);
    if (switchButton->isChecked() == isChecked)
        emit checkedChanged(isChecked);
}

// ---------------------------------------------------------------- range

RangeSettingCard::RangeSettingCard(RangeConfigItem *configItem, const IconValue &icon, const QString &title,
                                   const QString &content, QWidget *parent)
    : SettingCard(icon, title, content, parent)
    , configItem(configItem)
    , slider(new Slider(Qt::Horizontal, this))
    , valueLabel(new QLabel(this))
{
    slider->setMinimumWidth(kRangeSliderMinimumWidth);
    slider->setSingleStep(1);
    const auto range = configItem->range();
    // The range must precede the value, because a slider clamps to its current range: with the
    // default maximum of 99, a stored 150 would be cut to 99.
    slider->setRange(range.first.toInt(), range.second.toInt());
    slider->setValue(configItem->value().toInt());
    valueLabel->setNum(configItem->value().toInt());

    hBoxLayout->addStretch(1);
    hBoxLayout->addWidget(valueLabel, 0, Qt::AlignRight);
    hBoxLayout->addSpacing(kRangeValueSpacing);
    _addControl(slider);

    valueLabel->setObjectName(QStringLiteral("valueLabel"));
    connect(configItem, &ConfigItem::valueChanged, this, &SettingCard::setValue);
    connect(slider, &QSlider::valueChanged, this, &RangeSettingCard::_onValueChanged);
}

void RangeSettingCard::setValue(const QVariant &value)
{
    setValue(value.toInt());
}

void RangeSettingCard::setValue(int value)
{
    // A refused value puts the slider back without a signal.
    std::optional<QSignalBlocker> quiet;
    // The item is asked before anything is shown, so label and slider both get the number it
    // really holds. If it holds 30 and refuses 31, shown is 30 and both go back to 30.
    const int shown = writeSetting(*configItem, value).toInt();
    if (shown != value)
        quiet.emplace(slider);
    value = shown;
    valueLabel->setNum(value);
    valueLabel->adjustSize();
    // When the change came from the slider and was accepted, it already stands at this value and
    // emits nothing, which ends the round trip.
    slider->setValue(value);
}

void RangeSettingCard::_onValueChanged(int value)
{
    setValue(value);
    // Differs only when setValue has put the slider back, so a refused number is not announced.
    if (slider->value() == value)
        emit valueChanged(value);
}

// ---------------------------------------------------------------- push and link

PushSettingCard::PushSettingCard(const QString &text, const IconValue &icon, const QString &title,
                                 const QString &content, QWidget *parent)
    : SettingCard(icon, title, content, parent), button(new QPushButton(text, this))
{
    _addControl(button);
    // A plain Qt button: the toolkit's keyboard look and Enter key are added here.
    setUpKeyboardButton(button);
    // Signal to signal: the button's checked argument is dropped and the card's clicked carries
    // none.
    connect(button, &QPushButton::clicked, this, &PushSettingCard::clicked);
}

PrimaryPushSettingCard::PrimaryPushSettingCard(const QString &text, const IconValue &icon, const QString &title,
                                               const QString &content, QWidget *parent)
    : PushSettingCard(text, icon, title, content, parent)
{
    // This name is all that sets the card apart from its base; a style sheet can select the button
    // by it.
    button->setObjectName(QStringLiteral("primaryButton"));
}

HyperlinkCard::HyperlinkCard(const QString &url, const QString &text, const IconValue &icon, const QString &title,
                             const QString &content, QWidget *parent)
    : SettingCard(icon, title, content, parent), linkButton(new HyperlinkButton(url, text, this))
{
    // The card has no click handling of its own; the address and text belong to the link button.
    _addControl(linkButton);
}

// ---------------------------------------------------------------- colour

ColorPickerButton::ColorPickerButton(const QColor &color, const QString &title, QWidget *parent, bool enableAlpha)
    : QToolButton(parent), title(title), enableAlpha(enableAlpha)
{
    setFixedSize(kColorPickerSize);
    setAttribute(Qt::WA_TranslucentBackground);
    setColor(color);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, &ColorPickerButton::_showColorDialog);
}

void ColorPickerButton::setColor(const QColor &c)
{
    // Emits nothing, so a card can show or restore a colour here without setting off its own
    // handler.
    color = c;
    update();
}

void ColorPickerButton::_showColorDialog()
{
    // The dialog runs its own event loop, in which the button may be deleted:
    // nothing of it is touched afterwards.
    QPointer<ColorDialog> dialog(new ColorDialog(color, tr("Choose ") + title, window(), enableAlpha));
    connect(dialog, &ColorDialog::colorChanged, this, &ColorPickerButton::_onColorChanged);
    dialog->exec();
    // The window is the dialog's parent and may take it along during exec, which leaves the
    // pointer null. Otherwise the dialog must be released here, since closing it does not delete
    // it.
    if (dialog)
        dialog->deleteLater();
}

void ColorPickerButton::_onColorChanged(const QColor &c)
{
    // The colour is stored before the signal goes out. A listener that refuses it calls setColor
    // with the old colour, and the reverse order would overwrite that.
    setColor(c);
    emit colorChanged(c);
}

void ColorPickerButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(isDarkTheme() ? kColorPickerBorderDark : kColorPickerBorderLight);
    QColor fill = color;
    // Only the painted copy is made opaque: a colour with alpha 128 looks solid here while the
    // color field keeps its 128.
    if (!enableAlpha)
        fill.setAlpha(255);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), kColorPickerRadius, kColorPickerRadius);
}

ColorSettingCard::ColorSettingCard(ConfigItem *configItem, const IconValue &icon, const QString &title,
                                   const QString &content, QWidget *parent, bool enableAlpha)
    : SettingCard(icon, title, content, parent)
    , configItem(configItem)
    , colorPicker(new ColorPickerButton(qconfig().get(*configItem).value<QColor>(), title, this, enableAlpha))
{
    _addControl(colorPicker);
    connect(colorPicker, &ColorPickerButton::colorChanged, this, &ColorSettingCard::_onColorChanged);
    connect(configItem, &ConfigItem::valueChanged, this, &SettingCard::setValue);
}

void ColorSettingCard::setValue(const QVariant &value)
{
    setValue(value.value<QColor>());
}

void ColorSettingCard::setValue(const QColor &c)
{
    // Shows the colour first and corrects it after a refusal. Neither step emits colorChanged, so
    // only choices made in the dialog are announced by the card.
    colorPicker->setColor(c);
    const QVariant shown = writeSetting(*configItem, c);
    if (!sameValue(shown, c))
        colorPicker->setColor(shown.value<QColor>());
}

void ColorSettingCard::_onColorChanged(const QColor &c)
{
    // The button already shows the new colour when its signal arrives, so the swatch needs
    // touching only after a refusal.
    const QVariant shown = writeSetting(*configItem, c);
    if (!sameValue(shown, c)) { // refused: the swatch goes back, nothing is announced
        colorPicker->setColor(shown.value<QColor>());
        return;
    }
    emit colorChanged(c);
}

// ---------------------------------------------------------------- combo box

void OptionTexts::insert(const QVariant &option, const QString &text)
{
    // A linear search, because options are matched by sameValue and not by a hash or an order. A
    // replaced text keeps its place: inserting 1 as A, 2 as B and then 1 as C leaves 1 with C,
    // followed by 2 with B.
    for (auto &pair : m_pairs) {
        if (sameValue(pair.first, option)) {
            pair.second = text;
            return;
        }
    }
    m_pairs.append({option, text});
}

std::optional<QString> OptionTexts::text(const QVariant &option) const
{
    for (const auto &pair : m_pairs) {
        if (sameValue(pair.first, option))
            return pair.second;
    }
    // No value means an unknown option; a known option with an empty text still answers a string.
    return std::nullopt;
}

ComboBoxSettingCard::ComboBoxSettingCard(OptionsConfigItem *configItem, const IconValue &icon, const QString &title,
                                         const QString &content, const QStringList &texts, QWidget *parent)
    : SettingCard(icon, title, content, parent), configItem(configItem), comboBox(new ComboBox(this))
{
    _addControl(comboBox);

    const std::optional<QString> current = fillOptionsBox(comboBox, *configItem, texts, optionToText);
    // Happens, for example, when three options come with two texts and the item holds the third:
    // no row could stand for the current value.
    if (!current) {
        throw std::invalid_argument("ComboBoxSettingCard: no text for the value "
                                    + valueText(qconfig().get(*configItem)).toStdString());
    }
    comboBox->setCurrentText(*current);

    // Connected only now, so that filling the list writes nothing.
    connect(comboBox, &ComboBox::currentIndexChanged, this, &ComboBoxSettingCard::_onCurrentIndexChanged);
    connect(configItem, &ConfigItem::valueChanged, this, &SettingCard::setValue);
}

void ComboBoxSettingCard::setValue(const QVariant &value)
{
    // A value without a text has no row, so it is ignored: the box stays as it is and nothing is
    // written.
    const std::optional<QString> text = optionToText.text(value);
    if (!text)
        return;
    comboBox->setCurrentText(*text);
    // Written explicitly, so that the write does not depend on the box signalling a change of row.
    // It also puts the box back if the item refuses the value.
    writeOptionsChoice(comboBox, *configItem, optionToText, value);
}

void ComboBoxSettingCard::_onCurrentIndexChanged(int index)
{
    // The option travels as the row's data, so neither the text nor the row number has to be
    // translated back.
    writeOptionsChoice(comboBox, *configItem, optionToText, comboBox->itemData(index));
}

std::optional<QString> lumetta::fillOptionsBox(ComboBox *box, const OptionsConfigItem &item, const QStringList &texts,
                                               OptionTexts &optionToText)
{
    const QVariantList options = item.options();
    // Pairs by position up to the shorter list; an option beyond the last text gets no row.
    const qsizetype n = std::min(options.size(), texts.size());
    // The map is complete before the first row is added, and the caller's later lookups rely on it
    // holding the same pairs as the rows.
    for (qsizetype i = 0; i < n; ++i)
        optionToText.insert(options.at(i), texts.at(i));
    for (qsizetype i = 0; i < n; ++i)
        box->addItem(texts.at(i), IconValue(), options.at(i));
    return optionToText.text(qconfig().get(item));
}

void lumetta::writeOptionsChoice(ComboBox *box, OptionsConfigItem &item, const OptionTexts &optionToText,
                                 const QVariant &value)
{
    // A refused value: the list goes back to what the item holds.
    const QVariant shown = writeSetting(item, value);
    // Accepted: the box is left alone, as it already shows the choice.
    if (sameValue(shown, value))
        return;
    // If the value the item holds has no text either, there is no row to return to and the box
    // stays where it is. Should the selection signal, the handler merely writes the value the item
    // already holds.
    if (const std::optional<QString> text = optionToText.text(shown))
        box->setCurrentText(*text);
}
