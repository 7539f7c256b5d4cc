#pragma once

#include "app/service/names/save_name_limit.h"

#include <QList>
#include <QPair>
#include <QString>

#include <stdexcept>

namespace cadmora {

// Why a batch file gives no task. what() is for the log; reason() tells the
// user which line is at fault and what is wrong with it.
class BatchFileError : public std::runtime_error
{
public:
    enum class Kind { Unreadable, TooLarge, NotUtf8, EmptyLine, NoComma, Commas };

    // `line` counts from 1, 0 for the whole file; `detail` is the system's
    // reason for an unreadable file, the number of commas for Commas.
    BatchFileError(Kind kind, const QString &path, int line = 0, const QString &detail = QString());

    Kind kind() const { return m_kind; }
    int line() const { return m_line; }
    QString reason() const;

private:
    Kind m_kind;
    int m_line;
    QString m_detail;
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

// The lines of a batch file that give no download, and why.
struct BatchSkips
{
    bool isEmpty() const { return unusable.isEmpty() && tooLong.isEmpty(); }

    // The numbers (from 1) of lines whose name or address is empty once made safe.
    QList<int> unusable;
    // The numbers (from 1) of lines whose name `limit` does not take.
    QList<int> tooLong;
    SaveNameLimit limit;
    // Why the whole file gives nothing (BatchFileError::reason); empty for a
    // file that was read. Beside a line that breaks the format, the lines
    // above are those the file would skip once mended.
    QString fault;
};

// The downloads a batch file gives, and what of it gives none.
struct BatchTasks
{
    // (save name, address), in the order of the lines.
    QList<BatchEntry> entries;
    BatchSkips skips;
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
    // empty ("." or ".." as the name) is skipped and counted, and so is one
    // whose name is longer than `limit` takes for a new download. A faulty
    // file gives nothing and its fault is told; where a line breaks the
    // format, the other lines it would skip are told with it.
    BatchTasks tasks(const QString &file, const SaveNameLimit &limit = SaveNameLimit()) const;
};

} // namespace cadmora
