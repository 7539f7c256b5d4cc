#include "toolkit/components/widgets/flyout.h"

#include "toolkit/common/config.h"
#include "toolkit/common/screen.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/button.h"

#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QShowEvent>

#include <algorithm>
#include <map>

namespace lumetta {

namespace {

std::map<FlyoutAnimationType, FlyoutAnimationManager::Factory> &registry()
{
    using M = FlyoutAnimationManager;
    static std::map<FlyoutAnimationType, M::Factory> managers{
        {FlyoutAnimationType::PULL_UP, M::factoryOf<PullUpFlyoutAnimationManager>()},
        {FlyoutAnimationType::DROP_DOWN, M::factoryOf<DropDownFlyoutAnimationManager>()},
        {FlyoutAnimationType::SLIDE_LEFT, M::factoryOf<SlideLeftFlyoutAnimationManager>()},
        {FlyoutAnimationType::SLIDE_RIGHT, M::factoryOf<SlideRightFlyoutAnimationManager>()},
        {FlyoutAnimationType::FADE_IN, M::factoryOf<FadeInFlyoutAnimationManager>()},
        {FlyoutAnimationType::NONE, M::factoryOf<DummyFlyoutAnimationManager>()},
    };
    return managers;
}

QString invalidTypeMessage(FlyoutAnimationType type)
{
    return QStringLiteral("`%1` is an invalid animation type.").arg(toString(type));
}

// Centred above the target, the view's bottom edge on the target's top edge
// (PULL_UP and FADE_IN).
QPoint pullUpPosition(QWidget *target, const QSize &hint, const QMargins &margins)
{
    const QPoint g = target->mapToGlobal(QPoint());
    const int x = g.x() + floorHalf(target->width()) - floorHalf(hint.width());
    const int y = g.y() - hint.height() + margins.bottom();
    return {x, y};
}

} // namespace

QString toString(FlyoutAnimationType type)
{
    switch (type) {
    case FlyoutAnimationType::PULL_UP: return QStringLiteral("FlyoutAnimationType.PULL_UP");
    case FlyoutAnimationType::DROP_DOWN: return QStringLiteral("FlyoutAnimationType.DROP_DOWN");
    case FlyoutAnimationType::SLIDE_LEFT: return QStringLiteral("FlyoutAnimationType.SLIDE_LEFT");
    case FlyoutAnimationType::SLIDE_RIGHT: return QStringLiteral("FlyoutAnimationType.SLIDE_RIGHT");
    case FlyoutAnimationType::FADE_IN: return QStringLiteral("FlyoutAnimationType.FADE_IN");
    case FlyoutAnimationType::NONE: return QStringLiteral("FlyoutAnimationType.NONE");
    }
    return QStringLiteral("FlyoutAnimationType.%1").arg(static_cast<int>(type));
}

// ---------------------------------------------------------------- managers

FlyoutAnimationManager::FlyoutAnimationManager(Flyout *flyout)
    : QObject(nullptr)
    , flyout(flyout)
    , aniGroup(new QParallelAnimationGroup(this))
    , slideAni(new QPropertyAnimation(flyout, "pos", this))
    , opacityAni(new QPropertyAnimation(flyout, "windowOpacity", this))
{
    slideAni->setDuration(kFlyoutShowDuration);
    opacityAni->setDuration(kFlyoutShowDuration);
    opacityAni->setStartValue(0.0);
    opacityAni->setEndValue(1.0);
    slideAni->setEasingCurve(QEasingCurve::OutQuad);
    opacityAni->setEasingCurve(QEasingCurve::OutQuad);
    aniGroup->addAnimation(slideAni);
    aniGroup->addAnimation(opacityAni);
}

void FlyoutAnimationManager::register_(FlyoutAnimationType type, Factory factory)
{
    registry().emplace(type, std::move(factory));
}

bool FlyoutAnimationManager::isRegistered(FlyoutAnimationType type)
{
    return registry().count(type) != 0;
}

std::unique_ptr<FlyoutAnimationManager> FlyoutAnimationManager::make(FlyoutAnimationType aniType, Flyout *flyout)
{
    auto &managers = registry();
    const auto it = managers.find(aniType);
    if (it == managers.end())
        throw std::invalid_argument(invalidTypeMessage(aniType).toStdString());
    return it->second(flyout);
}

void FlyoutAnimationManager::exec(const QPoint &)
{
    throw NotImplementedError();
}

QPoint FlyoutAnimationManager::position(QWidget *) const
{
    throw NotImplementedError();
}

QSize FlyoutAnimationManager::flyoutSizeHint() const
{
    return flyout ? flyout->sizeHint() : QSize();
}

QMargins FlyoutAnimationManager::flyoutMargins() const
{
    return flyout && flyout->layout() ? flyout->layout()->contentsMargins() : QMargins();
}

QPoint FlyoutAnimationManager::_adjustPosition(const QPoint &pos) const
{
    const QRect rect = getCurrentScreenGeometry();
    const QSize hint = flyoutSizeHint();
    const int w = hint.width() + 5;
    const int h = hint.height();
    const int x = std::max(rect.left(), std::min(pos.x(), rect.right() - w));
    const int y = std::max(rect.top(), std::min(pos.y() - 4, rect.bottom() - h + 5));
    return {x, y};
}

void FlyoutAnimationManager::_slideFrom(const QPoint &start, const QPoint &end)
{
    slideAni->setStartValue(start);
    slideAni->setEndValue(end);
    aniGroup->start();
}

QPoint PullUpFlyoutAnimationManager::position(QWidget *target) const
{
    return pullUpPosition(target, flyoutSizeHint(), flyoutMargins());
}

void PullUpFlyoutAnimationManager::exec(const QPoint &pos)
{
    const QPoint p = _adjustPosition(pos);
    _slideFrom(p + QPoint(0, kFlyoutSlideOffset), p);
}

QPoint DropDownFlyoutAnimationManager::position(QWidget *target) const
{
    const QSize hint = flyoutSizeHint();
    const QPoint g = target->mapToGlobal(QPoint(0, target->height()));
    const int x = g.x() + floorHalf(target->width()) - floorHalf(hint.width());
    const int y = g.y() - flyoutMargins().top() + kFlyoutSlideOffset;
    return {x, y};
}

void DropDownFlyoutAnimationManager::exec(const QPoint &pos)
{
    const QPoint p = _adjustPosition(pos);
    _slideFrom(p - QPoint(0, kFlyoutSlideOffset), p);
}

namespace {

// The vertical placement shared by the two sideways slides.
int besideY(QWidget *target, const QSize &hint, const QMargins &margins)
{
    const QPoint g = target->mapToGlobal(QPoint(0, 0));
    return g.y() - floorHalf(hint.height()) + floorHalf(target->height()) + margins.top();
}

} // namespace

QPoint SlideLeftFlyoutAnimationManager::position(QWidget *target) const
{
    const QSize hint = flyoutSizeHint();
    const QPoint g = target->mapToGlobal(QPoint(0, 0));
    return {g.x() - hint.width() + kFlyoutSlideOffset, besideY(target, hint, flyoutMargins())};
}

void SlideLeftFlyoutAnimationManager::exec(const QPoint &pos)
{
    const QPoint p = _adjustPosition(pos);
    _slideFrom(p + QPoint(kFlyoutSlideOffset, 0), p);
}

QPoint SlideRightFlyoutAnimationManager::position(QWidget *target) const
{
    const QSize hint = flyoutSizeHint();
    const QPoint g = target->mapToGlobal(QPoint(0, 0));
    return {g.x() + target->width() - kFlyoutSlideOffset, besideY(target, hint, flyoutMargins())};
}

void SlideRightFlyoutAnimationManager::exec(const QPoint &pos)
{
    const QPoint p = _adjustPosition(pos);
    _slideFrom(p - QPoint(kFlyoutSlideOffset, 0), p);
}

QPoint FadeInFlyoutAnimationManager::position(QWidget *target) const
{
    return pullUpPosition(target, flyoutSizeHint(), flyoutMargins());
}

void FadeInFlyoutAnimationManager::exec(const QPoint &pos)
{
    if (flyout)
        flyout->move(_adjustPosition(pos));
    // Taking the animation out of the group also clears its parent: the
    // manager keeps owning it.
    aniGroup->removeAnimation(slideAni);
    slideAni->setParent(this);
    aniGroup->start();
}

void DummyFlyoutAnimationManager::exec(const QPoint &pos)
{
    if (flyout)
        flyout->move(_adjustPosition(pos));
}

QPoint DummyFlyoutAnimationManager::position(QWidget *target) const
{
    const QMargins m = flyout ? flyout->hBoxLayout->contentsMargins() : QMargins();
    const int h = flyoutSizeHint().height();
    return target->mapToGlobal(QPoint(-m.left(), -h + m.bottom() - kFlyoutSlideOffset));
}

} // namespace lumetta

