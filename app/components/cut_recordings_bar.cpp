/*
 * Turns a list of interrupted recordings into one warning bar. The list's size decides the wording
 * of both title and content, and whether a button is added: one task is described by name and
 * folder, several only by their number.
 */
#include "app/components/cut_recordings_bar.h"

#include "app/components/open_failure_bar.h"
#include "app/service/files/task_files.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QCoreApplication>
#include <QDir>

namespace cadmora {

CutRecordingsBar::CutRecordingsBar(PageTopBars *bars)
    : LastingBar(bars, lumetta::InfoBarIcon::WARNING)
{
}

void CutRecordingsBar::tell(const QList<TaskPtr> &tasks)
{
    // An empty list shows no bar, so title and content are asked only for a count of one or more.
    if (tasks.isEmpty())
        return;
    QList<QWidget *> buttons;
    // Only a single task has one folder to copy; its pointer is dereferenced here and in content,
    // so it must not be null.
    if (tasks.size() == 1)
        buttons << copyPathButton(QDir::toNativeSeparators(taskTemporaryFolder(*tasks.first())));
    addBar(title(int(tasks.size())), content(tasks), buttons);
}

QString CutRecordingsBar::title(int count)
{
    return count == 1 ? QCoreApplication::translate("CutRecordingsBar", "Recording cut short")
                      : QCoreApplication::translate("CutRecordingsBar", "Recordings cut short");
}

QString CutRecordingsBar::content(const QList<TaskPtr> &tasks)
{
    // Both values go into one arg call, so a file name that itself contains "%2" is not filled in
    // with the folder.
    if (tasks.size() == 1)
        return QCoreApplication::translate("CutRecordingsBar",
                                           "The recording \"%1\" was cut short when the program last ended: what it "
                                           "recorded that is not in a video stays in its folder %2, with its task.")
            .arg(tasks.first()->fileName, QDir::toNativeSeparators(taskTemporaryFolder(*tasks.first())));
    // The last argument replaces %n and lets a translation pick its plural form.
    return QCoreApplication::translate("CutRecordingsBar",
                                       "%n recordings were cut short when the program last ended: what they recorded "
                                       "that is not in a video stays in their folders in the save folder, with their "
                                       "tasks.",
                                       nullptr, int(tasks.size()));
}

} // namespace cadmora
