/*
 * Lets the user choose a colour through a hue and saturation panel, a brightness slider and text
 * fields, all kept in step by ColorDialog. Each control reports a user's change by a signal; the
 * matching slot merges it into the dialog's color and calls setColor, which writes the result back
 * to the controls. The loop ends because the text fields report typing only, the panel reports
 * only positions picked on it, and the slider reports only a changed value. Nothing leaves the
 * dialog until OK, which emits colorChanged if the colour differs from the starting one.
 */
#include "toolkit/components/dialog_box/color_dialog.h"

#include "toolkit/base/config.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/scroll_area.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
// The menu animation header reached through the line edit needs the complete type.
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The picture as large as the panel, one for both themes.
const char *const HUE_PANEL_IMAGE = ":/lumetta/images/color_dialog/HuePanel.png";

// Text margins of the hexadecimal and opacity fields, room for "#" and "%".
constexpr QMargins AFFIX_TEXT_MARGINS{4, 0, 33, 0};

} // namespace

// -------------------------------------------------------------------- HuePanel

HuePanel::HuePanel(const QColor &color, QWidget *parent)
    : QWidget(parent)
{
    // The size must be fixed before setColor, which derives the ring position from width() and
    // height().
    setFixedSize(PANEL_SIZE, PANEL_SIZE);
    huePixmap = QPixmap(QString::fromLatin1(HUE_PANEL_IMAGE));
    setColor(color);
}

void HuePanel::setColor(const QColor &c)
{
    color = c;
    // The panel works at full brightness: value is forced to 255 and alpha falls back to opaque.
    // No signal is emitted here, so the dialog can call this without starting another round.
    color.setHsv(color.hue(), color.saturation(), 255);
    // Conversions truncate toward zero: hue -1 (no hue) lands on the left edge.
    pickerPos = QPoint(int(hue() / 360.0 * width()),
                       int((255 - saturation()) / 255.0 * height()));
    update();
}

void HuePanel::setPickerPosition(const QPoint &pos)
{
    // The position is kept as given, even outside the panel during a drag; only the hue and
    // saturation derived from it are clamped.
    pickerPos = pos;
    const int h = int(std::clamp(double(pos.x()) / width(), 0.0, 1.0) * 360);
    // Saturation grows upwards: the top edge gives 255, the middle 127 and the bottom edge 0, the
    // reverse of the calculation in setColor.
    const int s = int(std::clamp(double(height() - pos.y()) / height(), 0.0, 1.0) * 255);
    // A hue of 360 is red again: QColor takes it modulo 360.
    color.setHsv(h, s, 255);
    update();
    emit colorChanged(color);
}

void HuePanel::mousePressEvent(QMouseEvent *e)
{
    setPickerPosition(e->position().toPoint());
}

void HuePanel::mouseMoveEvent(QMouseEvent *e)
{
    // Mouse tracking is not switched on, so moves arrive only while a button is held, which makes
    // this the drag.
    setPickerPosition(e->position().toPoint());
}

void HuePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setBrush(QBrush(huePixmap));
    painter.setPen(QPen(OUTLINE_COLOR, OUTLINE_WIDTH));
    painter.drawRoundedRect(rect(), CORNER_RADIUS, CORNER_RADIUS);

    // High saturation or a hue strictly between the two limits is enough on its own for a black
    // ring; the light ring needs both tests to fail.
    const bool darkRing = saturation() > DARK_RING_MIN_SATURATION
        || (hue() > DARK_RING_MIN_HUE && hue() < DARK_RING_MAX_HUE);
    painter.setPen(QPen(darkRing ? QColor(Qt::black) : LIGHT_RING_COLOR, RING_WIDTH));
    // Without this the ring would be filled with the panel picture still set as the brush.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(pickerPos.x() - RING_DIAMETER / 2, pickerPos.y() - RING_DIAMETER / 2,
                              RING_DIAMETER, RING_DIAMETER));
}

