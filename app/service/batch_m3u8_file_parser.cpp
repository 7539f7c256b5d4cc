#include "batch_m3u8_file_parser.h"

#include "app/common/exception_handler.h"
#include "app/common/utils.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

#include <optional>

namespace cadmora {

namespace {

// Windows editors begin a UTF-8 file with it: an invisible character that is
// no part of the first video's name.
constexpr QChar kByteOrderMark{0xFEFF};

// Line ends are "\n", "\r\n" and a lone "\r"; a final line end adds no line.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    QString current;
    bool pending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        pending = true;
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            lines.append(current);
            current.clear();
            pending = false;
        } else {
            current.append(c);
        }
    }
    if (pending)
        lines.append(current);
    return lines;
}

// The number (from 1) of the first line that is not UTF-8 by itself, as
// splitLines counts lines; 0 for none. A line end is never part of a
// character, so a file's first undecodable character lies on that line.
int firstUndecodableLine(const QByteArray &bytes)
{
    int line = 1;
    qsizetype begin = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        const bool end = i == bytes.size();
        if (!end && bytes.at(i) != '\n' && bytes.at(i) != '\r')
            continue;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Decoded only once converted to text.
        const QString text = decoder.decode(QByteArrayView(bytes).sliced(begin, i - begin));
        if (decoder.hasError())
            return line;
        if (!end && bytes.at(i) == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        begin = i + 1;
        ++line;
    }
    return 0;
}

QString englishText(BatchFileError::Kind kind, const QString &path, int line, const QString &detail)
{
    using Kind = BatchFileError::Kind;
    switch (kind) {
    case Kind::Unreadable:
        return QStringLiteral("cannot open %1: %2").arg(path, detail);
    case Kind::TooLarge:
        return QStringLiteral("%1 is larger than a batch file can be (%2 bytes)").arg(path).arg(kMaxBatchFileBytes);
    case Kind::NotUtf8:
        return QStringLiteral("%1 is not valid UTF-8 (line %2)").arg(path).arg(line);
    case Kind::EmptyLine:
    case Kind::NoComma:
    case Kind::Commas:
        break;
    }
    return QStringLiteral("line %1 of %2 is not \"name,address\"").arg(line).arg(path);
}

} // namespace

BatchFileError::BatchFileError(Kind kind, const QString &path, int line, const QString &detail)
    : std::runtime_error(englishText(kind, path, line, detail).toStdString())
    , m_kind(kind)
    , m_line(line)
    , m_detail(detail)
{}

QString BatchFileError::reason() const
{
    switch (m_kind) {
    case Kind::Unreadable:
        return QCoreApplication::translate("BatchFile", "The batch file cannot be read: %1").arg(m_detail);
    case Kind::TooLarge:
        return QCoreApplication::translate("BatchFile", "The file is larger than a batch file can be (%1 MiB)")
            .arg(kMaxBatchFileBytes / (1024 * 1024));
    case Kind::NotUtf8:
        return QCoreApplication::translate("BatchFile", "Line %1 is not UTF-8 text: save the file as UTF-8")
            .arg(m_line);
    case Kind::EmptyLine:
        return QCoreApplication::translate("BatchFile",
                                           "Line %1 is empty: each line must be \"file name,address\"")
            .arg(m_line);
    case Kind::NoComma:
        return QCoreApplication::translate("BatchFile", "Line %1 has no comma between the file name and the address")
            .arg(m_line);
    case Kind::Commas:
        return QCoreApplication::translate("BatchFile", "Line %1 has %2 commas: it may have only the one between the "
                                                        "file name and the address")
            .arg(m_line)
            .arg(m_detail);
    }
    return QString();
}

namespace {

// The well-formed lines of a batch file, each with its number (from 1), and
// the first line that breaks the format.
struct BatchLines
{
    QList<QPair<int, BatchEntry>> entries;
    std::optional<BatchFileError> fault;
};

// Throws BatchFileError for a fault of the whole file; a line that breaks
// the format is told, and the lines after it are read all the same.
BatchLines readBatchLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BatchFileError(BatchFileError::Kind::Unreadable, path, 0, file.errorString());
    const auto tooLarge = [&path] { return BatchFileError(BatchFileError::Kind::TooLarge, path); };
    if (file.size() > kMaxBatchFileBytes)
        throw tooLarge();
    const QByteArray bytes = file.readAll();
    file.close();
    // It may have grown since its size was told.
    if (bytes.size() > kMaxBatchFileBytes)
        throw tooLarge();

    // A byte-order mark is kept: it belongs to the first file name. Stateless,
    // so that a character cut off at the end of the file counts as invalid.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw BatchFileError(BatchFileError::Kind::NotUtf8, path, firstUndecodableLine(bytes));

    BatchLines read;
    const QStringList lines = splitLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const QStringList parts = line.split(QLatin1Char(','));
        if (parts.size() == 2) {
            read.entries.append({int(i + 1), {parts[0], parts[1]}});
            continue;
        }
        if (!read.fault) {
            using Kind = BatchFileError::Kind;
            const Kind kind = line.isEmpty() ? Kind::EmptyLine : parts.size() == 1 ? Kind::NoComma : Kind::Commas;
            read.fault.emplace(kind, path, int(i + 1), QString::number(parts.size() - 1));
        }
    }
    return read;
}

} // namespace

QList<BatchEntry> readBatchFile(const QString &path)
{
    const BatchLines read = readBatchLines(path);
    if (read.fault)
        throw *read.fault;
    QList<BatchEntry> entries;
    entries.reserve(read.entries.size());
    for (const auto &[number, entry] : read.entries)
        entries.append(entry);
    return entries;
}

QList<BatchEntry> BatchM3U8FileParser::parse(const QString &file) const
{
    return exceptionTracebackHandler(QStringLiteral("download"), QList<BatchEntry>())(&readBatchFile)(file);
}

BatchTasks BatchM3U8FileParser::tasks(const QString &file, const SaveNameLimit &limit) const
{
    BatchTasks tasks;
    tasks.skips.limit = limit;
    BatchLines read;
    // Logged as parse() logs it, and told in the user's words too.
    exceptionTracebackHandler(QStringLiteral("download"))
        .callObserving(
            [&file, &read] {
                read = readBatchLines(file);
                if (read.fault)
                    throw *read.fault;
            },
            [&tasks](const std::exception_ptr &error) {
                try {
                    std::rethrow_exception(error);
                } catch (const BatchFileError &fault) {
                    tasks.skips.fault = fault.reason();
                } catch (...) {
                }
            });
    // The lines a file refused for its format would skip are told with it:
    // mended, the file would skip them next.
    for (const auto &[number, entry] : std::as_const(read.entries)) {
        const QString &name = entry.first;
        const QString saveName = adjustFileName(number == 1 && name.startsWith(kByteOrderMark) ? name.mid(1) : name);
        const QString address = entry.second.trimmed();
        if (saveName.isEmpty() || address.isEmpty())
            tasks.skips.unusable.append(number);
        else if (!limit.fitsNewName(saveName))
            tasks.skips.tooLong.append(number);
        else if (!read.fault)
            tasks.entries.append({saveName, address});
    }
    return tasks;
}

} // namespace cadmora
