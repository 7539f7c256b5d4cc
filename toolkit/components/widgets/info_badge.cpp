/*
 * Draws small badges (a text pill, a dot, an icon on a disc) and keeps them pinned to a target
 * widget. A static make() checks the position, builds the badge and hands it to pin(), which gets
 * a manager from the registry and moves the badge to the manager's position(). From then on that
 * manager, owned by the badge, filters the target's events and moves the badge along. The fill is
 * worked out at each paint from the custom pair, the accent colour or the level's pair. setLevel()
 * writes both m_level and the "level" property, and event() carries a text set from outside back
 * into m_level.
 */
#include "toolkit/components/widgets/info_badge.h"

#include "toolkit/base/color.h"
#include "toolkit/common/font.h"
#include "toolkit/common/style_sheet.h"

#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QPainter>

#include <map>
#include <stdexcept>

namespace lumetta {

// ---------------------------------------------------------------- levels and positions

namespace {

struct LevelValue
{
    InfoLevel level;
    const char *value;
};

// Both directions of the mapping read this one table, so a text written by value() reads back as
// the same level. The spelling is part of the contract: ATTENTION is "Attension" on both sides.
constexpr LevelValue kLevelValues[] = {
    {InfoLevel::INFOAMTION, "Info"},   {InfoLevel::SUCCESS, "Success"}, {InfoLevel::ATTENTION, "Attension"},
    {InfoLevel::WARNING, "Warning"}, {InfoLevel::ERROR, "Error"},
};

} // namespace

// A level without a table entry gives a null string.
QString value(InfoLevel level)
{
    for (const LevelValue &entry : kLevelValues) {
        if (entry.level == level)
            return QString::fromLatin1(entry.value);
    }
    return QString();
}

// The match is exact and case-sensitive: "Error" gives ERROR, while "error" gives nullopt.
std::optional<InfoLevel> infoLevelFromValue(const QString &text)
{
    for (const LevelValue &entry : kLevelValues) {
        if (text == QLatin1String(entry.value))
            return entry.level;
    }
    return std::nullopt;
}

// The switch has no default, so a compiler can warn when a new member lacks a case. A value
// outside the members falls through to its digits, for example 42 to "42".
QString toString(InfoBadgePosition position)
{
    switch (position) {
    case InfoBadgePosition::TOP_RIGHT: return QStringLiteral("InfoBadgePosition.TOP_RIGHT");
    case InfoBadgePosition::BOTTOM_RIGHT: return QStringLiteral("InfoBadgePosition.BOTTOM_RIGHT");
    case InfoBadgePosition::RIGHT: return QStringLiteral("InfoBadgePosition.RIGHT");
    case InfoBadgePosition::TOP_LEFT: return QStringLiteral("InfoBadgePosition.TOP_LEFT");
    case InfoBadgePosition::BOTTOM_LEFT: return QStringLiteral("InfoBadgePosition.BOTTOM_LEFT");
    case InfoBadgePosition::LEFT: return QStringLiteral("InfoBadgePosition.LEFT");
    case InfoBadgePosition::NAVIGATION_ITEM: return QStringLiteral("InfoBadgePosition.NAVIGATION_ITEM");
    }
    return QString::number(static_cast<int>(position));
}

// ---------------------------------------------------------------- manager

namespace {

std::map<InfoBadgePosition, InfoBadgeManager::Factory> &registry()
{
    using M = InfoBadgeManager;
    // Built at the first call, so register_() also works from another file's static initialiser.
    // NAVIGATION_ITEM has no entry here: make() throws for it until a class is registered.
    static std::map<InfoBadgePosition, M::Factory> managers{
        {InfoBadgePosition::TOP_RIGHT, M::factoryOf<TopRightInfoBadgeManager>()},
        {InfoBadgePosition::RIGHT, M::factoryOf<RightInfoBadgeManager>()},
        {InfoBadgePosition::BOTTOM_RIGHT, M::factoryOf<BottomRightInfoBadgeManager>()},
        {InfoBadgePosition::TOP_LEFT, M::factoryOf<TopLeftInfoBadgeManager>()},
        {InfoBadgePosition::LEFT, M::factoryOf<LeftInfoBadgeManager>()},
        {InfoBadgePosition::BOTTOM_LEFT, M::factoryOf<BottomLeftInfoBadgeManager>()},
    };
    return managers;
}

// Turns an unknown position into std::invalid_argument, with a message that names it through
// toString().
void requireRegistered(InfoBadgePosition position)
{
    if (!InfoBadgeManager::isRegistered(position))
        throw std::invalid_argument(
            QStringLiteral("`%1` is an invalid animation type.").arg(toString(position)).toStdString());
}

} // namespace

// There is no QObject parent, because the badge holds the manager. A null target is accepted and
// simply gets no filter; Qt drops an installed filter by itself when the manager is destroyed.
InfoBadgeManager::InfoBadgeManager(QWidget *target, InfoBadge *badge)
    : QObject(nullptr), m_target(target), m_badge(badge)
{
    if (target)
        target->installEventFilter(this);
}

// emplace() leaves an existing entry alone, so the first factory for a position stays and the six
// built-in ones can't be replaced. An empty factory is ignored, which keeps make() from calling
// one.
void InfoBadgeManager::register_(InfoBadgePosition position, Factory factory)
{
    if (factory)
        registry().emplace(position, std::move(factory));
}

bool InfoBadgeManager::isRegistered(InfoBadgePosition position)
{
    return registry().count(position) != 0;
}

std::unique_ptr<InfoBadgeManager> InfoBadgeManager::make(InfoBadgePosition position, QWidget *target,
                                                         InfoBadge *badge)
{
    // Checked first, so the at() below finds its entry and callers see the message with the
    // position's name instead of std::out_of_range.
    requireRegistered(position);
    return registry().at(position)(target, badge);
}

// The base places at (0, 0); subclasses work out the real point.
QPoint InfoBadgeManager::position() const
{
    return QPoint();
}

// Qt sends Move and Resize after the geometry has changed, so position() already reads the new
// values. The event is passed on and still reaches the target. A change in the badge's own size
// triggers nothing here; the badge is placed again at the target's next move or resize.
bool InfoBadgeManager::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == m_target && m_badge && (e->type() == QEvent::Resize || e->type() == QEvent::Move))
        m_badge->move(position());
    return QObject::eventFilter(obj, e);
}

