#include "app/common/stream/dash_manifest.h"

#include <expat.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace cadmora::dash {

namespace {

// The elements whose children are read; everything else is counted through.
enum class Scope { Mpd, FirstPeriod, AdaptationSet };

struct Name
{
    std::string_view uri;
    std::string_view local;
};

// Prefixes are resolved here rather than by expat, which refuses a whole
// document over one prefix that is never declared, where players read on. Only
// the elements that are read keep their declarations in force, so nothing
// inside a skipped element is ever looked at.
class Namespaces
{
public:
    std::size_t mark() const { return m_bindings.size(); }
    void dropTo(std::size_t mark) { m_bindings.erase(m_bindings.begin() + std::ptrdiff_t(mark), m_bindings.end()); }

    // Puts the element's own declarations in force and answers its name. A
    // prefix that is declared nowhere leaves the name as it stands, in no namespace.
    Name resolve(const XML_Char *qualified, const XML_Char **attributes)
    {
        for (const XML_Char **a = attributes; *a; a += 2) {
            const std::string_view attribute(*a);
            if (attribute == "xmlns")
                m_bindings.push_back({std::string(), a[1]});
            else if (attribute.compare(0, 6, "xmlns:") == 0)
                m_bindings.push_back({std::string(attribute.substr(6)), a[1]});
        }
        const std::string_view whole(qualified);
        const std::size_t colon = whole.find(':');
        const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : whole.substr(0, colon);
        for (auto binding = m_bindings.crbegin(); binding != m_bindings.crend(); ++binding) {
            if (binding->prefix == prefix)
                return {binding->uri, colon == std::string_view::npos ? whole : whole.substr(colon + 1)};
        }
        return {std::string_view(), whole};
    }

private:
    struct Binding
    {
        std::string prefix; // empty for the default namespace
        std::string uri;
    };
    std::vector<Binding> m_bindings;
};

// Only attributes without a namespace count (a prefixed one belongs to another vocabulary).
const XML_Char *attribute(const XML_Char **attributes, const char *name)
{
    for (const XML_Char **a = attributes; *a; a += 2) {
        if (std::strcmp(*a, name) == 0)
            return a[1];
    }
    return nullptr;
}

std::optional<QString> textAttribute(const XML_Char **attributes, const char *name)
{
    if (const XML_Char *value = attribute(attributes, name))
        return QString::fromUtf8(value);
    return std::nullopt;
}

// An empty value states nothing, so that it gives way to the set's.
std::optional<QString> statedText(const XML_Char **attributes, const char *name)
{
    std::optional<QString> text = textAttribute(attributes, name);
    if (text && text->isEmpty())
        text.reset();
    return text;
}

// Packagers state on the set what its representations share.
void inherit(CommonAttributes &own, const CommonAttributes &set)
{
    if (!own.codecs)
        own.codecs = set.codecs;
    if (!own.mimeType)
        own.mimeType = set.mimeType;
    if (!own.frameRate)
        own.frameRate = set.frameRate;
    if (!own.width || *own.width == 0)
        own.width = set.width;
    if (!own.height)
        own.height = set.height;
}

class ManifestReader
{
public:
    ManifestReader()
        : m_parser(XML_ParserCreate(nullptr))
    {
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, &ManifestReader::onStart, &ManifestReader::onEnd);
    }
    ~ManifestReader() { XML_ParserFree(m_parser); }
    ManifestReader(const ManifestReader &) = delete;
    ManifestReader &operator=(const ManifestReader &) = delete;

    Manifest read(const QByteArray &xml)
    {
        if (!m_parser)
            throw ManifestSyntaxError("cannot make an XML reader");
        const XML_Status status = XML_Parse(m_parser, xml.constData(), int(xml.size()), XML_TRUE);
        if (!m_failure.isEmpty())
            throw ManifestSyntaxError(m_failure.toStdString(), {m_failureKind});
        // Text that breaks off inside an MPD is a damaged manifest; one that
        // is not XML from its start (an HTML page) is none at all.
        if (status != XML_STATUS_OK)
            fail(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(m_parser))),
                 m_sawRoot ? LoadFailure::Kind::DamagedManifest : LoadFailure::Kind::NotManifest);
        if (!m_sawRoot)
            fail(QStringLiteral("the document has no MPD element"), LoadFailure::Kind::NotManifest);
        return std::move(m_manifest);
    }

