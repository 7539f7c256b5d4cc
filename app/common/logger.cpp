#include "logger.h"

#include "exception_trace.h"
#include "setting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace cadmora {

namespace {

struct LogEntry
{
    QDateTime time;
    LogLevel level;
    QString message;
    // The attached exception trace, if any: formatted after the message and
    // never cleaned of colour sequences.
    QString trace;
};

QByteArray formatLine(const LogEntry &entry, const QString &timeFormat)
{
    QString line = entry.time.toString(timeFormat) + QStringLiteral(" - ") + logLevelName(entry.level)
        + QStringLiteral(" - ") + entry.message;
    if (!entry.trace.isEmpty())
        line += QLatin1Char('\n') + entry.trace;
    return (line + QLatin1Char('\n')).toUtf8();
}

class LogHandler
{
public:
    virtual ~LogHandler() = default;
    virtual void handle(const LogEntry &entry) = 0;

protected:
    // One whole entry at a time, so lines of several threads never interleave.
    QMutex m_mutex;
};

class ConsoleHandler final : public LogHandler
{
public:
    void handle(const LogEntry &entry) override
    {
        const QByteArray line = formatLine(entry, QStringLiteral("yyyy-MM-dd HH:mm:ss,zzz"));
        QMutexLocker locker(&m_mutex);
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
    }
};

class FileHandler final : public LogHandler
{
public:
    explicit FileHandler(const QString &path)
        : m_file(path)
    {
        // Logs quote stream addresses and options: the owner's alone, from
        // the moment the file exists; an older, looser file is tightened.
        constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // Unbuffered: every entry is flushed at once anyway, and a batch has
        // hundreds of these files open, each of which would hold a buffer.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, ownerOnly))
            throw std::runtime_error(
                QStringLiteral("Cannot open log file %1: %2").arg(path, m_file.errorString()).toStdString());
        m_file.setPermissions(ownerOnly);
    }

    void handle(const LogEntry &entry) override
    {
        LogEntry clean = entry;
        clean.message = stripColorSequences(entry.message);
        const QByteArray line = formatLine(clean, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QMutexLocker locker(&m_mutex);
        if (m_file.write(line) != line.size() || !m_file.flush()) {
            const QByteArray why = ("Failed to write log entry to " + m_file.fileName() + ": "
                                    + m_file.errorString() + "\n").toUtf8();
            std::fwrite(why.constData(), 1, size_t(why.size()), stderr);
        }
    }

private:
    QFile m_file;
};

} // namespace

QString lastLogMessage(const QString &logFile, LogLevel level, const QString &prefix, qint64 tailBytes)
{
    QFile file(logFile);
    if (logFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    // Only the end is read: a long download's log holds all of its output.
    const qint64 from = qMax<qint64>(0, file.size() - tailBytes);
    if (!file.seek(from))
        return QString();
    const QString tail = QString::fromUtf8(file.read(tailBytes));
    const QString lead = QStringLiteral(" - ") + logLevelName(level) + QStringLiteral(" - ");
    static const QRegularExpression timeStamp(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$)"));
    const QStringList lines = tail.split(QLatin1Char('\n'));
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const qsizetype at = line->indexOf(lead);
        // The time of the file's entries is 19 characters long.
        if (at != 19 || !timeStamp.match(line->left(at)).hasMatch())
            continue;
        const QString message = line->mid(at + lead.size());
        if (message.startsWith(prefix))
            return message;
    }
    return QString();
}

// The handlers of a name, shared by the loggers of names confined to it;
// its file stays open while one of them lives.
class LogChannel
{
public:
    void attach(std::unique_ptr<LogHandler> handler) { m_handlers.push_back(std::move(handler)); }

