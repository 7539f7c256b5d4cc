/*
 * Places a popup menu at a screen point, either at once, in a masked slide or in a slide with a
 * fade. make() looks up the factory registered for a type and builds one manager for one menu.
 * availableViewSize() tells how much room a list has at the point, while exec() works out the end
 * position from the menu's present width and height, so the menu needs its final size before
 * exec() runs. Each step of the position animation first lets the manager set its mask, then
 * refreshes the list.
 */
#include "toolkit/components/widgets/menu_animation.h"

#include "toolkit/common/popup_shadow.h"
#include "toolkit/common/screen.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/menu.h"

#include <QApplication>
#include <QHoverEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QRegion>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace lumetta {

namespace {

std::map<MenuAnimationType, MenuAnimationManager::Factory> &registry()
{
    using M = MenuAnimationManager;
    // Built on the first call, so even a registration made during static initialisation finds
    // these five entries in place.
    static std::map<MenuAnimationType, M::Factory> managers{
        {MenuAnimationType::NONE, M::factoryOf<DummyMenuAnimationManager>()},
        {MenuAnimationType::DROP_DOWN, M::factoryOf<DropDownMenuAnimationManager>()},
        {MenuAnimationType::PULL_UP, M::factoryOf<PullUpMenuAnimationManager>()},
        {MenuAnimationType::FADE_IN_DROP_DOWN, M::factoryOf<FadeInDropDownMenuAnimationManager>()},
        {MenuAnimationType::FADE_IN_PULL_UP, M::factoryOf<FadeInPullUpMenuAnimationManager>()},
    };
    return managers;
}

QMargins menuMargins(const QWidget *menu)
{
    if (auto *round = qobject_cast<const RoundMenu *>(menu))
        return round->layout()->contentsMargins();
    return {};
}

int menuHeight(const QWidget *menu)
{
    return menu ? menu->height() : 0;
}

// Every manager puts the list's left edge at the point, moved left only as far
// as the menu's right edge, plus 5 px, must stay on the screen.
int endX(const QWidget *menu, const QPoint &pos, const QRect &screen)
{
    const int w = menu ? menu->width() : 0;
    // With x 1900, left margin 12, width 200 and a screen ending at 1919 this is min(1888, 1714) =
    // 1714.
    return std::min(pos.x() - menuMargins(menu).left(), screen.right() - (w + 5));
}

// The menu's bottom edge ends `below` px under the point, its top edge no
// higher than 4 px inside the screen's top.
QPoint pullUpEnd(const QWidget *menu, const QPoint &pos, int below)
{
    const QRect ss = getCurrentScreenGeometry();
    // For y 500, height 200 and below 10 the top is 310 and the bottom edge 510. For y 100 the sum
    // is -90, so a screen starting at 0 gives 4 and the menu covers the point.
    return {endX(menu, pos, ss), std::max(pos.y() - menuHeight(menu) + below, ss.top() + 4)};
}

QSize dropDownRoom(const QPoint &pos)
{
    const QRect ss = getCurrentScreenGeometry();
    // Close to the screen's bottom the difference turns negative: bottom 1079 and y 1075 give -6,
    // raised to 1.
    return {ss.width() - 100, std::max(ss.bottom() - pos.y() - 10, 1)};
}

} // namespace

QString toString(MenuAnimationType type)
{
    switch (type) {
    case MenuAnimationType::NONE: return QStringLiteral("MenuAnimationType.NONE");
    case MenuAnimationType::DROP_DOWN: return QStringLiteral("MenuAnimationType.DROP_DOWN");
    case MenuAnimationType::PULL_UP: return QStringLiteral("MenuAnimationType.PULL_UP");
    case MenuAnimationType::FADE_IN_DROP_DOWN: return QStringLiteral("MenuAnimationType.FADE_IN_DROP_DOWN");
    case MenuAnimationType::FADE_IN_PULL_UP: return QStringLiteral("MenuAnimationType.FADE_IN_PULL_UP");
    }
    // Reached by values without a name, which register_ accepts too: 7 becomes "7".
    return QString::number(static_cast<int>(type));
}

