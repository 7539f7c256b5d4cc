/*
 * Breaks text into lines that fit a width, measured either in pixels by Qt's text layout or in
 * columns counted from Unicode's East Asian widths. The pixel path first edits each paragraph's
 * break opportunities with invisible characters, lets QTextLayout choose the lines and then
 * removes those characters. The column path cuts the text at its line breaks, collapses blanks,
 * and sends a line that is still too wide through a tokenizer and a greedy filler. Both paths
 * prefer to break a long narrow run after a slash or backslash. The functions keep no state
 * between calls.
 */
#include "toolkit/common/auto_wrap.h"

#include <unicode/uchar.h>

#include <QFont>
#include <QList>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace lumetta {

namespace {

// Walks a text by code points. An unpaired surrogate counts as a character of
// its own, so every unit of the text is kept.
template <class F>
void forEachCodePoint(QStringView text, F &&f)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            f(QChar::surrogateToUcs4(c, text[i + 1]), text.mid(i, 2));
            i += 2;
        } else {
            f(char32_t(c.unicode()), text.mid(i, 1));
            i += 1;
        }
    }
}

// The code is the text that get_width looks up in its width table, so a spelling here has to match
// an entry there. Neutral and unknown values share "N".
const char *eastAsianWidthCode(char32_t ch)
{
    switch (u_getIntPropertyValue(UChar32(ch), UCHAR_EAST_ASIAN_WIDTH)) {
    case U_EA_FULLWIDTH:
        return "F";
    case U_EA_HALFWIDTH:
        return "H";
    case U_EA_WIDE:
        return "W";
    case U_EA_AMBIGUOUS:
        return "A";
    case U_EA_NARROW:
        return "Na";
    default:
        return "N";
    }
}

bool isWhitespace(char32_t ch)
{
    // Neither test is enough alone: a no-break space is a space separator but not a blank by
    // direction, while a tab is a control character that only its direction class reveals.
    if (u_charType(UChar32(ch)) == U_SPACE_SEPARATOR)
        return true;
    switch (u_charDirection(UChar32(ch))) {
    case U_WHITE_SPACE_NEUTRAL:
    case U_BLOCK_SEPARATOR:
    case U_SEGMENT_SEPARATOR:
        return true;
    default:
        return false;
    }
}

// Meant for a view of one character: with more, the last one decides, and an empty view is not
// white.
bool isWhitespace(QStringView unit)
{
    bool white = false;
    forEachCodePoint(unit, [&white](char32_t ch, QStringView) { white = isWhitespace(ch); });
    return white;
}

QString rstrip(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0) {
        // A trailing low surrogate belongs to a pair (or stands alone): test the whole character.
        const qsizetype step = (end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate()) ? 2 : 1;
        if (!isWhitespace(QStringView(text).mid(end - step, step)))
            break;
        end -= step;
    }
    return text.left(end);
}

QList<QString> codePoints(const QString &text)
{
    QList<QString> chars;
    forEachCodePoint(text, [&chars](char32_t, QStringView unit) { chars.append(unit.toString()); });
    return chars;
}

