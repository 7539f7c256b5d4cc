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

// A batch of a hundred thousand downloads is about 15 MiB. A bigger file is
// one chosen by mistake (a log, a renamed video): read whole on the GUI
// thread it would stall the window and could take gigabytes.
inline constexpr qint64 kMaxBatchFileBytes = 32 * 1024 * 1024;

// Reads the whole file strictly as UTF-8 and splits each trimmed line at every
// comma into exactly two parts. Throws BatchFileError for any fault, a file
// larger than kMaxBatchFileBytes included.
QList<BatchEntry> readBatchFile(const QString &path);

// The downloads a batch file gives, and how many of its lines give none.
struct BatchTasks
{
    // (save name, address), in the order of the lines.
    QList<BatchEntry> entries;
    int skipped = 0;
};

// The reader the home page uses: any fault gives an empty list and one entry
// in the "download" log.
class BatchM3U8FileParser
{
public:
    QList<BatchEntry> parse(const QString &file) const;

    // The file's entries as downloads: each name made safe as a file name
    // (adjustFileName, the first without a byte-order mark), each address
    // trimmed. A line whose name or address is then
    // empty ("." or ".." as the name) is skipped and counted. A faulty file
    // gives nothing, with nothing skipped.
    BatchTasks tasks(const QString &file) const;
};

} // namespace cadmora
