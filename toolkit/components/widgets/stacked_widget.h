#pragma once

#include <QEasingCurve>
#include <QList>
#include <QPointer>
#include <QStackedWidget>

#include <optional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

// A page stack that fades: a later page fades in over the current one, an
// earlier page is revealed by fading the current one out.
class OpacityAniStackedWidget : public QStackedWidget
{
    Q_OBJECT
public:
    static constexpr int kFadeDuration = 220;

    explicit OpacityAniStackedWidget(QWidget *parent = nullptr);

    // QStackedWidget's versions are not virtual: these act for callers of this class.
    int addWidget(QWidget *w);
    // Completes a running fade first, then drops the page's effect and animation.
    void removeWidget(QWidget *w);

    // The fade's opacity effect of a page added here; null for any other widget.
    QGraphicsOpacityEffect *opacityEffect(QWidget *w) const;

public slots:
    // Throws std::out_of_range, changing nothing, for an index at or past count();
    // a negative index is ignored.
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget *w);

private slots:
    void _onAniFinished();

private:
    struct Fade
    {
        QPointer<QWidget> page;
        QPointer<QGraphicsOpacityEffect> effect;
        QPointer<QPropertyAnimation> ani;
    };
    const Fade *fadeOf(QWidget *page) const;

    int _nextIndex = 0;
    QList<Fade> _fades;
};

namespace lumetta {

// The record of one page of a PopUpAniStackedWidget.
struct PopUpAniInfo
{
    QPointer<QWidget> widget;
    int deltaX = 0;
    int deltaY = 0;
    // The page's "pos" animation; its Qt parent is the stack.
    QPointer<QPropertyAnimation> ani;
};

} // namespace lumetta

// A page stack that moves pages: the slide-in makes the incoming page current
// at once and moves it from its offset into place; the pop-out moves the
// outgoing page away by its offset and switches when that movement ends.
class PopUpAniStackedWidget : public QStackedWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultDeltaY = 76;
    static constexpr int kDefaultDuration = 250;

    explicit PopUpAniStackedWidget(QWidget *parent = nullptr);

    int addWidget(QWidget *widget, int deltaX = 0, int deltaY = kDefaultDeltaY);
    // Completes a running switch first, then drops the page's record and animation.
    void removeWidget(QWidget *widget);

    // One record per page, in page order.
    QList<lumetta::PopUpAniInfo> aniInfos;

public slots:
    // Throws std::runtime_error "The index `i` is illegal", changing nothing,
    // for an index that names no page.
    void setCurrentIndex(int index, bool needPopOut = false, bool showNextWidgetDirectly = true,
                         int duration = kDefaultDuration,
                         const QEasingCurve &easingCurve = QEasingCurve::OutQuad);
    void setCurrentWidget(QWidget *widget, bool needPopOut = false, bool showNextWidgetDirectly = true,
                          int duration = kDefaultDuration,
                          const QEasingCurve &easingCurve = QEasingCurve::OutQuad);

signals:
    void aniFinished();
    void aniStart();

private slots:
    void _onAniFinished();

private:
    lumetta::PopUpAniInfo *infoOf(QWidget *page);
    void _setAnimation(QPropertyAnimation *ani, const QPoint &startValue, const QPoint &endValue,
                       int duration, const QEasingCurve &easingCurve = QEasingCurve::Linear);

    std::optional<int> _nextIndex;
    QPointer<QPropertyAnimation> _ani;
};