using namespace lumetta;

// ---------------------------------------------------------------- view base

FlyoutViewBase::FlyoutViewBase(QWidget *parent) : QWidget(parent)
{
}

void FlyoutViewBase::addWidget(QWidget *, int, Qt::Alignment)
{
    throw NotImplementedError();
}

QColor FlyoutViewBase::backgroundColor() const
{
    return isDarkTheme() ? QColor(40, 40, 40) : QColor(248, 248, 248);
}

QColor FlyoutViewBase::borderColor() const
{
    return isDarkTheme() ? QColor(0, 0, 0, 45) : QColor(0, 0, 0, 17);
}

void FlyoutViewBase::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(backgroundColor());
    painter.setPen(borderColor());
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), kFlyoutViewRadius, kFlyoutViewRadius);
}

// ---------------------------------------------------------------- flyout

Flyout::Flyout(FlyoutViewBase *view, QWidget *parent, bool isDeleteOnClose)
    : QWidget(parent)
    , view(view)
    , hBoxLayout(new QHBoxLayout(this))
    , isDeleteOnClose(isDeleteOnClose)
{
    hBoxLayout->setContentsMargins(kFlyoutMarginLeft, kFlyoutMarginTop, kFlyoutMarginRight, kFlyoutMarginBottom);
    hBoxLayout->addWidget(view);
    setShadowEffect();
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
}