bool isLineBreak(char16_t c)
{
    switch (c) {
    case u'\n':
    case u'\r':
    case 0x0B:
    case 0x0C:
    case 0x1C:
    case 0x1D:
    case 0x1E:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

bool isPathSeparator(const QString &character)
{
    return character == QLatin1String("/") || character == QLatin1String("\\");
}

struct Line
{
    qsizetype start; // first character
    qsizetype end;   // one past the last character, i.e. where its break begins
};

// Lines between breaks; a break at the very end opens no further line.
QList<Line> splitLines(const QString &text)
{
    // "a\r\nb\n" gives {0,1} and {3,4}: the pair counts as one break and the last break adds
    // nothing. An empty text gives no lines, and a lone "\n" gives one empty line.
    QList<Line> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (!isLineBreak(text[i].unicode()))
            continue;
        lines.append({start, i});
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append({start, n});
    return lines;
}

int truncatedWidth(double width)
{
    // Converting NaN or an out-of-range double to int is undefined behaviour, so these cases are
    // settled before the cast. 12.9 becomes 12.
    if (std::isnan(width))
        return 0;
    const double t = std::trunc(width);
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(t);
}

// Joins what may not break, and parts what may, for Qt's line breaker.
constexpr QChar kWordJoiner{0x2060};
constexpr QChar kBreakOpportunity{0x200B};

// The paragraph as Qt's line breaker is to see it: no break inside a run of
// narrow characters but after a path's separator, where one may always be.
QString breakingAtSeparators(const QString &paragraph)
{
    // One slot per position between characters, plus the end. The finder returns -1 once it runs
    // out, which ends the loop along with the end position itself.
    QList<bool> mayBreak(paragraph.size() + 1, false);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, paragraph);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < paragraph.size(); at = finder.toNextBoundary())
        mayBreak[at] = true;
    // Half of a surrogate pair is no character to classify, so it counts as narrow without asking
    // get_char_type.
    const auto narrow = [&paragraph](qsizetype i) {
        const QChar c = paragraph.at(i);
        return !c.isSpace() && (c.isSurrogate() || TextWrap::get_char_type(c.unicode()) == CharType::LATIN);
    };
    QString out;
    out.reserve(paragraph.size() + paragraph.size() / 4);
    for (qsizetype i = 0; i < paragraph.size(); ++i) {
        // Only the gap between two narrow characters is touched; gaps beside blanks or wide
        // characters keep Qt's own rules. In "a-b" a break allowed after the hyphen is closed with
        // a joiner, while a slash with no break after it gets one.
        if (i > 0 && narrow(i - 1) && narrow(i)) {
            const bool separator = isPathSeparator(paragraph.mid(i - 1, 1));
            if (separator && !mayBreak[i])
                out += kBreakOpportunity;
            else if (!separator && mayBreak[i])
                out += kWordJoiner;
        }
        out += paragraph.at(i);
    }
    return out;
}

} // namespace

QStringList wrapAtSeparators(const QString &text, const QFont &font, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        const QString laid = breakingAtSeparators(paragraph);
        QTextLayout layout(laid, font);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the line's start and length are read, since setting it
            // is what lays the line out. Zero and negative widths are raised to 1.
            line.setLineWidth(std::max(width, 1));
            QString part = laid.mid(line.textStart(), line.textLength());
            part.remove(kWordJoiner);
            part.remove(kBreakOpportunity);
            lines << rstrip(part);
            any = true;
        }
        layout.endLayout();
        // Every paragraph yields at least one line, so blank lines in the text survive.
        if (!any)
            lines << QString();
    }
    return lines;
}

int TextWrap::get_width(char32_t ch)
{
    const char *code = eastAsianWidthCode(ch);
    for (const EastAsianWidth &entry : EAST_ASAIN_WIDTH_TABLE) {
        if (std::strcmp(entry.code, code) == 0)
            return entry.columns;
    }
    return 1;
}

int TextWrap::get_text_width(const QString &text)
{
    int width = 0;
    forEachCodePoint(text, [&width](char32_t ch, QStringView) { width += get_width(ch); });
    return width;
}

CharType TextWrap::get_char_type(char32_t ch)
{
    // Whitespace is tested first, so a blank is SPACE whatever its width; of the rest, exactly one
    // column means LATIN.
    if (isWhitespace(ch))
        return CharType::SPACE;
    return get_width(ch) == 1 ? CharType::LATIN : CharType::ASIAN;
}

QString TextWrap::process_text_whitespace(const QString &text)
{
    // A run of any whitespace becomes one plain space. _wrap_line relies on this when it compares
    // tokens with " ".
    QString out;
    out.reserve(text.size());
    bool inRun = false;
    forEachCodePoint(text, [&](char32_t ch, QStringView unit) {
        if (isWhitespace(ch)) {
            if (!inRun)
                out.append(u' ');
            inRun = true;
        } else {
            out.append(unit);
            inRun = false;
        }
    });
    // Only the blanks written above can stand at the ends now.
    if (out.startsWith(u' '))
        out.remove(0, 1);
    if (out.endsWith(u' '))
        out.chop(1);
    return out;
}

QStringList TextWrap::split_long_token(const QString &token, int width)
{
    if (token.isEmpty())
        return {};
    if (width < 1)
        throw std::invalid_argument("a text cannot be wrapped to fewer than 1 column");
    // Cuts by character count, which equals columns for the narrow runs tokenizer builds. A wide
    // character arrives as a token of its own and stays whole, even when width is 1.
    const QList<QString> chars = codePoints(token);
    QStringList pieces;
    for (qsizetype i = 0; i < chars.size();) {
        qsizetype end = std::min(i + qsizetype(width), chars.size());
        // A path or an address breaks after its last separator that fits,
        // not inside a name; one at the piece's start would leave it alone.
        if (end < chars.size()) {
            // With width 5, "ab/cdef" is first cut at 5, then the search back from 'd' finds the
            // slash and gives "ab/" and "cdef". "/abcdef" at width 4 has a separator only at its
            // start, so it gives "/abc" and "def".
            for (qsizetype j = end - 1; j > i; --j) {
                if (isPathSeparator(chars[j])) {
                    end = j + 1;
                    break;
                }
            }
        }
        QString piece;
        for (qsizetype j = i; j < end; ++j)
            piece += chars[j];
        pieces.append(piece);
        i = end;
    }
    return pieces;
}

