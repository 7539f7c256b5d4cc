#include "toolkit/components/dialog_box/color_dialog.h"

#include "toolkit/common/config.h"

#include <QFocusEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
// The menu animation header reached through the line edit needs the complete type.
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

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
    setFixedSize(PANEL_SIZE, PANEL_SIZE);
    huePixmap = QPixmap(QString::fromLatin1(HUE_PANEL_IMAGE));
    setColor(color);
}

void HuePanel::setColor(const QColor &c)
{
    color = c;
    color.setHsv(color.hue(), color.saturation(), 255);
    // Conversions truncate toward zero: hue -1 (no hue) lands on the left edge.
    pickerPos = QPoint(int(hue() / 360.0 * width()),
                       int((255 - saturation()) / 255.0 * height()));
    update();
}

void HuePanel::setPickerPosition(const QPoint &pos)
{
    pickerPos = pos;
    const int h = int(std::clamp(double(pos.x()) / width(), 0.0, 1.0) * 360);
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
    setPickerPosition(e->position().toPoint());
}

void HuePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setBrush(QBrush(huePixmap));
    painter.setPen(QPen(OUTLINE_COLOR, OUTLINE_WIDTH));
    painter.drawRoundedRect(rect(), CORNER_RADIUS, CORNER_RADIUS);

    const bool darkRing = saturation() > DARK_RING_MIN_SATURATION
        || (hue() > DARK_RING_MIN_HUE && hue() < DARK_RING_MAX_HUE);
    painter.setPen(QPen(darkRing ? QColor(Qt::black) : LIGHT_RING_COLOR, RING_WIDTH));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(pickerPos.x() - RING_DIAMETER / 2, pickerPos.y() - RING_DIAMETER / 2,
                              RING_DIAMETER, RING_DIAMETER));
}

// ------------------------------------------------------------------- ColorCard

ColorCard::ColorCard(const QColor &c, QWidget *parent, bool alpha)
    : QWidget(parent)
    , enableAlpha(alpha)
{
    setFixedSize(CARD_WIDTH, CARD_HEIGHT);
    setColor(c);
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
    const int c = lumetta::isDarkTheme() ? 255 : 0;
    const QColor tint(c, c, c, TILE_ALPHA);
    const int half = TILE_SIZE / 2;
    QPainter painter(&pixmap);
    painter.fillRect(half, 0, half, half, tint);
    painter.fillRect(0, half, half, half, tint);
    painter.end();
    return pixmap;
}

void ColorCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(BORDER_COLOR);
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
    return v->validate(copy, pos) == QValidator::Acceptable;
}

int ColorLineEdit::valueOf(const QString &text) const
{
    bool ok = false;
    const int value = validator() ? validator()->locale().toInt(text, &ok) : 0;
    return ok ? value : QLocale::c().toInt(text);
}

void ColorLineEdit::_onTextEdited(const QString &text)
{
    if (isAcceptable(text))
        emit valueChanged(text);
}

void ColorLineEdit::onTextChanged(const QString &text)
{
    const bool acceptable = isAcceptable(text);
    if (acceptable)
        m_lastAccepted = text;
    setError(!acceptable);
}

void ColorLineEdit::revertUnaccepted()
{
    if (!isAcceptable(text()))
        setText(m_lastAccepted);
}

void ColorLineEdit::focusOutEvent(QFocusEvent *e)
{
    revertUnaccepted();
    LineEdit::focusOutEvent(e);
}

void ColorLineEdit::keyPressEvent(QKeyEvent *e)
{
    // QLineEdit reports neither returnPressed nor editingFinished for such text.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !isAcceptable(text())) {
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
    const QString pattern = enableAlpha ? QStringLiteral("[A-Fa-f0-9]{8}") : QStringLiteral("[A-Fa-f0-9]{6}");
    replaceValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    setTextMargins(AFFIX_TEXT_MARGINS);
    prefixLabel->move(PREFIX_POS);
    prefixLabel->setObjectName(QStringLiteral("prefixLabel"));
}

void HexColorLineEdit::setColor(const QColor &color)
{
    setText(color.name(colorFormat).mid(1));
}

// ------------------------------------------------------------- OpacityLineEdit

OpacityLineEdit::OpacityLineEdit(int value, QWidget *parent, bool)
    : ColorLineEdit(QString::number(int(value / 255.0 * 100)), parent)
    , suffixLabel(new QLabel(QStringLiteral("%"), this))
{
    replaceValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9][0-9]{0,1}|100")), this));
    setTextMargins(AFFIX_TEXT_MARGINS);
    suffixLabel->setObjectName(QStringLiteral("suffixLabel"));
    connect(this, &QLineEdit::textChanged, this, &OpacityLineEdit::_adjustSuffixPos);
}

void OpacityLineEdit::showEvent(QShowEvent *e)
{
    ColorLineEdit::showEvent(e);
    _adjustSuffixPos();
}

void OpacityLineEdit::_adjustSuffixPos()
{
    const int x = fontMetrics().boundingRect(text()).width() + SUFFIX_GAP;
    suffixLabel->move(x, SUFFIX_TOP);
}
