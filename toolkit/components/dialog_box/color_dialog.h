#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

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