// Integer halves, so a 15 px side gives 7. Without a badge the size is QSize(), which is (-1, -1);
// the placements below return before they would use it.
QSize InfoBadgeManager::badgeHalf() const
{
    return m_badge ? QSize(m_badge->width() / 2, m_badge->height() / 2) : QSize();
}

// The placements answer (0, 0) once their target or badge is gone.
#define LUMETTA_BADGE_PLACEMENT(Class, x, y)                                                       \
    QPoint Class::position() const                                                                 \
    {                                                                                              \
        const QWidget *t = target();                                                               \
        if (!t || !badge())                                                                        \
            return QPoint();                                                                       \
        const QRect g = t->geometry();                                                             \
        const QSize half = badgeHalf();                                                            \
        return QPoint((x) - half.width(), (y) - half.height());                                    \
    }

// Each placement centres the badge on a corner or a side's middle of the target. geometry() is in
// the coordinates of the target's parent, so the badge needs the same parent for the point to fit.
// QRect's right and bottom are the last pixel inside: for a target at (10, 20) of 100 x 40 and a
// 16 x 16 badge, the right edge is 109, top right gives (101, 12), right gives (101, 31) and
// bottom right gives (101, 51).
LUMETTA_BADGE_PLACEMENT(TopRightInfoBadgeManager, g.topRight().x(), g.topRight().y())
LUMETTA_BADGE_PLACEMENT(RightInfoBadgeManager, g.right(), g.center().y())
LUMETTA_BADGE_PLACEMENT(BottomRightInfoBadgeManager, g.bottomRight().x(), g.bottomRight().y())
LUMETTA_BADGE_PLACEMENT(TopLeftInfoBadgeManager, g.x(), g.y())
LUMETTA_BADGE_PLACEMENT(LeftInfoBadgeManager, g.x(), g.center().y())
LUMETTA_BADGE_PLACEMENT(BottomLeftInfoBadgeManager, g.bottomLeft().x(), g.bottomLeft().y())