Flyout::~Flyout() = default;

void Flyout::setShadowEffect(double blurRadius, const QPointF &offset)
{
    const QColor color(0, 0, 0, isDarkTheme() ? kFlyoutShadowAlphaDark : kFlyoutShadowAlphaLight);
    auto *effect = new QGraphicsDropShadowEffect(view);
    effect->setBlurRadius(blurRadius);
    effect->setOffset(offset);
    effect->setColor(color);
    view->setGraphicsEffect(nullptr);
    view->setGraphicsEffect(effect);
    shadowEffect = effect;
}

void Flyout::exec(const QPoint &pos, FlyoutAnimationType aniType)
{
    aniManager = FlyoutAnimationManager::make(aniType, this);
    show();
    aniManager->exec(pos);
}

void Flyout::requireManager(FlyoutAnimationType aniType)
{
    if (!FlyoutAnimationManager::isRegistered(aniType))
        throw std::invalid_argument(invalidTypeMessage(aniType).toStdString());
}

void Flyout::_showAt(const FlyoutTarget &target, FlyoutAnimationType aniType)
{
    if (target.isNone())
        return;
    // The position is read from the size hint of the shown window.
    show();
    QPoint pos;
    if (QWidget *widget = target.widget())
        pos = FlyoutAnimationManager::make(aniType, this)->position(widget);
    else
        pos = *target.point();
    exec(pos, aniType);
}

void Flyout::fadeOut()
{
    if (fadeOutAni) {
        fadeOutAni->stop();
        fadeOutAni->deleteLater();
    }
    fadeOutAni = new QPropertyAnimation(this, "windowOpacity", this);
    connect(fadeOutAni, &QPropertyAnimation::finished, this, &QWidget::close);
    fadeOutAni->setStartValue(1.0);
    fadeOutAni->setEndValue(0.0);
    fadeOutAni->setDuration(kFlyoutFadeOutDuration);
    fadeOutAni->start();
}

void Flyout::closeEvent(QCloseEvent *e)
{
    if (isDeleteOnClose)
        deleteLater();
    QWidget::closeEvent(e);
    emit closed();
}

void Flyout::showEvent(QShowEvent *e)
{
    activateWindow();
    QWidget::showEvent(e);
}
