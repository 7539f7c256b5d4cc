#include "toolkit/components/widgets/scroll_area.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace lumetta {

void enableTransparentScrollAreaBackground(QScrollArea *area)
{
    area->setStyleSheet(QStringLiteral("QScrollArea{border: none; background: transparent}"));
    if (QWidget *content = area->widget())
        content->setStyleSheet(QStringLiteral("QWidget{background: transparent}"));
}

} // namespace lumetta

ScrollArea::ScrollArea(QWidget *parent)
    : QScrollArea(parent)
    , scrollDelagate(new lumetta::SmoothScrollDelegate(this))
{
    setFocusPolicy(Qt::NoFocus);
}

void ScrollArea::enableTransparentBackground()
{
    lumetta::enableTransparentScrollAreaBackground(this);
}

void ScrollArea::setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    scrollDelagate->setVerticalScrollBarPolicy(policy);
}

void ScrollArea::setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    scrollDelagate->setHorizontalScrollBarPolicy(policy);
}

SingleDirectionScrollArea::SingleDirectionScrollArea(QWidget *parent, Qt::Orientation orientation)
    : QScrollArea(parent)
    , orient(orientation)
    , smoothScroll(std::make_unique<lumetta::SmoothScroll>(this, orientation))
    , vScrollBar(new SmoothScrollBar(Qt::Vertical, this))
    , hScrollBar(new SmoothScrollBar(Qt::Horizontal, this))
{
    setFocusPolicy(Qt::NoFocus);
}

SingleDirectionScrollArea::~SingleDirectionScrollArea() = default;

void SingleDirectionScrollArea::setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    QScrollArea::setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vScrollBar->setForceHidden(policy == Qt::ScrollBarAlwaysOff);
}

void SingleDirectionScrollArea::setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    QScrollArea::setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hScrollBar->setForceHidden(policy == Qt::ScrollBarAlwaysOff);
}

void SingleDirectionScrollArea::setSmoothMode(lumetta::SmoothMode mode)
{
    smoothScroll->setSmoothMode(mode);
}

void SingleDirectionScrollArea::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right)
        return;
    QScrollArea::keyPressEvent(e);
}

void SingleDirectionScrollArea::wheelEvent(QWheelEvent *e)
{
    if (e->angleDelta().x() != 0)
        return;
    // The pass-through goes straight to the native bar, never back into this override.
    smoothScroll->wheelEvent(e);
    e->setAccepted(true);
}

void SingleDirectionScrollArea::enableTransparentBackground()
{
    lumetta::enableTransparentScrollAreaBackground(this);
}

SmoothScrollArea::SmoothScrollArea(QWidget *parent)
    : QScrollArea(parent)
    , delegate(new lumetta::SmoothScrollDelegate(this, true))
{
    setFocusPolicy(Qt::NoFocus);
}

void SmoothScrollArea::setScrollAnimation(Qt::Orientation orient, int duration, const QEasingCurve &easing)
{
    SmoothScrollBar *bar = orient == Qt::Horizontal ? delegate->hScrollBar : delegate->vScrollBar;
    bar->setScrollAnimation(duration, easing);
}

void SmoothScrollArea::enableTransparentBackground()
{
    lumetta::enableTransparentScrollAreaBackground(this);
}

void SmoothScrollArea::setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    delegate->setVerticalScrollBarPolicy(policy);
}

void SmoothScrollArea::setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    delegate->setHorizontalScrollBarPolicy(policy);
}
