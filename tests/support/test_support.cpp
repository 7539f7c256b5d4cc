/*
 * Helpers that look at Linux processes, prepare and compare files, and change Qt or process-wide
 * state for the length of a test. Questions about a process are answered from its text files in
 * /proc, so a process that is gone shows up as a file that cannot be opened. The file helpers
 * build on one another: touch and writeProgram go through writeFile, and startBeforeNextEntry
 * writes a probe and reads its birth time. ScopedWorkDir and BusyPool take hold in their
 * constructors and let go in their destructors, so their scope decides what they affect.
 */
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStringList>
#include <QThreadPool>
#include <QTranslator>

#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

bool processRuns(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The process name stands in parentheses and may itself hold spaces or ')', so the last ')' is
    // the one that ends it. In "12 (a) b) S 1" that is index 8, and the state 'S' is at index 10.
    // Text too short for a state counts as dead.
    const qsizetype close = text.lastIndexOf(')');
    const char state = close >= 0 && close + 2 < text.size() ? text.at(close + 2) : 'X';
    return state != 'Z' && state != 'X';
}

bool processExists(qint64 pid)
{
    return pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1/stat").arg(pid));
}

bool ignoresSignal(qint64 pid, int signal)
{
    const QStringList status = readText(QStringLiteral("/proc/%1/status").arg(pid)).split(QLatin1Char('\n'));
    for (const QString &line : status) {
        // The value is a hexadecimal mask with signal n at bit n - 1: for signal 15 a mask of 4000
        // shifted right by 14 gives 1. Signals count from 1.
        if (line.startsWith(QLatin1String("SigIgn:")))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

void quitOnQuitLine(QObject *context)
{
    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, context);
    QObject::connect(input, &QSocketNotifier::activated, input, [input] {
        char buffer[64];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // A read of 0 bytes is the end of input and a negative one a failure; both quit, so the
        // child does not outlive a parent that closed the pipe.
        if (n <= 0 || QByteArray(buffer, int(n)).contains("quit")) {
            // An ended input stays readable, so the notifier would keep firing until the event
            // loop stops.
            input->setEnabled(false);
            QCoreApplication::quit();
        }
    });
}

QString sourceDataDir()
{
    return QStringLiteral(CADMORA_TEST_DATA_DIR);
}

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        // QFile::copy does not replace an existing file, so a target already there ends the copy
        // with false and leaves the earlier files in place.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool touch(const QString &path, const QByteArray &content)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && writeFile(path, content);
}

bool writeProgram(const QString &path, const QByteArray &body)
{
    return writeFile(path, "#!/bin/sh\n" + body)
        && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

std::optional<qint64> birthTimeOf(const QString &path)
{
    struct statx st = {};
    // A successful call does not promise a birth time; the returned mask tells whether the file
    // system supplied one.
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &st) != 0
        || !(st.stx_mask & STATX_BTIME))
        return std::nullopt;
    return qint64(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec;
}

std::optional<qint64> startBeforeNextEntry(const QString &folder)
{
    // What is made later is stamped no earlier than this probe.
    const QString probe = QDir(folder).filePath(QStringLiteral(".start probe"));
    if (!writeFile(probe, QByteArray()))
        return std::nullopt;
    const std::optional<qint64> born = birthTimeOf(probe);
    QFile::remove(probe);
    // One nanosecond earlier, so that an entry stamped with the probe's own tick still counts as
    // later: born at 1000 gives 999.
    return born ? std::optional<qint64>(*born - 1) : std::nullopt;
}

QByteArray noiseBytes(int size)
{
    QByteArray bytes;
    bytes.reserve(size);
    // Each byte depends on its index alone: the first is 13, the second 7932 % 251 = 151.
    for (int i = 0; i < size; ++i)
        bytes += char((i * 7919 + 13) % 251);
    return bytes;
}

QStringList treeOf(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        QString entry = QDir(folder).relativeFilePath(info.filePath());
        if (info.isFile())
            entry += QStringLiteral(" %1 %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
        entries << entry;
    }
    // The iterator promises no order, so two lists could differ over an unchanged folder without
    // this.
    entries.sort();
    return entries;
}

ScopedWorkDir::ScopedWorkDir()
    : m_previous(QDir::currentPath())
{
    if (!m_dir.isValid())
        qFatal("No temporary work folder could be made: %s", qPrintable(m_dir.errorString()));
    QDir::setCurrent(m_dir.path());
}

ScopedWorkDir::~ScopedWorkDir()
{
    // Runs before m_dir is destroyed, so the process has left the folder when it is removed.
    QDir::setCurrent(m_previous);
}

bool installAppCatalogue(QTranslator &translator, const QString &locale)
{
    if (locale.isEmpty() || locale == QLatin1String("en_US"))
        return true;
    if (!translator.load(QStringLiteral(":/app/i18n/app.%1.qm").arg(locale)))
        return false;
    // The application does not take ownership: the translation lasts only as long as the caller
    // keeps the translator.
    QCoreApplication::installTranslator(&translator);
    return true;
}

BusyPool::BusyPool(QThreadPool *pool)
    : m_pool(pool)
    , m_threads(pool->maxThreadCount())
{
    // One blocking job per thread: a pool of 4 gets four jobs, which release() later frees with
    // four permits.
    for (int i = 0; i < m_threads; ++i)
        m_pool->start([this] { m_hold.acquire(); });
}

BusyPool::~BusyPool()
{
    // Must come before the wait, which would otherwise never end; the wait in turn keeps m_hold
    // alive until the last job is done with it.
    release();
    m_pool->waitForDone();
}

void BusyPool::release()
{
    if (!std::exchange(m_released, true))
        m_hold.release(m_threads);
}

} // namespace testsupport
