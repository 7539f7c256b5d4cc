#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "toolkit/components/widgets/button.h"

class QHBoxLayout;
class QLabel;
class QPainter;
class QPropertyAnimation;

namespace lumetta {

enum class IndicatorPosition { LEFT = 0, RIGHT = 1 };

constexpr int kIndicatorWidth = 42;
constexpr int kIndicatorHeight = 22;
constexpr int kIndicatorKnobSize = 12;
constexpr int kIndicatorKnobY = 5;
constexpr double kIndicatorOffX = 5;
constexpr double kIndicatorOnX = 25;
constexpr int kIndicatorSlideDuration = 120;

constexpr int kSwitchButtonHeight = 22;
constexpr int kSwitchButtonSpacing = 12;
constexpr int kSwitchButtonLeftMargin = 2;

} // namespace lumetta

// The sliding knob of a switch: a checkable 42 x 22 button painted as a pill
// track and a round knob that slides between its two ends.
class Indicator : public ToolButton
{
    Q_OBJECT
    Q_PROPERTY(double sliderX READ getSliderX WRITE setSliderX)

public:
    explicit Indicator(QWidget *parent);

    // Hide QAbstractButton's: the pressed look must follow the switch's flag too.
    void toggle();
    void setDown(bool isDown);
    void setHover(bool hover);

    double getSliderX() const { return _sliderX; }
    // Never below the off position; no upper bound.
    void setSliderX(double x);

    QPropertyAnimation *slideAni = nullptr;

signals:
    // After every mouse release on the indicator, changed or not.
    void checkedChanged(bool isChecked);

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    // Around the track, its ends as round as the track's.
    lumetta::FocusShape _focusShape() const override { return {QRectF(rect()), height() / 2.0}; }

    void _toggleSlider();
    void _drawBackground(QPainter &painter);
    void _drawCircle(QPainter &painter);
    QColor _backgroundColor() const;
    QColor _borderColor() const;
    QColor _sliderColor() const;

private:
    double _sliderX = lumetta::kIndicatorOffX;
};

// An on/off switch: the indicator beside a label whose text follows the state.
// The indicator holds the state; a click anywhere on the switch toggles it.
class SwitchButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int spacing READ getSpacing WRITE setSpacing)
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked)
    Q_PROPERTY(QString text READ getText WRITE setText)
    Q_PROPERTY(QString onText READ getOnText WRITE setOnText)
    Q_PROPERTY(QString offText READ getOffText WRITE setOffText)

public:
    explicit SwitchButton(QWidget *parent = nullptr,
                          lumetta::IndicatorPosition indicatorPos = lumetta::IndicatorPosition::LEFT);
    // No default text: a text-less call must pick the parent form.
    explicit SwitchButton(const QString &text, QWidget *parent = nullptr,
                          lumetta::IndicatorPosition indicatorPos = lumetta::IndicatorPosition::LEFT);

    bool isChecked() const;
    void setChecked(bool isChecked);
    void toggleChecked();

    QString getText() const { return _text; }
    void setText(const QString &text);
    int getSpacing() const { return _spacing; }
    void setSpacing(int spacing);
    QString getOnText() const { return _onText; }
    void setOnText(const QString &text);
    QString getOffText() const { return _offText; }
    void setOffText(const QString &text);

    bool eventFilter(QObject *obj, QEvent *e) override;

    lumetta::IndicatorPosition indicatorPos;
    QHBoxLayout *hBox = nullptr;
    Indicator *indicator = nullptr;
    QLabel *label = nullptr;

signals:
    void checkedChanged(bool isChecked);

protected:
    void _updateText();

private:
    void _initWidget();

    QString _text;
    QString _offText;
    QString _onText;
    int _spacing = lumetta::kSwitchButtonSpacing;
};
