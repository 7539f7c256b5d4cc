#pragma once

#include <QAction>
#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QIconEngine>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

#include "toolkit/base/config.h"

class QPainter;

namespace lumetta {

class SorvelIconBase;
class ColoredSorvelIcon;

// Themed icons are shared, never copied: enumeration members live for the
// whole run, icons made at run time (coloured ones) live while a handle does.
using SorvelIconPtr = std::shared_ptr<const SorvelIconBase>;

// Svg attributes written onto path elements, in the order given.
using SvgAttributes = QList<QPair<QString, QString>>;
// 0-based positions among the document's path elements; nothing means all.
using PathIndexes = std::optional<QList<int>>;

// "black" for the light theme, "white" for the dark one (swapped by reverse).
QString getIconColor(Theme theme = Theme::AUTO, bool reverse = false);

// Writes the attributes onto the chosen path elements of the svg file and
// answers the re-serialised document; the empty text for anything that is not
// a readable ".svg" file.
QString writeSvg(const QString &iconPath, const PathIndexes &indexes = std::nullopt,
                 const SvgAttributes &attributes = {});

// Text is always a file (or resource) path, bytes always the svg document itself.
void drawSvgIcon(const QString &iconPath, QPainter *painter, const QRectF &rect);
void drawSvgIcon(const char *iconPath, QPainter *painter, const QRectF &rect);
void drawSvgIcon(const QByteArray &svg, QPainter *painter, const QRectF &rect);

class SorvelIconBase
{
public:
    virtual ~SorvelIconBase();

    // The glyph's file or resource path for the theme (AUTO: the theme in force).
    virtual QString path(Theme theme = Theme::AUTO) const = 0;

    // A QIcon of the glyph for the theme, fixed at this call. A colour recolours
    // every path of an svg glyph; an invalid colour fills black.
    virtual QIcon icon(Theme theme = Theme::AUTO, const std::optional<QColor> &color = std::nullopt) const;
    // An empty text counts as no colour.
    QIcon icon(Theme theme, const QString &color) const;
    QIcon icon(Theme theme, const char *color) const;

    std::shared_ptr<ColoredSorvelIcon> colored(const QColor &lightColor, const QColor &darkColor) const;

    // A QIcon that repaints in the theme in force at every paint.
    virtual QIcon qicon(bool reverse = false) const;

    virtual void render(QPainter *painter, const QRectF &rect, Theme theme = Theme::AUTO,
                        const PathIndexes &indexes = std::nullopt,
                        const SvgAttributes &attributes = {}) const;

    // A handle that keeps this icon alive where it is stored. Statically
    // allocated icons (enumeration members) hand out non-owning handles.
    virtual SorvelIconPtr share() const;

    // The member's value when this icon is a member of an icon enumeration
    // ("Close", "Success"); nothing for any other icon.
    virtual std::optional<QString> memberValue() const { return std::nullopt; }

protected:
    constexpr SorvelIconBase() = default;
    SorvelIconBase(const SorvelIconBase &) = default;
    SorvelIconBase &operator=(const SorvelIconBase &) = default;
};

class ColoredSorvelIcon : public SorvelIconBase, public std::enable_shared_from_this<ColoredSorvelIcon>
{
public:
    ColoredSorvelIcon(SorvelIconPtr icon, const QColor &lightColor, const QColor &darkColor);
    ColoredSorvelIcon(const SorvelIconBase &icon, const QColor &lightColor, const QColor &darkColor);

    // Made from a null pointer, the icon has no glyph: an empty path, nothing drawn.
    const SorvelIconBase &sorvelIcon() const;
    QColor lightColor() const { return m_lightColor; }
    QColor darkColor() const { return m_darkColor; }

    QString path(Theme theme = Theme::AUTO) const override;
    void render(QPainter *painter, const QRectF &rect, Theme theme = Theme::AUTO,
                const PathIndexes &indexes = std::nullopt,
                const SvgAttributes &attributes = {}) const override;
    SorvelIconPtr share() const override;

private:
    SorvelIconPtr m_icon;
    QColor m_lightColor;
    QColor m_darkColor;
};

// A QIcon of a themed icon's glyph for the theme in force when it was made,
// which still carries the themed icon so that drawing can follow later themes.
// Copied as a plain QIcon it is a plain QIcon: keep it as Icon or IconValue.
class Icon : public QIcon
{
public:
    explicit Icon(const SorvelIconBase &sorvelIcon);
    // A null pointer makes an empty icon with no themed icon behind it.
    explicit Icon(SorvelIconPtr sorvelIcon);

