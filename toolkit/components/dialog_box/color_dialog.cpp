#include "toolkit/components/dialog_box/color_dialog.h"

#include "toolkit/common/config.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The picture as large as the panel, one for both themes.
const char *const HUE_PANEL_IMAGE = ":/lumetta/images/color_dialog/HuePanel.png";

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
