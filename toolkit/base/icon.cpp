/*
 * Turns icon descriptions (resource paths, themed glyphs, plain QIcons) into something that can be
 * painted, and picks or recolours the glyph to suit the light or dark theme. A themed icon
 * supplies a path for a theme; SVG files can have attributes written into their path elements
 * before a renderer draws them. IconValue carries whichever kind of icon a caller has, and
 * drawIcon and the icon engines branch on that kind. Themed icons travel as shared handles, which
 * own nothing when the icon lives elsewhere, so such an icon must outlive its handles. The
 * built-in glyphs are static objects found by name through a table built on first use.
 */
#include "toolkit/base/icon.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace lumetta {

namespace {

bool isSvgPath(const QString &path)
{
    // Deliberately case-sensitive: "X.SVG" is loaded as an image, not recoloured.
    return path.endsWith(QLatin1String(".svg"));
}

// A do-nothing deleter for icons that outlive every handle.
void keepAlive(const SorvelIconBase *) {}

// A pixmap of exactly size device pixels, transparent where the engine's
// paint draws nothing.
QPixmap paintedPixmap(QIconEngine *engine, const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    // A new QImage holds uninitialised memory, so it is cleared before painting. The ARGB format
    // is kept on conversion so that the alpha channel survives into the pixmap.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPixmap pixmap = QPixmap::fromImage(image, Qt::NoFormatConversion);
    QPainter painter(&pixmap);
    engine->paint(&painter, QRect(0, 0, size.width(), size.height()), mode, state);
    // Painting ends before the pixmap is returned, because a paint device should not be handed on
    // while a painter is still active on it.
    painter.end();
    return pixmap;
}

} // namespace

// Names the glyph colour that contrasts with the theme: black on light and white on dark, swapped
// by reverse. For example, DARK with reverse set gives "black". AUTO is resolved at the moment of
// the call, so the result must not be cached across theme changes.
QString getIconColor(Theme theme, bool reverse)
{
    const QString light = reverse ? QStringLiteral("white") : QStringLiteral("black");
    const QString dark = reverse ? QStringLiteral("black") : QStringLiteral("white");
    if (theme == Theme::AUTO)
        return isDarkTheme() ? dark : light;
    return theme == Theme::DARK ? dark : light;
}

// ---------------------------------------------------------------- svg

QString writeSvg(const QString &iconPath, const PathIndexes &indexes, const SvgAttributes &attributes)
{
    // This test ignores case, unlike isSvgPath: "X.SVG" is rewritten when passed here directly,
    // yet the render methods never send it here.
    if (!iconPath.toLower().endsWith(QLatin1String(".svg")))
        return QString();

    QFile file(iconPath);
    // A failed open leaves the document empty, which answers the empty text.
    (void)file.open(QFile::ReadOnly);
    QDomDocument dom;
    dom.setContent(file.readAll());
    file.close();

    // Only path elements are considered; shapes drawn with other tags, such as circle or rect,
    // keep the look the file gives them.
    const QDomNodeList paths = dom.elementsByTagName(QStringLiteral("path"));
    QList<int> chosen;
    // No index list and an empty one both mean every path, so an empty list cannot be used to ask
    // for no change.
    if (!indexes || indexes->isEmpty()) {
        for (int i = 0; i < paths.count(); ++i)
            chosen.append(i);
    } else {
        chosen = *indexes;
    }

    // With three paths and indexes {0, 5}, only the first path changes. A repeated index just
    // writes the same attributes again.
    for (int index : chosen) {
        // An index outside the list names no element and changes nothing
        // (QDomNodeList::item must not be asked for it: it does not check).
        if (index < 0 || index >= paths.count())
            continue;
        QDomElement element = paths.item(index).toElement();
        if (element.isNull())
            continue;
        // setAttribute overwrites an attribute of the same name, so a fill already in the file is
        // replaced rather than doubled. If the list names an attribute twice, the later entry
        // wins.
        for (const auto &attribute : attributes)
            element.setAttribute(attribute.first, attribute.second);
    }
    return dom.toString();
}

// Takes a file path and parses the file on every call. A file that cannot be loaded leaves the
// renderer invalid, and nothing is drawn.
void drawSvgIcon(const QString &iconPath, QPainter *painter, const QRectF &rect)
{
    QSvgRenderer renderer(iconPath);
    renderer.render(painter, rect);
}

// A plain C string could convert to either QString or QByteArray, which mean different things
// here. This overload settles it: the text is a path, not SVG content.
void drawSvgIcon(const char *iconPath, QPainter *painter, const QRectF &rect)
{
    drawSvgIcon(QString::fromUtf8(iconPath), painter, rect);
}