    // Without a themed icon: one with no glyph.
    const SorvelIconBase &sorvelIcon() const;
    SorvelIconPtr sorvelIconPtr() const { return m_sorvelIcon; }

private:
    SorvelIconPtr m_sorvelIcon;
};

// Any icon argument of the toolkit: nothing, a QIcon (possibly empty), an
// Icon, a file or resource path, or a themed icon.
class IconValue
{
public:
    enum class Kind { None, QIcon, Icon, Path, Themed };

    IconValue() = default;
    IconValue(std::nullptr_t) {}
    IconValue(const QIcon &icon);
    IconValue(const Icon &icon);
    IconValue(const QString &path);
    IconValue(const char *path);
    IconValue(const SorvelIconBase &icon);
    IconValue(SorvelIconPtr icon);
    IconValue(const std::shared_ptr<ColoredSorvelIcon> &icon);

    Kind kind() const { return m_kind; }
    bool isNone() const { return m_kind == Kind::None; }
    bool isThemed() const { return m_kind == Kind::Themed; }
    bool isIcon() const { return m_kind == Kind::Icon; }

    // The themed icon itself, or the one an Icon carries; null otherwise.
    const SorvelIconBase *sorvelIcon() const { return m_sorvelIcon.get(); }
    SorvelIconPtr sorvelIconPtr() const { return m_sorvelIcon; }
    QString path() const { return m_path; }

    // The QIcon content: of a QIcon or an Icon as given, of a path the file,
    // of a themed icon its icon() now; empty for nothing.
    QIcon qicon() const;
    // The Icon this value holds (only for Kind::Icon).
    Icon toIcon() const;

private:
    Kind m_kind = Kind::None;
    QIcon m_icon;
    QString m_path;
    SorvelIconPtr m_sorvelIcon;
};

// A path becomes a QIcon of the file, a themed icon its icon() for the theme in
// force; anything else (QIcon, Icon, nothing) is answered as it is.
IconValue toQIcon(const IconValue &icon);

// Themed icons and Icons draw through render in the theme in force (the
// attributes and indexes reach their svg glyphs); anything else is painted as
// a QIcon centred in the rectangle rounded to whole pixels, in the given state.
void drawIcon(const IconValue &icon, QPainter *painter, const QRectF &rect,
              QIcon::State state = QIcon::Off, const SvgAttributes &attributes = {},
              const PathIndexes &indexes = std::nullopt);

// Follows the theme at every paint; dims for the disabled and selected modes.
class SorvelIconEngine : public QIconEngine
{
public:
    static constexpr qreal DISABLED_OPACITY = 0.5;
    static constexpr qreal SELECTED_OPACITY = 0.7;

    explicit SorvelIconEngine(const IconValue &icon, bool reverse = false);

    const IconValue &icon() const { return m_icon; }
    bool isThemeReversed() const { return m_isThemeReversed; }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    // Qt's default pixmap starts uninitialised: tool buttons, labels, the tray
    // and item views need a transparent one.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;

private:
    IconValue m_icon;
    bool m_isThemeReversed = false;
};

// Draws one svg document held as text, the same in every mode and state.
class SvgIconEngine : public QIconEngine
{
public:
    explicit SvgIconEngine(const QString &svg);