#undef LUMETTA_BADGE_PLACEMENT

} // namespace lumetta

using namespace lumetta;

// ---------------------------------------------------------------- badge

namespace {

struct LevelColors
{
    QColor light;
    QColor dark;
};

// ATTENTION takes the accent colour instead.
LevelColors levelColors(InfoLevel level)
{
    // ATTENTION shares ERROR's red pair only to complete the switch, since backgroundColor()
    // returns the accent colour before it gets here.
    switch (level) {
    case InfoLevel::INFOAMTION: return {QColor(138, 138, 138), QColor(157, 157, 157)};
    case InfoLevel::SUCCESS: return {QColor(15, 123, 15), QColor(108, 203, 95)};
    case InfoLevel::WARNING: return {QColor(157, 93, 0), QColor(255, 244, 206)};
    case InfoLevel::ATTENTION:
    case InfoLevel::ERROR: break;
    }
    return {QColor(196, 43, 28), QColor(255, 153, 164)};
}

} // namespace

InfoBadge::InfoBadge(QWidget *parent, Level level) : QLabel(parent)
{
    setLevel(level);
    lumetta::setFont(this, 11);
    setAttribute(Qt::WA_TranslucentBackground);
    // The badge overlaps its target, so mouse events have to pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    SorvelStyleSheet::INFO_BADGE.apply(this);
}

InfoBadge::InfoBadge(const QString &text, QWidget *parent, Level level) : InfoBadge(parent, level)
{
    setText(text);
}

InfoBadge::InfoBadge(int num, QWidget *parent, Level level) : InfoBadge(parent, level)
{
    setNum(num);
}

// QLabel formats the number in its short form, so 2.50 shows as "2.5".
InfoBadge::InfoBadge(double num, QWidget *parent, Level level) : InfoBadge(parent, level)
{
    setNum(num);
}

InfoBadge::~InfoBadge() = default;

void InfoBadge::setLevel(Level level)
{
    // Setting the current level again neither touches the property nor repaints.
    if (level == m_level)
        return;
    // Stored before setProperty(), which sends the change event at once: event() then reads the
    // text back and finds the same level in place.
    m_level = level;
    setProperty("level", lumetta::value(level));
    update();
}

// Lets setProperty("level", "Error") from outside change the level as well. m_level is written
// directly because the property already holds the new text.
bool InfoBadge::event(QEvent *e)
{
    if (e->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName() == "level") {
        const QVariant value = property("level");
        // Only text names a level; "Attention" and the like leave it alone.
        if (value.typeId() == QMetaType::QString) {
            if (const auto level = infoLevelFromValue(value.toString()))
                m_level = *level;
        }
    }
    return QLabel::event(e);
}

// The custom pair outranks the level from here on, so a later setLevel() no longer changes the
// fill.
void InfoBadge::setCustomBackgroundColor(const QColor &light, const QColor &dark)
{
    lightBackgroundColor = light;
    darkBackgroundColor = dark;
    update();
}

// The light colour alone decides whether the custom pair counts. The theme and accent colour are
// read at each call, so a repaint is enough to pick up a change.
QColor InfoBadge::backgroundColor() const
{
    const bool dark = isDarkTheme();
    if (lightBackgroundColor)
        return dark ? darkBackgroundColor.value_or(QColor()) : *lightBackgroundColor;
    if (m_level == Level::ATTENTION)
        return themeColor();
    const LevelColors colors = levelColors(m_level);
    return dark ? colors.dark : colors.light;
}

// The inner block ends the first painter before QLabel opens its own on the same widget, as Qt
// allows one active painter per device. The radius of half the height makes the ends round: 16 px
// high gives 8.
void InfoBadge::paintEvent(QPaintEvent *e)
{
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(backgroundColor());
        const qreal r = height() / 2.0;
        painter.drawRoundedRect(rect(), r, r);
    }
    QLabel::paintEvent(e);
}

// Called before a badge is allocated, so a bad position throws without leaving a widget behind.
// Without a target the position is ignored, even an unregistered one.
void InfoBadge::requirePosition(QWidget *target, Position position)
{
    if (target)
        requireRegistered(position);
}

