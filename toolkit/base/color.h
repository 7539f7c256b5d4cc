#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>

namespace lumetta {

// Shades of the accent colour, computed at every call from qconfig's accent
// colour and the current theme. Their values are the style sheet placeholders
// (written with a leading "--").
enum class ThemeColor { PRIMARY, DARK_1, DARK_2, DARK_3, LIGHT_1, LIGHT_2, LIGHT_3 };

// "ThemeColorPrimary" ... "ThemeColorLight3".
QString value(ThemeColor shade);
// The shade for the current theme, opaque.
QColor color(ThemeColor shade);
// color(shade).name(): "#" and six lower-case hexadecimal digits.
QString name(ThemeColor shade);
// Every member in declaration order.
QList<ThemeColor> themeColorMembers();

// The same shade computed from a given accent colour, independent of qconfig.
QColor themeColorShade(ThemeColor shade, const QColor &accent, bool dark);

// ThemeColor::PRIMARY's colour.
QColor themeColor();

// Named accent colours for applications to choose from.
enum class SorvelThemeColor {
    YELLOW_GOLD,
    GOLD,
    ORANGE_BRIGHT,
    ORANGE_DARK,
    RUST,
    PALE_RUST,
    BRICK_RED,
    MOD_RED,
    PALE_RED,
    RED,
    ROSE_BRIGHT,
    ROSE,
    PLUM_LIGHT,
    PLUM,
    ORCHID_LIGHT = PLUM, // same colour, same member
    ORCHID,
    DEFAULT_BLUE,
    NAVY_BLUE,
    PURPLE_SHADOW,
    PURPLE_SHADOW_DARK,
    IRIS_PASTEL,
    IRIS_SPRING,
    VIOLET_RED_LIGHT,
    VIOLET_RED,
    COOL_BLUE_BRIGHT,
    COOL_BLUR,
    SEAFOAM,
    SEAFOAM_TEAL,
    MINT_LIGHT,
    MINT_DARK,
    TURF_GREEN,
    SPORT_GREEN,
    GRAY,
    GRAY_BROWN,
    STEAL_BLUE,
    METAL_BLUE,
    PALE_MOSS,
    MOSS,
    MEADOW_GREEN,
    GREEN,
    OVERCAST,
    STORM,
    BLUE_GRAY,
    GRAY_DARK,
    LIDDY_GREEN,
    SAGE,
    CAMOUFLAGE_DESERT,
    CAMOUFLAGE,
};

// "#" and six upper-case hexadecimal digits, e.g. "#BF0077".
QString value(SorvelThemeColor member);
QColor color(SorvelThemeColor member);
// The 47 distinct members in declaration order.
QList<SorvelThemeColor> sorvelThemeColorMembers();

} // namespace lumetta

Q_DECLARE_METATYPE(lumetta::ThemeColor)
Q_DECLARE_METATYPE(lumetta::SorvelThemeColor)
