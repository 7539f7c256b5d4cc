/*
 * Defines the application's images as constant objects and builds the resource path of each from
 * its value. The four classes follow one scheme and differ in folder and suffix; only Icon lets
 * the theme into the path. Each class also lists its objects through members(), in the order they
 * are defined here.
 */
#include "icon.h"

namespace cadmora {

// The second string goes into the path unaltered, so changing it requires a resource file of the
// same new name.
const Icon Icon::SELECT("SELECT", "Select");
const Icon Icon::SETTINGS("SETTINGS", "Settings");
const Icon Icon::SETTINGS_FILLED("SETTINGS_FILLED", "SettingsFilled");
const Icon Icon::CLOUD_DOWNLOAD("CLOUD_DOWNLOAD", "CloudDownload");
const Icon Icon::CLOUD_DOWNLOAD_FILLED("CLOUD_DOWNLOAD_FILLED", "CloudDownloadFilled");

QString Icon::path(lumetta::Theme theme) const
{
    // SELECT gives ":/app/images/icons/Select_", then the theme's colour and ".svg", so an icon
    // needs a file for each colour that getIconColor can return.
    return QStringLiteral(":/app/images/icons/") + value() + QLatin1Char('_') + lumetta::getIconColor(theme)
        + QStringLiteral(".svg");
}

const QList<const Icon *> &Icon::members()
{
    // The list is kept by hand: an object defined above but not entered here would be missing for
    // callers that go through members(). It holds pointers because the objects cannot be copied;
    // they are static, so no caller may delete them.
    static const QList<const Icon *> all = {&SELECT, &SETTINGS, &SETTINGS_FILLED, &CLOUD_DOWNLOAD,
                                            &CLOUD_DOWNLOAD_FILLED};
    return all;
}

// Name and value are the same here, which gives ":/app/images/ico/Z3I8ZE.ico".
const Ico Ico::Z3I8ZE("Z3I8ZE", "Z3I8ZE");

QString Ico::path(lumetta::Theme) const
{
    // The theme parameter stays in the signature to override the base's method, but is unnamed
    // because the result does not depend on it.
    return QStringLiteral(":/app/images/ico/") + value() + QStringLiteral(".ico");
}

const QList<const Ico *> &Ico::members()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QList<const Ico *> all = {&Z3I8ZE};
    return all;
}

const PNG PNG::SHAKA_PACKAGER("SHAKA_PACKAGER", "ShakaPackager");

QString PNG::path(lumetta::Theme) const
{
    // SHAKA_PACKAGER gives ":/app/images/png/ShakaPackager.png".
    return QStringLiteral(":/app/images/png/") + value() + QStringLiteral(".png");
}

const QList<const PNG *> &PNG::members()
{
    static const QList<const PNG *> all = {&SHAKA_PACKAGER};
    return all;
}

