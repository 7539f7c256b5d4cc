/*
 * Reads HLS playlists from a view of the text, copying only what is kept. parsePlaylist goes line
 * by line and hands each stream tag to readStreamInf, whose VariantStream then waits for the next
 * URI line to complete it; a URI line with no tag waiting counts as a segment. scanAttributes
 * splits attribute lists for both readStreamInf and parseAttributeList. Syntax failures leave
 * through fail as PlaylistSyntaxError, so a caller gets either a whole result or an exception.
 */
#include "app/common/stream/hls_playlist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace cadmora::hls {

namespace {

// The default kind suits text already accepted as a playlist; only an empty text or a wrong first
// line passes NotPlaylist instead.
[[noreturn]] void fail(const QString &message, LoadFailure::Kind kind = LoadFailure::Kind::DamagedPlaylist)
{
    throw PlaylistSyntaxError(message.toStdString(), {kind});
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Non-negative decimal integer that fits an int.
std::optional<int> decimalInteger(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    // By hand: Qt's conversion goes through the locale and a copy of the text.
    qint64 value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Tested after each digit, the value is at most INT_MAX before the next step, so the
        // qint64 cannot overflow however long the text is: 2147483647 passes, 2147483648 is
        // refused.
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return int(value);
}

// A frame rate as written in playlists ("29.970", "25") is read without the
// locale machinery; any other form goes to Qt's own reading of numbers.
std::optional<double> frameRateValue(QStringView text)
{
    char plain[32];
    const qsizetype size = text.size();
    // Up to 31 characters fit the buffer. The length is enough, as from_chars takes a range and
    // needs no terminator.
    bool simple = size > 0 && size < qsizetype(sizeof plain);
    for (qsizetype i = 0; simple && i < size; ++i) {
        const char16_t c = text[i].unicode();
        simple = (c >= u'0' && c <= u'9') || c == u'.';
        plain[i] = char(c);
    }
    double value = 0;
    if (simple) {
        const auto [end, error] = std::from_chars(plain, plain + size, value);
        if (error == std::errc() && end == plain + size)
            return value;
    }
    bool ok = false;
    value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// An inline comparison with a literal: the length decides most names at once.
template<std::size_t N>
inline bool sameText(QStringView text, const char16_t (&literal)[N])
{
    // N counts the literal's terminating zero, hence N - 1. The comparison is case-sensitive.
    return text.size() == qsizetype(N - 1)
        && std::equal(literal, literal + N - 1, reinterpret_cast<const char16_t *>(text.data()));
}

// QChar::isSpace, decided inline for the characters playlists are made of.
inline bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r') || (u > 127 && c.isSpace());
}

// QStringView::trimmed, without a call for the usual text that has nothing to trim.
inline QStringView trimBlanks(QStringView text)
{
    // Text made only of blanks ends as an empty view. On a playlist line this also removes the
    // "\r" of a CRLF ending.
    qsizetype begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// One pass over an attribute list, handing each name and value to `visit` as
// views into the text (a quoted value without its quotes). Throws
// PlaylistSyntaxError as parseAttributeList describes.
template<class Visit>
void scanAttributes(QStringView text, Visit &&visit)
{
    const QChar *const data = text.data();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        while (i < size && isBlank(data[i]))
            ++i;
        if (i == size)
            break;
        if (data[i] == u',') {
            ++i; // tolerate an empty item, e.g. a trailing comma
            continue;
        }
        const qsizetype nameStart = i;
        // Stopping at a comma as well keeps "A,B=1" from being read as one name "A,B"; it fails
        // because A has no value.
        while (i < size && data[i] != u'=' && data[i] != u',')
            ++i;
        if (i == size || data[i] != u'=')
            fail(QStringLiteral("attribute `%1` has no value").arg(text.sliced(nameStart, i - nameStart).toString()));
        const QStringView name = trimBlanks(text.sliced(nameStart, i - nameStart));
        if (name.isEmpty())
            fail(QStringLiteral("attribute without a name at column %1").arg(nameStart + 1));
        ++i; // "="
        while (i < size && isBlank(data[i]))
            ++i;

        // A quoted value runs to the next quote, so its commas do not split it: CODECS="avc1,mp4a"
        // is one value. It is handed on untrimmed.
        if (i < size && data[i] == u'"') {
            qsizetype close = i + 1;
            while (close < size && data[close] != u'"')
                ++close;
            if (close == size)
                fail(QStringLiteral("attribute `%1` has an unterminated quoted value").arg(name.toString()));
            visit(name, text.sliced(i + 1, close - i - 1), true);
            i = close + 1;
            while (i < size && isBlank(data[i]))
                ++i;
            if (i < size && data[i] != u',')
                fail(QStringLiteral("unexpected text after the quoted value of `%1`").arg(name.toString()));
        } else {
            // An unquoted value may be empty: "A=,B=1" visits A with an empty text.
            const qsizetype valueStart = i;
            while (i < size && data[i] != u',')
                ++i;
            visit(name, trimBlanks(text.sliced(valueStart, i - valueStart)), false);
        }
        // This may step one past the end after the last item; the loop's test i < size still ends
        // it.
        ++i; // ","
    }
}

// Only three attributes are read, so the line is scanned once as views and
// nothing else is copied (the last occurrence of a name wins).
VariantStream readStreamInf(QStringView attributes, int lineNumber)
{
    QStringView resolution, codecs, frameRate;
    // The flags tell an absent attribute from an empty one: "RESOLUTION=" reaches parseResolution
    // and fails, while a missing one leaves the field unset.
    bool hasResolution = false, hasCodecs = false, hasFrameRate = false;
    try {
        scanAttributes(attributes, [&](QStringView name, QStringView value, bool) {
            if (sameText(name, u"RESOLUTION")) {
                resolution = value;
                hasResolution = true;
            } else if (sameText(name, u"FRAME-RATE")) {
                frameRate = value;
                hasFrameRate = true;
            } else if (sameText(name, u"CODECS")) {
                codecs = value;
                hasCodecs = true;
            }
        });
    } catch (const PlaylistSyntaxError &e) {
        // scanAttributes knows only its own piece of text, so its message is thrown again with the
        // playlist's line number in front.
        fail(QStringLiteral("Line %1: %2").arg(lineNumber).arg(QString::fromUtf8(e.what())));
    }
    VariantStream variant;
    if (hasResolution)
        variant.resolution = parseResolution(resolution);
    if (hasCodecs)
        variant.codecs = codecs.toString();
    if (hasFrameRate) {
        variant.frameRate = frameRateValue(frameRate);
        if (!variant.frameRate)
            fail(QStringLiteral("Line %1: FRAME-RATE `%2` is not a number").arg(lineNumber).arg(frameRate.toString()));
    }
    return variant;
}

} // namespace

const Attribute *AttributeList::find(QStringView name) const
{
    // Searched from the back so that the last of several equal names wins, as in readStreamInf.
    // The pointer leads into the list's own items.
    for (auto it = m_items.crbegin(); it != m_items.crend(); ++it) {
        if (it->name == name)
            return &*it;
    }
    return nullptr;
}

AttributeList parseAttributeList(QStringView text)
{
    AttributeList list;
    scanAttributes(text, [&list](QStringView name, QStringView value, bool quoted) {
        list.append(Attribute{name.toString(), value.toString(), quoted});
    });
    return list;
}

// Splits at the first "x" or "X": "1920x1080" gives x = 4, then 1920 and 1080. A missing side, a
// sign, a blank or a second "x" makes decimalInteger refuse, and the whole text fails.
Resolution parseResolution(QStringView text)
{
    qsizetype x = 0;
    while (x < text.size() && text[x] != u'x' && text[x] != u'X')
        ++x;
    if (x == text.size())
        x = -1;
    const std::optional<int> width = x > 0 ? decimalInteger(text.left(x)) : std::nullopt;
    const std::optional<int> height = x > 0 ? decimalInteger(text.mid(x + 1)) : std::nullopt;
    if (!width || !height)
        fail(QStringLiteral("RESOLUTION `%1` is not WIDTHxHEIGHT").arg(text.toString()));
    return Resolution{*width, *height};
}

Playlist parsePlaylist(QStringView text)
{
    static constexpr QStringView kHeader = u"#EXTM3U";
    static constexpr QStringView kStreamInf = u"#EXT-X-STREAM-INF";
    static constexpr QStringView kEndList = u"#EXT-X-ENDLIST";

    Playlist playlist;
    std::optional<VariantStream> pending;
    qsizetype pendingStart = 0;
    int pendingLine = 0;
    int lineNumber = 0;
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (pos < size) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = size;
        const qsizetype lineStart = pos;
        const QStringView line = trimBlanks(text.sliced(pos, end - pos));
        // At the last line this passes the end of the text, which ends the loop; a final newline
        // adds no extra line.
        pos = end + 1;
        ++lineNumber;

        if (lineNumber == 1) {
            if (line != kHeader)
                fail(QStringLiteral("Not an HLS playlist: the first line is not #EXTM3U"), LoadFailure::Kind::NotPlaylist);
            continue;
        }
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('#'))) {
            // The tag must end there or go on with a colon, or a longer tag name with the same
            // beginning would be taken for it.
            if (line.startsWith(kStreamInf)
                && (line.size() == kStreamInf.size() || line[kStreamInf.size()] == QLatin1Char(':'))) {
                // Blank lines, comments and other tags may stand between a stream tag and its URI,
                // but not a second stream tag. The error names the line of the tag left waiting.
                if (pending)
                    fail(QStringLiteral("Line %1: EXT-X-STREAM-INF has no URI").arg(pendingLine));
                const QStringView attributes = line.size() > kStreamInf.size() ? line.sliced(kStreamInf.size() + 1) : QStringView();
                pending = readStreamInf(attributes, lineNumber);
                pendingStart = lineStart;
                pendingLine = lineNumber;
            } else if (line == kEndList) {
                playlist.endList = true;
            }
            continue;
        }
        if (pending) {
            pending->uri = line.toString();
            // Room for the rest at once, judged by the first variant's share of the text.
            if (playlist.variants.isEmpty())
                playlist.variants.reserve(1 + (size - pos) / std::max<qsizetype>(pos - pendingStart, 64));
            playlist.variants.append(std::move(*pending));
            // A moved-from optional still holds a value; without the reset the next URI line would
            // be appended as another variant.
            pending.reset();
        } else {
            ++playlist.segmentCount;
        }
    }
    // Only an empty text gets here with no line counted.
    if (lineNumber == 0)
        fail(QStringLiteral("Not an HLS playlist: it is empty"), LoadFailure::Kind::NotPlaylist);
    if (pending)
        fail(QStringLiteral("Line %1: EXT-X-STREAM-INF has no URI").arg(pendingLine));
    return playlist;
}

} // namespace cadmora::hls
