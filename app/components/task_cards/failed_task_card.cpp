#include "app/components/task_cards/failed_task_card.h"

#include "app/service/download_task_service.h"
#include "app/service/run/run_outcome.h"

#include "toolkit/base/icon.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/label.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

using lumetta::SorvelIcon;

namespace cadmora {

namespace {

// A tooltip keeps its text on one line: a long reason would run off the screen.
QString inLines(const QString &text, int lineLength = 90)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '))) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > lineLength) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

FailedTaskCard::FailedTaskCard(const TaskPtr &task, QWidget *parent)
    : EndedTaskCardBase(task, parent)
    , logButton(new ToolButton(SorvelIcon::COMMAND_PROMPT))
{
    _initWidget();
}

void FailedTaskCard::_initWidget()
{
    _showFileIcon(imageLabel);
    _initCommonWidgets(QCoreApplication::translate("FailedTaskCard", "Restart"));
    _setToolTip(logButton, QCoreApplication::translate("FailedTaskCard", "View log"));
    _setToolTip(deleteButton, QCoreApplication::translate("FailedTaskCard", "Remove task"));
    // The name has a tooltip of its own, for a name cut short: the reason is its note.
    _setToolTip(imageLabel, QString());
    _initLayout(logButton);
    _connectSignalToSlot();
}

void FailedTaskCard::setTask(const TaskPtr &task)
{
    EndedTaskCardBase::setTask(task);
    _showFileIcon(imageLabel);
    m_failureRead = false;
    fileNameLabel->setToolTipNote(QString());
    imageLabel->setToolTip(QString());
    if (underMouse())
        _readFailure();
}

void FailedTaskCard::enterEvent(QEnterEvent *e)
{
    // Before the name or the picture under the pointer is entered itself.
    _readFailure();
    EndedTaskCardBase::enterEvent(e);
}

void FailedTaskCard::_readFailure()
{
    if (m_failureRead || !task)
        return;
    m_failureRead = true;
    const QString id = task->id;
    // A stored row's record leaves the log's path out: it is read first.
    downloadTaskService()->readStoredTask(task, this, [this, id](const TaskPtr &stored) {
        if (!task || task->id != id)
            return; // the card shows another task by now
        const QString told = inLines(RunOutcome::toldFailure(*stored));
        fileNameLabel->setToolTipNote(told);
        imageLabel->setToolTip(told);
        for (QWidget *shown : {static_cast<QWidget *>(fileNameLabel), static_cast<QWidget *>(imageLabel)}) {
            // Entered while the row was read: its tooltip waits for the next entry otherwise.
            if (!told.isEmpty() && shown->underMouse()) {
                QEvent enter(QEvent::Enter);
                QCoreApplication::sendEvent(shown, &enter);
            }
        }
    });
}

void FailedTaskCard::_connectSignalToSlot()
{
    connect(logButton, &QAbstractButton::clicked, this, &FailedTaskCard::_onLogButtonClicked);
    connect(deleteButton, &QAbstractButton::clicked, this, &FailedTaskCard::_onDeleteButtonClicked);
    connect(restartButton, &QAbstractButton::clicked, this, &FailedTaskCard::restart);
}

void FailedTaskCard::_dropTask(const TaskPtr &task, bool deleteFile)
{
    downloadTaskService()->removeFailedTask(task, deleteFile);
}

bool FailedTaskCard::_hasSize() const
{
    // A failed run leaves no video: the size the downloader last told is of
    // no file the user has.
    return false;
}

void FailedTaskCard::_onLogButtonClicked()
{
    // A stored row's record leaves the log's path out: it is read first.
    downloadTaskService()->readStoredTask(task, this, [this](const TaskPtr &stored) {
        openLog(stored->logFile, _page());
    });
}

} // namespace cadmora
