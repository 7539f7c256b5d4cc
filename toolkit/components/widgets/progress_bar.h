#pragma once

#include <QColor>
#include <QParallelAnimationGroup>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace lumetta {

// State colours shared by the progress indicators.
constexpr QColor kPausedLightColor{157, 93, 0};
constexpr QColor kPausedDarkColor{252, 225, 0};
constexpr QColor kErrorLightColor{196, 43, 28};
constexpr QColor kErrorDarkColor{255, 153, 164};

// A custom colour while it is valid, else the accent colour of the moment.
QColor customOrThemeColor(const QColor &custom);
// The paused and error colours of the current theme.
QColor pausedColor();
QColor errorColor();

} // namespace lumetta

// A thin determinate bar. The painted value `val` slides after the base value;
// paused and error states only recolour it.
class ProgressBar : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(bool useAni READ isUseAni WRITE setUseAni)
    Q_PROPERTY(double val READ getVal WRITE setVal)
public:
    static constexpr int BAR_HEIGHT = 4;
    static constexpr int ANI_DURATION = 150;
    static constexpr QColor LIGHT_BACKGROUND_COLOR{0, 0, 0, 155};
    static constexpr QColor DARK_BACKGROUND_COLOR{255, 255, 255, 155};

    explicit ProgressBar(QWidget *parent = nullptr, bool useAni = true);

    double getVal() const { return _val; }
    void setVal(double v);
    bool isUseAni() const { return _useAni; }
    // Takes effect at the next value change; a running slide is left alone.
    void setUseAni(bool isUse);

    virtual QColor lightBarColor() const;
    virtual QColor darkBarColor() const;
    // QColor converts colour names and Qt global colours implicitly.
    void setCustomBarColor(const QColor &light, const QColor &dark);
    void setCustomBackgroundColor(const QColor &light, const QColor &dark);

    void resume();
    void pause();
    void setPaused(bool isPaused);
    virtual bool isPaused() const { return _isPaused; }
    void error();
    void setError(bool isError);
    virtual bool isError() const { return _isError; }

    // Paused wins over error, error over the normal colour.
    virtual QColor barColor() const;
    // format() with %m, %v and %p filled from the painted value; empty for an empty range.
    virtual QString valText() const;

    QColor lightBackgroundColor = LIGHT_BACKGROUND_COLOR;
    QColor darkBackgroundColor = DARK_BACKGROUND_COLOR;
    QPropertyAnimation *ani;

protected slots:
    void _onValueChanged(int value);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    double _val = 0;
    bool _useAni;
    QColor _lightBarColor;
    QColor _darkBarColor;
    bool _isPaused = false;
    bool _isError = false;
};

// Two rounded segments sweep across again and again. Paused and running are
// the run state of the animation group itself.
class IndeterminateProgressBar : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(double shortPos READ shortPos WRITE setShortPos)
    Q_PROPERTY(double longPos READ longPos WRITE setLongPos)
public:
    static constexpr int BAR_HEIGHT = 4;
    static constexpr int SHORT_DURATION = 833;
    static constexpr int LONG_DELAY = 785;
    static constexpr int LONG_DURATION = 1167;
    static constexpr double SHORT_END = 1.45;
    static constexpr double LONG_END = 1.75;
    static constexpr double SHORT_LENGTH = 0.4;
    static constexpr double LONG_LENGTH = 0.6;

    explicit IndeterminateProgressBar(QWidget *parent = nullptr, bool start = true);

    double shortPos() const { return _shortPos; }
    void setShortPos(double p);
    double longPos() const { return _longPos; }
    void setLongPos(double p);

    virtual QColor lightBarColor() const;
    virtual QColor darkBarColor() const;
    void setCustomBarColor(const QColor &light, const QColor &dark);

    void start();
    void stop();
    bool isStarted() const;
    void pause();
    void resume();
    void setPaused(bool isPaused);
    virtual bool isPaused() const;
    void error();
    void setError(bool isError);
    virtual bool isError() const { return _isError; }

    // Error wins over paused here.
    virtual QColor barColor() const;

    QPropertyAnimation *shortBarAni;
    QPropertyAnimation *longBarAni;
    QParallelAnimationGroup *aniGroup;
    QSequentialAnimationGroup *longBarAniGroup;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    double _shortPos = 0;
    double _longPos = 0;
    QColor _lightBarColor;
    QColor _darkBarColor;
    bool _isError = false;
};
