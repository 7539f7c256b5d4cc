#pragma once

#include "app/common/platform/desktop_launcher.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

namespace cadmora {

// Bytes that are not valid UTF-8.
class UnicodeDecodeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Text that is not one JSON document.
class JsonParseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A required key is missing; what() is the key.
class MissingKeyError : public std::runtime_error
{
public:
    explicit MissingKeyError(const QString &key)
        : std::runtime_error(key.toStdString())
    {
    }
};

// Makes `name` safe as a file name: trimmed, every run of path separators,
// reserved characters and white space replaced by one "_", trailing dots
// removed, leading dots replaced by one "_". May answer empty text.
QString adjustFileName(const QString &name);

// The file's content decoded as UTF-8 (a byte-order mark stays in the text);
// empty for a file that cannot be read.
// Throws UnicodeDecodeError for invalid UTF-8.
QString readFile(const QString &filePath);

// The JSON value the file holds (any JSON type at top level). Throws
// JsonParseError for empty or malformed text, UnicodeDecodeError as readFile.
QJsonValue loadJsonData(const QString &filePath);

// Deletes one file; every failure (missing, a folder, no permission) is ignored.
void removeFile(const QString &filePath);

// What came of asking the desktop to open or show a file.
enum class OpenResult {
    Opened,   // handed over to the desktop
    Missing,  // no such file or folder
    NoOpener, // no program to open it could be started
};

// "http…" addresses go to the default browser (NoOpener when none could be
// started); anything else is a local path that is opened when it exists. An
// opener that was started and then fails calls `failed` later.
OpenResult openUrl(const QString &url, OpenFailureHandler failed = {});

// Asks the file manager to show `path` selected (without waiting for it).
// False for a missing or empty path and for an "http…" text. The desktop may
// answer later that nothing could show it: `noOpener` is then called (on this
// thread, at most once).
bool showInFolder(const QString &path, OpenFailureHandler noOpener = {});

// Runs a program, waits up to `timeout` ms and answers its standard output so
// far (UTF-8). A child still running at the end is killed.
QString runProcess(const QString &executable, const QStringList &args = {}, int timeout = 5000,
                   const QString &cwd = QString());

// Starts a program that outlives the application; failures are not reported.
void runDetachedProcess(const QString &executable, const QStringList &args = {},
                        const QString &cwd = QString());

// The system's HTTP proxy, falling back to the variable http_proxy (when
// it is not empty).
std::optional<QString> getSystemProxy();

} // namespace cadmora
