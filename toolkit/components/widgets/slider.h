#pragma once

#include <QProxyStyle>
#include <QSlider>
#include <QVariantMap>

class QEnterEvent;
class QPropertyAnimation;

// The round thumb of Slider: a disc with an accent dot that grows while
// hovered and shrinks while pressed.
class SliderHandle : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int radius READ getRadius WRITE setRadius)
public:
    static constexpr int kSize = 22;
    static constexpr int kRestRadius = 5;
    static constexpr int kHoverRadius = 6;
    static constexpr int kPressedRadius = 4;
    static constexpr int kRadiusDuration = 100;

    explicit SliderHandle(QSlider *parent);

    int getRadius() const { return _radius; }
    void setRadius(int radius);

    QPropertyAnimation *radiusAni;

signals:
    void pressed();
    void released();

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void _startAni(int radius);

    int _radius = kRestRadius;
};

// A slider that paints its own groove and carries a SliderHandle; a press
// outside the handle jumps to the pressed point.
class Slider : public QSlider
{
    Q_OBJECT
public:
    explicit Slider(QWidget *parent = nullptr);
    explicit Slider(Qt::Orientation orientation, QWidget *parent = nullptr);

    int grooveLength() const;

    SliderHandle *handle;

public slots:
    // QSlider's is not virtual: this acts for callers of this class.
    void setOrientation(Qt::Orientation orientation);

signals:
    void clicked(int value);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void _postInit();
    void _adjustHandlePos();
    int _posToValue(const QPoint &pos) const;
    void _drawHorizonGroove(QPainter *painter);
    void _drawVerticalGroove(QPainter *painter);
};

// A Qt-painted slider whose press also jumps the value to the pressed point.
class ClickableSlider : public QSlider
{
    Q_OBJECT
public:
    using QSlider::QSlider;

signals:
    void clicked(int value);

protected:
    void mousePressEvent(QMouseEvent *e) override;
};

namespace lumetta {

// Draws a horizontal slider as a thin two-tone groove under a hollow ring.
// Keys of the configuration: "groove.height", "sub-page.color",
// "add-page.color", "handle.color", "handle.ring-width",
// "handle.hollow-radius", "handle.margin"; "handle.size" is always derived.
class HollowHandleStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit HollowHandleStyle(const QVariantMap &config = {});

    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex *opt, SubControl sc,
                         const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

    QVariantMap config;
};

} // namespace lumetta
