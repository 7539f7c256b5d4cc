#pragma once

#include "app/common/stream/media_parser.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace cadmora::dash {

class ManifestSyntaxError : public MediaLoadError
{
public:
    using MediaLoadError::MediaLoadError;
};

// What an AdaptationSet may state once for all its Representations; an empty
// text is read as no attribute.
struct CommonAttributes
{
    std::optional<QString> codecs;
    std::optional<QString> mimeType;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<QString> frameRate;
};

// Its common attributes as they apply to it: its own, else its
// AdaptationSet's (a width of 0 is no width of its own).
struct Representation : CommonAttributes
{
    std::optional<QString> id;
};

// The set's own attributes; a list that is absent when the element has no
// child of that kind.
struct AdaptationSet : CommonAttributes
{
    std::optional<QString> contentType;
    std::optional<QList<Representation>> representations;
};

struct Period
{
    std::optional<QList<AdaptationSet>> adaptationSets;
};

struct Manifest
{
    std::optional<QString> type;
    int periodCount = 0;
    // Only the first period is ever read, so only it is kept.
    std::optional<Period> firstPeriod;
};

// Reads a whole manifest; throws ManifestSyntaxError when the document is not
// well-formed XML, its root is not an MPD element, or a width or height is not
// a whole number. Its failure is NotManifest when no MPD element was begun,
// DamagedManifest when the MPD itself is at fault. A namespace prefix that is
// never declared is no fault: such a name is read as it stands.
Manifest parseManifest(const QByteArray &xml);

} // namespace cadmora::dash
