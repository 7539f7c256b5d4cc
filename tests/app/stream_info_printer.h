/*
 * Turns a StreamInfo into one line of text for a failed QCOMPARE, with a dash for each absent
 * field and "1920x?" when only the height is unknown.
 */
#pragma once

#include "app/common/stream/media_parser.h"

#include <QtTest>

// Readable failure messages for QCOMPARE on stream records.
namespace cadmora {

inline char *toString(const StreamInfo &info)
{
    const QString resolution = info.resolution
        ? QStringLiteral("%1x%2").arg(info.resolution->width).arg(info.resolution->height ? QString::number(*info.resolution->height) : QStringLiteral("?"))
        : QStringLiteral("-");
    const QString text = QStringLiteral("StreamInfo(%1, %2, %3)")
                             .arg(resolution, info.codecs ? *info.codecs : QStringLiteral("-"),
                                  info.frame_rate ? QString::number(*info.frame_rate, 'g', 17) : QStringLiteral("-"));
    // QtTest releases this text with delete[], so it has to be a qstrdup copy.
    return qstrdup(text.toUtf8().constData());
}

} // namespace cadmora
