#pragma once

#include <QColor>
#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "toolkit/base/icon.h"

class InfoBadge;

namespace lumetta {

// The badge levels. The misspellings are the stored values and names callers use.
enum class InfoLevel { INFOAMTION, SUCCESS, ATTENTION, WARNING, ERROR };

// "Info", "Success", "Attension", "Warning", "Error".
QString value(InfoLevel level);
// The level whose value is the text; nothing for any other text.
std::optional<InfoLevel> infoLevelFromValue(const QString &value);

// Where on its target a badge is pinned. NAVIGATION_ITEM is served by the
// navigation items' own manager once they register it.
enum class InfoBadgePosition { TOP_RIGHT = 0, BOTTOM_RIGHT = 1, RIGHT = 2, TOP_LEFT = 3, BOTTOM_LEFT = 4, LEFT = 5, NAVIGATION_ITEM = 6 };

// "InfoBadgePosition.TOP_RIGHT"; a value outside the members as its number.
QString toString(InfoBadgePosition position);

// Keeps one badge on a corner or side of its target, moving it at every move
// and resize of the target. Holds both by QPointer: it owns neither.
class InfoBadgeManager : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<InfoBadgeManager>(QWidget *target, InfoBadge *badge)>;

    InfoBadgeManager(QWidget *target, InfoBadge *badge);

    // "register" is a reserved word. The first class registered under a
    // position serves it; later registrations are ignored.
    static void register_(InfoBadgePosition position, Factory factory);
    template<class Manager>
    static void register_(InfoBadgePosition position)
    {
        register_(position, factoryOf<Manager>());
    }
    template<class Manager>
    static Factory factoryOf()
    {
        return [](QWidget *target, InfoBadge *badge) {
            return std::unique_ptr<InfoBadgeManager>(new Manager(target, badge));
        };
    }
    static bool isRegistered(InfoBadgePosition position);
    // A new manager at every call; throws std::invalid_argument for a position
    // without a class ("`InfoBadgePosition.X` is an invalid animation type.").
    static std::unique_ptr<InfoBadgeManager> make(InfoBadgePosition position, QWidget *target, InfoBadge *badge);

    // Where the badge goes, in the target's parent's coordinates; the base
    // (and a manager whose target or badge is gone) answers (0, 0).
    virtual QPoint position() const;

    bool eventFilter(QObject *obj, QEvent *e) override;

    QWidget *target() const { return m_target.data(); }
    InfoBadge *badge() const { return m_badge.data(); }

protected:
    // The badge's half width and height, remainders dropped.
    QSize badgeHalf() const;

private:
    QPointer<QWidget> m_target;
    QPointer<InfoBadge> m_badge;
};

class TopRightInfoBadgeManager : public InfoBadgeManager
{
    Q_OBJECT
public:
    using InfoBadgeManager::InfoBadgeManager;
    QPoint position() const override;
};

class RightInfoBadgeManager : public InfoBadgeManager
{
    Q_OBJECT
public:
    using InfoBadgeManager::InfoBadgeManager;
    QPoint position() const override;
};

class BottomRightInfoBadgeManager : public InfoBadgeManager
{
    Q_OBJECT
public:
    using InfoBadgeManager::InfoBadgeManager;
    QPoint position() const override;
};

class TopLeftInfoBadgeManager : public InfoBadgeManager
{
    Q_OBJECT
public:
    using InfoBadgeManager::InfoBadgeManager;
    QPoint position() const override;
};

class LeftInfoBadgeManager : public InfoBadgeManager
{
    Q_OBJECT
public:
    using InfoBadgeManager::InfoBadgeManager;
    QPoint position() const override;
};

class BottomLeftInfoBadgeManager : public InfoBadgeManager
{
    Q_OBJECT
public:
    using InfoBadgeManager::InfoBadgeManager;
    QPoint position() const override;
};

// What a text badge shows: a text or a number, each through its own form.
using InfoBadgeText = std::variant<QString, int, double>;

