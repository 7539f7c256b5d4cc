#include "toolkit/components/widgets/progress_bar.h"

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"

#include <QLocale>
#include <QPainter>

#include <cmath>

namespace lumetta {

QColor customOrThemeColor(const QColor &custom)
{
    return custom.isValid() ? custom : themeColor();
}

QColor pausedColor()
{
    return isDarkTheme() ? kPausedDarkColor : kPausedLightColor;
}

QColor errorColor()
{
    return isDarkTheme() ? kErrorDarkColor : kErrorLightColor;
}

} // namespace lumetta

namespace {

// Whole numbers print without a fraction, as a value stored from the base class does.
QString numberText(const QLocale &locale, double v)
{
    if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) < 9.0e15)
        return locale.toString(qlonglong(v));
    return locale.toString(v, 'g', 6);
}

} // namespace

// ------------------------------------------------------------------ ProgressBar

ProgressBar::ProgressBar(QWidget *parent, bool useAni)
    : QProgressBar(parent)
    , _useAni(useAni)
{
    setFixedHeight(BAR_HEIGHT);
    ani = new QPropertyAnimation(this, "val", this);
    connect(this, &QProgressBar::valueChanged, this, &ProgressBar::_onValueChanged);
    // Qt starts in its reset state (minimum − 1), so this emits once.
    setValue(0);
}

void ProgressBar::setVal(double v)
{
    _val = v;
    update();
}

void ProgressBar::setUseAni(bool isUse)
{
    _useAni = isUse;
}

void ProgressBar::_onValueChanged(int value)
{
    if (!_useAni) {
        _val = value;
        return;
    }
    // No start value: an interrupted slide goes on from where it stands.
    ani->stop();
    ani->setEndValue(double(value));
    ani->setDuration(ANI_DURATION);
    ani->start();
}

QColor ProgressBar::lightBarColor() const
{
    return lumetta::customOrThemeColor(_lightBarColor);
}

QColor ProgressBar::darkBarColor() const
{
    return lumetta::customOrThemeColor(_darkBarColor);
}

void ProgressBar::setCustomBarColor(const QColor &light, const QColor &dark)
{
    _lightBarColor = light;
    _darkBarColor = dark;
    update();
}

void ProgressBar::setCustomBackgroundColor(const QColor &light, const QColor &dark)
{
    lightBackgroundColor = light;
    darkBackgroundColor = dark;
    update();
}

void ProgressBar::resume()
{
    _isPaused = false;
    _isError = false;
    update();
}

void ProgressBar::pause()
{
    _isPaused = true;
    update();
}

void ProgressBar::setPaused(bool isPaused)
{
    _isPaused = isPaused;
    update();
}

void ProgressBar::error()
{
    _isError = true;
    update();
}

void ProgressBar::setError(bool isError)
{
    _isError = isError;
    if (isError)
        error();
    else
        resume();
}

QColor ProgressBar::barColor() const
{
    if (isPaused())
        return lumetta::pausedColor();
    if (isError())
        return lumetta::errorColor();
    return lumetta::isDarkTheme() ? darkBarColor() : lightBarColor();
}

QString ProgressBar::valText() const
{
    if (maximum() <= minimum())
        return QString();
    const int total = maximum() - minimum();
    QString text = format();
    QLocale loc = locale();
    loc.setNumberOptions(loc.numberOptions() | QLocale::OmitGroupSeparator);
    text.replace(QLatin1String("%m"), loc.toString(total));
    text.replace(QLatin1String("%v"), numberText(loc, getVal()));
    const int progress = int(((getVal() - minimum()) * 100) / total);
    text.replace(QLatin1String("%p"), loc.toString(progress));
    return text;
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);

    painter.setPen(lumetta::isDarkTheme() ? darkBackgroundColor : lightBackgroundColor);
    const int y = height() / 2;
    painter.drawLine(0, y, width(), y);

    if (minimum() >= maximum())
        return;

    painter.setPen(Qt::NoPen);
    painter.setBrush(barColor());
    const int w = int((getVal() - minimum()) / (maximum() - minimum()) * width());
    if (w <= 0)
        return;
    const double r = height() / 2.0;
    painter.drawRoundedRect(QRectF(0, 0, w, height()), r, r);
}

