/*
 * Replaces, removes and sets aside files so that the change is on disk, not just in the system's
 * cache, when a call reports success. New content is written and synced first, then the folder
 * holding its name is synced. Failures come back as text, with an empty string for success, except
 * where the result is the name of the file set aside. The lock is separate: no other method here
 * takes it, so holding it around them is up to the caller.
 */
#include "app/common/platform/durable_file.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace cadmora {

namespace {

// Names tried beside a file set aside before giving up.
constexpr int kAsideNames = 1000;

QString said(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The first attempt uses the stem itself and later ones add their number: "a.bak", "a.bak-2",
// "a.bak-3".
QString asideName(const QString &stem, int attempt)
{
    return attempt > 1 ? QStringLiteral("%1-%2").arg(stem).arg(attempt) : stem;
}

} // namespace

DurableFile::Lock::Lock(const QString &path, Open open, int waitMs)
{
    const QByteArray name = QFile::encodeName(path);
    int flags = O_RDWR | O_CLOEXEC;
    // Made accepts a file that is there but refuses a symbolic link in its place; New fails if
    // anything has the name. Otherwise the file must already exist.
    if (open == Open::Made)
        flags |= O_CREAT | O_NOFOLLOW;
    else if (open == Open::New)
        flags |= O_CREAT | O_EXCL;
    m_fd = FileDescriptor(::open(name.constData(), flags, 0600));
    if (!m_fd.isOpen()) {
        m_why = said(errno);
        return;
    }
    const QDeadlineTimer deadline(qMax(0, waitMs));
    // flock() has no time limit of its own, so it is tried without blocking every 5 ms. With
    // waitMs at 0 or below, a lock held elsewhere is given up after the first try.
    while (::flock(m_fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || deadline.hasExpired()) {
            // errno is used up before the close, which may change it. Only a lock still held by
            // another counts as held elsewhere.
            m_heldElsewhere = errno == EWOULDBLOCK;
            m_why = said(errno);
            m_fd.close();
            return;
        }
        QThread::msleep(5);
    }
}

QString DurableFile::writeAll(int fd, const QByteArray &bytes)
{
    // One write() may take only part: if 4096 of 10000 bytes go out, the next starts at offset
    // 4096. A return of 0 is told as a full disk, since retrying it could loop forever.
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return said(n < 0 ? errno : ENOSPC);
        written += n;
    }
    return QString();
}

QString DurableFile::replace(const QString &path, const QByteArray &bytes, FileDescriptor *written)
{
    // Not QSaveFile: it writes through a link at the path, over whatever the
    // link points to. mkostemp makes the file the owner's alone (it may hold
    // keys and cookies) from before it holds anything.
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    // One handed on is written at its end whatever was cut from it since.
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC | (written ? O_APPEND : 0)));
    if (!fd.isOpen())
        return said(errno);
    // The reason arrives as finished text, so the close and unlink here cannot alter the errno it
    // was made from.
    const auto failed = [&](const QString &why) {
        fd.close();
        ::unlink(temporary.constData());
        return why;
    };
    if (const QString why = writeAll(fd.get(), bytes); !why.isEmpty())
        return failed(why);
    // The content must reach the disk before the rename; otherwise a crash could leave the final
    // name on an empty or partial file.
    if (::fsync(fd.get()) != 0)
        return failed(said(errno));
    // The system may tell only at the close that a write was not kept.
    if (!written && !fd.close())
        return failed(said(errno));
    // The rename swaps the file in one step: whoever opens the path gets the whole old content or
    // the whole new one.
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        return failed(said(errno));
    if (written)
        *written = std::move(fd);
    // A failure from here on does not undo the rename: the new file is in place, and `written`
    // already holds its descriptor.
    return syncFolderOf(path);
}

QString DurableFile::remove(const QString &path)
{
    // A file that is already missing counts as removed.
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return errno == ENOENT ? QString() : said(errno);
    return syncFolderOf(path);
}

QString DurableFile::moveAside(const QString &path, const QString &stem, QString *why)
{
    for (int attempt = 1; attempt <= kAsideNames; ++attempt) {
        const QString aside = asideName(stem, attempt);
        // exists() follows links and is false for one whose target is gone, so links are asked for
        // separately.
        if (QFileInfo::exists(aside) || QFileInfo(aside).isSymLink())
            continue;
        // QFile::rename never replaces a file that is there.
        QFile file(path);
        if (!file.rename(aside)) {
            if (why)
                *why = file.errorString();
            return QString();
        }
        // The move stands even if the folder cannot be synced: the name is returned and `why` is
        // filled as well, so a filled `why` alone does not mean failure.
        if (const QString notSynced = syncFolderOf(aside); !notSynced.isEmpty() && why)
            *why = notSynced;
        return aside;
    }
    if (why)
        *why = QCoreApplication::translate("DurableFile", "every name beside it is taken");
    return QString();
}

QString DurableFile::writeAside(const QString &stem, const QByteArray &bytes, QString *why)
{
    const auto failed = [why](const QString &reason) {
        if (why)
            *why = reason;
        return QString();
    };
    for (int attempt = 1; attempt <= kAsideNames; ++attempt) {
        const QString aside = asideName(stem, attempt);
        const QByteArray name = QFile::encodeName(aside);
        FileDescriptor fd(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        // O_EXCL tests and creates in one step, so a name taken by another process just leads to
        // the next. Any other error ends the search.
        if (!fd.isOpen() && errno == EEXIST)
            continue;
        if (!fd.isOpen())
            return failed(said(errno));
        QString notWritten = writeAll(fd.get(), bytes);
        if (notWritten.isEmpty() && ::fsync(fd.get()) != 0)
            notWritten = said(errno);
        if (notWritten.isEmpty() && !fd.close())
            notWritten = said(errno);
        if (notWritten.isEmpty())
            notWritten = syncFolderOf(aside);
        // Unlike in moveAside(), a failed folder sync counts as failure here, and the new file is
        // deleted again.
        if (!notWritten.isEmpty()) {
            fd.close();
            ::unlink(name.constData());
            return failed(notWritten);
        }
        return aside;
    }
    return failed(QCoreApplication::translate("DurableFile", "every name beside it is taken"));
}

QString DurableFile::syncFolderOf(const QString &path)
{
    // A file's name is kept in its folder, which needs a sync of its own: for "/a/b.json" that is
    // "/a".
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    FileDescriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen() || ::fsync(fd.get()) != 0)
        return said(errno);
    return QString();
}

} // namespace cadmora
