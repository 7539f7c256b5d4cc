/*
 * Derives the shades of the accent colour by scaling saturation and value in HSV, and maps the
 * named accent colours to hexadecimal strings. themeColorShade does the arithmetic from its
 * arguments alone. color(ThemeColor) feeds it the configured accent and the current theme, and
 * name() and themeColor() build on that. The named colours come from a single table that serves
 * both lookup and listing. Nothing is cached here.
 */
#include "toolkit/base/color.h"

#include "toolkit/base/config.h"

#include <algorithm>

namespace lumetta {

namespace {

// Multipliers for HSV saturation and value. They may exceed 1, because themeColorShade caps the
// products.
struct ShadeFactors
{
    double saturation;
    double value;
};

// Factors per shade; the dark theme first scales saturation and sets value to 1.
constexpr double kDarkSaturation = 0.84;

// The dark factors apply on top of the dark theme's own adjustment in themeColorShade, so the two
// columns cannot be compared directly.
ShadeFactors factors(ThemeColor shade, bool dark)
{
    switch (shade) {
    case ThemeColor::PRIMARY:
        return {1.0, 1.0};
    case ThemeColor::DARK_1:
        return dark ? ShadeFactors{1.0, 0.9} : ShadeFactors{1.0, 0.75};
    case ThemeColor::DARK_2:
        return dark ? ShadeFactors{0.977, 0.82} : ShadeFactors{1.05, 0.5};
    case ThemeColor::DARK_3:
        return dark ? ShadeFactors{0.95, 0.7} : ShadeFactors{1.1, 0.4};
    case ThemeColor::LIGHT_1:
        // In the dark theme value is already 1 at this point, so the light shades differ from the
        // primary only by lower saturation.
        return dark ? ShadeFactors{0.92, 1.0} : ShadeFactors{1.0, 1.05};
    case ThemeColor::LIGHT_2:
        return dark ? ShadeFactors{0.78, 1.0} : ShadeFactors{0.75, 1.05};
    case ThemeColor::LIGHT_3:
        return dark ? ShadeFactors{0.65, 1.0} : ShadeFactors{0.65, 1.05};
    }
    // Reached only for a number that is no enumerator; the colour then keeps its saturation and
    // value.
    return {1.0, 1.0};
}

struct NamedColor
{
    SorvelThemeColor member;
    const char *value;
};

// Row order is the order sorvelThemeColorMembers() returns, so it has to match the enum's
// declaration. A new member needs a row here, or value() returns an empty string for it.
// ORCHID_LIGHT has none because it equals PLUM, and a second row would list that member twice.
constexpr NamedColor kPalette[] = {
    {SorvelThemeColor::YELLOW_GOLD, "#FFB900"},
    {SorvelThemeColor::GOLD, "#FF8C00"},
    {SorvelThemeColor::ORANGE_BRIGHT, "#F7630C"},
    {SorvelThemeColor::ORANGE_DARK, "#CA5010"},
    {SorvelThemeColor::RUST, "#DA3B01"},
    {SorvelThemeColor::PALE_RUST, "#EF6950"},
    {SorvelThemeColor::BRICK_RED, "#D13438"},
    {SorvelThemeColor::MOD_RED, "#FF4343"},
    {SorvelThemeColor::PALE_RED, "#E74856"},
    {SorvelThemeColor::RED, "#E81123"},
    {SorvelThemeColor::ROSE_BRIGHT, "#EA005E"},
    {SorvelThemeColor::ROSE, "#C30052"},
    {SorvelThemeColor::PLUM_LIGHT, "#E3008C"},
    {SorvelThemeColor::PLUM, "#BF0077"},
    {SorvelThemeColor::ORCHID, "#9A0089"},
    {SorvelThemeColor::DEFAULT_BLUE, "#0078D7"},
    {SorvelThemeColor::NAVY_BLUE, "#0063B1"},
    {SorvelThemeColor::PURPLE_SHADOW, "#8E8CD8"},
    {SorvelThemeColor::PURPLE_SHADOW_DARK, "#6B69D6"},
    {SorvelThemeColor::IRIS_PASTEL, "#8764B8"},
    {SorvelThemeColor::IRIS_SPRING, "#744DA9"},
    {SorvelThemeColor::VIOLET_RED_LIGHT, "#B146C2"},
    {SorvelThemeColor::VIOLET_RED, "#881798"},
    {SorvelThemeColor::COOL_BLUE_BRIGHT, "#0099BC"},
    {SorvelThemeColor::COOL_BLUR, "#2D7D9A"},
    {SorvelThemeColor::SEAFOAM, "#00B7C3"},
    {SorvelThemeColor::SEAFOAM_TEAL, "#038387"},
    {SorvelThemeColor::MINT_LIGHT, "#00B294"},
    {SorvelThemeColor::MINT_DARK, "#018574"},
    {SorvelThemeColor::TURF_GREEN, "#00CC6A"},
    {SorvelThemeColor::SPORT_GREEN, "#10893E"},
    {SorvelThemeColor::GRAY, "#7A7574"},
    {SorvelThemeColor::GRAY_BROWN, "#5D5A58"},
    {SorvelThemeColor::STEAL_BLUE, "#68768A"},
    {SorvelThemeColor::METAL_BLUE, "#515C6B"},
    {SorvelThemeColor::PALE_MOSS, "#567C73"},
    {SorvelThemeColor::MOSS, "#486860"},
    {SorvelThemeColor::MEADOW_GREEN, "#498205"},
    {SorvelThemeColor::GREEN, "#107C10"},
    {SorvelThemeColor::OVERCAST, "#767676"},
    {SorvelThemeColor::STORM, "#4C4A48"},
    {SorvelThemeColor::BLUE_GRAY, "#69797E"},
    {SorvelThemeColor::GRAY_DARK, "#4A5459"},
    {SorvelThemeColor::LIDDY_GREEN, "#647C64"},
    {SorvelThemeColor::SAGE, "#525E54"},
    {SorvelThemeColor::CAMOUFLAGE_DESERT, "#847545"},
    {SorvelThemeColor::CAMOUFLAGE, "#7E735F"},
};

} // namespace

QString value(ThemeColor shade)
{
    switch (shade) {
    case ThemeColor::PRIMARY:
        return QStringLiteral("ThemeColorPrimary");
    case ThemeColor::DARK_1:
        return QStringLiteral("ThemeColorDark1");
    case ThemeColor::DARK_2:
        return QStringLiteral("ThemeColorDark2");
    case ThemeColor::DARK_3:
        return QStringLiteral("ThemeColorDark3");
    case ThemeColor::LIGHT_1:
        return QStringLiteral("ThemeColorLight1");
    case ThemeColor::LIGHT_2:
        return QStringLiteral("ThemeColorLight2");
    case ThemeColor::LIGHT_3:
        return QStringLiteral("ThemeColorLight3");
    }
    return QString();
}

QList<ThemeColor> themeColorMembers()
{
    // Written out by hand, so a new shade has to be added here as well as in value() and
    // factors().
    return {ThemeColor::PRIMARY, ThemeColor::DARK_1,  ThemeColor::DARK_2, ThemeColor::DARK_3,
            ThemeColor::LIGHT_1, ThemeColor::LIGHT_2, ThemeColor::LIGHT_3};
}

QColor themeColorShade(ThemeColor shade, const QColor &accent, bool dark)
{
    float hf = 0, sf = 0, vf = 0;
    accent.getHsvF(&hf, &sf, &vf);
    double h = hf, s = sf, v = vf;
    // In the dark theme even PRIMARY differs from the accent: saturation 0.5 and value 0.6 become
    // 0.42 and 1.0. The accent's own brightness is therefore lost, and accents that differ only in
    // value give the same shades.
    if (dark) {
        s *= kDarkSaturation;
        v = 1.0;
    }
    const ShadeFactors f = factors(shade, dark);
    // For a fully saturated accent of value 0.8 in the light theme, DARK_2 gives saturation 1.05,
    // capped to 1.0, and value 0.4. The cap matters because fromHsvF accepts only components up to
    // 1. The accent's alpha is never read, so the result is opaque.
    s *= f.saturation;
    v *= f.value;
    // An achromatic accent has hue -1, which fromHsvF keeps as an achromatic colour.
    // Handed out as RGB so that it compares equal to the same colour made any other way.
    return QColor::fromHsvF(float(h), float(std::min(s, 1.0)), float(std::min(v, 1.0))).toRgb();
}

QColor color(ThemeColor shade)
{
    const QColor accent = qconfig().get(qconfig().target()->themeColor).value<QColor>();
    return themeColorShade(shade, accent, isDarkTheme());
}

QString name(ThemeColor shade)
{
    return color(shade).name();
}

QColor themeColor()
{
    return color(ThemeColor::PRIMARY);
}

QString value(SorvelThemeColor member)
{
    for (const NamedColor &c : kPalette) {
        if (c.member == member)
            return QString::fromLatin1(c.value);
    }
    // No row matched. color() then builds an invalid QColor from the empty string, not black.
    return QString();
}

QColor color(SorvelThemeColor member)
{
    return QColor(value(member));
}

QList<SorvelThemeColor> sorvelThemeColorMembers()
{
    QList<SorvelThemeColor> members;
    // Copied from the table and not from the enum, so every member listed here also has a colour.
    for (const NamedColor &c : kPalette)
        members.append(c.member);
    return members;
}

} // namespace lumetta