MenuAnimationManager::MenuAnimationManager(QWidget *menu)
    : QObject(nullptr)
    , m_menu(menu)
    , m_ani(new QPropertyAnimation(menu, "pos", menu))
{
    m_ani->setDuration(kMenuSlideDuration);
    m_ani->setEasingCurve(QEasingCurve::OutQuad);
    // Mask first, then the list refresh.
    connect(m_ani, &QVariantAnimation::valueChanged, this, [this] { _onValueChanged(); });
    connect(m_ani, &QVariantAnimation::valueChanged, this, [this] { _updateMenuViewport(); });
}

MenuAnimationManager::~MenuAnimationManager()
{
    // Null if the menu, the animation's first parent, died earlier and took it along. In a fade
    // manager the group is the parent by now; it is still alive here, since child objects are
    // destroyed after this body.
    delete m_ani.data();
}

void MenuAnimationManager::register_(MenuAnimationType type, Factory factory)
{
    // emplace keeps an existing entry, so the first factory of a type stays, the built-in ones
    // included.
    registry().emplace(type, std::move(factory));
}

std::unique_ptr<MenuAnimationManager> MenuAnimationManager::make(QWidget *menu, MenuAnimationType type)
{
    auto &managers = registry();
    const auto it = managers.find(type);
    if (it == managers.end())
        throw std::invalid_argument(
            QStringLiteral("`%1` is an invalid menu animation type.").arg(toString(type)).toStdString());
    return it->second(menu);
}

QSize MenuAnimationManager::availableViewSize(const QPoint &) const
{
    const QRect ss = getCurrentScreenGeometry();
    return {ss.width() - 100, ss.height() - 100};
}

QPoint MenuAnimationManager::_endPosition(const QPoint &pos) const
{
    const QRect ss = getCurrentScreenGeometry();
    // The bottom edge may pass the screen's by about 10 px: y 1000, height 300 and bottom 1079
    // give min(996, 789) = 789.
    return {endX(m_menu, pos, ss), std::min(pos.y() - 4, ss.bottom() - menuHeight(m_menu) + 10)};
}

QSize MenuAnimationManager::_menuSize() const
{
    auto *menu = qobject_cast<RoundMenu *>(m_menu.data());
    if (!menu)
        return {};
    const QMargins m = menu->layout()->contentsMargins();
    // A 200 x 300 list with margins 12, 8, 12, 20 gives 344 x 348.
    return {menu->view->width() + m.left() + m.right() + 120, menu->view->height() + m.top() + m.bottom() + 20};
}

void MenuAnimationManager::exec(const QPoint &)
{
}

void MenuAnimationManager::_onValueChanged()
{
}

void MenuAnimationManager::_updateMenuViewport()
{
    auto *menu = qobject_cast<RoundMenu *>(m_menu.data());
    if (!menu)
        return;
    QListWidget *view = menu->view;
    view->viewport()->update();
    // The list is marked as hovered and sent a made-up hover entry, wherever the pointer really
    // is.
    view->setAttribute(Qt::WA_UnderMouse, true);
    QHoverEvent e(QEvent::HoverEnter, QPointF(0, 0), QPointF(0, 0), QPointF(1, 1));
    QApplication::sendEvent(view, &e);
}

void DummyMenuAnimationManager::exec(const QPoint &pos)
{
    if (m_menu)
        m_menu->move(_endPosition(pos));
}

