#pragma once

#include "app/common/stream/media_parser.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace cadmora::hls {

class PlaylistSyntaxError : public MediaLoadError
{
public:
    using MediaLoadError::MediaLoadError;
};

// A quoted value keeps its text without the quotes; `quoted` tells them apart.
struct Attribute
{
    QString name;
    QString value;
    bool quoted = false;
};

class AttributeList
{
public:
    void append(Attribute attribute) { m_items.append(std::move(attribute)); }
    // The last occurrence of a name wins.
    const Attribute *find(QStringView name) const;
    const QList<Attribute> &items() const { return m_items; }

private:
    QList<Attribute> m_items;
};

// Reads an attribute list (NAME=value,NAME="quoted, with commas",...).
// Throws PlaylistSyntaxError on an unterminated quote, a missing "=" or an
// empty name.
AttributeList parseAttributeList(QStringView text);

struct VariantStream
{
    QString uri;
    std::optional<Resolution> resolution;
    std::optional<QString> codecs;
    std::optional<double> frameRate;
};

struct Playlist
{
    // One per EXT-X-STREAM-INF, in playlist order; empty for a media playlist.
    QList<VariantStream> variants;
    // URI lines outside EXT-X-STREAM-INF: the media segments.
    int segmentCount = 0;
    bool endList = false;

    bool isMultivariant() const { return !variants.isEmpty(); }
};

// Reads a playlist's text. Throws PlaylistSyntaxError when the text does not
// start with #EXTM3U (its failure: NotPlaylist), when an EXT-X-STREAM-INF has
// no URI line, or when its RESOLUTION or FRAME-RATE cannot be read (its
// failure: DamagedPlaylist).
Playlist parsePlaylist(QStringView text);

// "1280x720" as (1280, 720); throws PlaylistSyntaxError.
Resolution parseResolution(QStringView text);

} // namespace cadmora::hls