private:
    [[noreturn]] void fail(const QString &message, LoadFailure::Kind kind) const
    {
        throw ManifestSyntaxError(where(message).toStdString(), {kind});
    }

    QString where(const QString &message) const
    {
        return QStringLiteral("Line %1, column %2: %3")
            .arg(XML_GetCurrentLineNumber(m_parser))
            .arg(XML_GetCurrentColumnNumber(m_parser) + 1)
            .arg(message);
    }

    // A handler must not throw through the C library: it records the failure and stops the parse.
    void stop(const QString &message, LoadFailure::Kind kind = LoadFailure::Kind::DamagedManifest)
    {
        m_failure = where(message);
        m_failureKind = kind;
        XML_StopParser(m_parser, XML_FALSE);
    }

    std::optional<int> integerAttribute(const XML_Char **attributes, const char *name)
    {
        const XML_Char *text = attribute(attributes, name);
        if (!text)
            return std::nullopt;
        bool ok = false;
        const int value = QByteArray::fromRawData(text, qsizetype(std::strlen(text))).trimmed().toInt(&ok, 10);
        if (!ok) {
            stop(QStringLiteral("%1 `%2` is not a whole number")
                     .arg(QString::fromUtf8(name), QString::fromUtf8(text)));
            return std::nullopt;
        }
        return value;
    }

    CommonAttributes commonAttributes(const XML_Char **attributes)
    {
        CommonAttributes common;
        common.codecs = statedText(attributes, "codecs");
        common.mimeType = statedText(attributes, "mimeType");
        common.frameRate = statedText(attributes, "frameRate");
        common.width = integerAttribute(attributes, "width");
        common.height = integerAttribute(attributes, "height");
        return common;
    }

    static void XMLCALL onStart(void *data, const XML_Char *name, const XML_Char **attributes)
    {
        static_cast<ManifestReader *>(data)->start(name, attributes);
    }

    static void XMLCALL onEnd(void *data, const XML_Char *)
    {
        auto *reader = static_cast<ManifestReader *>(data);
        if (reader->m_skipped > 0) {
            --reader->m_skipped;
        } else if (!reader->m_scopes.empty()) {
            reader->m_namespaces.dropTo(reader->m_scopes.back().bindings);
            reader->m_scopes.pop_back();
        }
    }

    void start(const XML_Char *rawName, const XML_Char **attributes)
    {
        // Nothing below a skipped element is read: segment templates and
        // timelines, later periods, other vocabularies.
        if (m_skipped > 0) {
            ++m_skipped;
            return;
        }
        const std::size_t bindings = m_namespaces.mark();
        const Name name = m_namespaces.resolve(rawName, attributes);
        if (m_scopes.empty()) {
            // Packagers disagree on the namespace's spelling ("urn:mpeg:DASH:schema:MPD:2011"
            // among them): the root is known by its name, its children by its namespace.
            if (name.local != "MPD") {
                stop(QStringLiteral("the root element is not a DASH MPD"), LoadFailure::Kind::NotManifest);
                return;
            }
            m_namespace = std::string(name.uri);
            m_sawRoot = true;
            m_manifest.type = textAttribute(attributes, "type");
            m_scopes.push_back({Scope::Mpd, bindings});
            return;
        }
        const Scope parent = m_scopes.back().scope;
        if (name.uri == m_namespace) {
            if (parent == Scope::Mpd && name.local == "Period") {
                // Later periods are only counted.
                if (++m_manifest.periodCount == 1) {
                    m_manifest.firstPeriod.emplace();
                    m_scopes.push_back({Scope::FirstPeriod, bindings});
                    return;
                }
            } else if (parent == Scope::FirstPeriod && name.local == "AdaptationSet") {
                auto &sets = m_manifest.firstPeriod->adaptationSets;
                if (!sets)
                    sets.emplace();
                sets->append(AdaptationSet{commonAttributes(attributes), textAttribute(attributes, "contentType"),
                                           std::nullopt});
                m_scopes.push_back({Scope::AdaptationSet, bindings});
                return;
            } else if (parent == Scope::AdaptationSet && name.local == "Representation") {
                AdaptationSet &set = m_manifest.firstPeriod->adaptationSets->last();
                if (!set.representations)
                    set.representations.emplace();
                Representation representation{commonAttributes(attributes), textAttribute(attributes, "id")};
                inherit(representation, set);
                set.representations->append(std::move(representation));
            }
        }
        m_namespaces.dropTo(bindings);
        m_skipped = 1;
    }

    XML_Parser m_parser;
    Manifest m_manifest;
    std::string m_namespace;
    bool m_sawRoot = false;
    struct OpenScope
    {
        Scope scope;
        // The declarations in force before it opened.
        std::size_t bindings;
    };
    // The reader keeps no stack of its own per level: deep documents cost
    // neither stack nor much memory here.
    std::vector<OpenScope> m_scopes;
    Namespaces m_namespaces;
    qint64 m_skipped = 0;
    QString m_failure;
    LoadFailure::Kind m_failureKind = LoadFailure::Kind::DamagedManifest;
};

} // namespace

Manifest parseManifest(const QByteArray &xml)
{
    return ManifestReader().read(xml);
}

} // namespace cadmora::dash