    QString svg() const { return m_svg; }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;

private:
    QString m_svg;
};

// The toolkit's built-in glyphs. Members are statically allocated singletons,
// compared by identity; BOOK_SHELF is a second name of LIBRARY.
class SorvelIcon final : public SorvelIconBase
{
public:
    static const SorvelIcon UP, ADD, BUS, CAR, CUT, IOT, PIN, TAG, VPN, CAFE, CHAT, COPY, CODE,
        DOWN, EDIT, FLAG, FONT, GAME, HELP, HIDE, HOME, INFO, LEAF, LINK, MAIL, MENU, MUTE, MORE,
        MOVE, PLAY, SAVE, SEND, SYNC, UNIT, VIEW, WIFI, ZOOM, ALBUM, BRUSH, BROOM, CLOSE, CLOUD,
        EMBED, GLOBE, HEART, LABEL, MEDIA, MOVIE, MUSIC, ROBOT, PAUSE, PASTE, PHOTO, PHONE, PRINT,
        SHARE, TILES, UNPIN, VIDEO, TRAIN, ADD_TO, ACCEPT, CAMERA, CANCEL, DELETE, FOLDER, FILTER,
        MARKET, SCROLL, LAYOUT, GITHUB, UPDATE, REMOVE, RETURN, PEOPLE, QRCODE, RINGER, ROTATE,
        SEARCH, VOLUME, FRIGID, SAVE_AS, ZOOM_IN, CONNECT, HISTORY, SETTING, PALETTE, MESSAGE,
        FIT_PAGE, ZOOM_OUT, AIRPLANE, ASTERISK, CALORIES, CALENDAR, FEEDBACK, LIBRARY, MINIMIZE,
        CHECKBOX, DOCUMENT, LANGUAGE, DOWNLOAD, QUESTION, SPEAKERS, DATE_TIME, FONT_SIZE,
        HOME_FILL, PAGE_LEFT, SAVE_COPY, SEND_FILL, SKIP_BACK, SPEED_OFF, ALIGNMENT, BLUETOOTH,
        COMPLETED, CONSTRACT, HEADPHONE, MEGAPHONE, PROJECTOR, EDUCATION, LEFT_ARROW, ERASE_TOOL,
        PAGE_RIGHT, PLAY_SOLID, HIGHTLIGHT, FOLDER_ADD, PAUSE_BOLD, PENCIL_INK, PIE_SINGLE,
        QUICK_NOTE, SPEED_HIGH, STOP_WATCH, ZIP_FOLDER, BASKETBALL, BRIGHTNESS, DICTIONARY,
        MICROPHONE, ARROW_DOWN, FULL_SCREEN, MIX_VOLUMES, REMOVE_FROM, RIGHT_ARROW, QUIET_HOURS,
        FINGERPRINT, APPLICATION, CERTIFICATE, TRANSPARENT, IMAGE_EXPORT, SPEED_MEDIUM,
        LIBRARY_FILL, MUSIC_FOLDER, POWER_BUTTON, SKIP_FORWARD, CARE_UP_SOLID, ACCEPT_MEDIUM,
        CANCEL_MEDIUM, CHEVRON_RIGHT, CLIPPING_TOOL, SEARCH_MIRROR, SHOPPING_CART, FONT_INCREASE,
        BACK_TO_WINDOW, COMMAND_PROMPT, CLOUD_DOWNLOAD, DICTIONARY_ADD, CARE_DOWN_SOLID,
        CARE_LEFT_SOLID, CLEAR_SELECTION, DEVELOPER_TOOLS, BACKGROUND_FILL, CARE_RIGHT_SOLID,
        CHEVRON_DOWN_MED, CHEVRON_RIGHT_MED, EMOJI_TAB_SYMBOLS, EXPRESSIVE_INPUT_ENTRY;
    static const SorvelIcon &BOOK_SHELF;

    QString name() const { return QString::fromLatin1(m_name); }
    QString value() const { return QString::fromLatin1(m_value); }

    // ":/lumetta/images/icons/" + value + "_" + getIconColor(theme) + ".svg"
    QString path(Theme theme = Theme::AUTO) const override;
    std::optional<QString> memberValue() const override { return value(); }

    // The 174 members in definition order (the alias is not a member of its own).
    static const QList<const SorvelIcon *> &members();
    // By any of the 175 names; null for an unknown name.
    static const SorvelIcon *fromName(const QString &name);

    SorvelIcon(const SorvelIcon &) = delete;
    SorvelIcon &operator=(const SorvelIcon &) = delete;

private:
    // constexpr, so the members are initialised before any dynamic initialiser runs.
    constexpr SorvelIcon(const char *name, const char *value) : m_name(name), m_value(value) {}

    const char *m_name;
    const char *m_value;
};

// A QAction whose icon may be a themed icon. QAction::icon() is not virtual:
// code that holds a plain QAction pointer reaches the themed icon through
// actionIcon().
class Action : public QAction
{
    Q_OBJECT
public:
    explicit Action(QObject *parent = nullptr);
    explicit Action(const QString &text, QObject *parent = nullptr);
    Action(const QIcon &icon, const QString &text, QObject *parent = nullptr);
    Action(const SorvelIconBase &icon, const QString &text, QObject *parent = nullptr);
    Action(SorvelIconPtr icon, const QString &text, QObject *parent = nullptr);
    Action(const std::shared_ptr<ColoredSorvelIcon> &icon, const QString &text, QObject *parent = nullptr);

    // An Icon carrying the themed icon (made anew at each call), else the QAction's own icon.
    IconValue icon() const;
    const SorvelIconBase *sorvelIcon() const { return m_sorvelIcon.get(); }

    void setIcon(const SorvelIconBase &icon);
    void setIcon(SorvelIconPtr icon);
    void setIcon(const std::shared_ptr<ColoredSorvelIcon> &icon);
    // A plain QIcon also drops a stored themed icon, so icon() answers what Qt shows.
    void setIcon(const QIcon &icon);

private:
    SorvelIconPtr m_sorvelIcon;
};

// The icon of any QAction as the toolkit draws it: an Action's themed icon, or
// the QAction's own icon.
IconValue actionIcon(const QAction *action);

} // namespace lumetta
