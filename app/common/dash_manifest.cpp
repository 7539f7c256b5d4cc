/*
 * Reads a DASH MPD in one streaming pass into a Manifest: the MPD's type, the number of periods,
 * and the adaptation sets and representations of the first period. A stack of scopes mirrors the
 * open elements, so an element counts only under its proper parent and in the root's namespace;
 * the rest is passed over. Malformed XML, a wrong root and a width or height that is no whole
 * number all leave through fail() as a ManifestSyntaxError.
 */
#include "app/common/dash_manifest.h"

#include <QXmlStreamReader>

#include <vector>

namespace cadmora::dash {

namespace {

// The message is filled in last, so a `%1` quoted from the document stays as it is.
[[noreturn]] void fail(const QXmlStreamReader &reader, const QString &message)
{
    throw ManifestSyntaxError(
        QStringLiteral("Line %1, column %2: %3").arg(reader.lineNumber()).arg(reader.columnNumber()).arg(message).toStdString());
}

// Matches only attributes without a namespace, so `xlink:type` is not taken for `type`. A blank
// attribute gives an empty string, an absent one nullopt.
std::optional<QString> textAttribute(const QXmlStreamAttributes &attributes, QStringView name)
{
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.namespaceUri().isEmpty() && attribute.name() == name)
            return attribute.value().toString();
    }
    return std::nullopt;
}

std::optional<int> integerAttribute(const QXmlStreamReader &reader, QStringView name)
{
    const std::optional<QString> text = textAttribute(reader.attributes(), name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // " 1920 " gives 1920; "", "19.5", "0x780" and numbers beyond int leave ok false.
    const int value = QStringView(*text).trimmed().toInt(&ok, 10);
    if (!ok)
        fail(reader, QStringLiteral("%1 `%2` is not a whole number").arg(name.toString(), *text));
    return value;
}

enum class Scope { Mpd, FirstPeriod, AdaptationSet, Other };

} // namespace

Manifest parseManifest(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    Manifest manifest;
    QString dashNamespace;
    bool sawRoot = false;
    // One entry per open element; the reader itself is not recursive, so deep
    // documents cost memory, not stack.
    std::vector<Scope> scopes;

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = reader.name();
            const QStringView ns = reader.namespaceUri();
            if (scopes.empty()) {
                if (name != QLatin1String("MPD")
                    || !(ns.isEmpty() || ns == QLatin1String(kMpdNamespace)))
                    fail(reader, QStringLiteral("the root element is not a DASH MPD"));
                // The root may have the DASH namespace or none; whichever it has, the elements
                // below must share it to count.
                dashNamespace = ns.toString();
                sawRoot = true;
                manifest.type = textAttribute(reader.attributes(), u"type");
                scopes.push_back(Scope::Mpd);
                continue;
            }
            const Scope parent = scopes.back();
            Scope scope = Scope::Other;
            if (ns == dashNamespace) {
                if (parent == Scope::Mpd && name == QLatin1String("Period")) {
                    // Later periods are counted but keep Scope::Other, so their adaptation sets
                    // are ignored: two periods give periodCount 2 and the sets of the first.
                    if (++manifest.periodCount == 1) {
                        manifest.firstPeriod.emplace();
                        scope = Scope::FirstPeriod;
                    }
                } else if (parent == Scope::FirstPeriod && name == QLatin1String("AdaptationSet")) {
                    auto &sets = manifest.firstPeriod->adaptationSets;
                    if (!sets)
                        sets.emplace();
                    AdaptationSet set;
                    set.contentType = textAttribute(reader.attributes(), u"contentType");
                    set.mimeType = textAttribute(reader.attributes(), u"mimeType");
                    sets->append(std::move(set));
                    scope = Scope::AdaptationSet;
                } else if (parent == Scope::AdaptationSet && name == QLatin1String("Representation")) {
                    // The set was appended at its start tag, so last() is the one now open.
                    auto &representations = manifest.firstPeriod->adaptationSets->last().representations;
                    if (!representations)
                        representations.emplace();
                    Representation representation;
                    const QXmlStreamAttributes attributes = reader.attributes();
                    representation.id = textAttribute(attributes, u"id");
                    representation.codecs = textAttribute(attributes, u"codecs");
                    representation.mimeType = textAttribute(attributes, u"mimeType");
                    representation.frameRate = textAttribute(attributes, u"frameRate");
                    representation.width = integerAttribute(reader, u"width");
                    representation.height = integerAttribute(reader, u"height");
                    representations->append(std::move(representation));
                }
            }
            // Unknown elements are pushed too, so that each end tag pops its own entry.
            scopes.push_back(scope);
        } else if (token == QXmlStreamReader::EndElement) {
            scopes.pop_back();
        }
    }
    // A reader error also ends the loop, so it must be checked before the manifest is returned.
    if (reader.hasError())
        fail(reader, reader.errorString());
    if (!sawRoot)
        fail(reader, QStringLiteral("the document has no MPD element"));
    return manifest;
}

} // namespace cadmora::dash
