#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QParallelAnimationGroup;
class QWidget;

namespace lumetta {

// Scoped: a number never stands for a type when a manager is looked up.
enum class MenuAnimationType { NONE = 0, DROP_DOWN = 1, PULL_UP = 2, FADE_IN_DROP_DOWN = 3, FADE_IN_PULL_UP = 4 };

// "MenuAnimationType.PULL_UP"; a value outside the members as its number.
QString toString(MenuAnimationType type);

constexpr int kMenuSlideDuration = 250;
constexpr int kMenuFadeDuration = 150;
constexpr int kMenuFadeInDropDownSlideDuration = 150;
constexpr int kMenuFadeInPullUpSlideDuration = 200;
constexpr int kMenuFadeInOffset = 8;

// Places a menu on the current screen and runs its opening animation. The
// target is a RoundMenu, except for room queries, where it is the list asking.
class MenuAnimationManager : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<MenuAnimationManager>(QWidget *)>;

    explicit MenuAnimationManager(QWidget *menu);
    // Takes the "pos" animation along: managers are made per showing and per
    // room query, and the animations would otherwise pile up on their widget.
    ~MenuAnimationManager() override;

    // "register" is a reserved word. The first class registered under a type
    // serves it; later registrations are ignored.
    static void register_(MenuAnimationType type, Factory factory);
    template<class Manager>
    static void register_(MenuAnimationType type)
    {
        register_(type, factoryOf<Manager>());
    }
    template<class Manager>
    static Factory factoryOf()
    {
        return [](QWidget *menu) { return std::unique_ptr<MenuAnimationManager>(new Manager(menu)); };
    }
    // A new manager at every call; throws std::invalid_argument for a type
    // without a class ("`MenuAnimationType.X` is an invalid menu animation type.").
    static std::unique_ptr<MenuAnimationManager> make(QWidget *menu, MenuAnimationType type);

    virtual QSize availableViewSize(const QPoint &pos) const;
    virtual QPoint _endPosition(const QPoint &pos) const;
    virtual QSize _menuSize() const;
    virtual void exec(const QPoint &pos);

    QWidget *menu() const { return m_menu.data(); }
    QPropertyAnimation *ani() const { return m_ani.data(); }

protected:
    virtual void _onValueChanged();
    virtual void _updateMenuViewport();

    QPointer<QWidget> m_menu;
    QPointer<QPropertyAnimation> m_ani;
};

class DummyMenuAnimationManager : public MenuAnimationManager
{
    Q_OBJECT
public:
    using MenuAnimationManager::MenuAnimationManager;
    void exec(const QPoint &pos) override;
};

class DropDownMenuAnimationManager : public MenuAnimationManager
{
    Q_OBJECT
public:
    using MenuAnimationManager::MenuAnimationManager;
    void exec(const QPoint &pos) override;
    QSize availableViewSize(const QPoint &pos) const override;

protected:
    void _onValueChanged() override;
};

class PullUpMenuAnimationManager : public MenuAnimationManager
{
    Q_OBJECT
public:
    using MenuAnimationManager::MenuAnimationManager;
    QPoint _endPosition(const QPoint &pos) const override;
    void exec(const QPoint &pos) override;
    QSize availableViewSize(const QPoint &pos) const override;

protected:
    void _onValueChanged() override;
};

// Fades the window in while it slides 8 px into place; never masks it.
class FadeInMenuAnimationManagerBase : public MenuAnimationManager
{
    Q_OBJECT
public:
    explicit FadeInMenuAnimationManagerBase(QWidget *menu);

    QPropertyAnimation *opacityAni;
    QParallelAnimationGroup *aniGroup;

protected:
    void startFade(const QPoint &end, int offsetY, int slideDuration);
};

class FadeInDropDownMenuAnimationManager : public FadeInMenuAnimationManagerBase
{
    Q_OBJECT
public:
    using FadeInMenuAnimationManagerBase::FadeInMenuAnimationManagerBase;
    void exec(const QPoint &pos) override;
    QSize availableViewSize(const QPoint &pos) const override;
};

class FadeInPullUpMenuAnimationManager : public FadeInMenuAnimationManagerBase
{
    Q_OBJECT
public:
    using FadeInMenuAnimationManagerBase::FadeInMenuAnimationManagerBase;
    QPoint _endPosition(const QPoint &pos) const override;
    void exec(const QPoint &pos) override;
    QSize availableViewSize(const QPoint &pos) const override;
};

} // namespace lumetta
