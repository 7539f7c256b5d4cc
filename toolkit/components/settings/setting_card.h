#pragma once

#include <QColor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>

#include <optional>

#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/slider.h"
#include "toolkit/components/widgets/switch_button.h"

namespace lumetta {

constexpr int kSettingCardHeight = 50;
constexpr int kSettingCardContentHeight = 70;
constexpr int kSettingCardIconSize = 16;
constexpr int kSettingCardMargin = 16;
constexpr int kSettingCardSpacing = 16;
constexpr double kSettingCardRadius = 6;
constexpr double kSettingIconDisabledOpacity = 0.36;
constexpr int kRangeSliderMinimumWidth = 268;
constexpr QSize kColorPickerSize{96, 32};
constexpr double kColorPickerRadius = 5;
constexpr QColor kColorPickerBorderLight{234, 234, 234};
constexpr QColor kColorPickerBorderDark{255, 255, 255, 10};
constexpr int kRangeValueSpacing = 6;

constexpr QColor kSettingCardBackgroundLight{255, 255, 255, 170};
constexpr QColor kSettingCardBackgroundDark{255, 255, 255, 13};
constexpr QColor kSettingCardBorderLight{0, 0, 0, 19};
constexpr QColor kSettingCardBorderDark{0, 0, 0, 50};

// Writes a card's value through qconfig and answers what the card shows: the
// value itself when the item took it (also when the file could not be saved:
// the item keeps it), or what the item still holds when it refused it.
QVariant writeSetting(ConfigItem &item, const QVariant &value);

} // namespace lumetta