// What an icon badge's factories take: a QIcon (an Icon stays one) or a themed
// icon. Unlike IconInfoBadge::setIcon they take no path.
class InfoBadgeIcon
{
public:
    InfoBadgeIcon(const QIcon &icon) : m_value(icon) {}
    InfoBadgeIcon(const Icon &icon) : m_value(icon) {}
    InfoBadgeIcon(const SorvelIconBase &icon) : m_value(icon) {}
    InfoBadgeIcon(SorvelIconPtr icon) : m_value(std::move(icon)) {}
    InfoBadgeIcon(const std::shared_ptr<ColoredSorvelIcon> &icon) : m_value(icon) {}

    const IconValue &value() const { return m_value; }

private:
    IconValue m_value;
};

} // namespace lumetta

// A pill with a short text or number, filled by its level's colour for the
// theme (the accent colour for ATTENTION) or by custom colours once set.
// Mouse events pass through it.
class InfoBadge : public QLabel
{
    Q_OBJECT
public:
    using Level = lumetta::InfoLevel;
    using Position = lumetta::InfoBadgePosition;

    explicit InfoBadge(QWidget *parent = nullptr, Level level = Level::ATTENTION);
    explicit InfoBadge(const QString &text, QWidget *parent = nullptr, Level level = Level::ATTENTION);
    explicit InfoBadge(int num, QWidget *parent = nullptr, Level level = Level::ATTENTION);
    explicit InfoBadge(double num, QWidget *parent = nullptr, Level level = Level::ATTENTION);
    ~InfoBadge() override;

    // Built, sized to the text and, with a target, pinned to it. Throws
    // std::invalid_argument for a position without a manager, before anything
    // is built.
    static InfoBadge *make(const lumetta::InfoBadgeText &text, QWidget *parent = nullptr,
                           Level level = Level::INFOAMTION, QWidget *target = nullptr,
                           Position position = Position::TOP_RIGHT);
    static InfoBadge *info(const lumetta::InfoBadgeText &text, QWidget *parent = nullptr, QWidget *target = nullptr,
                           Position position = Position::TOP_RIGHT);
    static InfoBadge *success(const lumetta::InfoBadgeText &text, QWidget *parent = nullptr,
                              QWidget *target = nullptr, Position position = Position::TOP_RIGHT);
    static InfoBadge *attension(const lumetta::InfoBadgeText &text, QWidget *parent = nullptr,
                                QWidget *target = nullptr, Position position = Position::TOP_RIGHT);
    static InfoBadge *warning(const lumetta::InfoBadgeText &text, QWidget *parent = nullptr,
                              QWidget *target = nullptr, Position position = Position::TOP_RIGHT);
    static InfoBadge *error(const lumetta::InfoBadgeText &text, QWidget *parent = nullptr, QWidget *target = nullptr,
                            Position position = Position::TOP_RIGHT);
    static InfoBadge *custom(const lumetta::InfoBadgeText &text, const QColor &light, const QColor &dark,
                             QWidget *parent = nullptr, QWidget *target = nullptr,
                             Position position = Position::TOP_RIGHT);

    Level level() const { return m_level; }
    // Writes the "level" property and repaints; nothing when unchanged.
    void setLevel(Level level);
    // Replaces the level's colours for good.
    void setCustomBackgroundColor(const QColor &light, const QColor &dark);
    // The fill for the theme in force, asked anew at every paint.
    QColor backgroundColor() const;

    // The manager that pins this badge; null when it was not pinned.
    lumetta::InfoBadgeManager *manager() const { return m_manager.get(); }

    std::optional<QColor> lightBackgroundColor;
    std::optional<QColor> darkBackgroundColor;

protected:
    // Pins a badge the factories built: the manager goes into the badge and the
    // badge to the manager's point.
    static void pin(InfoBadge *badge, QWidget *target, Position position);
    // The factories' first step: a missing manager fails before a badge exists.
    static void requirePosition(QWidget *target, Position position);

    // setProperty is not virtual: "level" is followed here, whoever writes it.
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    Level m_level = Level::INFOAMTION;
    std::unique_ptr<lumetta::InfoBadgeManager> m_manager;
};

// A 4 x 4 dot in the badge's fill colour; a text set on it is never painted.
class DotInfoBadge : public InfoBadge
{
    Q_OBJECT
public:
    static constexpr int SIZE = 4;