// The badge must have its final size by now, because the placement subtracts half of it. The
// explicit move is needed since the filter acts only on later events of the target.
void InfoBadge::pin(InfoBadge *badge, QWidget *target, Position position)
{
    if (!target)
        return;
    badge->m_manager = InfoBadgeManager::make(position, target, badge);
    badge->move(badge->m_manager->position());
}

InfoBadge *InfoBadge::make(const InfoBadgeText &text, QWidget *parent, Level level, QWidget *target,
                           Position position)
{
    requirePosition(target, position);
    // The constructor follows the alternative the variant holds, so a number goes through setNum()
    // and a string through setText(). adjustSize() then has to run before pin().
    auto *badge = std::visit([&](const auto &value) { return new InfoBadge(value, parent, level); }, text);
    badge->adjustSize();
    pin(badge, target, position);
    return badge;
}

InfoBadge *InfoBadge::info(const InfoBadgeText &text, QWidget *parent, QWidget *target, Position position)
{
    return make(text, parent, Level::INFOAMTION, target, position);
}

InfoBadge *InfoBadge::success(const InfoBadgeText &text, QWidget *parent, QWidget *target, Position position)
{
    return make(text, parent, Level::SUCCESS, target, position);
}

InfoBadge *InfoBadge::attension(const InfoBadgeText &text, QWidget *parent, QWidget *target, Position position)
{
    return make(text, parent, Level::ATTENTION, target, position);
}

InfoBadge *InfoBadge::warning(const InfoBadgeText &text, QWidget *parent, QWidget *target, Position position)
{
    return make(text, parent, Level::WARNING, target, position);
}

InfoBadge *InfoBadge::error(const InfoBadgeText &text, QWidget *parent, QWidget *target, Position position)
{
    return make(text, parent, Level::ERROR, target, position);
}

InfoBadge *InfoBadge::custom(const InfoBadgeText &text, const QColor &light, const QColor &dark, QWidget *parent,
                             QWidget *target, Position position)
{
    // The level here only fills the "level" property; the fill comes from the two colours set
    // next.
    InfoBadge *badge = make(text, parent, Level::INFOAMTION, target, position);
    badge->setCustomBackgroundColor(light, dark);
    return badge;
}

// ---------------------------------------------------------------- dot badge

DotInfoBadge::DotInfoBadge(QWidget *parent, Level level) : InfoBadge(parent, level)
{
    // Fixed in the constructor, so pin() can place the dot without an adjustSize() first.
    setFixedSize(SIZE, SIZE);
}

// QLabel's painting is not called, so a text set on a dot is never drawn.
void DotInfoBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawEllipse(rect());
}

// Same order as InfoBadge::make(): check, build, pin. With a null parent the caller owns the
// result.
DotInfoBadge *DotInfoBadge::make(QWidget *parent, Level level, QWidget *target, Position position)
{
    requirePosition(target, position);
    auto *badge = new DotInfoBadge(parent, level);
    pin(badge, target, position);
    return badge;
}

DotInfoBadge *DotInfoBadge::info(QWidget *parent, QWidget *target, Position position)
{
    return make(parent, Level::INFOAMTION, target, position);
}

DotInfoBadge *DotInfoBadge::success(QWidget *parent, QWidget *target, Position position)
{
    return make(parent, Level::SUCCESS, target, position);
}

DotInfoBadge *DotInfoBadge::attension(QWidget *parent, QWidget *target, Position position)
{
    return make(parent, Level::ATTENTION, target, position);
}

DotInfoBadge *DotInfoBadge::warning(QWidget *parent, QWidget *target, Position position)
{
    return make(parent, Level::WARNING, target, position);
}

DotInfoBadge *DotInfoBadge::error(QWidget *parent, QWidget *target, Position position)
{
    return make(parent, Level::ERROR, target, position);
}

DotInfoBadge *DotInfoBadge::custom(const QColor &light, const QColor &dark, QWidget *parent, QWidget *target,
                                   Position position)
{
    DotInfoBadge *badge = make(parent, Level::INFOAMTION, target, position);
    badge->setCustomBackgroundColor(light, dark);
    return badge;
}