// ------------------------------------------------------------ BrightnessSlider

BrightnessSlider::BrightnessSlider(const QColor &c, QWidget *parent)
    : ClickableSlider(Qt::Horizontal, parent)
{
    setRange(0, 255);
    setSingleStep(1);
    setColor(c);
    // Connected last: building the slider reports nothing.
    connect(this, &QSlider::valueChanged, this, &BrightnessSlider::onValueChanged);
}

void BrightnessSlider::setColor(const QColor &c)
{
    color = c;
    // If the value differs, this runs onValueChanged before returning, which emits colorChanged
    // even though the call came from code. An equal value emits nothing.
    setValue(color.value());
    // The slider's own sheet, outside the style sheet manager: only the next
    // setColor brings it up to date, also after a theme change.
    QString qss = lumetta::SorvelStyleSheet::COLOR_DIALOG.content();
    // The groove colours depend on hue and saturation, so the placeholders are filled in afresh
    // from the sheet's text on each call.
    qss.replace(QStringLiteral("--slider-hue"), QString::number(color.hue()));
    qss.replace(QStringLiteral("--slider-saturation"), QString::number(color.saturation()));
    setStyleSheet(qss);
}

void BrightnessSlider::onValueChanged(int value)
{
    // Only the value comes from the slider; hue, saturation and alpha stay. The setColor call
    // below finds the slider already at this value, so it refreshes the sheet without recursing.
    color.setHsv(color.hue(), color.saturation(), value, color.alpha());
    setColor(color);
    emit colorChanged(color);
}

// ------------------------------------------------------------------- ColorCard

ColorCard::ColorCard(const QColor &c, QWidget *parent, bool alpha)
    : QWidget(parent)
    , enableAlpha(alpha)
{
    setFixedSize(CARD_WIDTH, CARD_HEIGHT);
    setColor(c);
    // The tile is made once, with the tint of the theme in force at construction.
    titledPixmap = _createTitledBackground();
}

void ColorCard::setColor(const QColor &c)
{
    color = c;
    update();
}

QPixmap ColorCard::_createTitledBackground() const
{
    QPixmap pixmap(TILE_SIZE, TILE_SIZE);
    pixmap.fill(Qt::transparent);
    // White tint on the dark theme, black on the light one. Two opposite quarters are tinted and
    // the others stay transparent, so the repeated tile forms a chequerboard.
    const int c = lumetta::isDarkTheme() ? 255 : 0;
    const QColor tint(c, c, c, TILE_ALPHA);
    const int half = TILE_SIZE / 2;
    QPainter painter(&pixmap);
    painter.fillRect(half, 0, half, half, tint);
    painter.fillRect(0, half, half, half, tint);
    // Ended explicitly, because a pixmap should not be handed on while a painter is still active
    // on it.
    painter.end();
    return pixmap;
}

void ColorCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(BORDER_COLOR);
    // The chequerboard goes under the colour, so it shows through in proportion to the
    // transparency.
    if (enableAlpha) {
        painter.setBrush(QBrush(titledPixmap));
        painter.drawRoundedRect(rect(), CORNER_RADIUS, CORNER_RADIUS);
    }
    painter.setBrush(color);
    painter.drawRoundedRect(rect(), CORNER_RADIUS, CORNER_RADIUS);
}

// --------------------------------------------------------------- ColorLineEdit

ColorLineEdit::ColorLineEdit(int value, QWidget *parent)
    : ColorLineEdit(QString::number(value), parent)
{
}

ColorLineEdit::ColorLineEdit(const QString &text, QWidget *parent)
    : LineEdit(parent)
{
    // The text is set before the validator and the connections, so construction emits no
    // valueChanged and marks no error. Subclasses rely on this: a text such as "ff0000" would not
    // pass the integer validator, which they replace afterwards.
    setText(text);
    m_lastAccepted = text;
    setFixedSize(FIELD_WIDTH, FIELD_HEIGHT);
    setClearButtonEnabled(true);
    setValidator(new QIntValidator(0, 255, this));
    connect(this, &QLineEdit::textEdited, this, &ColorLineEdit::_onTextEdited);
    connect(this, &QLineEdit::textChanged, this, &ColorLineEdit::onTextChanged);
}

