#pragma once

#include "toolkit/components/dialog_box/mask_dialog_base.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/slider.h"

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

class QValidator;
class QVBoxLayout;
class SingleDirectionScrollArea;

// The square field of hues (across) and saturations (down) at full brightness,
// with a ring on the current choice. It holds and reports colours of HSV value
// 255 and alpha 255; brightness and opacity are its dialog's business.
class HuePanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PANEL_SIZE = 256;
    static constexpr double CORNER_RADIUS = 5.6;
    static constexpr QColor OUTLINE_COLOR{0, 0, 0, 15};
    static constexpr double OUTLINE_WIDTH = 2.4;
    static constexpr int RING_DIAMETER = 16;
    static constexpr int RING_WIDTH = 3;
    // On pale or yellow-to-cyan ground the ring is black, elsewhere off-white.
    static constexpr int DARK_RING_MIN_SATURATION = 153;
    static constexpr int DARK_RING_MIN_HUE = 40;
    static constexpr int DARK_RING_MAX_HUE = 180;
    static constexpr QColor LIGHT_RING_COLOR{255, 253, 254};

    explicit HuePanel(const QColor &color = QColor(255, 0, 0), QWidget *parent = nullptr);

    // Moves the ring to the colour's hue and saturation; reports nothing.
    void setColor(const QColor &color);
    // Moves the ring to pos, takes the colour under it and reports it.
    void setPickerPosition(const QPoint &pos);

    // -1 for an achromatic colour that came in through setColor.
    int hue() const { return color.hue(); }
    int saturation() const { return color.saturation(); }

    QColor color;
    QPoint pickerPos;
    QPixmap huePixmap;

signals:
    void colorChanged(const QColor &color);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

// A slider for the HSV value of a colour; its groove runs from black to the
// colour at full brightness. Only a move of the slider is reported.
class BrightnessSlider : public ClickableSlider
{
    Q_OBJECT
public:
    explicit BrightnessSlider(const QColor &color, QWidget *parent = nullptr);

    // Moves the slider to the colour's value (reported when it moves) and
    // rebuilds the groove from its hue and saturation.
    void setColor(const QColor &color);

    QColor color;

signals:
    void colorChanged(const QColor &color);

private:
    void onValueChanged(int value);
};

// A swatch of one colour, over a faint checkerboard when alpha is in use.
class ColorCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int CARD_WIDTH = 44;
    static constexpr int CARD_HEIGHT = 128;
    static constexpr int CORNER_RADIUS = 4;
    static constexpr int TILE_SIZE = 8;
    static constexpr int TILE_ALPHA = 26;
    static constexpr QColor BORDER_COLOR{0, 0, 0, 13};

    explicit ColorCard(const QColor &color, QWidget *parent = nullptr, bool enableAlpha = false);

    void setColor(const QColor &color);

    QColor color;
    bool enableAlpha;
    // The checkerboard tile, tinted for the theme in force when the card was built.
    QPixmap titledPixmap;

protected:
    QPixmap _createTitledBackground() const;
    void paintEvent(QPaintEvent *e) override;
};

// A field for one colour channel, 0 to 255. It reports only text its
// validator accepts in full; other text shows the error look, changes
// nothing, and is replaced by the last accepted text on Return or focus loss.
class ColorLineEdit : public LineEdit
{
    Q_OBJECT
public:
    static constexpr int FIELD_WIDTH = 136;
    static constexpr int FIELD_HEIGHT = 33;

    explicit ColorLineEdit(int value, QWidget *parent = nullptr);

    // The number in acceptable text, with the digits the validator accepts
    // (which need not be ASCII).
    int valueOf(const QString &text) const;

signals:
    void valueChanged(const QString &text);

protected:
    // The derived fields pass ready text, shown as it is.
    ColorLineEdit(const QString &text, QWidget *parent);

