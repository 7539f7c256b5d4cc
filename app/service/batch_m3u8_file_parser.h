#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <stdexcept>

namespace cadmora {

class BatchFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

using BatchEntry = QPair<QString, QString>; // (file name, address)

// Reads the whole file strictly as UTF-8 and splits each trimmed line at every
// comma into exactly two parts. Throws BatchFileError for any fault.
QList<BatchEntry> readBatchFile(const QString &path);

// The reader the home page uses: any fault gives an empty list and one entry
// in the "download" log.
class BatchM3U8FileParser
{
public:
    QList<BatchEntry> parse(const QString &file) const;
};

} // namespace cadmora
