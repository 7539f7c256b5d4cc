#include "batch_m3u8_file_parser.h"

#include "app/common/exception_handler.h"
#include "app/common/utils.h"

#include <QFile>
#include <QStringDecoder>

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

} // namespace

QList<BatchEntry> readBatchFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BatchFileError(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()).toStdString());
    const auto tooLarge = [&path] {
        return BatchFileError(QStringLiteral("%1 is larger than a batch file can be (%2 bytes)")
                                  .arg(path)
                                  .arg(kMaxBatchFileBytes)
                                  .toStdString());
    };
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
        throw BatchFileError(QStringLiteral("%1 is not valid UTF-8").arg(path).toStdString());

    QList<BatchEntry> entries;
    const QStringList lines = splitLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList parts = lines[i].trimmed().split(QLatin1Char(','));
        if (parts.size() != 2) {
            throw BatchFileError(QStringLiteral("line %1 of %2 is not \"name,address\"")
                                     .arg(i + 1)
                                     .arg(path)
                                     .toStdString());
        }
        entries.append({parts[0], parts[1]});
    }
    return entries;
}

QList<BatchEntry> BatchM3U8FileParser::parse(const QString &file) const
{
    return exceptionTracebackHandler(QStringLiteral("download"), QList<BatchEntry>())(&readBatchFile)(file);
}

BatchTasks BatchM3U8FileParser::tasks(const QString &file) const
{
    BatchTasks tasks;
    const QList<BatchEntry> entries = parse(file);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString &name = entries.at(i).first;
        const QString saveName = adjustFileName(i == 0 && name.startsWith(kByteOrderMark) ? name.mid(1) : name);
        const QString address = entries.at(i).second.trimmed();
        if (saveName.isEmpty() || address.isEmpty())
            ++tasks.skipped;
        else
            tasks.entries.append({saveName, address});
    }
    return tasks;
}

} // namespace cadmora
