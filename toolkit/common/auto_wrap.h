#pragma once

#include <QString>
#include <QStringList>

#include <utility>

class QFont;

namespace lumetta {

// How the tokenizer sees a character.
enum class CharType { SPACE = 1, ASIAN = 2, LATIN = 3 };

// Breaks plain text into lines of a number of display columns, where East
// Asian wide and fullwidth characters count two. Characters are Unicode code
// points: a character outside the BMP counts once. White space is Unicode's
// (general category Zs, or bidirectional class WS, B or S), not QChar's.
class TextWrap
{
public:
    TextWrap() = delete;

    struct EastAsianWidth
    {
        const char *code;
        int columns;
    };
    // Columns per East Asian Width class (UAX #11); a class not listed counts 1.
    static constexpr EastAsianWidth EAST_ASAIN_WIDTH_TABLE[] = {
        {"F", 2}, {"H", 1}, {"W", 2}, {"A", 1}, {"N", 1}, {"Na", 1},
    };

    static int get_width(char32_t ch);
    static int get_text_width(const QString &text);
    static CharType get_char_type(char32_t ch);
    // Runs of white space become one blank; both ends are trimmed.
    static QString process_text_whitespace(const QString &text);
    // Pieces of at most `width` characters, each ending after its last path
    // separator ("/" or "\\") where it has one past its first character, else
    // `width` long; nothing for an empty token. Throws std::invalid_argument
    // for a width below 1 and a token to cut.
    static QStringList split_long_token(const QString &token, int width);
    // Latin runs, single blanks and single wide characters, in text order; an
    // empty text gives one empty token.
    static QStringList tokenizer(const QString &text);
    // The wrapped text and whether any line was broken. The width is truncated
    // toward zero. In once mode only the first over-wide line is broken (once)
    // and the text after it is kept as it was given.
    static std::pair<QString, bool> wrap(const QString &text, double width, bool once = true);

private:
    static std::pair<QString, bool> _wrap_line(const QString &text, int width, bool once = true);
};

// The text in lines of at most `width` pixels in `font`, broken where the
// bars break it: at blanks, after a path's separators ("/" or "\\") and
// beside wide characters, never inside a name (Qt breaks one at a hyphen); a
// name wider than a line is broken where it must. A line break of the text
// ends a line; trailing blanks are dropped.
QStringList wrapAtSeparators(const QString &text, const QFont &font, int width);

} // namespace lumetta