void ColorLineEdit::replaceValidator(QValidator *replacement)
{
    const QValidator *old = validator();
    // The new validator goes in first, so the field never refers to a deleted one. setValidator
    // does not delete the old one, which would otherwise live on as a child of the field.
    setValidator(replacement);
    delete old;
}

bool ColorLineEdit::isAcceptable(const QString &text) const
{
    const QValidator *v = validator();
    if (!v)
        return true;
    // validate() may change its arguments: it gets a copy.
    QString copy = text;
    int pos = 0;
    // Intermediate does not count: an empty field, or a hexadecimal text with too few digits, is
    // not acceptable.
    return v->validate(copy, pos) == QValidator::Acceptable;
}

int ColorLineEdit::valueOf(const QString &text) const
{
    bool ok = false;
    // The validator judges numbers by its own locale, so the text is read in that locale first and
    // in the C locale as a fallback. A text neither can read gives 0.
    const int value = validator() ? validator()->locale().toInt(text, &ok) : 0;
    return ok ? value : QLocale::c().toInt(text);
}

void ColorLineEdit::_onTextEdited(const QString &text)
{
    // textEdited comes from the user's editing and not from setText, so the dialog can rewrite the
    // fields without getting valueChanged back.
    if (isAcceptable(text))
        emit valueChanged(text);
}

void ColorLineEdit::onTextChanged(const QString &text)
{
    // Runs for typing and for setText alike, so texts written by the dialog also become the ones
    // to return to.
    const bool acceptable = isAcceptable(text);
    if (acceptable)
        m_lastAccepted = text;
    setError(!acceptable);
}

void ColorLineEdit::revertUnaccepted()
{
    // setText triggers onTextChanged, which clears the error mark, but no valueChanged: the colour
    // needs no update, as the refused text was never reported.
    if (!isAcceptable(text()))
        setText(m_lastAccepted);
}

void ColorLineEdit::focusOutEvent(QFocusEvent *e)
{
    // Comes first so that the base class handles the loss of focus with the restored text.
    revertUnaccepted();
    LineEdit::focusOutEvent(e);
}

void ColorLineEdit::keyPressEvent(QKeyEvent *e)
{
    // QLineEdit reports neither returnPressed nor editingFinished for such text.
    if (lumetta::isEnterKey(e) && !isAcceptable(text())) {
        // The first Enter only restores the text. Accepting the event keeps it from travelling on
        // to the parent widgets; a further Enter finds an acceptable text and takes the normal
        // way.
        revertUnaccepted();
        e->accept();
        return;
    }
    LineEdit::keyPressEvent(e);
}

// ------------------------------------------------------------ HexColorLineEdit

HexColorLineEdit::HexColorLineEdit(const QColor &color, QWidget *parent, bool enableAlpha)
    : ColorLineEdit(QColor(color).name(enableAlpha ? QColor::HexArgb : QColor::HexRgb).mid(1), parent)
    , colorFormat(enableAlpha ? QColor::HexArgb : QColor::HexRgb)
    , prefixLabel(new QLabel(QStringLiteral("#"), this))
{
    // The braces demand the full length, so nothing is reported while digits are missing. With
    // alpha the text is AARRGGBB: opaque red is "ffff0000", without alpha "ff0000".
    const QString pattern = enableAlpha ? QStringLiteral("[A-Fa-f0-9]{8}") : QStringLiteral("[A-Fa-f0-9]{6}");
    replaceValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    setTextMargins(AFFIX_TEXT_MARGINS);
    prefixLabel->move(PREFIX_POS);
    prefixLabel->setObjectName(QStringLiteral("prefixLabel"));
}

