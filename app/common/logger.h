#pragma once

#include <QString>

#include <exception>
#include <memory>

namespace cadmora {

class LogChannel;

// Folder of every log file: CONFIG_FOLDER()/Log.
QString LOG_FOLDER();

enum class LogLevel { Debug, Info, Warning, Error, Critical };

QString logLevelName(LogLevel level);

// Removes terminal colour sequences (ESC sequences) from a message.
QString stripColorSequences(const QString &message);

// The message of the last entry of `level` in the log file whose message
// begins with `prefix`, looked for among the file's last `tailBytes` (an
// entry's first line only); empty when there is none, or no such file.
QString lastLogMessage(const QString &logFile, LogLevel level, const QString &prefix, qint64 tailBytes = 16384);

// A named logger: the name is also the log file's name ("download" writes
// LOG_FOLDER()/download.log; "Tasks/<time>" writes into the subfolder Tasks).
// At most one Logger lives per name; every request for a live name gets that
// same object. Entries go to standard error first (unless the first logger of
// the name was made without console output) and then to the file, which is
// appended to in UTF-8 and flushed per entry; it is open while a logger of
// the name lives. Safe to use from any thread.
class Logger
{
public:
    // The live logger of `fileName`, or a new one. `printConsole` only counts
    // for the first logger ever made for the name in this process. Throws
    // std::runtime_error when the log folder or file cannot be made or opened.
    static std::shared_ptr<Logger> get(const QString &fileName, bool printConsole = true);
    // The file a logger of that name writes (its logFile), made or not.
    static QString fileOf(const QString &fileName);

    ~Logger();
    Logger(const Logger &) = delete;
    Logger &operator=(const Logger &) = delete;

    QString name() const { return m_name; }
    QString logFile() const { return m_logFile; }

    void info(const QString &msg);
    void debug(const QString &msg);
    void warning(const QString &msg);
    void critical(const QString &msg);
    void error(const QString &msg);
    // With `excInfo` true the trace of the exception being handled follows.
    void error(const QString &msg, bool excInfo);
    // Follows the message with the trace of `exception` (when not null).
    void error(const QString &msg, const std::exception_ptr &exception);

private:
    Logger(const QString &fileName, bool printConsole);
    void write(LogLevel level, const QString &msg, const QString &trace = QString());

    QString m_name;
    QString m_logFile;
    QString m_channelName;
    std::shared_ptr<LogChannel> m_channel;
};

} // namespace cadmora