    // Replaces the validator; the one replaced is deleted.
    void replaceValidator(QValidator *validator);
    bool isAcceptable(const QString &text) const;

    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

protected slots:
    void _onTextEdited(const QString &text);

private:
    void onTextChanged(const QString &text);
    // Puts the last accepted text back when the field holds anything else.
    void revertUnaccepted();

    QString m_lastAccepted;
};

// The colour in hexadecimal (six digits, or eight with the alpha first),
// behind a fixed "#".
class HexColorLineEdit : public ColorLineEdit
{
    Q_OBJECT
public:
    static constexpr QPoint PREFIX_POS{7, 2};

    explicit HexColorLineEdit(const QColor &color, QWidget *parent = nullptr, bool enableAlpha = false);

    void setColor(const QColor &color);

    QColor::NameFormat colorFormat;
    QLabel *prefixLabel;
};

// The opacity in percent, 0 to 100, with a "%" that follows the text.
class OpacityLineEdit : public ColorLineEdit
{
    Q_OBJECT
public:
    static constexpr int SUFFIX_GAP = 18;
    static constexpr int SUFFIX_TOP = 2;

    // value: an alpha, 0 to 255. The alpha flag changes nothing.
    explicit OpacityLineEdit(int value, QWidget *parent = nullptr, bool enableAlpha = false);

    QLabel *suffixLabel;

protected:
    void showEvent(QShowEvent *e) override;
    void _adjustSuffixPos();
};

// The colour picker: hue and saturation panel, brightness slider, swatches of
// the new and the starting colour, and hexadecimal, channel and opacity
// fields, all kept in step. OK reports the colour when it differs from the
// starting one; Cancel and Escape report nothing.
class ColorDialog : public MaskDialogBase
{
    Q_OBJECT
public:
    static constexpr int FRAME_WIDTH = 488;
    static constexpr int FRAME_HEIGHT = 696;
    static constexpr int CONTENT_WIDTH = 440;
    static constexpr int CONTENT_HEIGHT = 560;
    // What the opacity row adds to the frame and to the content.
    static constexpr int ALPHA_ROW_HEIGHT = 40;
    static constexpr int BUTTON_GROUP_WIDTH = 486;
    static constexpr int BUTTON_GROUP_HEIGHT = 81;
    static constexpr int BUTTON_WIDTH = 216;
    static constexpr QColor DIALOG_SHADOW_COLOR{0, 0, 0, 80};

    ColorDialog(const QColor &color, const QString &title, QWidget *parent = nullptr, bool enableAlpha = false);

    // Shows the colour in every control but the opacity field and the old swatch.
    void setColor(const QColor &color, bool movePicker = true);
    void updateStyle();

    bool enableAlpha;
    QColor oldColor;
    QColor color;
    SingleDirectionScrollArea *scrollArea;
    QWidget *scrollWidget;
    QFrame *buttonGroup;
    PrimaryPushButton *yesButton;
    QPushButton *cancelButton;
    QLabel *titleLabel;
    HuePanel *huePanel;
    ColorCard *newColorCard;
    ColorCard *oldColorCard;
    BrightnessSlider *brightSlider;
    QLabel *editLabel;
    QLabel *redLabel;
    QLabel *blueLabel;
    QLabel *greenLabel;
    QLabel *opacityLabel;
    HexColorLineEdit *hexLineEdit;
    ColorLineEdit *redLineEdit;
    ColorLineEdit *greenLineEdit;
    ColorLineEdit *blueLineEdit;
    OpacityLineEdit *opacityLineEdit;
    QVBoxLayout *vBoxLayout;

signals:
    void colorChanged(const QColor &color);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void initWidget();
    void initLayout();
    void setQss();
    void connectSignalToSlot();
    void onHueChanged(const QColor &c);
    void onBrightnessChanged(const QColor &c);
    void onRedChanged(const QString &text);
    void onBlueChanged(const QString &text);
    void onGreenChanged(const QString &text);
    void onOpacityChanged(const QString &text);
    void onHexColorChanged(const QString &text);
    void onYesButtonClicked();
};