void HexColorLineEdit::setColor(const QColor &color)
{
    // name() starts with "#", which the prefix label already shows and the validator would refuse.
    setText(color.name(colorFormat).mid(1));
}

// ------------------------------------------------------------- OpacityLineEdit

OpacityLineEdit::OpacityLineEdit(int value, QWidget *parent, bool)
    : ColorLineEdit(QString::number(int(value / 255.0 * 100)), parent)
    , suffixLabel(new QLabel(QStringLiteral("%"), this))
{
    // Allows one or two digits or exactly 100, so the percentage cannot leave 0 to 100. The
    // starting text is the alpha as a truncated percentage: 255 gives 100 and 128 gives 50.
    replaceValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9][0-9]{0,1}|100")), this));
    setTextMargins(AFFIX_TEXT_MARGINS);
    suffixLabel->setObjectName(QStringLiteral("suffixLabel"));
    connect(this, &QLineEdit::textChanged, this, &OpacityLineEdit::_adjustSuffixPos);
}

void OpacityLineEdit::showEvent(QShowEvent *e)
{
    ColorLineEdit::showEvent(e);
    // The starting text was set before textChanged was connected to the suffix, so its position
    // has to be worked out here.
    _adjustSuffixPos();
}

void OpacityLineEdit::_adjustSuffixPos()
{
    // The sign follows the measured width of the text, so it moves as digits are added or removed.
    const int x = fontMetrics().boundingRect(text()).width() + SUFFIX_GAP;
    suffixLabel->move(x, SUFFIX_TOP);
}

// ----------------------------------------------------------------- ColorDialog

namespace {

// Without an opacity field the user could neither see nor change a transparency passed in, so the
// colour is made opaque before it reaches the controls and the comparison on OK.
QColor startingColor(const QColor &color, bool enableAlpha)
{
    QColor c(color);
    if (!enableAlpha)
        c.setAlpha(255);
    return c;
}

} // namespace

ColorDialog::ColorDialog(const QColor &c, const QString &title, QWidget *parent, bool alpha)
    : MaskDialogBase(parent)
    , enableAlpha(alpha)
    , oldColor(startingColor(c, alpha))
    , color(oldColor)
    , scrollArea(new SingleDirectionScrollArea(widget))
    , scrollWidget(new QWidget(scrollArea))
    , buttonGroup(new QFrame(widget))
    , yesButton(new PrimaryPushButton(tr("OK"), buttonGroup))
    , cancelButton(new QPushButton(tr("Cancel"), buttonGroup))
    , titleLabel(new QLabel(title, scrollWidget))
    , huePanel(new HuePanel(oldColor, scrollWidget))
    , newColorCard(new ColorCard(oldColor, scrollWidget, alpha))
    , oldColorCard(new ColorCard(oldColor, scrollWidget, alpha))
    , brightSlider(new BrightnessSlider(oldColor, scrollWidget))
    , editLabel(new QLabel(tr("Edit Color"), scrollWidget))
    , redLabel(new QLabel(tr("Red"), scrollWidget))
    , blueLabel(new QLabel(tr("Blue"), scrollWidget))
    , greenLabel(new QLabel(tr("Green"), scrollWidget))
    , opacityLabel(new QLabel(tr("Opacity"), scrollWidget))
    , hexLineEdit(new HexColorLineEdit(oldColor, scrollWidget, alpha))
    , redLineEdit(new ColorLineEdit(color.red(), scrollWidget))
    , greenLineEdit(new ColorLineEdit(color.green(), scrollWidget))
    , blueLineEdit(new ColorLineEdit(color.blue(), scrollWidget))
    , opacityLineEdit(new OpacityLineEdit(color.alpha(), scrollWidget))
    , vBoxLayout(new QVBoxLayout(widget))
{
    // The controls already hold the starting colour at this point. Their signals are connected at
    // the end of initWidget, so setting up causes no colour pass.
    initWidget();
}

