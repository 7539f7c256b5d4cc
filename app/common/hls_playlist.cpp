/*
 * Reads the variant streams and the end mark out of the text of an HLS playlist. parsePlaylist
 * walks the lines; readStreamInf makes a variant from a stream tag, and that variant waits until
 * the next URI line completes it. The tag's attributes are first split into a list by
 * parseAttributeList, then looked up by name. A syntax fault is thrown as PlaylistSyntaxError, so
 * the caller gets a whole playlist or none.
 */
#include "app/common/hls_playlist.h"

#include <cmath>

namespace cadmora::hls {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw PlaylistSyntaxError(message.toStdString());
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
    // The digits are checked first because toInt would also take a sign; toInt then rejects what
    // overflows, so 4294967296 gives nullopt.
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

VariantStream readStreamInf(QStringView attributes, int lineNumber)
{
    VariantStream variant;
    AttributeList list;
    // parseAttributeList knows no line numbers, so its error is caught and thrown again with the
    // line in front.
    try {
        list = parseAttributeList(attributes);
    } catch (const PlaylistSyntaxError &e) {
        fail(QStringLiteral("Line %1: %2").arg(lineNumber).arg(QString::fromUtf8(e.what())));
    }
    if (const Attribute *resolution = list.find(u"RESOLUTION"))
        variant.resolution = parseResolution(resolution->value);
    if (const Attribute *codecs = list.find(u"CODECS"))
        variant.codecs = codecs->value;
    if (const Attribute *frameRate = list.find(u"FRAME-RATE")) {
        bool ok = false;
        const double value = QStringView(frameRate->value).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            fail(QStringLiteral("Line %1: FRAME-RATE `%2` is not a number").arg(lineNumber).arg(frameRate->value));
        variant.frameRate = value;
    }
    return variant;
}

} // namespace

const Attribute *AttributeList::find(QStringView name) const
{
    // The search runs from the back, so the last of several attributes with the same name wins.
    // The pointer leads into the list and holds only while the list lives unchanged.
    for (auto it = m_items.crbegin(); it != m_items.crend(); ++it) {
        if (it->name == name)
            return &*it;
    }
    return nullptr;
}

// One index moves over the text, and each round reads a name up to "=" and a value up to the next
// comma. Commas within quotes belong to the value: CODECS="avc1,mp4a",FRAME-RATE=25 gives two
// attributes, the first with the value avc1,mp4a. Empty text gives an empty list.
AttributeList parseAttributeList(QStringView text)
{
    AttributeList list;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        while (i < size && isBlank(text[i]))
            ++i;
        if (i == size)
            break;
        if (text[i] == QLatin1Char(',')) {
            ++i; // tolerate an empty item, e.g. a trailing comma
            continue;
        }
        const qsizetype nameStart = i;
        // Stopping at a comma too makes "A,B=1" fail for A, which has no value, instead of giving
        // an attribute named "A,B".
        while (i < size && text[i] != QLatin1Char('=') && text[i] != QLatin1Char(','))
            ++i;
        if (i == size || text[i] != QLatin1Char('='))
            fail(QStringLiteral("attribute `%1` has no value").arg(text.mid(nameStart, i - nameStart).toString()));
        const QStringView name = text.mid(nameStart, i - nameStart).trimmed();
        if (name.isEmpty())
            fail(QStringLiteral("attribute without a name at column %1").arg(nameStart + 1));
        ++i; // "="
        while (i < size && isBlank(text[i]))
            ++i;

        Attribute attribute;
        attribute.name = name.toString();
        if (i < size && text[i] == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                fail(QStringLiteral("attribute `%1` has an unterminated quoted value").arg(attribute.name));
            attribute.value = text.mid(i + 1, close - i - 1).toString();
            attribute.quoted = true;
            i = close + 1;
            while (i < size && isBlank(text[i]))
                ++i;
            if (i < size && text[i] != QLatin1Char(','))
                fail(QStringLiteral("unexpected text after the quoted value of `%1`").arg(attribute.name));
        } else {
            const qsizetype valueStart = i;
            while (i < size && text[i] != QLatin1Char(','))
                ++i;
            // An unquoted value may be empty: "A=" gives an empty string and no error.
            attribute.value = text.mid(valueStart, i - valueStart).trimmed().toString();
        }
        list.append(std::move(attribute));
        // After the last item this goes one past the end, which the loop's condition allows for.
        ++i; // ","
    }
    return list;
}

Resolution parseResolution(QStringView text)
{
    // The separator may be in either case and needs digits on both sides: 1920x1080 splits at
    // index 4, while "x1080" and "1920x" fail.
    const qsizetype x = text.indexOf(QLatin1Char('x'), 0, Qt::CaseInsensitive);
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
    int pendingLine = 0;
    int lineNumber = 0;
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (pos < size) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = size;
        // Trimming also drops the carriage return of a CRLF line end.
        const QStringView line = text.mid(pos, end - pos).trimmed();
        pos = end + 1;
        ++lineNumber;

        if (lineNumber == 1) {
            if (line != kHeader)
                fail(QStringLiteral("Not an HLS playlist: the first line is not #EXTM3U"));
            continue;
        }
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('#'))) {
            // The tag must end here or go on with a colon, so a longer tag name with the same
            // beginning is not taken for it. A tag without a colon gives a variant with no
            // attributes.
            if (line.startsWith(kStreamInf)
                && (line.size() == kStreamInf.size() || line[kStreamInf.size()] == QLatin1Char(':'))) {
                // A second tag before any URI is an error, reported with the line of the first
                // tag.
                if (pending)
                    fail(QStringLiteral("Line %1: EXT-X-STREAM-INF has no URI").arg(pendingLine));
                const QStringView attributes = line.size() > kStreamInf.size() ? line.sliced(kStreamInf.size() + 1) : QStringView();
                pending = readStreamInf(attributes, lineNumber);
                pendingLine = lineNumber;
            } else if (line == kEndList) {
                playlist.endList = true;
            }
            // Other tags and comments are skipped and leave a waiting variant as it is, so they
            // may stand between a stream tag and its URI.
            continue;
        }
        // A URI with no waiting variant, such as a segment of a media playlist, is passed over;
        // that playlist parses with no variants.
        if (pending) {
            pending->uri = line.toString();
            playlist.variants.append(std::move(*pending));
            pending.reset();
        }
    }
    // The count stays 0 only for empty text, as the header check inside the loop never ran.
    if (lineNumber == 0)
        fail(QStringLiteral("Not an HLS playlist: it is empty"));
    if (pending)
        fail(QStringLiteral("Line %1: EXT-X-STREAM-INF has no URI").arg(pendingLine));
    return playlist;
}

} // namespace cadmora::hls