// Takes the SVG document itself, not a path. Empty content, as writeSvg yields for a file it
// cannot use, draws nothing.
void drawSvgIcon(const QByteArray &svg, QPainter *painter, const QRectF &rect)
{
    QSvgRenderer renderer(svg);
    renderer.render(painter, rect);
}

// ---------------------------------------------------------------- themed icon base

SorvelIconBase::~SorvelIconBase() = default;

// Builds an icon whose glyph is fixed now: the path and the fill are both settled in this call, so
// the result does not follow a later theme change. Use qicon() for one that does. Without a
// colour, or for a file that is not SVG, the file is loaded untouched.
QIcon SorvelIconBase::icon(Theme theme, const std::optional<QColor> &color) const
{
    const QString iconPath = path(theme);
    if (!isSvgPath(iconPath) || !color)
        return QIcon(iconPath);

    // name() drops the alpha; an invalid colour names "#000000".
    const QString svg = writeSvg(iconPath, std::nullopt, {{QStringLiteral("fill"), color->name()}});
    // The QIcon takes ownership of the engine, which holds the rewritten text and no longer needs
    // the file.
    return QIcon(new SvgIconEngine(svg));
}

// An empty string means no recolouring. A non-empty string that QColor cannot parse still
// recolours, and the paths come out black.
QIcon SorvelIconBase::icon(Theme theme, const QString &color) const
{
    if (color.isEmpty())
        return icon(theme, std::optional<QColor>());
    return icon(theme, std::optional<QColor>(QColor(color)));
}

// A null pointer is treated like an empty string: no recolouring.
QIcon SorvelIconBase::icon(Theme theme, const char *color) const
{
    return icon(theme, color ? QString::fromUtf8(color) : QString());
}

// The new icon holds the handle from share(), not a copy of this icon, so an icon that is not
// owned by its handles has to outlive the coloured one.
std::shared_ptr<ColoredSorvelIcon> SorvelIconBase::colored(const QColor &lightColor, const QColor &darkColor) const
{
    return std::make_shared<ColoredSorvelIcon>(share(), lightColor, darkColor);
}

// Wraps the icon in an engine that chooses the glyph at each paint, so the returned QIcon follows
// theme changes. It also keeps a handle to this icon for as long as the engine or a clone of it
// exists.
QIcon SorvelIconBase::qicon(bool reverse) const
{
    return QIcon(new SorvelIconEngine(IconValue(share()), reverse));
}

void SorvelIconBase::render(QPainter *painter, const QRectF &rect, Theme theme,
                            const PathIndexes &indexes, const SvgAttributes &attributes) const
{
    const QString iconPath = path(theme);
    if (isSvgPath(iconPath)) {
        // Without attributes there is nothing to write, so the file is drawn directly and indexes
        // has no effect.
        if (attributes.isEmpty())
            drawSvgIcon(iconPath, painter, rect);
        else
            drawSvgIcon(writeSvg(iconPath, indexes, attributes).toUtf8(), painter, rect);
        return;
    }

    // Raster icons are drawn on whole pixels, so the rectangle is rounded. QIcon may return a
    // pixmap smaller than requested; drawing it into target stretches it to fill the rectangle.
    const QRect target = rect.toRect();
    const QPixmap pixmap = QIcon(iconPath).pixmap(target.size(), QIcon::Normal, QIcon::Off);
    painter->drawPixmap(target, pixmap);
}

// The handle does not own the icon, as its deleter does nothing. That suits the static glyphs; any
// other icon must stay alive until the last handle is gone.
SorvelIconPtr SorvelIconBase::share() const
{
    return SorvelIconPtr(this, &keepAlive);
}

namespace {

// Stands in where a reference to a themed icon is asked of an icon made from a null pointer.
class NoGlyph final : public SorvelIconBase
{
public:
    QString path(Theme) const override { return QString(); }
    void render(QPainter *, const QRectF &, Theme, const PathIndexes &, const SvgAttributes &) const override {}
};

// One shared instance, created on first use, so the references handed out stay valid after the
// icon that asked for them is gone.
const SorvelIconBase &noGlyph()
{
    static const NoGlyph icon;
    return icon;
}

} // namespace

// ---------------------------------------------------------------- coloured icon

ColoredSorvelIcon::ColoredSorvelIcon(SorvelIconPtr icon, const QColor &lightColor, const QColor &darkColor)
    : m_icon(std::move(icon)), m_lightColor(lightColor), m_darkColor(darkColor)
{
}

ColoredSorvelIcon::ColoredSorvelIcon(const SorvelIconBase &icon, const QColor &lightColor, const QColor &darkColor)
    : ColoredSorvelIcon(icon.share(), lightColor, darkColor)
{
}

const SorvelIconBase &ColoredSorvelIcon::sorvelIcon() const
{
    return m_icon ? *m_icon : noGlyph();
}