void ColorDialog::initWidget()
{
    // The opacity row adds the same height to the frame and to the content, so both grow together.
    const int a = enableAlpha ? ALPHA_ROW_HEIGHT : 0;
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setViewportMargins(48, 24, 0, 24);
    scrollArea->setWidget(scrollWidget);
    setDefaultButton(yesButton);

    // Only a maximum: a window lower than the dialog makes the frame lower and the content scrolls.
    widget->setMaximumSize(FRAME_WIDTH, FRAME_HEIGHT + a);
    widget->resize(FRAME_WIDTH, FRAME_HEIGHT + a);
    scrollWidget->resize(CONTENT_WIDTH, CONTENT_HEIGHT + a);
    buttonGroup->setFixedSize(BUTTON_GROUP_WIDTH, BUTTON_GROUP_HEIGHT);
    yesButton->setFixedWidth(BUTTON_WIDTH);
    cancelButton->setFixedWidth(BUTTON_WIDTH);

    setShadowEffect(SHADOW_BLUR_RADIUS, SHADOW_OFFSET, DIALOG_SHADOW_COLOR);
    setMaskColor(FIXED_MASK_COLOR);

    // The sheet comes before the layout, and the connections come last, once names, sizes and
    // positions are in place.
    setQss();
    initLayout();
    connectSignalToSlot();
}