    explicit DotInfoBadge(QWidget *parent = nullptr, Level level = Level::ATTENTION);

    static DotInfoBadge *make(QWidget *parent = nullptr, Level level = Level::INFOAMTION, QWidget *target = nullptr,
                              Position position = Position::TOP_RIGHT);
    static DotInfoBadge *info(QWidget *parent = nullptr, QWidget *target = nullptr,
                              Position position = Position::TOP_RIGHT);
    static DotInfoBadge *success(QWidget *parent = nullptr, QWidget *target = nullptr,
                                 Position position = Position::TOP_RIGHT);
    static DotInfoBadge *attension(QWidget *parent = nullptr, QWidget *target = nullptr,
                                   Position position = Position::TOP_RIGHT);
    static DotInfoBadge *warning(QWidget *parent = nullptr, QWidget *target = nullptr,
                                 Position position = Position::TOP_RIGHT);
    static DotInfoBadge *error(QWidget *parent = nullptr, QWidget *target = nullptr,
                               Position position = Position::TOP_RIGHT);
    static DotInfoBadge *custom(const QColor &light, const QColor &dark, QWidget *parent = nullptr,
                                QWidget *target = nullptr, Position position = Position::TOP_RIGHT);

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A 16 x 16 disc with an icon centred on it; a themed icon is drawn in the
// opposite theme's glyph, so that it reads on the level's fill.
class IconInfoBadge : public InfoBadge
{
    Q_OBJECT
public:
    static constexpr int SIZE = 16;
    static constexpr int ICON_SIZE = 8;

    explicit IconInfoBadge(QWidget *parent = nullptr, Level level = Level::ATTENTION);
    explicit IconInfoBadge(const lumetta::SorvelIconBase &icon, QWidget *parent = nullptr,
                           Level level = Level::ATTENTION);
    explicit IconInfoBadge(const QIcon &icon, QWidget *parent = nullptr, Level level = Level::ATTENTION);
    // An Icon stays an Icon: it draws through the themed icon it carries.
    explicit IconInfoBadge(const lumetta::Icon &icon, QWidget *parent = nullptr, Level level = Level::ATTENTION);

    static IconInfoBadge *make(const lumetta::InfoBadgeIcon &icon, QWidget *parent = nullptr,
                               Level level = Level::INFOAMTION, QWidget *target = nullptr,
                               Position position = Position::TOP_RIGHT);
    static IconInfoBadge *info(const lumetta::InfoBadgeIcon &icon, QWidget *parent = nullptr, QWidget *target = nullptr,
                               Position position = Position::TOP_RIGHT);
    static IconInfoBadge *success(const lumetta::InfoBadgeIcon &icon, QWidget *parent = nullptr,
                                  QWidget *target = nullptr, Position position = Position::TOP_RIGHT);
    static IconInfoBadge *attension(const lumetta::InfoBadgeIcon &icon, QWidget *parent = nullptr,
                                    QWidget *target = nullptr, Position position = Position::TOP_RIGHT);
    static IconInfoBadge *warning(const lumetta::InfoBadgeIcon &icon, QWidget *parent = nullptr,
                                  QWidget *target = nullptr, Position position = Position::TOP_RIGHT);
    static IconInfoBadge *error(const lumetta::InfoBadgeIcon &icon, QWidget *parent = nullptr,
                                QWidget *target = nullptr, Position position = Position::TOP_RIGHT);
    static IconInfoBadge *custom(const lumetta::InfoBadgeIcon &icon, const QColor &light, const QColor &dark,
                                 QWidget *parent = nullptr, QWidget *target = nullptr,
                                 Position position = Position::TOP_RIGHT);

    // The icon as a QIcon: a path's file, a themed icon's icon() of today.
    QIcon icon() const;
    const lumetta::IconValue &storedIcon() const { return m_icon; }
    void setIcon(const lumetta::IconValue &icon);
    QSize iconSize() const { return m_iconSize; }
    void setIconSize(const QSize &size);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    lumetta::IconValue m_icon = lumetta::IconValue(QIcon());
    QSize m_iconSize{ICON_SIZE, ICON_SIZE};
};
