/*
 * Two page stacks that animate the change of page, one through an opacity effect and one through
 * the page's position. Both store the target in _nextIndex, start an animation belonging to one of
 * the two pages involved, and complete the change in _onAniFinished. Depending on direction or
 * mode, the target becomes current before the animation starts or only after it ends. Stopping an
 * animation midway emits no finished signal, so code that cuts one short calls _onAniFinished
 * itself.
 */
#include "toolkit/components/widgets/stacked_widget.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

#include <algorithm>
#include <stdexcept>
#include <string>

// ---------------------------------------------------------------- fading stack

OpacityAniStackedWidget::OpacityAniStackedWidget(QWidget *parent) : QStackedWidget(parent) {}

int OpacityAniStackedWidget::addWidget(QWidget *w)
{
    const int index = QStackedWidget::addWidget(w);
    // An effect can be installed on one widget only, so each page gets its own effect and an
    // animation bound to it.
    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(1);
    auto *ani = new QPropertyAnimation(effect, "opacity", this);
    ani->setDuration(kFadeDuration);
    connect(ani, &QPropertyAnimation::finished, this, &OpacityAniStackedWidget::_onAniFinished);
    _fades.append({w, effect, ani});
    w->setGraphicsEffect(effect);
    return index;
}

void OpacityAniStackedWidget::removeWidget(QWidget *w)
{
    // This iterator is used again after the loop below, so _fades must not be changed or detached
    // in between; that is why the loop goes through std::as_const.
    const auto it = std::find_if(_fades.begin(), _fades.end(), [w](const Fade &f) { return f.page == w; });
    if (indexOf(w) < 0 && it == _fades.end())
        return;

    // Several fades can be running, because setCurrentIndex starts one without stopping those
    // before it.
    bool fading = false;
    for (const Fade &fade : std::as_const(_fades)) {
        if (fade.ani && fade.ani->state() == QAbstractAnimation::Running) {
            fade.ani->stop();
            fading = true;
        }
    }
    // Has to happen before the page goes, while _nextIndex still names the right page: with
    // _nextIndex 2, removing page 0 would turn the target into page 1.
    if (fading)
        _onAniFinished();

    if (it != _fades.end()) {
        // Copied because erase invalidates the iterator, while the animation and effect are still
        // needed afterwards.
        const Fade fade = *it;
        _fades.erase(it);
        if (fade.ani)
            fade.ani->deleteLater();
        // The page owns its installed effect: replacing it deletes it.
        if (fade.effect && w->graphicsEffect() == fade.effect)
            w->setGraphicsEffect(nullptr);
        else if (fade.effect)
            fade.effect->deleteLater();
    }
    QStackedWidget::removeWidget(w);
}

QGraphicsOpacityEffect *OpacityAniStackedWidget::opacityEffect(QWidget *w) const
{
    const Fade *fade = fadeOf(w);
    return fade ? fade->effect.data() : nullptr;
}

// The result points into _fades and holds only until that list changes.
const OpacityAniStackedWidget::Fade *OpacityAniStackedWidget::fadeOf(QWidget *page) const
{
    for (const Fade &fade : _fades) {
        // Without the null test, a null page would match the record of a destroyed page, whose
        // QPointer reads null as well.
        if (page && fade.page == page)
            return &fade;
    }
    return nullptr;
}

void OpacityAniStackedWidget::setCurrentIndex(int index)
{
    const int current = currentIndex();
    if (index == current)
        return;
    // A negative index has no page to fade to; fading out would leave the
    // current page at opacity 0.
    if (index < 0)
        return;
    if (index >= count())
        throw std::out_of_range("OpacityAniStackedWidget: index " + std::to_string(index)
                                + " is out of range");

    // The page with the higher index is the one that fades. From 1 to 3, page 3 goes from 0 to 1;
    // from 3 back to 1, page 3 goes from 1 to 0 and page 1 becomes current at the end.
    const Fade *fade = fadeOf(index > current ? widget(index) : currentWidget());
    if (!fade || !fade->ani || !fade->effect) {
        // A page not added through this class has nothing to fade.
        QStackedWidget::setCurrentIndex(index);
        return;
    }
    QPropertyAnimation *ani = fade->ani;
    if (index > current) {
        ani->setStartValue(0.0);
        ani->setEndValue(1.0);
        QStackedWidget::setCurrentIndex(index);
    } else {
        ani->setStartValue(1.0);
        ani->setEndValue(0.0);
    }
    // A change made above has already hidden the old page. Shown again, it lies beneath the page
    // fading in instead of leaving a bare background.
    if (QWidget *page = widget(current))
        page->show();
    _nextIndex = index;
    ani->start();
}

void OpacityAniStackedWidget::setCurrentWidget(QWidget *w)
{
    // A widget that is not in the stack gives index -1, which setCurrentIndex ignores.
    setCurrentIndex(indexOf(w));
}

void OpacityAniStackedWidget::_onAniFinished()
{
    // A page that faded out earlier would come back invisible: the page
    // revealed here is shown whole, unless its own fade-in is under way.
    const Fade *target = fadeOf(widget(_nextIndex));
    // Example: going from 2 to 1 leaves page 2 at opacity 0. If page 3 is opened next and then
    // left for page 2, only page 3 is animated, and this line makes page 2 visible again.
    if (target && target->effect && (!target->ani || target->ani->state() != QAbstractAnimation::Running))
        target->effect->setOpacity(1);
    QStackedWidget::setCurrentIndex(_nextIndex);
}

// ---------------------------------------------------------------- pop-up stack

