#include "run_open_files.h"

#include "app/common/database/entity/task.h"
#include "app/service/process_tree.h"
#include "app/service/save_folder_rule.h"
#include "app/service/task_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace cadmora {

namespace {

// The process `leader` and those it started, and theirs, as the system
// lists each one's children by its threads.
QList<qint64> processTree(qint64 leader)
{
    QList<qint64> tree{leader};
    for (qsizetype next = 0; next < tree.size(); ++next) {
        for (const qint64 child : childProcesses(tree.at(next))) {
            if (!tree.contains(child))
                tree << child;
        }
    }
    return tree;
}

} // namespace

void RunOpenFiles::lookAt(Task &task, qint64 leader)
{
    if (leader <= 0 || !m_nextLook.hasExpired() || !isSafeChildName(task.fileName))
        return;
    m_nextLook = QDeadlineTimer(kLookMs);
    const QString folder = QFileInfo(task.saveFolder).canonicalFilePath();
    if (folder.isEmpty())
        return;
    const QString video = QFileInfo(task.videoPath()).fileName();
    const SaveFolderRule rule = SaveFolderRule::of(folder);
    QSet<QString> seen;
    for (const qint64 process : processTree(leader)) {
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(process));
        const QStringList entries = fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &fd : entries) {
            // The file as the system names it: its resolved path.
            const QString target = QFile::symLinkTarget(fds.filePath(fd));
            const QFileInfo file(target);
            if (target.isEmpty() || seen.contains(target) || file.path() != folder)
                continue;
            seen.insert(target);
            // Its video goes by its own mark.
            if (rule.isSameName(file.fileName(), video) || !isRunOutputName(task, file.fileName(), rule))
                continue;
            const QString mark = fileMark(target);
            if (!mark.isEmpty() && !task.tracksHeldOpen.contains(mark))
                task.tracksHeldOpen << mark;
        }
    }
}

} // namespace cadmora