QString ColoredSorvelIcon::path(Theme theme) const
{
    return m_icon ? m_icon->path(theme) : QString();
}

// Draws the wrapped glyph with the fill for the theme. For SVG files it writes the colour itself
// instead of calling the wrapped icon's render, so when one coloured icon wraps another the outer
// colours win.
void ColoredSorvelIcon::render(QPainter *painter, const QRectF &rect, Theme theme,
                               const PathIndexes &indexes, const SvgAttributes &attributes) const
{
    if (!m_icon)
        return;
    const QString iconPath = path(theme);
    // A raster image has no path elements to fill, so the wrapped icon draws itself and the two
    // colours go unused.
    if (!isSvgPath(iconPath)) {
        m_icon->render(painter, rect, theme, indexes, attributes);
        return;
    }

    const bool dark = theme == Theme::AUTO ? isDarkTheme() : theme == Theme::DARK;
    const QString fill = (dark ? m_darkColor : m_lightColor).name();

    // The theme colour overrules the caller's fill, while other attributes pass through. With a
    // white dark colour in the dark theme, {fill: red, opacity: 0.5} becomes {fill: #ffffff,
    // opacity: 0.5}. When there is no fill, one is appended. Given indexes, only the chosen paths
    // take the colour.
    SvgAttributes merged = attributes;
    bool replaced = false;
    for (auto &attribute : merged) {
        if (attribute.first == QLatin1String("fill")) {
            attribute.second = fill;
            replaced = true;
        }
    }
    if (!replaced)
        merged.append({QStringLiteral("fill"), fill});

    drawSvgIcon(writeSvg(iconPath, indexes, merged).toUtf8(), painter, rect);
}

// weak_from_this is used because shared_from_this would throw for an icon that no shared_ptr owns;
// here the lock simply yields null and the fallback applies.
SorvelIconPtr ColoredSorvelIcon::share() const
{
    // Made through make_shared (colored()), the icon is owned by its handles;
    // one that lives elsewhere hands out a non-owning handle like the base.
    if (auto owned = weak_from_this().lock())
        return owned;
    return SorvelIconBase::share();
}

// ---------------------------------------------------------------- Icon

Icon::Icon(const SorvelIconBase &sorvelIcon) : Icon(sorvelIcon.share()) {}

// The QIcon base is initialised before the member, so the path is read while the parameter still
// holds the handle; only then is it moved from. The base content is the glyph for the theme in
// force at construction.
Icon::Icon(SorvelIconPtr sorvelIcon)
    : QIcon(sorvelIcon ? QIcon(sorvelIcon->path(Theme::AUTO)) : QIcon()), m_sorvelIcon(std::move(sorvelIcon))
{
}

const SorvelIconBase &Icon::sorvelIcon() const
{
    return m_sorvelIcon ? *m_sorvelIcon : noGlyph();
}

// ---------------------------------------------------------------- icon values

IconValue::IconValue(const QIcon &icon) : m_kind(Kind::QIcon), m_icon(icon) {}

// Kind::Icon is set only when the themed handle is non-null. drawIcon and SorvelIconEngine::paint
// rely on this when they dereference the handle without checking it.
IconValue::IconValue(const Icon &icon)
    : m_kind(icon.sorvelIconPtr() ? Kind::Icon : Kind::QIcon), m_icon(icon), m_sorvelIcon(icon.sorvelIconPtr())
{
    // An Icon without a themed icon is the plain (empty) QIcon it holds.
}

IconValue::IconValue(const QString &path) : m_kind(Kind::Path), m_path(path) {}

IconValue::IconValue(const char *path) : IconValue(QString::fromUtf8(path)) {}

IconValue::IconValue(const SorvelIconBase &icon) : IconValue(icon.share()) {}

// The kind becomes Themed only together with a non-null handle, so the handle of a Themed value
// can be dereferenced. A null handle leaves the members at their defaults.
IconValue::IconValue(SorvelIconPtr icon)
{
    if (icon) {
        m_kind = Kind::Themed;
        m_sorvelIcon = std::move(icon);
    }
}

// Lets a coloured icon convert implicitly: going through SorvelIconPtr to IconValue would take two
// user-defined conversions, and C++ allows one. Ownership is shared with the caller.
IconValue::IconValue(const std::shared_ptr<ColoredSorvelIcon> &icon)
    : IconValue(SorvelIconPtr(icon))
{
}

QIcon IconValue::qicon() const
{
    // There is no default label, so compilers can warn here when a new Kind is added without a
    // case.
    switch (m_kind) {
    case Kind::QIcon:
    case Kind::Icon:
        return m_icon;
    case Kind::Path:
        return QIcon(m_path);
    case Kind::Themed:
        return m_sorvelIcon->icon();
    case Kind::None:
        break;
    }
    return QIcon();
}

