#include "toolkit/components/settings/setting_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <stdexcept>

#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/switch_button.h"

using namespace lumetta;

// ---------------------------------------------------------------- icon

SettingIconWidget::SettingIconWidget(QWidget *parent) : IconWidget(parent) {}

SettingIconWidget::SettingIconWidget(const IconValue &icon, QWidget *parent) : IconWidget(parent)
{
    setIcon(icon);
}

void SettingIconWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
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
    , contentLabel(new QLabel(content, this))
    , hBoxLayout(new QHBoxLayout(this))
    , vBoxLayout(new QVBoxLayout())
{
    if (content.isEmpty())
        contentLabel->hide();
    setFixedHeight(content.isEmpty() ? kSettingCardHeight : kSettingCardContentHeight);
    iconLabel->setFixedSize(kSettingCardIconSize, kSettingCardIconSize);

    hBoxLayout->setSpacing(0);
    hBoxLayout->setContentsMargins(kSettingCardMargin, 0, 0, 0);
    hBoxLayout->setAlignment(Qt::AlignVCenter);
    vBoxLayout->setSpacing(0);
    vBoxLayout->setContentsMargins(0, 0, 0, 0);
    vBoxLayout->setAlignment(Qt::AlignVCenter);

    hBoxLayout->addWidget(iconLabel, 0, Qt::AlignLeft);
    hBoxLayout->addSpacing(kSettingCardSpacing);
    hBoxLayout->addLayout(vBoxLayout);
    vBoxLayout->addWidget(titleLabel, 0, Qt::AlignLeft);
    vBoxLayout->addWidget(contentLabel, 0, Qt::AlignLeft);
    hBoxLayout->addSpacing(kSettingCardSpacing);
    hBoxLayout->addStretch(1);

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
    hBoxLayout->addWidget(control, 0, Qt::AlignRight);
    hBoxLayout->addSpacing(kSettingCardMargin);
}

void SettingCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkTheme();
    painter.setBrush(dark ? kSettingCardBackgroundDark : kSettingCardBackgroundLight);
    painter.setPen(dark ? kSettingCardBorderDark : kSettingCardBorderLight);
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), kSettingCardRadius, kSettingCardRadius);
}

// ---------------------------------------------------------------- switch

SwitchSettingCard::SwitchSettingCard(const IconValue &icon, const QString &title, const QString &content,
                                     ConfigItem *configItem, QWidget *parent)
    : SettingCard(icon, title, content, parent)
    , configItem(configItem)
    , switchButton(new SwitchButton(tr("Off"), this, IndicatorPosition::RIGHT))
{
    if (configItem) {
        setValue(qconfig().get(*configItem).toBool());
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
    // An unsaved value stays in the item and is shown; a refused one leaves the
    // item as it was, and the switch goes back to it without a signal.
    std::optional<QSignalBlocker> quiet;
    if (configItem && !qconfig().set(*configItem, isChecked)) {
        const bool held = qconfig().get(*configItem).toBool();
        if (held != isChecked) {
            quiet.emplace(switchButton);
            isChecked = held;
        }
    }
    switchButton->setChecked(isChecked);
    switchButton->setText(isChecked ? tr("On") : tr("Off"));
}

void SwitchSettingCard::setChecked(bool isChecked)
{
    setValue(isChecked);
}

bool SwitchSettingCard::isChecked() const
{
    return switchButton->isChecked();
}

void SwitchSettingCard::_onCheckedChanged(bool isChecked)
{
    setValue(isChecked);
    if (switchButton->isChecked() == isChecked)
        emit checkedChanged(isChecked);
}

// ---------------------------------------------------------------- push and link

PushSettingCard::PushSettingCard(const QString &text, const IconValue &icon, const QString &title,
                                 const QString &content, QWidget *parent)
    : SettingCard(icon, title, content, parent), button(new QPushButton(text, this))
{
    _addControl(button);
    connect(button, &QPushButton::clicked, this, &PushSettingCard::clicked);
}

PrimaryPushSettingCard::PrimaryPushSettingCard(const QString &text, const IconValue &icon, const QString &title,
                                               const QString &content, QWidget *parent)
    : PushSettingCard(text, icon, title, content, parent)
{
    button->setObjectName(QStringLiteral("primaryButton"));
}

HyperlinkCard::HyperlinkCard(const QString &url, const QString &text, const IconValue &icon, const QString &title,
                             const QString &content, QWidget *parent)
    : SettingCard(icon, title, content, parent), linkButton(new HyperlinkButton(url, text, this))
{
    _addControl(linkButton);
}

// ---------------------------------------------------------------- combo box

void OptionTexts::insert(const QVariant &option, const QString &text)
{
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
    return std::nullopt;
}

ComboBoxSettingCard::ComboBoxSettingCard(OptionsConfigItem *configItem, const IconValue &icon, const QString &title,
                                         const QString &content, const QStringList &texts, QWidget *parent)
    : SettingCard(icon, title, content, parent), configItem(configItem), comboBox(new ComboBox(this))
{
    _addControl(comboBox);

    const QVariantList options = configItem->options();
    const qsizetype n = std::min(options.size(), texts.size());
    for (qsizetype i = 0; i < n; ++i)
        optionToText.insert(options.at(i), texts.at(i));
    for (qsizetype i = 0; i < n; ++i)
        comboBox->addItem(texts.at(i), IconValue(), options.at(i));

    const std::optional<QString> current = optionToText.text(qconfig().get(*configItem));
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
    const std::optional<QString> text = optionToText.text(value);
    if (!text)
        return;
    comboBox->setCurrentText(*text);
    if (!qconfig().set(*configItem, value))
        _showHeldValue();
}

void ComboBoxSettingCard::_onCurrentIndexChanged(int index)
{
    if (!qconfig().set(*configItem, comboBox->itemData(index)))
        _showHeldValue();
}

void ComboBoxSettingCard::_showHeldValue()
{
    if (const std::optional<QString> text = optionToText.text(qconfig().get(*configItem)))
        comboBox->setCurrentText(*text);
}
