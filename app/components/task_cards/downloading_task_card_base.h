#pragma once

#include "app/components/task_cards/task_card_base.h"
#include "app/components/task_name_label.h"

class CaptionLabel;
class IconWidget;
class ProgressBar;
class ToolButton;

namespace cadmora {

// What the downloading cards share: the file icon and name over a row of
// figures and the progress bar, and the buttons to reveal the task's
// temporary folder and to remove the task.
class DownloadingTaskCardBase : public TaskCardBase
{
    Q_OBJECT
public:
    void setTask(const TaskPtr &task) override;
    BodyLabel *nameLabel() const override { return fileNameLabel; }

    QHBoxLayout *hBoxLayout;
    QVBoxLayout *vBoxLayout;
    lumetta::FlowLayout *infoLayout;
    ImageLabel *imageLabel;
    TaskNameLabel *fileNameLabel;
    ProgressBar *progressBar;
    IconWidget *speedIcon;
    CaptionLabel *speedLabel;
    ToolButton *openFolderButton;
    ToolButton *deleteButton;

protected:
    DownloadingTaskCardBase(const TaskPtr &task, QWidget *parent);

    // Sizes, tooltips and the name font of the shared members.
    void _initCommonWidgets(const QString &openToolTip, const QString &deleteToolTip);
    // The row and the column; the figures row is the concrete card's.
    void _initCommonLayout(const QList<QWidget *> &buttons);
    // The shared widgets, for _useHeldStyleSheets.
    QList<QWidget *> _commonWidgets() const;
    // The progress bar empty, without sliding there from another task's value.
    void _clearProgress();
    // Removes the task as its Delete does, unless it has ended meanwhile:
    // its end moves the card instead.
    void _removeUnlessEnded(bool deleteFile);
    // Has the download-task service end the download and drop the task.
    static void _removeRunningTask(const TaskPtr &task, bool deleteFile);

protected slots:
    // The temporary folder: <save folder>/<file name>; nothing when it is missing.
    void _onOpenButtonClicked();
};

} // namespace cadmora