// Callers must check kind() first: the assertion disappears in release builds, and for other kinds
// there is no matching pair of handle and content to rebuild from.
Icon IconValue::toIcon() const
{
    Q_ASSERT(m_kind == Kind::Icon);
    Icon icon(m_sorvelIcon);
    // Keep the content the Icon was made with, not the glyph of today's theme.
    static_cast<QIcon &>(icon) = m_icon;
    return icon;
}

// Resolves paths and themed glyphs to a plain QIcon. The other kinds pass through, so a Kind::Icon
// value keeps its themed handle and drawIcon still renders it for the current theme.
IconValue toQIcon(const IconValue &icon)
{
    switch (icon.kind()) {
    case IconValue::Kind::Path:
        return IconValue(QIcon(icon.path()));
    case IconValue::Kind::Themed:
        return IconValue(icon.sorvelIcon()->icon());
    default:
        return icon;
    }
}

// Themed kinds are rendered afresh for the current theme, so the QIcon content stored in a
// Kind::Icon value is not used. Attributes and indexes affect only these kinds, and state only the
// others.
void drawIcon(const IconValue &icon, QPainter *painter, const QRectF &rect, QIcon::State state,
              const SvgAttributes &attributes, const PathIndexes &indexes)
{
    if (icon.kind() == IconValue::Kind::Themed || icon.kind() == IconValue::Kind::Icon) {
        icon.sorvelIcon()->render(painter, rect, Theme::AUTO, indexes, attributes);
        return;
    }
    icon.qicon().paint(painter, rect.toRect(), Qt::AlignCenter, QIcon::Normal, state);
}

// ---------------------------------------------------------------- engines

SorvelIconEngine::SorvelIconEngine(const IconValue &icon, bool reverse)
    : m_icon(icon), m_isThemeReversed(reverse)
{
}

void SorvelIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    // The opacity set below must not leak into whatever the caller paints next, hence the save and
    // the matching restore.
    painter->save();
    if (mode == QIcon::Disabled)
        painter->setOpacity(DISABLED_OPACITY);
    else if (mode == QIcon::Selected)
        painter->setOpacity(SELECTED_OPACITY);

    Theme theme = Theme::AUTO;
    // A reversed icon asks for the theme opposite to the effective one. This is worked out at each
    // paint, so it stays opposite after a theme switch.
    if (m_isThemeReversed)
        theme = isDarkTheme() ? Theme::LIGHT : Theme::DARK;

    QIcon icon;
    if (m_icon.kind() == IconValue::Kind::Icon || m_icon.kind() == IconValue::Kind::Themed)
        icon = m_icon.sorvelIcon()->icon(theme);
    else
        icon = m_icon.qicon();

    QRect target = rect;
    // A target starting at x = 19 has its left edge moved one pixel while its right edge stays: x
    // 19, width 16 becomes x 18, width 17. Pixmaps are painted from x = 0 and never meet this
    // case.
    if (target.x() == 19)
        target = target.adjusted(-1, 0, 0, 0);

    // The mode passed on is Normal because the opacity already expresses Disabled and Selected;
    // passing the real mode could apply Qt's own effect on top.
    icon.paint(painter, target, Qt::AlignCenter, QIcon::Normal, state);
    painter->restore();
}

QPixmap SorvelIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return paintedPixmap(this, size, mode, state);
}

// QIcon calls this when it needs its own copy of an engine, and it owns the result. Every
// constructor argument has to be carried over, or copies would lose the reversal.
QIconEngine *SorvelIconEngine::clone() const
{
    return new SorvelIconEngine(m_icon, m_isThemeReversed);
}

SvgIconEngine::SvgIconEngine(const QString &svg) : m_svg(svg) {}

// Mode and state are ignored, so a disabled icon looks like an enabled one unless the caller dims
// the painter, as SorvelIconEngine does. The text is rendered at the target size on each paint,
// which keeps it sharp.
void SvgIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State)
{
    drawSvgIcon(m_svg.toUtf8(), painter, QRectF(rect));
}

QPixmap SvgIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return paintedPixmap(this, size, mode, state);
}

QIconEngine *SvgIconEngine::clone() const
{
    return new SvgIconEngine(m_svg);
}

// ---------------------------------------------------------------- built-in set