// The icon of a setting card: dimmed while the card is disabled.
class SettingIconWidget : public IconWidget
{
    Q_OBJECT
public:
    explicit SettingIconWidget(QWidget *parent = nullptr);
    explicit SettingIconWidget(const lumetta::IconValue &icon, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A row of a settings page: icon, title, an optional line of content, and room
// at the right end for the control a derived card adds.
class SettingCard : public QFrame
{
    Q_OBJECT
public:
    SettingCard(const lumetta::IconValue &icon, const QString &title, const QString &content = QString(),
                QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // Shows or hides the content line; the card keeps the height it was built with.
    void setContent(const QString &content);
    void setIconSize(int width, int height);

    SettingIconWidget *iconLabel;
    QLabel *titleLabel;
    QLabel *contentLabel;
    QHBoxLayout *hBoxLayout;
    QVBoxLayout *vBoxLayout;

public slots:
    // The bound cards show the item's value here; a plain card ignores it.
    virtual void setValue(const QVariant &value);

protected:
    void paintEvent(QPaintEvent *e) override;
    // Appends a control at the right end of the row, 16 px from the edge.
    void _addControl(QWidget *control);
};

// A switch bound to a boolean settings item, or unbound when none is given.
class SwitchSettingCard : public SettingCard
{
    Q_OBJECT
public:
    SwitchSettingCard(const lumetta::IconValue &icon, const QString &title, const QString &content = QString(),
                      lumetta::ConfigItem *configItem = nullptr, QWidget *parent = nullptr);

    void setValue(const QVariant &value) override;
    void setValue(bool isChecked);
    void setChecked(bool isChecked);
    bool isChecked() const;

    lumetta::ConfigItem *configItem;
    SwitchButton *switchButton;

signals:
    void checkedChanged(bool isChecked);

private:
    void _onCheckedChanged(bool isChecked);
};

// A slider bound to a range settings item, with the current number beside it.
class RangeSettingCard : public SettingCard
{
    Q_OBJECT
public:
    RangeSettingCard(lumetta::RangeConfigItem *configItem, const lumetta::IconValue &icon, const QString &title,
                     const QString &content = QString(), QWidget *parent = nullptr);

    void setValue(const QVariant &value) override;
    void setValue(int value);

    lumetta::RangeConfigItem *configItem;
    Slider *slider;
    QLabel *valueLabel;

signals:
    void valueChanged(int value);

private:
    void _onValueChanged(int value);
};

// A card with a push button that reports each click.
class PushSettingCard : public SettingCard
{
    Q_OBJECT
public:
    PushSettingCard(const QString &text, const lumetta::IconValue &icon, const QString &title,
                    const QString &content = QString(), QWidget *parent = nullptr);

    QPushButton *button;

signals:
    void clicked();
};

// The push card with its button in the accent colour.
class PrimaryPushSettingCard : public PushSettingCard
{
    Q_OBJECT
public:
    PrimaryPushSettingCard(const QString &text, const lumetta::IconValue &icon, const QString &title,
                           const QString &content = QString(), QWidget *parent = nullptr);
};

// A card with a link that opens an address.
class HyperlinkCard : public SettingCard
{
    Q_OBJECT
public:
    HyperlinkCard(const QString &url, const QString &text, const lumetta::IconValue &icon, const QString &title,
                  const QString &content = QString(), QWidget *parent = nullptr);

    HyperlinkButton *linkButton;
};

// A swatch of a colour; a click lets the user choose another in the colour dialog.
class ColorPickerButton : public QToolButton
{
    Q_OBJECT
public:
    ColorPickerButton(const QColor &color, const QString &title, QWidget *parent = nullptr, bool enableAlpha = false);

    void setColor(const QColor &color);

    QString title;
    bool enableAlpha;
    QColor color;

signals:
    void colorChanged(const QColor &color);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void _showColorDialog();
    void _onColorChanged(const QColor &color);
};

// A colour swatch bound to a colour settings item.
class ColorSettingCard : public SettingCard
{
    Q_OBJECT
public:
    ColorSettingCard(lumetta::ConfigItem *configItem, const lumetta::IconValue &icon, const QString &title,
                     const QString &content = QString(), QWidget *parent = nullptr, bool enableAlpha = false);

    void setValue(const QVariant &value) override;
    void setValue(const QColor &color);

    lumetta::ConfigItem *configItem;
    ColorPickerButton *colorPicker;

signals:
    void colorChanged(const QColor &color);

private:
    void _onColorChanged(const QColor &color);
};

namespace lumetta {

// Texts of options, keyed by the option values; options compare with sameValue.
class OptionTexts
{
public:
    // A repeated option keeps the later text.
    void insert(const QVariant &option, const QString &text);
    std::optional<QString> text(const QVariant &option) const;
    bool contains(const QVariant &option) const { return text(option).has_value(); }
    qsizetype size() const { return m_pairs.size(); }
    const QList<QPair<QVariant, QString>> &pairs() const { return m_pairs; }

private:
    QList<QPair<QVariant, QString>> m_pairs;
};

// Fills `box` with one row per option of `item` that has a text, its option as
// the row's data, and `texts` with the pairs; answers the text of the item's
// current value, nothing when it has none.
std::optional<QString> fillOptionsBox(ComboBox *box, const OptionsConfigItem &item, const QStringList &texts,
                                      OptionTexts &optionToText);

// Writes a choice of an options box through qconfig; a refused value puts the
// box back to what the item holds.
void writeOptionsChoice(ComboBox *box, OptionsConfigItem &item, const OptionTexts &optionToText,
                        const QVariant &value);

} // namespace lumetta

// A drop-down list bound to an options settings item; each option is shown
// under the caller's text for it.
class ComboBoxSettingCard : public SettingCard
{
    Q_OBJECT
public:
    // Throws std::invalid_argument when the item's current value has no text.
    ComboBoxSettingCard(lumetta::OptionsConfigItem *configItem, const lumetta::IconValue &icon, const QString &title,
                        const QString &content = QString(), const QStringList &texts = QStringList(),
                        QWidget *parent = nullptr);

    void setValue(const QVariant &value) override;

    lumetta::OptionsConfigItem *configItem;
    ComboBox *comboBox;
    lumetta::OptionTexts optionToText;

protected:
    void _onCurrentIndexChanged(int index);
};