    void emitEntry(const LogEntry &entry)
    {
        for (const auto &handler : m_handlers)
            handler->handle(entry);
    }

private:
    std::vector<std::unique_ptr<LogHandler>> m_handlers;
};

namespace {

struct Registry
{
    QMutex mutex;
    QHash<QString, std::weak_ptr<Logger>> loggers;
    // Not owned: each task has a logger of its own, and a session of
    // thousands of tasks must not keep every one of their files open.
    QHash<QString, std::weak_ptr<LogChannel>> channels;
    // Whether a name's entries go to the console too, as its first logger chose.
    QHash<QString, bool> console;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

// A name is a path below the log folder ("Tasks/<time>"): one that climbs
// out of it or starts at the root keeps only its last part.
QString confinedName(const QString &name)
{
    const QStringList parts = name.split(QLatin1Char('/'));
    if (!name.startsWith(QLatin1Char('/')) && !parts.contains(QStringLiteral("..")))
        return name;
    QString last = parts.last();
    if (last.isEmpty() || last == QLatin1String(".."))
        last = QStringLiteral("unnamed");
    qWarning("Logger name `%s` would leave the log folder; it writes to `%s.log` instead", qUtf8Printable(name),
             qUtf8Printable(last));
    return last;
}

QString confinedFile(const QString &confined)
{
    return LOG_FOLDER() + QLatin1Char('/') + confined + QStringLiteral(".log");
}

void makePath(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QStringLiteral("Cannot create log folder %1").arg(folder).toStdString());
}

} // namespace

QString LOG_FOLDER()
{
    return CONFIG_FOLDER() + QStringLiteral("/Log");
}

QString logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return QStringLiteral("DEBUG");
    case LogLevel::Info:
        return QStringLiteral("INFO");
    case LogLevel::Warning:
        return QStringLiteral("WARNING");
    case LogLevel::Error:
        return QStringLiteral("ERROR");
    case LogLevel::Critical:
        return QStringLiteral("CRITICAL");
    }
    return QString();
}

QString stripColorSequences(const QString &message)
{
    static const QRegularExpression pattern(QStringLiteral(R"(\x1B(?:[@-Z\\-_]|\[[0-?]*[ -/]*[@-~]))"));
    QString clean = message;
    clean.remove(pattern);
    return clean;
}

std::shared_ptr<Logger> Logger::get(const QString &fileName, bool printConsole)
{
    Registry &reg = registry();
    QMutexLocker locker(&reg.mutex);
    if (std::shared_ptr<Logger> live = reg.loggers.value(fileName).lock())
        return live;
    std::shared_ptr<Logger> logger(new Logger(fileName, printConsole));
    reg.loggers.insert(fileName, logger);
    return logger;
}

QString Logger::fileOf(const QString &fileName)
{
    return confinedFile(confinedName(fileName));
}

// Runs under the registry's lock (only get() constructs).
Logger::Logger(const QString &fileName, bool printConsole)
    : m_name(fileName)
{
    const QString name = confinedName(fileName);
    makePath(LOG_FOLDER());
    m_logFile = confinedFile(name);
    makePath(QFileInfo(m_logFile).absolutePath());

    Registry &reg = registry();
    m_channelName = name;
    m_channel = reg.channels.value(name).lock();
    if (m_channel)
        return;
    // The file handler is made first so that a file that cannot be opened
    // leaves no choice of console output behind, for a later try.
    auto file = std::make_unique<FileHandler>(m_logFile);
    const bool console = reg.console.value(name, printConsole);
    reg.console.insert(name, console);
    auto channel = std::make_shared<LogChannel>();
    if (console)
        channel->attach(std::make_unique<ConsoleHandler>());
    channel->attach(std::move(file));
    reg.channels.insert(name, channel);
    m_channel = channel;
}

Logger::~Logger()
{
    Registry &reg = registry();
    QMutexLocker locker(&reg.mutex);
    // A new logger of the same name may already have taken the slot.
    auto it = reg.loggers.find(m_name);
    if (it != reg.loggers.end() && it->expired())
        reg.loggers.erase(it);
    // The last logger of the channel closes its file.
    m_channel.reset();
    auto channel = reg.channels.find(m_channelName);
    if (channel != reg.channels.end() && channel->expired())
        reg.channels.erase(channel);
}

void Logger::write(LogLevel level, const QString &msg, const QString &trace)
{
    m_channel->emitEntry({QDateTime::currentDateTime(), level, msg, trace});
}

void Logger::info(const QString &msg)
{
    write(LogLevel::Info, msg);
}

void Logger::debug(const QString &msg)
{
    write(LogLevel::Debug, msg);
}

void Logger::warning(const QString &msg)
{
    write(LogLevel::Warning, msg);
}

void Logger::critical(const QString &msg)
{
    write(LogLevel::Critical, msg);
}

void Logger::error(const QString &msg)
{
    write(LogLevel::Error, msg);
}

void Logger::error(const QString &msg, bool excInfo)
{
    if (excInfo)
        error(msg, std::current_exception());
    else
        error(msg);
}

void Logger::error(const QString &msg, const std::exception_ptr &exception)
{
    if (!exception) {
        error(msg);
        return;
    }
    QString trace = describeException(exception).trace;
    if (trace.endsWith(QLatin1Char('\n')))
        trace.chop(1);
    write(LogLevel::Error, msg, trace);
}

} // namespace cadmora