#define LUMETTA_ICON(member, stem) const SorvelIcon SorvelIcon::member(#member, stem);
// The first argument becomes both the C++ member and the name used for lookup; the second is the
// file stem used by path(). They may differ, as in LIBRARY with "BookShelf", and the stem must
// match the resource file exactly as spelled. An icon added here also has to be added to
// members(), or fromName will not find it.
LUMETTA_ICON(UP, "Up")
LUMETTA_ICON(ADD, "Add")
LUMETTA_ICON(BUS, "Bus")
LUMETTA_ICON(CAR, "Car")
LUMETTA_ICON(CUT, "Cut")
LUMETTA_ICON(IOT, "IOT")
LUMETTA_ICON(PIN, "Pin")
LUMETTA_ICON(TAG, "Tag")
LUMETTA_ICON(VPN, "VPN")
LUMETTA_ICON(CAFE, "Cafe")
LUMETTA_ICON(CHAT, "Chat")
LUMETTA_ICON(COPY, "Copy")
LUMETTA_ICON(CODE, "Code")
LUMETTA_ICON(DOWN, "Down")
LUMETTA_ICON(EDIT, "Edit")
LUMETTA_ICON(FLAG, "Flag")
LUMETTA_ICON(FONT, "Font")
LUMETTA_ICON(GAME, "Game")
LUMETTA_ICON(HELP, "Help")
LUMETTA_ICON(HIDE, "Hide")
LUMETTA_ICON(HOME, "Home")
LUMETTA_ICON(INFO, "Info")
LUMETTA_ICON(LEAF, "Leaf")
LUMETTA_ICON(LINK, "Link")
LUMETTA_ICON(MAIL, "Mail")
LUMETTA_ICON(MENU, "Menu")
LUMETTA_ICON(MUTE, "Mute")
LUMETTA_ICON(MORE, "More")
LUMETTA_ICON(MOVE, "Move")
LUMETTA_ICON(PLAY, "Play")
LUMETTA_ICON(SAVE, "Save")
LUMETTA_ICON(SEND, "Send")
LUMETTA_ICON(SYNC, "Sync")
LUMETTA_ICON(UNIT, "Unit")
LUMETTA_ICON(VIEW, "View")
LUMETTA_ICON(WIFI, "Wifi")
LUMETTA_ICON(ZOOM, "Zoom")
LUMETTA_ICON(ALBUM, "Album")
LUMETTA_ICON(BRUSH, "Brush")
LUMETTA_ICON(BROOM, "Broom")
LUMETTA_ICON(CLOSE, "Close")
LUMETTA_ICON(CLOUD, "Cloud")
LUMETTA_ICON(EMBED, "Embed")
LUMETTA_ICON(GLOBE, "Globe")
LUMETTA_ICON(HEART, "Heart")
LUMETTA_ICON(LABEL, "Label")
LUMETTA_ICON(MEDIA, "Media")
LUMETTA_ICON(MOVIE, "Movie")
LUMETTA_ICON(MUSIC, "Music")
LUMETTA_ICON(ROBOT, "Robot")
LUMETTA_ICON(PAUSE, "Pause")
LUMETTA_ICON(PASTE, "Paste")
LUMETTA_ICON(PHOTO, "Photo")
LUMETTA_ICON(PHONE, "Phone")
LUMETTA_ICON(PRINT, "Print")
LUMETTA_ICON(SHARE, "Share")
LUMETTA_ICON(TILES, "Tiles")
LUMETTA_ICON(UNPIN, "Unpin")
LUMETTA_ICON(VIDEO, "Video")
LUMETTA_ICON(TRAIN, "Train")
LUMETTA_ICON(ADD_TO, "AddTo")
LUMETTA_ICON(ACCEPT, "Accept")
LUMETTA_ICON(CAMERA, "Camera")
LUMETTA_ICON(CANCEL, "Cancel")
LUMETTA_ICON(DELETE, "Delete")
LUMETTA_ICON(FOLDER, "Folder")
LUMETTA_ICON(FILTER, "Filter")
LUMETTA_ICON(MARKET, "Market")
LUMETTA_ICON(SCROLL, "Scroll")
LUMETTA_ICON(LAYOUT, "Layout")
LUMETTA_ICON(GITHUB, "GitHub")
LUMETTA_ICON(UPDATE, "Update")
LUMETTA_ICON(REMOVE, "Remove")
LUMETTA_ICON(RETURN, "Return")
LUMETTA_ICON(PEOPLE, "People")
LUMETTA_ICON(QRCODE, "QRCode")
LUMETTA_ICON(RINGER, "Ringer")
LUMETTA_ICON(ROTATE, "Rotate")
LUMETTA_ICON(SEARCH, "Search")
LUMETTA_ICON(VOLUME, "Volume")
LUMETTA_ICON(FRIGID, "Frigid")
LUMETTA_ICON(SAVE_AS, "SaveAs")
LUMETTA_ICON(ZOOM_IN, "ZoomIn")
LUMETTA_ICON(CONNECT, "Connect")
LUMETTA_ICON(HISTORY, "History")
LUMETTA_ICON(SETTING, "Setting")
LUMETTA_ICON(PALETTE, "Palette")
LUMETTA_ICON(MESSAGE, "Message")
LUMETTA_ICON(FIT_PAGE, "FitPage")
LUMETTA_ICON(ZOOM_OUT, "ZoomOut")
LUMETTA_ICON(AIRPLANE, "Airplane")
LUMETTA_ICON(ASTERISK, "Asterisk")
LUMETTA_ICON(CALORIES, "Calories")
LUMETTA_ICON(CALENDAR, "Calendar")
LUMETTA_ICON(FEEDBACK, "Feedback")
LUMETTA_ICON(LIBRARY, "BookShelf")
LUMETTA_ICON(MINIMIZE, "Minimize")
LUMETTA_ICON(CHECKBOX, "CheckBox")
LUMETTA_ICON(DOCUMENT, "Document")
LUMETTA_ICON(LANGUAGE, "Language")
LUMETTA_ICON(DOWNLOAD, "Download")
LUMETTA_ICON(QUESTION, "Question")
LUMETTA_ICON(SPEAKERS, "Speakers")
LUMETTA_ICON(DATE_TIME, "DateTime")
LUMETTA_ICON(FONT_SIZE, "FontSize")
LUMETTA_ICON(HOME_FILL, "HomeFill")
LUMETTA_ICON(PAGE_LEFT, "PageLeft")
LUMETTA_ICON(SAVE_COPY, "SaveCopy")
LUMETTA_ICON(SEND_FILL, "SendFill")
LUMETTA_ICON(SKIP_BACK, "SkipBack")
LUMETTA_ICON(SPEED_OFF, "SpeedOff")
LUMETTA_ICON(ALIGNMENT, "Alignment")
LUMETTA_ICON(BLUETOOTH, "Bluetooth")
LUMETTA_ICON(COMPLETED, "Completed")
LUMETTA_ICON(CONSTRACT, "Constract")
LUMETTA_ICON(HEADPHONE, "Headphone")
LUMETTA_ICON(MEGAPHONE, "Megaphone")
LUMETTA_ICON(PROJECTOR, "Projector")
LUMETTA_ICON(EDUCATION, "Education")
LUMETTA_ICON(LEFT_ARROW, "LeftArrow")
LUMETTA_ICON(ERASE_TOOL, "EraseTool")
LUMETTA_ICON(PAGE_RIGHT, "PageRight")
LUMETTA_ICON(PLAY_SOLID, "PlaySolid")
LUMETTA_ICON(HIGHTLIGHT, "Highlight")
LUMETTA_ICON(FOLDER_ADD, "FolderAdd")
LUMETTA_ICON(PAUSE_BOLD, "PauseBold")
LUMETTA_ICON(PENCIL_INK, "PencilInk")
LUMETTA_ICON(PIE_SINGLE, "PieSingle")
LUMETTA_ICON(QUICK_NOTE, "QuickNote")
LUMETTA_ICON(SPEED_HIGH, "SpeedHigh")
LUMETTA_ICON(STOP_WATCH, "StopWatch")
LUMETTA_ICON(ZIP_FOLDER, "ZipFolder")
LUMETTA_ICON(BASKETBALL, "Basketball")
LUMETTA_ICON(BRIGHTNESS, "Brightness")
LUMETTA_ICON(DICTIONARY, "Dictionary")
LUMETTA_ICON(MICROPHONE, "Microphone")
LUMETTA_ICON(ARROW_DOWN, "ChevronDown")
LUMETTA_ICON(FULL_SCREEN, "FullScreen")
LUMETTA_ICON(MIX_VOLUMES, "MixVolumes")
LUMETTA_ICON(REMOVE_FROM, "RemoveFrom")
LUMETTA_ICON(RIGHT_ARROW, "RightArrow")
LUMETTA_ICON(QUIET_HOURS, "QuietHours")
LUMETTA_ICON(FINGERPRINT, "Fingerprint")
LUMETTA_ICON(APPLICATION, "Application")
LUMETTA_ICON(CERTIFICATE, "Certificate")
LUMETTA_ICON(TRANSPARENT, "Transparent")
LUMETTA_ICON(IMAGE_EXPORT, "ImageExport")
LUMETTA_ICON(SPEED_MEDIUM, "SpeedMedium")
LUMETTA_ICON(LIBRARY_FILL, "LibraryFill")
LUMETTA_ICON(MUSIC_FOLDER, "MusicFolder")
LUMETTA_ICON(POWER_BUTTON, "PowerButton")
LUMETTA_ICON(SKIP_FORWARD, "SkipForward")
LUMETTA_ICON(CARE_UP_SOLID, "CareUpSolid")
LUMETTA_ICON(ACCEPT_MEDIUM, "AcceptMedium")
LUMETTA_ICON(CANCEL_MEDIUM, "CancelMedium")
LUMETTA_ICON(CHEVRON_RIGHT, "ChevronRight")
LUMETTA_ICON(CLIPPING_TOOL, "ClippingTool")
LUMETTA_ICON(SEARCH_MIRROR, "SearchMirror")
LUMETTA_ICON(SHOPPING_CART, "ShoppingCart")
LUMETTA_ICON(FONT_INCREASE, "FontIncrease")
LUMETTA_ICON(BACK_TO_WINDOW, "BackToWindow")
LUMETTA_ICON(COMMAND_PROMPT, "CommandPrompt")
LUMETTA_ICON(CLOUD_DOWNLOAD, "CloudDownload")
LUMETTA_ICON(DICTIONARY_ADD, "DictionaryAdd")
LUMETTA_ICON(CARE_DOWN_SOLID, "CareDownSolid")
LUMETTA_ICON(CARE_LEFT_SOLID, "CareLeftSolid")
LUMETTA_ICON(CLEAR_SELECTION, "ClearSelection")
LUMETTA_ICON(DEVELOPER_TOOLS, "DeveloperTools")
LUMETTA_ICON(BACKGROUND_FILL, "BackgroundColor")
LUMETTA_ICON(CARE_RIGHT_SOLID, "CareRightSolid")
LUMETTA_ICON(CHEVRON_DOWN_MED, "ChevronDownMed")
LUMETTA_ICON(CHEVRON_RIGHT_MED, "ChevronRightMed")
LUMETTA_ICON(EMOJI_TAB_SYMBOLS, "EmojiTabSymbols")
LUMETTA_ICON(EXPRESSIVE_INPUT_ENTRY, "ExpressiveInputEntry")
#undef LUMETTA_ICON

