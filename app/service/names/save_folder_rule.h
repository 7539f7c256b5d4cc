#pragma once

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

namespace cadmora {

// How the names a download touches are told apart in one save folder, read
// off the folder at one time: which folder it is, by device and inode,
// whichever path leads there (a link, a bind mount); whether names there are
// one without regard to case; and so which entries a download of <name>
// writes, works in or would write over: <name> itself and those beginning
// with <name> and a dot. Every check of a download's names asks it, so that
// none tells a name free that another counts as taken. Any thread.
class SaveFolderRule
{
public:
    // Of no folder: names are compared without case, as on a disk not known.
    SaveFolderRule() = default;

    // The rule of the folder at `path`, links followed.
    static SaveFolderRule of(const QString &path);
    // The same, read off the folder open at `fd` (which `path` led to).
    static SaveFolderRule ofOpened(int fd, const QString &path);

    // Whether names on a disk of that type (statfs) ignore case in a folder
    // of those inode flags (FS_IOC_GETFLAGS, none when they could not be
    // read). A disk of a kind not known to keep case counts as one that
    // ignores it: such a name is then taken, never written over.
    static bool ignoresCase(quint64 diskType, std::optional<int> folderFlags);
    // Whether a disk of that type lies on this machine and tells of changes
    // to its folders by notices (inotify): a share tells only of changes
    // made from here.
    static bool hasChangeNotices(quint64 diskType);

    // Whether there was a folder to read.
    bool exists() const { return m_exists; }
    quint64 device() const { return m_device; }
    quint64 inode() const { return m_inode; }
    bool ignoresCase() const { return m_ignoresCase; }
    // Whether the folder's names can be kept by change notices: on a disk of
    // this machine whose names keep their case here.
    bool canBeIndexed() const { return m_exists && m_notices && !m_ignoresCase; }

    // Whether `other` is this very folder; folders not there are compared
    // by their path.
    bool isSameFolder(const SaveFolderRule &other) const;
    // Whether the two names are one entry here.
    bool isSameName(const QString &a, const QString &b) const;
    // Whether a download of `name` here touches the entry `entry`.
    bool touches(const QString &name, const QString &entry) const;
    // Whether `entry` begins with `prefix` as names compare here.
    bool beginsWith(const QString &entry, const QString &prefix) const;
    // What tells the entry `name` of this folder from every other, whichever
    // path led to the folder and however the name is written where names
    // are one without regard to case.
    QString entryKey(const QString &name) const;

private:
    enum class Fit { Same, Touched, Begins };
    // Whether `entry` is `name` (Same), also one beginning with `name` and
    // a dot (Touched), or any beginning with `name` (Begins).
    bool fits(const QString &name, const QString &entry, Fit fit) const;
    // The form in which names are compared here.
    QString key(const QString &name) const;

    QString m_path;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    bool m_exists = false;
    bool m_ignoresCase = true;
    bool m_notices = false;
};

// The rules of the folders asked about, each read off its folder once per
// path: a history's tasks or the downloads running lie in a few folders.
class FolderRuleCache
{
public:
    // SaveFolderRule::of(path), read at the first question of that path.
    SaveFolderRule of(const QString &path);

private:
    QHash<QString, SaveFolderRule> m_rules;
};

// Asks of many (folder, name) pairs, as of downloads running or files being
// removed, whether each is `name` in `folder` (SameName), among what a
// download of `name` in `folder` touches (Touched), or one whose download
// there touches `name` (Touching). Names are compared first; a folder is read
// only for a name that may fit, once per path.
class NameQuestion
{
public:
    enum Kind { SameName, Touched, Touching };

    NameQuestion(const QString &folder, const QString &name, Kind kind);
    NameQuestion(const SaveFolderRule &folder, const QString &name, Kind kind);

    bool matches(const QString &folder, const QString &name) const;

private:
    bool fits(const SaveFolderRule &rule, const QString &name) const;

    QString m_path;
    mutable std::optional<SaveFolderRule> m_folder;
    QString m_name;
    Kind m_kind;
    mutable FolderRuleCache m_folders;
};

// The entries of a save folder whose names begin like a download's, as read
// at one time, with the folder's rule.
struct FolderNames
{
    SaveFolderRule rule;
    QStringList entries;

    // The entries a download of `name` (which begins like them) touches.
    QStringList touchedBy(const QString &name) const;
};

// Lists the folder for the entries beginning with `prefix`. Any thread: a
// folder of years on a share takes its time.
FolderNames listNamesBeginningWith(const QString &folder, const QString &prefix);

// The entries of `folder` that a download named `name` writes or works in:
// the one named `name` and those beginning with `name` and a dot (its video,
// subtitle and audio tracks), names compared as the folder does. Read by
// name only: a save folder of years holds many thousands of entries.
QStringList entriesNamedLike(const QString &folder, const QString &name);

} // namespace cadmora

Q_DECLARE_METATYPE(cadmora::FolderNames)