void ColorDialog::setQss()
{
    // Names are given before the sheet is applied, so that rules selecting by name can match at
    // once. The two labels are resized afterwards because the sheet may change their fonts.
    editLabel->setObjectName(QStringLiteral("editLabel"));
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    yesButton->setObjectName(QStringLiteral("yesButton"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    lumetta::SorvelStyleSheet::COLOR_DIALOG.apply(this);
    titleLabel->adjustSize();
    editLabel->adjustSize();
}

void ColorDialog::initLayout()
{
    huePanel->move(0, 46);
    newColorCard->move(288, 46);
    // bottom() is the last row inside the card, so adding 1 places the old colour directly below
    // the new one without gap or overlap. The card's size is already fixed by its constructor.
    oldColorCard->move(288, newColorCard->geometry().bottom() + 1);
    brightSlider->move(0, 324);
    editLabel->move(0, 385);
    redLineEdit->move(0, 426);
    greenLineEdit->move(0, 470);
    blueLineEdit->move(0, 515);
    redLabel->move(144, 434);
    greenLabel->move(144, 478);
    blueLabel->move(144, 524);
    hexLineEdit->move(196, 381);

    if (enableAlpha) {
        opacityLineEdit->move(0, 560);
        opacityLabel->move(144, 567);
    } else {
        opacityLineEdit->hide();
        opacityLabel->hide();
    }

    vBoxLayout->setSpacing(0);
    vBoxLayout->setAlignment(Qt::AlignTop);
    vBoxLayout->setContentsMargins(0, 0, 0, 0);
    // The scroll area takes all spare height, while the button row stays outside it and remains in
    // place when the content scrolls.
    vBoxLayout->addWidget(scrollArea, 1);
    vBoxLayout->addWidget(buttonGroup, 0, Qt::AlignBottom);

    yesButton->move(24, 25);
    cancelButton->move(250, 25);
}

void ColorDialog::connectSignalToSlot()
{
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(yesButton, &QPushButton::clicked, this, &ColorDialog::onYesButtonClicked);
    connect(huePanel, &HuePanel::colorChanged, this, &ColorDialog::onHueChanged);
    connect(brightSlider, &BrightnessSlider::colorChanged, this, &ColorDialog::onBrightnessChanged);
    // valueChanged carries acceptable texts only, so the slots below need no checks of their own.
    connect(redLineEdit, &ColorLineEdit::valueChanged, this, &ColorDialog::onRedChanged);
    connect(blueLineEdit, &ColorLineEdit::valueChanged, this, &ColorDialog::onBlueChanged);
    connect(greenLineEdit, &ColorLineEdit::valueChanged, this, &ColorDialog::onGreenChanged);
    connect(hexLineEdit, &ColorLineEdit::valueChanged, this, &ColorDialog::onHexColorChanged);
    connect(opacityLineEdit, &ColorLineEdit::valueChanged, this, &ColorDialog::onOpacityChanged);
}

void ColorDialog::setColor(const QColor &c, bool movePicker)
{
    // The slots pass the member color itself, which the inner pass started by the slider rewrites;
    // without the copy the argument would change under way.
    const QColor shown(c);
    color = shown;
    // A move of the slider runs a whole inner pass, which rebuilds the colour
    // through setHsv from whole-degree hues; what is shown, and what OK
    // reports, is the argument.
    brightSlider->setColor(shown);
    color = shown;
    newColorCard->setColor(shown);
    hexLineEdit->setColor(shown);
    redLineEdit->setText(QString::number(shown.red()));
    blueLineEdit->setText(QString::number(shown.blue()));
    greenLineEdit->setText(QString::number(shown.green()));
    if (movePicker)
        huePanel->setColor(shown);
}

void ColorDialog::onHueChanged(const QColor &c)
{
    // The panel reports its colour at full brightness and opaque, so only hue and saturation are
    // taken. Picking hue 120 at saturation 255 while the value is 128 gives (120, 255, 128), with
    // the alpha unchanged.
    color.setHsv(c.hue(), c.saturation(), color.value(), color.alpha());
    setColor(color);
}

void ColorDialog::onBrightnessChanged(const QColor &c)
{
    color.setHsv(color.hue(), color.saturation(), c.value(), c.alpha());
    // Brightness changes neither hue nor saturation, so the ring is left where it is.
    setColor(color, false);
}

void ColorDialog::onRedChanged(const QString &text)
{
    // The field's validator limits the number to 0 to 255, the range setRed accepts. Green, blue
    // and alpha keep their values, even if the colour was last set as HSV.
    color.setRed(redLineEdit->valueOf(text));
    setColor(color);
}

void ColorDialog::onBlueChanged(const QString &text)
{
    color.setBlue(blueLineEdit->valueOf(text));
    setColor(color);
}

void ColorDialog::onGreenChanged(const QString &text)
{
    color.setGreen(greenLineEdit->valueOf(text));
    setColor(color);
}

void ColorDialog::onOpacityChanged(const QString &text)
{
    // Percent to alpha, truncated: 100 gives 255, 50 gives 127 and 0 gives 0.
    color.setAlpha(int(opacityLineEdit->valueOf(text) / 100.0 * 255));
    setColor(color);
}

void ColorDialog::onHexColorChanged(const QString &text)
{
    // The field holds six or eight digits here. Of eight, the first two are the alpha: "80ff0000"
    // is red with alpha 128; six digits give an opaque colour.
    color = QColor::fromString(QStringLiteral("#") + text);
    setColor(color);
}

void ColorDialog::onYesButtonClicked()
{
    // The dialog is accepted before the signal goes out. An unchanged colour closes it without a
    // signal, and Cancel never emits one.
    accept();
    if (color != oldColor)
        emit colorChanged(color);
}

void ColorDialog::updateStyle()
{
    setStyle(QApplication::style());
    // These labels are placed by hand without a layout, so nothing else fits them to their text
    // after the style is set.
    for (QLabel *label : {titleLabel, editLabel, redLabel, greenLabel, blueLabel, opacityLabel})
        label->adjustSize();
}

void ColorDialog::showEvent(QShowEvent *e)
{
    // Comes before the base class, so the labels have their sizes when its show handling starts.
    updateStyle();
    MaskDialogBase::showEvent(e);
}