const SorvelIcon &SorvelIcon::BOOK_SHELF = SorvelIcon::LIBRARY;

// Joins stem and colour into a resource path, so HOME gives
// ":/lumetta/images/icons/Home_black.svg" or "Home_white.svg". Both files must exist for every
// stem.
QString SorvelIcon::path(Theme theme) const
{
    return QStringLiteral(":/lumetta/images/icons/") + value() + QLatin1Char('_')
        + getIconColor(theme) + QStringLiteral(".svg");
}

const QList<const SorvelIcon *> &SorvelIcon::members()
{
    // BOOK_SHELF is left out because it is a reference to LIBRARY, which would otherwise be listed
    // twice.
    static const QList<const SorvelIcon *> all = {
        &UP, &ADD, &BUS, &CAR, &CUT, &IOT, &PIN, &TAG, &VPN, &CAFE, &CHAT, &COPY, &CODE, &DOWN,
        &EDIT, &FLAG, &FONT, &GAME, &HELP, &HIDE, &HOME, &INFO, &LEAF, &LINK, &MAIL, &MENU, &MUTE,
        &MORE, &MOVE, &PLAY, &SAVE, &SEND, &SYNC, &UNIT, &VIEW, &WIFI, &ZOOM, &ALBUM, &BRUSH,
        &BROOM, &CLOSE, &CLOUD, &EMBED, &GLOBE, &HEART, &LABEL, &MEDIA, &MOVIE, &MUSIC, &ROBOT,
        &PAUSE, &PASTE, &PHOTO, &PHONE, &PRINT, &SHARE, &TILES, &UNPIN, &VIDEO, &TRAIN, &ADD_TO,
        &ACCEPT, &CAMERA, &CANCEL, &DELETE, &FOLDER, &FILTER, &MARKET, &SCROLL, &LAYOUT, &GITHUB,
        &UPDATE, &REMOVE, &RETURN, &PEOPLE, &QRCODE, &RINGER, &ROTATE, &SEARCH, &VOLUME, &FRIGID,
        &SAVE_AS, &ZOOM_IN, &CONNECT, &HISTORY, &SETTING, &PALETTE, &MESSAGE, &FIT_PAGE,
        &ZOOM_OUT, &AIRPLANE, &ASTERISK, &CALORIES, &CALENDAR, &FEEDBACK, &LIBRARY, &MINIMIZE,
        &CHECKBOX, &DOCUMENT, &LANGUAGE, &DOWNLOAD, &QUESTION, &SPEAKERS, &DATE_TIME, &FONT_SIZE,
        &HOME_FILL, &PAGE_LEFT, &SAVE_COPY, &SEND_FILL, &SKIP_BACK, &SPEED_OFF, &ALIGNMENT,
        &BLUETOOTH, &COMPLETED, &CONSTRACT, &HEADPHONE, &MEGAPHONE, &PROJECTOR, &EDUCATION,
        &LEFT_ARROW, &ERASE_TOOL, &PAGE_RIGHT, &PLAY_SOLID, &HIGHTLIGHT, &FOLDER_ADD, &PAUSE_BOLD,
        &PENCIL_INK, &PIE_SINGLE, &QUICK_NOTE, &SPEED_HIGH, &STOP_WATCH, &ZIP_FOLDER, &BASKETBALL,
        &BRIGHTNESS, &DICTIONARY, &MICROPHONE, &ARROW_DOWN, &FULL_SCREEN, &MIX_VOLUMES,
        &REMOVE_FROM, &RIGHT_ARROW, &QUIET_HOURS, &FINGERPRINT, &APPLICATION, &CERTIFICATE,
        &TRANSPARENT, &IMAGE_EXPORT, &SPEED_MEDIUM, &LIBRARY_FILL, &MUSIC_FOLDER, &POWER_BUTTON,
        &SKIP_FORWARD, &CARE_UP_SOLID, &ACCEPT_MEDIUM, &CANCEL_MEDIUM, &CHEVRON_RIGHT,
        &CLIPPING_TOOL, &SEARCH_MIRROR, &SHOPPING_CART, &FONT_INCREASE, &BACK_TO_WINDOW,
        &COMMAND_PROMPT, &CLOUD_DOWNLOAD, &DICTIONARY_ADD, &CARE_DOWN_SOLID, &CARE_LEFT_SOLID,
        &CLEAR_SELECTION, &DEVELOPER_TOOLS, &BACKGROUND_FILL, &CARE_RIGHT_SOLID, &CHEVRON_DOWN_MED,
        &CHEVRON_RIGHT_MED, &EMOJI_TAB_SYMBOLS, &EXPRESSIVE_INPUT_ENTRY,
    };
    return all;
}

