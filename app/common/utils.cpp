#include "utils.h"

#include "app/common/platform/desktop_launcher.h"
#include "app/common/platform/detached_process.h"
#include "app/common/platform/file_revealer.h"
#include "app/common/platform/open_file_limit.h"
#include "app/common/stream/system_proxy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace cadmora {

QString adjustFileName(const QString &name)
{
    // Control characters too: a NUL would end the name the downloader is given.
    static const QRegularExpression reserved(QStringLiteral("[\\\\/:*?\"<>|\r\n\\s\\p{Cc}]+"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    QString result = name.trimmed();
    result.replace(reserved, QStringLiteral("_"));
    qsizetype end = result.size();
    while (end > 0 && result.at(end - 1) == QLatin1Char('.'))
        --end;
    result.truncate(end);
    // A name with a leading dot would be a hidden file, out of the user's sight.
    qsizetype dots = 0;
    while (dots < result.size() && result.at(dots) == QLatin1Char('.'))
        ++dots;
    if (dots > 0)
        result.replace(0, dots, QStringLiteral("_"));
    return result;
}

QString readFile(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // Strict UTF-8 that keeps a leading byte-order mark as text, as the
    // callers' formats expect (Qt would drop it by default).
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw UnicodeDecodeError(QStringLiteral("%1 is not valid UTF-8").arg(filePath).toStdString());
    return text;
}

QJsonValue loadJsonData(const QString &filePath)
{
    // QJsonDocument holds only objects and arrays at top level, so the text is
    // read as the single element of an array.
    const QString text = readFile(filePath);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson((QLatin1Char('[') + text + QLatin1Char(']')).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        throw JsonParseError(QStringLiteral("%1 does not hold one JSON value: %2")
                                 .arg(filePath, error.error != QJsonParseError::NoError
                                                    ? error.errorString()
                                                    : QStringLiteral("no single value"))
                                 .toStdString());
    return doc.array().first();
}

void removeFile(const QString &filePath)
{
    // An unlink: it fails on a folder, which is what callers rely on.
    QFile::remove(filePath);
}

OpenResult openUrl(const QString &url, OpenFailureHandler failed)
{
    if (url.startsWith(QLatin1String("http")))
        return openWithDesktop(QUrl(url), std::move(failed)) ? OpenResult::Opened : OpenResult::NoOpener;
    if (!QFileInfo::exists(url))
        return OpenResult::Missing;
    // False when no opener was found or it could not be started.
    if (!openWithDesktop(QUrl::fromLocalFile(QFileInfo(url).absoluteFilePath()), std::move(failed)))
        return OpenResult::NoOpener;
    return OpenResult::Opened;
}

bool showInFolder(const QString &path, OpenFailureHandler noOpener)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    if (path.toLower().startsWith(QLatin1String("http")))
        return false;
    fileRevealer().reveal(QFileInfo(path).absoluteFilePath(), std::move(noOpener));
    return true;
}

namespace {

QString programPath(const QString &executable)
{
    return QString(executable).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

QString runProcess(const QString &executable, const QStringList &args, int timeout, const QString &cwd)
{
    QProcess process;
    if (!cwd.isEmpty())
        process.setWorkingDirectory(cwd);
    process.setChildProcessModifier(restoreOpenFileLimitInChild);
    process.start(programPath(executable), args);
    process.waitForFinished(timeout);
    const QByteArray output = process.readAllStandardOutput();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
    }
    return QString::fromUtf8(output);
}

void runDetachedProcess(const QString &executable, const QStringList &args, const QString &cwd)
{
    startDetachedProcess(programPath(executable), args, cwd.isEmpty() ? QDir::currentPath() : cwd);
}

std::optional<QString> getSystemProxy()
{
    std::optional<QString> fromEnvironment;
    // Set but empty is the usual way of switching the proxy off in a shell.
    const QString variable = qEnvironmentVariable("http_proxy").trimmed();
    if (!variable.isEmpty())
        fromEnvironment = variable;
    return proxyFromReport(systemProxyReport(), fromEnvironment);
}

} // namespace cadmora