namespace {

void startSlide(QPropertyAnimation *ani, QWidget *menu, const QPoint &end, int direction)
{
    // Height 300 gives 152: a drop-down starts 152 px above its end, a pull-up 152 px below.
    // Callers have checked that the menu exists.
    const int d = floorDiv(menu->height() + 5, 2);
    ani->setStartValue(end - QPoint(0, direction * d));
    ani->setEndValue(end);
    ani->start();
}

void maskSlide(QPropertyAnimation *ani, QWidget *menu, const QSize &size, int heightCut)
{
    // The mask is in menu coordinates, so shifting it by the distance still to go keeps it still
    // on the screen while the menu slides through it. A drop-down 152 px above its end hides its
    // top 152 px.
    const int dy = ani->endValue().toPoint().y() - ani->currentValue().toPoint().y();
    setPopupMask(menu, QRegion(0, dy, size.width(), size.height() - heightCut));
}

} // namespace

void DropDownMenuAnimationManager::exec(const QPoint &pos)
{
    if (m_menu)
        startSlide(m_ani, m_menu, _endPosition(pos), 1);
}

QSize DropDownMenuAnimationManager::availableViewSize(const QPoint &pos) const
{
    return dropDownRoom(pos);
}

void DropDownMenuAnimationManager::_onValueChanged()
{
    if (m_menu)
        maskSlide(m_ani, m_menu, _menuSize(), 0);
}

QPoint PullUpMenuAnimationManager::_endPosition(const QPoint &pos) const
{
    return pullUpEnd(m_menu, pos, 10);
}

void PullUpMenuAnimationManager::exec(const QPoint &pos)
{
    if (m_menu)
        startSlide(m_ani, m_menu, _endPosition(pos), -1);
}

QSize PullUpMenuAnimationManager::availableViewSize(const QPoint &pos) const
{
    const QRect ss = getCurrentScreenGeometry();
    return {ss.width() - 100, std::max(pos.y() - ss.top() - 28, 1)};
}

void PullUpMenuAnimationManager::_onValueChanged()
{
    if (m_menu)
        maskSlide(m_ani, m_menu, _menuSize(), 28);
}

FadeInMenuAnimationManagerBase::FadeInMenuAnimationManagerBase(QWidget *menu)
    : MenuAnimationManager(menu)
    , opacityAni(new QPropertyAnimation(menu, "windowOpacity", this))
    , aniGroup(new QParallelAnimationGroup(this))
{
    // The group becomes the owner of both animations, so the slide no longer dies with the menu.
    aniGroup->addAnimation(m_ani);
    aniGroup->addAnimation(opacityAni);
}

void FadeInMenuAnimationManagerBase::startFade(const QPoint &end, int offsetY, int slideDuration)
{
    opacityAni->setStartValue(0.0);
    opacityAni->setEndValue(1.0);
    opacityAni->setDuration(kMenuFadeDuration);
    opacityAni->setEasingCurve(QEasingCurve::OutQuad);
    // A negative offset starts above the end and moves down, a positive one starts below and moves
    // up.
    m_ani->setStartValue(end + QPoint(0, offsetY));
    m_ani->setEndValue(end);
    // Replaces the duration set in the base constructor.
    m_ani->setDuration(slideDuration);
    m_ani->setEasingCurve(QEasingCurve::OutQuad);
    aniGroup->start();
}

void FadeInDropDownMenuAnimationManager::exec(const QPoint &pos)
{
    startFade(_endPosition(pos), -kMenuFadeInOffset, kMenuFadeInDropDownSlideDuration);
}

QSize FadeInDropDownMenuAnimationManager::availableViewSize(const QPoint &pos) const
{
    return dropDownRoom(pos);
}

QPoint FadeInPullUpMenuAnimationManager::_endPosition(const QPoint &pos) const
{
    return pullUpEnd(m_menu, pos, 15);
}

void FadeInPullUpMenuAnimationManager::exec(const QPoint &pos)
{
    startFade(_endPosition(pos), kMenuFadeInOffset, kMenuFadeInPullUpSlideDuration);
}

QSize FadeInPullUpMenuAnimationManager::availableViewSize(const QPoint &pos) const
{
    const QRect ss = getCurrentScreenGeometry();
    return {ss.width() - 100, pos.y() - ss.top() - 28};
}

} // namespace lumetta