// Matches the member name exactly, so "HOME" is found and "Home" is not; an unknown name gives
// null. Avoid calling it from static initialisers in other files, where the icons may not be
// constructed yet and the table would be filled too early.
const SorvelIcon *SorvelIcon::fromName(const QString &name)
{
    static const QHash<QString, const SorvelIcon *> byName = [] {
        QHash<QString, const SorvelIcon *> map;
        for (const SorvelIcon *member : members())
            map.insert(member->name(), member);
        // The alias is added by hand, as members() does not list it. The icon found this way
        // reports the name "LIBRARY", not "BOOK_SHELF".
        map.insert(QStringLiteral("BOOK_SHELF"), &LIBRARY);
        return map;
    }();
    return byName.value(name, nullptr);
}

// ---------------------------------------------------------------- Action

Action::Action(QObject *parent) : QAction(parent) {}

Action::Action(const QString &text, QObject *parent) : QAction(text, parent) {}

Action::Action(const QIcon &icon, const QString &text, QObject *parent) : QAction(icon, text, parent) {}

Action::Action(const SorvelIconBase &icon, const QString &text, QObject *parent)
    : Action(icon.share(), text, parent)
{
}

// The QAction base takes its icon from the handle before the handle is moved into the member, so
// both describe the same glyph.
Action::Action(SorvelIconPtr icon, const QString &text, QObject *parent)
    : QAction(icon ? icon->icon() : QIcon(), text, parent), m_sorvelIcon(std::move(icon))
{
}

