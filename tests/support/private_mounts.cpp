#include "private_mounts.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Everything the child needs is worked out before the fork: after it, only
// system calls.
struct MountPlan
{
    QByteArray target;
    QByteArray uidMap;
    QByteArray gidMap;
    // Set: a tmpfs with these options; empty: a read-only bind mount.
    QByteArray tmpfsOptions;
    // Flags of the mount that holds the target, which a user namespace may not drop.
    unsigned long keptFlags = 0;
};

MountPlan planFor(const QString &path)
{
    MountPlan plan;
    plan.target = QFile::encodeName(path);
    plan.uidMap = QByteArray::number(::geteuid()) + ' ' + QByteArray::number(::geteuid()) + " 1";
    plan.gidMap = QByteArray::number(::getegid()) + ' ' + QByteArray::number(::getegid()) + " 1";
    struct statvfs info {};
    if (::statvfs(plan.target.constData(), &info) == 0)
        plan.keptFlags = info.f_flag & (ST_NOSUID | ST_NODEV | ST_NOEXEC | ST_NOATIME | ST_NODIRATIME | ST_RELATIME);
    return plan;
}

bool writeAll(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

bool enterMountsOfItsOwn(const MountPlan &plan)
{
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        // One's own ids only, and no group may be given up to get past a denial.
        if (!writeAll("/proc/self/setgroups", "deny") || !writeAll("/proc/self/uid_map", plan.uidMap)
            || !writeAll("/proc/self/gid_map", plan.gidMap))
            return false;
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    // Nothing mounted from here on may reach the test's own namespace.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

void applyInChild(const MountPlan &plan)
{
    bool mounted = enterMountsOfItsOwn(plan);
    if (mounted && plan.tmpfsOptions.isEmpty()) {
        mounted = ::mount(plan.target.constData(), plan.target.constData(), nullptr, MS_BIND, nullptr) == 0
            && ::mount(nullptr, plan.target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | plan.keptFlags,
                       nullptr) == 0;
    } else if (mounted) {
        mounted = ::mount("tmpfs", plan.target.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                          plan.tmpfsOptions.constData()) == 0;
    }
    if (!mounted)
        ::_exit(kNoPrivateMountsStatus);
}

bool g_ownMounts = false;
QList<QByteArray> g_mounted;

bool mounted(const QString &folder, int result)
{
    if (result == 0)
        g_mounted.prepend(QFile::encodeName(folder));
    return result == 0;
}

} // namespace

bool enterMountsOfItsOwn()
{
    // Root keeps its own powers (a loop disk can be mounted); others get them
    // in a user namespace of their own.
    const MountPlan plan = planFor(QStringLiteral("/"));
    if (::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0)
        g_ownMounts = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    else
        g_ownMounts = enterMountsOfItsOwn(plan);
    return g_ownMounts;
}

bool hasMountsOfItsOwn()
{
    return g_ownMounts;
}

bool mountListedDisk(const QString &folder)
{
    return g_ownMounts
        && mounted(folder,
                   ::mount("ramfs", QFile::encodeName(folder).constData(), "ramfs", MS_NOSUID | MS_NODEV, "mode=0755"));
}

bool bindFolder(const QString &source, const QString &folder)
{
    return g_ownMounts
        && mounted(folder, ::mount(QFile::encodeName(source).constData(), QFile::encodeName(folder).constData(),
                                   nullptr, MS_BIND, nullptr));
}

bool mountReadOnly(const QString &folder)
{
    const MountPlan plan = planFor(folder);
    return g_ownMounts && mounted(folder, ::mount(plan.target.constData(), plan.target.constData(), nullptr, MS_BIND, nullptr))
        && ::mount(nullptr, plan.target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | plan.keptFlags,
                   nullptr) == 0;
}

void releaseMounts()
{
    for (const QByteArray &folder : std::as_const(g_mounted))
        ::umount2(folder.constData(), MNT_DETACH);
    g_mounted.clear();
}

void readOnlyInChild(QProcess &process, const QString &path)
{
    const MountPlan plan = planFor(path);
    process.setChildProcessModifier([plan] { applyInChild(plan); });
}

void smallDiskInChild(QProcess &process, const QString &folder, qint64 bytes)
{
    MountPlan plan = planFor(folder);
    plan.tmpfsOptions = "size=" + QByteArray::number(bytes) + ",mode=0700";
    process.setChildProcessModifier([plan] { applyInChild(plan); });
}

} // namespace testsupport