QStringList TextWrap::tokenizer(const QString &text)
{
    QStringList tokens;
    QString buffer;
    bool hasLast = false;
    CharType lastType = CharType::LATIN;
    forEachCodePoint(text, [&](char32_t ch, QStringView unit) {
        const CharType type = get_char_type(ch);
        // Only narrow characters gather into a run. Each blank and each wide character closes the
        // buffer before it, so a line may break on either side of a wide character.
        if (!buffer.isEmpty() && (!hasLast || type != lastType || type != CharType::LATIN)) {
            tokens.append(buffer);
            buffer.clear();
        }
        buffer.append(unit);
        lastType = type;
        hasLast = true;
    });
    // Runs even for an empty text, which therefore yields one empty token.
    tokens.append(buffer);
    return tokens;
}

std::pair<QString, bool> TextWrap::_wrap_line(const QString &text, int width, bool once)
{
    QString lineBuffer;
    int currentWidth = 0;
    QStringList wrappedLines;

    for (const QString &token : tokenizer(text)) {
        const int tokenWidth = get_text_width(token);
        // A blank at the start of a line is dropped, so a break between words leaves no indent.
        if (token == QStringLiteral(" ") && currentWidth == 0)
            continue;

        if (currentWidth + tokenWidth <= width) {
            lineBuffer += token;
            currentWidth += tokenWidth;
            // A full line is closed at once, so currentWidth is 0 when the next blank arrives and
            // that blank is skipped. "hello world" at width 5 becomes "hello" and "world".
            if (currentWidth == width) {
                wrappedLines.append(rstrip(lineBuffer));
                lineBuffer.clear();
                currentWidth = 0;
            }
        } else {
            if (currentWidth != 0)
                wrappedLines.append(rstrip(lineBuffer));
            const QStringList pieces = split_long_token(token, width);
            for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
                wrappedLines.append(rstrip(pieces[i]));
            // The last piece stays open, so following tokens can still join it on the same line.
            lineBuffer = pieces.isEmpty() ? QString() : pieces.last();
            currentWidth = get_text_width(lineBuffer);
        }
    }
    if (currentWidth != 0)
        wrappedLines.append(rstrip(lineBuffer));

    if (!once)
        return {wrappedLines.join(u'\n'), true};
    if (wrappedLines.isEmpty())
        return {QString(), true};
    const QString first = wrappedLines.takeFirst();
    // A single wide character over the limit emits one line only: no break follows it then.
    if (wrappedLines.isEmpty())
        return {first, true};
    // Only the first break is kept; the later lines are joined again with blanks. "aaa bbb ccc" at
    // width 3 gives "aaa", then "bbb ccc".
    return {first + u'\n' + wrappedLines.join(u' '), true};
}

std::pair<QString, bool> TextWrap::wrap(const QString &text, double width, bool once)
{
    const int columns = truncatedWidth(width);
    bool isWrapped = false;
    QStringList out;

    for (const Line &line : splitLines(text)) {
        const QString normalised = process_text_whitespace(text.mid(line.start, line.end - line.start));
        // A line that fits is still normalised but leaves isWrapped false. With fewer than 1
        // column, a line of positive width goes on to split_long_token, which throws
        // std::invalid_argument.
        if (get_text_width(normalised) <= columns) {
            out.append(normalised);
            continue;
        }
        const auto [wrapped, flag] = _wrap_line(normalised, columns, once);
        isWrapped = flag;
        out.append(wrapped);
        // With once set, work stops at the first line that was too wide; shorter lines before it
        // have passed through normalised.
        if (once) {
            // The rest keeps its own breaks and spacing, from the break that ended this line.
            return {rstrip(out.join(u'\n') + text.mid(line.end)), isWrapped};
        }
    }
    return {out.join(u'\n'), isWrapped};
}

} // namespace lumetta