Action::Action(const std::shared_ptr<ColoredSorvelIcon> &icon, const QString &text, QObject *parent)
    : Action(SorvelIconPtr(icon), text, parent)
{
}

// Wraps a themed icon in a fresh Icon, so drawIcon can render it for the current theme; the QIcon
// held by the base was fixed when it was set.
IconValue Action::icon() const
{
    if (m_sorvelIcon)
        return IconValue(Icon(m_sorvelIcon));
    return IconValue(QAction::icon());
}

void Action::setIcon(const SorvelIconBase &icon)
{
    setIcon(icon.share());
}

void Action::setIcon(SorvelIconPtr icon)
{
    // The handle is stored first because QAction::setIcon emits changed(), and a slot that calls
    // icon() must already see the new glyph.
    m_sorvelIcon = std::move(icon);
    QAction::setIcon(m_sorvelIcon ? m_sorvelIcon->icon() : QIcon());
}

void Action::setIcon(const std::shared_ptr<ColoredSorvelIcon> &icon)
{
    setIcon(SorvelIconPtr(icon));
}

void Action::setIcon(const QIcon &icon)
{
    // Without this reset, icon() would go on returning the earlier themed glyph in place of the
    // plain one.
    m_sorvelIcon.reset();
    QAction::setIcon(icon);
}

IconValue actionIcon(const QAction *action)
{
    if (!action)
        return IconValue();
    // QAction::icon is not virtual, so the cast is needed to reach the themed version. It yields
    // null for an ordinary QAction, which then falls through to its plain icon.
    if (const auto *themed = qobject_cast<const Action *>(action))
        return themed->icon();
    return IconValue(action->icon());
}

} // namespace lumetta