// ---------------------------------------------------------------- icon badge

IconInfoBadge::IconInfoBadge(QWidget *parent, Level level) : InfoBadge(parent, level)
{
    setFixedSize(SIZE, SIZE);
}

// Delegates to the parent constructor first, which fixes the size; the icon is drawn inside it and
// doesn't alter it.
IconInfoBadge::IconInfoBadge(const SorvelIconBase &icon, QWidget *parent, Level level) : IconInfoBadge(parent, level)
{
    setIcon(icon);
}

IconInfoBadge::IconInfoBadge(const QIcon &icon, QWidget *parent, Level level) : IconInfoBadge(parent, level)
{
    setIcon(icon);
}

IconInfoBadge::IconInfoBadge(const Icon &icon, QWidget *parent, Level level) : IconInfoBadge(parent, level)
{
    setIcon(icon);
}

QIcon IconInfoBadge::icon() const
{
    return toQIcon(m_icon).qicon();
}

void IconInfoBadge::setIcon(const IconValue &icon)
{
    m_icon = icon;
    update();
}

// Changes only the glyph's rectangle, not the badge's fixed size.
void IconInfoBadge::setIconSize(const QSize &size)
{
    m_iconSize = size;
    update();
}

void IconInfoBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawEllipse(rect());

    const qreal iw = m_iconSize.width();
    const qreal ih = m_iconSize.height();
    // Centres the glyph in floating point, so odd differences keep their half pixel: a 7 px glyph
    // in a 16 px badge starts at 4.5. This local hides QWidget::rect(), so the disc has to be
    // drawn above it.
    const QRectF rect((width() - iw) / 2, (height() - ih) / 2, iw, ih);
    // Only a themed value is asked for sorvelIcon(); other icons have no variant to choose and are
    // drawn as they are.
    if (m_icon.isThemed()) {
        // The opposite theme's glyph reads on the level's fill.
        m_icon.sorvelIcon()->render(&painter, rect, isDarkTheme() ? Theme::LIGHT : Theme::DARK);
    } else {
        drawIcon(m_icon, &painter, rect);
    }
}

IconInfoBadge *IconInfoBadge::make(const InfoBadgeIcon &icon, QWidget *parent, Level level, QWidget *target,
                                   Position position)
{
    requirePosition(target, position);
    auto *badge = new IconInfoBadge(parent, level);
    // InfoBadgeIcon is unwrapped to the IconValue that setIcon() stores, so themed icons stay
    // themed and are resolved at paint time.
    badge->setIcon(icon.value());
    pin(badge, target, position);
    return badge;
}

IconInfoBadge *IconInfoBadge::info(const InfoBadgeIcon &icon, QWidget *parent, QWidget *target, Position position)
{
    return make(icon, parent, Level::INFOAMTION, target, position);
}

IconInfoBadge *IconInfoBadge::success(const InfoBadgeIcon &icon, QWidget *parent, QWidget *target,
                                      Position position)
{
    return make(icon, parent, Level::SUCCESS, target, position);
}

IconInfoBadge *IconInfoBadge::attension(const InfoBadgeIcon &icon, QWidget *parent, QWidget *target,
                                        Position position)
{
    return make(icon, parent, Level::ATTENTION, target, position);
}

IconInfoBadge *IconInfoBadge::warning(const InfoBadgeIcon &icon, QWidget *parent, QWidget *target,
                                      Position position)
{
    return make(icon, parent, Level::WARNING, target, position);
}

IconInfoBadge *IconInfoBadge::error(const InfoBadgeIcon &icon, QWidget *parent, QWidget *target, Position position)
{
    return make(icon, parent, Level::ERROR, target, position);
}

IconInfoBadge *IconInfoBadge::custom(const InfoBadgeIcon &icon, const QColor &light, const QColor &dark,
                                     QWidget *parent, QWidget *target, Position position)
{
    // As in the other custom() makers, the colours come after make(), and
    // setCustomBackgroundColor() asks for the repaint.
    IconInfoBadge *badge = make(icon, parent, Level::INFOAMTION, target, position);
    badge->setCustomBackgroundColor(light, dark);
    return badge;
}