const Logo Logo::KEY("KEY", "Key");
const Logo Logo::GEAR("GEAR", "Gear");
const Logo Logo::FILM("FILM", "Film");
const Logo Logo::MOON("MOON", "Moon");
const Logo Logo::KNOT("KNOT", "Knot");
const Logo Logo::LINK("LINK", "Link");
const Logo Logo::GLOBE("GLOBE", "Globe");
const Logo Logo::WHALE("WHALE", "Whale");
const Logo Logo::LABEL("LABEL", "Label");
const Logo Logo::BROOM("BROOM", "Broom");
const Logo Logo::TIMER("TIMER", "Timer");
const Logo Logo::INBOX("INBOX", "Inbox");
const Logo Logo::BENTO("BENTO", "Bento");
const Logo Logo::PIZZA("PIZZA", "Pizza");
const Logo Logo::LEDGER("LEDGER", "Ledger");
const Logo Logo::POSTAL("POSTAL", "Postal");
const Logo Logo::PLANET("PLANET", "Planet");
const Logo Logo::SHIELD("SHIELD", "Shield");
const Logo Logo::COOKIE("COOKIE", "Cookie");
const Logo Logo::HAMMER("HAMMER", "Hammer");
const Logo Logo::OFFICE("OFFICE", "Office");
const Logo Logo::PENCIL("PENCIL", "Pencil");
const Logo Logo::PUZZLE("PUZZLE", "Puzzle");
// The value cannot be derived from the name by a rule of capitals: here it is "FFmpeg", not
// "Ffmpeg". That is why both strings are written out.
const Logo Logo::FFMPEG("FFMPEG", "FFmpeg");
const Logo Logo::MONKEY("MONKEY", "Monkey");
const Logo Logo::FOLDER("FOLDER", "Folder");
const Logo Logo::ROCKET("ROCKET", "Rocket");
const Logo Logo::SCROLL("SCROLL", "Scroll");
const Logo Logo::WINDOW("WINDOW", "Window");
const Logo Logo::CONTROL("CONTROL", "Control");
const Logo Logo::CYCLONE("CYCLONE", "Cyclone");
const Logo Logo::ALEMBIC("ALEMBIC", "Alembic");
const Logo Logo::BANDAGE("BANDAGE", "Bandage");
const Logo Logo::PACKAGE("PACKAGE", "Package");
const Logo Logo::SYRINGE("SYRINGE", "Syringe");
const Logo Logo::UNLOCKED("UNLOCKED", "Unlocked");
const Logo Logo::AIRPLANE("AIRPLANE", "Airplane");
const Logo Logo::CALENDAR("CALENDAR", "Calendar");
const Logo Logo::BOOKMARK("BOOKMARK", "Bookmark");
const Logo Logo::TERMINAL("TERMINAL", "Terminal");
const Logo Logo::JOYSTICK("JOYSTICK", "Joystick");
// Underscores of the name are absent from the value, so the file is BarChart.svg.
const Logo Logo::BAR_CHART("BAR_CHART", "BarChart");
const Logo Logo::SMILEFACE("SMILEFACE", "Smileface");
const Logo Logo::HOURGLASS("HOURGLASS", "Hourglass");
const Logo Logo::PROJECTOR("PROJECTOR", "Projector");
const Logo Logo::WASTEBASKET("WASTEBASKET", "Wastebasket");
const Logo Logo::VIDEO_CAMERA("VIDEO_CAMERA", "VideoCamera");
const Logo Logo::CARD_FILE_BOX("CARD_FILE_BOX", "CardFileBox");
const Logo Logo::VIDEOCASSETTE("VIDEOCASSETTE", "Videocassette");

QString Logo::path(lumetta::Theme) const
{
    // Unlike Icon::path, no colour part follows the value: KEY gives ":/app/images/logo/Key.svg"
    // in either theme.
    return QStringLiteral(":/app/images/logo/") + value() + QStringLiteral(".svg");
}

const QList<const Logo *> &Logo::members()
{
    // A new logo needs its declaration in the class, its definition above and an entry here; the
    // compiler does not notice when this last one is left out.
    static const QList<const Logo *> all = {
        &KEY, &GEAR, &FILM, &MOON, &KNOT, &LINK, &GLOBE, &WHALE, &LABEL, &BROOM, &TIMER, &INBOX,
        &BENTO, &PIZZA, &LEDGER, &POSTAL, &PLANET, &SHIELD, &COOKIE, &HAMMER, &OFFICE, &PENCIL,
        &PUZZLE, &FFMPEG, &MONKEY, &FOLDER, &ROCKET, &SCROLL, &WINDOW, &CONTROL, &CYCLONE, &ALEMBIC,
        &BANDAGE, &PACKAGE, &SYRINGE, &UNLOCKED, &AIRPLANE, &CALENDAR, &BOOKMARK, &TERMINAL,
        &JOYSTICK, &BAR_CHART, &SMILEFACE, &HOURGLASS, &PROJECTOR, &WASTEBASKET, &VIDEO_CAMERA,
        &CARD_FILE_BOX, &VIDEOCASSETTE};
    return all;
}

} // namespace cadmora
