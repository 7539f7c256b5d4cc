#include "uuid_utils.h"

#include <QMutex>
#include <QRandomGenerator>

#include <chrono>

namespace cadmora {

namespace {

// 100-ns intervals between 1582-10-15 (the UUID epoch) and 1970-01-01.
constexpr quint64 UUID_EPOCH_OFFSET = 0x01B21DD213814000ULL;

} // namespace

QString UUIDUtils::getUUID()
{
    static QMutex mutex;
    static quint64 lastTimestamp = 0;
    // A random node with the multicast bit set: no hardware address is exposed,
    // as the standard allows.
    static const quint64 node = (QRandomGenerator::system()->generate64() & 0xFFFFFFFFFFFFULL)
        | 0x010000000000ULL;
    static const quint16 clockSeq = quint16(QRandomGenerator::system()->generate() & 0x3FFF);

    const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    quint64 timestamp = quint64(since1970.count() / 100) + UUID_EPOCH_OFFSET;
    {
        // Two identifiers made within one clock tick must still differ.
        QMutexLocker locker(&mutex);
        if (timestamp <= lastTimestamp)
            timestamp = lastTimestamp + 1;
        lastTimestamp = timestamp;
    }

    const quint32 timeLow = quint32(timestamp & 0xFFFFFFFFULL);
    const quint16 timeMid = quint16((timestamp >> 32) & 0xFFFF);
    const quint16 timeHiVersion = quint16(((timestamp >> 48) & 0x0FFF) | 0x1000);
    const quint16 clockSeqVariant = quint16(clockSeq | 0x8000);

    return QStringLiteral("%1%2%3%4%5")
        .arg(timeLow, 8, 16, QLatin1Char('0'))
        .arg(timeMid, 4, 16, QLatin1Char('0'))
        .arg(timeHiVersion, 4, 16, QLatin1Char('0'))
        .arg(clockSeqVariant, 4, 16, QLatin1Char('0'))
        .arg(node, 12, 16, QLatin1Char('0'));
}

} // namespace cadmora