// ------------------------------------------------------ IndeterminateProgressBar

IndeterminateProgressBar::IndeterminateProgressBar(QWidget *parent, bool start)
    : QProgressBar(parent)
{
    shortBarAni = new QPropertyAnimation(this, "shortPos", this);
    longBarAni = new QPropertyAnimation(this, "longPos", this);
    aniGroup = new QParallelAnimationGroup(this);
    longBarAniGroup = new QSequentialAnimationGroup(this);

    shortBarAni->setDuration(SHORT_DURATION);
    longBarAni->setDuration(LONG_DURATION);
    shortBarAni->setStartValue(0.0);
    longBarAni->setStartValue(0.0);
    shortBarAni->setEndValue(SHORT_END);
    longBarAni->setEndValue(LONG_END);
    longBarAni->setEasingCurve(QEasingCurve::OutQuad);

    aniGroup->addAnimation(shortBarAni);
    longBarAniGroup->addPause(LONG_DELAY);
    longBarAniGroup->addAnimation(longBarAni);
    aniGroup->addAnimation(longBarAniGroup);
    aniGroup->setLoopCount(-1);

    setFixedHeight(BAR_HEIGHT);
    if (start)
        this->start();
}

void IndeterminateProgressBar::setShortPos(double p)
{
    _shortPos = p;
    update();
}

void IndeterminateProgressBar::setLongPos(double p)
{
    _longPos = p;
    update();
}

QColor IndeterminateProgressBar::lightBarColor() const
{
    return lumetta::customOrThemeColor(_lightBarColor);
}

QColor IndeterminateProgressBar::darkBarColor() const
{
    return lumetta::customOrThemeColor(_darkBarColor);
}

void IndeterminateProgressBar::setCustomBarColor(const QColor &light, const QColor &dark)
{
    _lightBarColor = light;
    _darkBarColor = dark;
    update();
}

void IndeterminateProgressBar::start()
{
    setShortPos(0);
    setLongPos(0);
    aniGroup->start();
    update();
}

void IndeterminateProgressBar::stop()
{
    aniGroup->stop();
    setShortPos(0);
    setLongPos(0);
    update();
}

bool IndeterminateProgressBar::isStarted() const
{
    return aniGroup->state() == QAbstractAnimation::Running;
}

// Qt's own rules apply: pausing a stopped group or resuming a running one is a
// no-op with a warning. Guarding here keeps that warning out of the log.
void IndeterminateProgressBar::pause()
{
    if (aniGroup->state() == QAbstractAnimation::Running)
        aniGroup->pause();
    update();
}

void IndeterminateProgressBar::resume()
{
    if (aniGroup->state() == QAbstractAnimation::Paused)
        aniGroup->resume();
    update();
}

void IndeterminateProgressBar::setPaused(bool isPaused)
{
    if (isPaused)
        pause();
    else
        resume();
}

bool IndeterminateProgressBar::isPaused() const
{
    return aniGroup->state() == QAbstractAnimation::Paused;
}

void IndeterminateProgressBar::error()
{
    _isError = true;
    aniGroup->stop();
    update();
}

void IndeterminateProgressBar::setError(bool isError)
{
    _isError = isError;
    if (isError)
        error();
    else
        start();
}

QColor IndeterminateProgressBar::barColor() const
{
    if (isError())
        return lumetta::errorColor();
    if (isPaused())
        return lumetta::pausedColor();
    return lumetta::isDarkTheme() ? darkBarColor() : lightBarColor();
}

void IndeterminateProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(barColor());

    const int W = width();
    const int H = height();
    const double r = H / 2.0;

    int x = int((shortPos() - SHORT_LENGTH) * W);
    int w = int(SHORT_LENGTH * W);
    painter.drawRoundedRect(QRectF(x, 0, w, H), r, r);

    x = int((longPos() - LONG_LENGTH) * W);
    w = int(LONG_LENGTH * W);
    painter.drawRoundedRect(QRectF(x, 0, w, H), r, r);
}
