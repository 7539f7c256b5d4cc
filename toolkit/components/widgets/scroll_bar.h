#pragma once

#include <QAbstractScrollArea>
#include <QEasingCurve>
#include <QPair>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <memory>

namespace lumetta {
class SorvelIcon;
class SmoothScroll;
} // namespace lumetta

// A 10 x 10 button that draws only a small solid caret.
class ArrowButton : public QToolButton
{
    Q_OBJECT
public:
    static constexpr int SIZE = 10;
    static constexpr const char *GLYPH_COLOR = "#858789";

    explicit ArrowButton(const lumetta::SorvelIcon &icon, QWidget *parent = nullptr);

    void setOpacity(double opacity);
    double opacity() const { return m_opacity; }
    const lumetta::SorvelIcon &icon() const { return *_icon; }
    // Where the glyph is drawn: 8 x 8 at rest, 7 x 7 while held down.
    QRectF glyphRect() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    const lumetta::SorvelIcon *_icon;
    double m_opacity = 1;
};

// The track of the overlay scroll bar, with an arrow button at each end; its
// whole drawing fades in and out.
class ScrollBarGroove : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ getOpacity WRITE setOpacity)
public:
    static constexpr int THICKNESS = 12;
    static constexpr int FADE_DURATION = 150;
    static constexpr QColor LIGHT_COLOR{252, 252, 252, 217};
    static constexpr QColor DARK_COLOR{44, 44, 44, 245};

    ScrollBarGroove(Qt::Orientation orient, QWidget *parent);

    void fadeIn();
    void fadeOut();
    // Neither clamps nor compares: every call repaints the groove and both arrows.
    void setOpacity(double opacity);
    double getOpacity() const { return _opacity; }

    ArrowButton *upButton;
    ArrowButton *downButton;
    QPropertyAnimation *opacityAni;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void fadeTo(double end);

    double _opacity = 1;
};

// The thumb of the overlay scroll bar.
class ScrollBarHandle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int THICKNESS = 3;
    static constexpr QColor LIGHT_COLOR{0, 0, 0, 114};
    static constexpr QColor DARK_COLOR{255, 255, 255, 139};

    explicit ScrollBarHandle(Qt::Orientation orient, QWidget *parent = nullptr);

    Qt::Orientation orient;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// Overlay scroll bar laid over one edge of a scroll area. The area's native bar
// of that orientation is switched off but stays the owner of range and value;
// this bar mirrors it both ways.
class ScrollBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int val READ val WRITE val NOTIFY valueChanged)
public:
    static constexpr int THICKNESS = 12;
    static constexpr int DEFAULT_PAGE_STEP = 50;
    static constexpr int PADDING = 14;
    static constexpr int MIN_HANDLE_LENGTH = 30;
    static constexpr int HANDLE_GAP = 3;
    static constexpr int HOVER_DELAY = 200;

    ScrollBar(Qt::Orientation orient, QAbstractScrollArea *parent);

    int value() const { return _value; }
    int val() const { return _value; }
    // Ignores the current value (before clamping), else clamps, stores, emits and moves the handle.
    void val(int value);

    int minimum() const { return _minimum; }
    int maximum() const { return _maximum; }
    Qt::Orientation orientation() const { return _orientation; }
    int pageStep() const { return _pageStep; }
    int singleStep() const { return _singleStep; }
    bool isSliderDown() const { return _isPressed; }
    bool isForceHidden() const { return _isForceHidden; }
    bool isExpanded() const { return _isExpanded; }

    virtual void setValue(int value);
    void setMinimum(int min);
    void setMaximum(int max);
    void setRange(int min, int max);
    void setPageStep(int step);
    void setSingleStep(int step);
    void setSliderDown(bool isDown);
    void setForceHidden(bool isHidden);

    void expand();
    void collapse();

    bool eventFilter(QObject *obj, QEvent *e) override;

    ScrollBarGroove *groove;
    ScrollBarHandle *handle;
    QTimer *timer;
    QScrollBar *partnerBar = nullptr;
    // The pointer is over the bar; the delayed expand and collapse consult it.
    bool isEnter = false;

signals:
    void rangeChanged(QPair<int, int> range);
    void valueChanged(int value);
    void sliderPressed();
    void sliderReleased();
    void sliderMoved();

protected slots:
    void _onPageUp();
    void _onPageDown();
    void _onValueChanged(int value);
    void _onOpacityAniValueChanged();

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    // A press on the track jumps the thumb to the pointer; on the thumb or in
    // the end zones it only prepares a drag.
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

    // Beside the area's view, along the whole of it.
    void _adjustPos();
    void _adjustHandleSize();
    void _adjustHandlePos();
    int _grooveLength() const;
    int _slideLength() const;
    bool _isSlideResion(const QPoint &pos) const;

    Qt::Orientation _orientation;
    int _singleStep = 1;
    int _pageStep = DEFAULT_PAGE_STEP;
    int _padding = PADDING;
    int _minimum = 0;
    int _maximum = 0;
    int _value = 0;
    bool _isPressed = false;
    bool _isExpanded = false;
    QPoint _pressedPos;
    bool _isForceHidden = false;

private:
    // What the drag's truncation has left over so far, in units of 1/_dragSlide
    // of a value step: a slow drag must keep up with the pointer.
    qint64 _dragCarry = 0;
    qint64 _dragSlide = 1;

private:
    void initWidget(QAbstractScrollArea *parent);
    QAbstractScrollArea *area() const;
};

// A scroll bar whose value changes glide through one property animation.
class SmoothScrollBar : public ScrollBar
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_DURATION = 500;
    static constexpr int SHORT_DISTANCE = 50;
    static constexpr double SHORT_DISTANCE_SCALE = 70;

    SmoothScrollBar(Qt::Orientation orient, QAbstractScrollArea *parent);

    void setValue(int value) override { setValue(value, true); }
    void setValue(int value, bool useAni);
    // Moves the target by value (toward the minimum when negative) and heads there.
    void scrollValue(int value, bool useAni = true);
    void scrollTo(int value, bool useAni = true);
    void resetValue(int value);
    // Ends the slide under way where the value stands now.
    void stop();
    void setScrollAnimation(int duration, const QEasingCurve &easing = QEasingCurve::OutCubic);

    int targetValue() const { return m_target; }

    int duration = DEFAULT_DURATION;
    QPropertyAnimation *ani;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    int m_target = 0;
};

namespace lumetta {

// Fits overlay bars and smooth wheel scrolling onto any scroll area. Qt's policy
// setters are not virtual: host classes forward theirs to the delegate's.
class SmoothScrollDelegate : public QObject
{
    Q_OBJECT
public:
    explicit SmoothScrollDelegate(QAbstractScrollArea *parent, bool useAni = false);
    ~SmoothScrollDelegate() override;

    bool eventFilter(QObject *obj, QEvent *e) override;
    void setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy);
    void setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy);
    // Whether a scroll is under way: a wheel's glide or a bar's slide.
    bool isScrolling() const;
    // Ends every scroll under way: the view rests where it is now.
    void stop();

    bool useAni;
    SmoothScrollBar *vScrollBar;
    SmoothScrollBar *hScrollBar;
    std::unique_ptr<SmoothScroll> verticalSmoothScroll;
    std::unique_ptr<SmoothScroll> horizonSmoothScroll;

private:
    QAbstractScrollArea *area() const;
};

} // namespace lumetta
