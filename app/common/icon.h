#pragma once

#include "toolkit/base/icon.h"

#include <QList>
#include <QString>

namespace cadmora {

// A member of one of the application's image enumerations: a name and the
// stem of its image's file name. Members are statically allocated singletons,
// compared by identity, and draw through the toolkit's themed-icon base.
class AppImage : public lumetta::SorvelIconBase
{
public:
    QString name() const { return QString::fromLatin1(m_name); }
    QString value() const { return QString::fromLatin1(m_value); }

    AppImage(const AppImage &) = delete;
    AppImage &operator=(const AppImage &) = delete;

protected:
    // constexpr, so the members exist before any dynamic initialiser runs.
    constexpr AppImage(const char *name, const char *value) : m_name(name), m_value(value) {}

private:
    const char *m_name;
    const char *m_value;
};

// Line icons with a black glyph for the light theme and a white one for the dark.
class Icon final : public AppImage
{
public:
    static const Icon SELECT, SETTINGS, SETTINGS_FILLED, CLOUD_DOWNLOAD, CLOUD_DOWNLOAD_FILLED;

    // ":/app/images/icons/" + value + "_" + getIconColor(theme) + ".svg"
    QString path(lumetta::Theme theme = lumetta::Theme::AUTO) const override;
    static const QList<const Icon *> &members();

private:
    constexpr Icon(const char *name, const char *value) : AppImage(name, value) {}
};

// The downloader's icon file.
class Ico final : public AppImage
{
public:
    static const Ico Z3I8ZE;

    // ":/app/images/ico/" + value + ".ico", whatever the theme.
    QString path(lumetta::Theme theme = lumetta::Theme::AUTO) const override;
    static const QList<const Ico *> &members();

private:
    constexpr Ico(const char *name, const char *value) : AppImage(name, value) {}
};

// Raster logos.
class PNG final : public AppImage
{
public:
    static const PNG SHAKA_PACKAGER;

    // ":/app/images/png/" + value + ".png", whatever the theme.
    QString path(lumetta::Theme theme = lumetta::Theme::AUTO) const override;
    static const QList<const PNG *> &members();

private:
    constexpr PNG(const char *name, const char *value) : AppImage(name, value) {}
};

// Full-colour pictures, the same in both themes.
class Logo final : public AppImage
{
public:
    static const Logo KEY, GEAR, FILM, MOON, KNOT, LINK, GLOBE, WHALE, LABEL, BROOM, TIMER, INBOX, BENTO, PIZZA,
        LEDGER, POSTAL, PLANET, SHIELD, COOKIE, HAMMER, OFFICE, PENCIL, PUZZLE, FFMPEG, MONKEY,
        FOLDER, ROCKET, SCROLL, WINDOW, CONTROL, CYCLONE, ALEMBIC, BANDAGE, PACKAGE, SYRINGE,
        UNLOCKED, AIRPLANE, CALENDAR, BOOKMARK, TERMINAL, JOYSTICK, BAR_CHART, SMILEFACE, HOURGLASS,
        PROJECTOR, WASTEBASKET, VIDEO_CAMERA, CARD_FILE_BOX, VIDEOCASSETTE;

    // ":/app/images/logo/" + value + ".svg", whatever the theme.
    QString path(lumetta::Theme theme = lumetta::Theme::AUTO) const override;
    static const QList<const Logo *> &members();

private:
    constexpr Logo(const char *name, const char *value) : AppImage(name, value) {}
};

} // namespace cadmora