using lumetta::PopUpAniInfo;

PopUpAniStackedWidget::PopUpAniStackedWidget(QWidget *parent) : QStackedWidget(parent) {}

int PopUpAniStackedWidget::addWidget(QWidget *widget, int deltaX, int deltaY)
{
    const int index = QStackedWidget::addWidget(widget);
    aniInfos.removeIf([](const PopUpAniInfo &info) { return !info.widget; });
    aniInfos.append({widget, deltaX, deltaY, new QPropertyAnimation(widget, "pos", this)});
    return index;
}

void PopUpAniStackedWidget::removeWidget(QWidget *widget)
{
    if (indexOf(widget) < 0)
        return;
    // Finish the switch under way while the indexes still hold.
    if (_ani && _ani->state() == QAbstractAnimation::Running) {
        _ani->stop();
        _onAniFinished();
    }
    // Runs backwards so that removeAt does not shift entries still to be visited. Records whose
    // page has been destroyed are dropped along the way.
    for (qsizetype i = aniInfos.size() - 1; i >= 0; --i) {
        const PopUpAniInfo &info = aniInfos.at(i);
        if (info.widget && info.widget != widget)
            continue;
        if (info.ani)
            info.ani->deleteLater();
        aniInfos.removeAt(i);
    }
    QStackedWidget::removeWidget(widget);
}

// The pointer returned leads into aniInfos, and a later append may invalidate it.
PopUpAniInfo *PopUpAniStackedWidget::infoOf(QWidget *page)
{
    for (PopUpAniInfo &info : aniInfos) {
        if (info.widget == page)
            return &info;
    }
    // A page added through QStackedWidget itself moves with the default offsets.
    aniInfos.append({page, 0, kDefaultDeltaY, new QPropertyAnimation(page, "pos", this)});
    return &aniInfos.last();
}

void PopUpAniStackedWidget::setCurrentIndex(int index, bool needPopOut, bool showNextWidgetDirectly,
                                            int duration, const QEasingCurve &easingCurve)
{
    // Checked before a running switch is touched, so a bad index leaves that switch going.
    if (index < 0 || index >= count())
        throw std::runtime_error("The index `" + std::to_string(index) + "` is illegal");
    if (index == currentIndex())
        return;

    // A pop-out changes the current page only at its end. Completing it first means the current
    // page is looked up correctly below: with 0 to 1 under way and 2 requested, the new switch
    // starts from page 1.
    if (_ani && _ani->state() == QAbstractAnimation::Running) {
        _ani->stop();
        _onAniFinished();
    }
    _nextIndex = index;

    QWidget *nextWidget = widget(index);
    QWidget *currentPage = currentWidget();
    // Both looked up before either pointer is kept: a lookup may append.
    infoOf(nextWidget);
    infoOf(currentPage);
    const PopUpAniInfo next = *infoOf(nextWidget);
    const PopUpAniInfo cur = *infoOf(currentPage);

    QPropertyAnimation *ani = needPopOut ? cur.ani.data() : next.ani.data();
    _ani = ani;

    if (needPopOut) {
        const QPoint pos = currentPage->pos();
        // With the default offsets a page at (0, 0) moves to (0, 76). The incoming page is either
        // visible beneath it meanwhile or hidden until the switch.
        _setAnimation(ani, pos, pos + QPoint(cur.deltaX, cur.deltaY), duration, easingCurve);
        nextWidget->setVisible(showNextWidgetDirectly);
    } else {
        const QPoint pos = nextWidget->pos();
        // With the default offsets a page at (0, 0) starts at (0, 76) and returns to (0, 0). The
        // end height is always 0 rather than pos.y(), so a page left part-way by a stopped
        // movement still lands at the top.
        _setAnimation(ani, pos + QPoint(next.deltaX, next.deltaY), QPoint(pos.x(), 0), duration, easingCurve);
        QStackedWidget::setCurrentIndex(index);
    }

    // _onAniFinished disconnects this again; the unique flag keeps a reused animation from calling
    // the slot twice.
    connect(ani, &QPropertyAnimation::finished, this, &PopUpAniStackedWidget::_onAniFinished,
            Qt::UniqueConnection);
    ani->start();
    emit aniStart();
}

void PopUpAniStackedWidget::setCurrentWidget(QWidget *widget, bool needPopOut, bool showNextWidgetDirectly,
                                             int duration, const QEasingCurve &easingCurve)
{
    // Unlike in the fading stack, a widget that is not a page here leads to an exception, because
    // its index is -1.
    setCurrentIndex(indexOf(widget), needPopOut, showNextWidgetDirectly, duration, easingCurve);
}

void PopUpAniStackedWidget::_setAnimation(QPropertyAnimation *ani, const QPoint &startValue,
                                          const QPoint &endValue, int duration,
                                          const QEasingCurve &easingCurve)
{
    ani->setEasingCurve(easingCurve);
    ani->setStartValue(startValue);
    ani->setEndValue(endValue);
    ani->setDuration(duration);
}

// Reached from the finished signal or called directly after a stop, so aniFinished is emitted for
// interrupted switches too.
void PopUpAniStackedWidget::_onAniFinished()
{
    if (_ani)
        disconnect(_ani, &QPropertyAnimation::finished, this, &PopUpAniStackedWidget::_onAniFinished);
    // The optional tells "no switch yet" from index 0. After a slide-in the target is already
    // current and the call changes nothing; after a pop-out it makes the actual switch.
    if (_nextIndex)
        QStackedWidget::setCurrentIndex(*_nextIndex);
    emit aniFinished();
}
