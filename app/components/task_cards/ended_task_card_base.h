#pragma once

#include "app/components/task_cards/task_card_base.h"
#include "app/components/task_name_label.h"

class CaptionLabel;
class IconWidget;
class ToolButton;

namespace cadmora {

inline constexpr auto kCreateTimeFormat = "yyyy-MM-dd hh:mm:ss";

// What the finished and the failed card share: the name over the creation
// time and size, and the restart button.
class EndedTaskCardBase : public TaskCardBase
{
    Q_OBJECT
public:
    // The record goes (and the files with deleteFile), then deleted.
    void removeTask(bool deleteFile = false) override;
    // Emits the restart request; the card and the record stay.
    void restart() override;
    void setTask(const TaskPtr &task) override;
    BodyLabel *nameLabel() const override { return fileNameLabel; }

    QHBoxLayout *hBoxLayout;
    QVBoxLayout *vBoxLayout;
    lumetta::FlowLayout *infoLayout;
    ImageLabel *imageLabel;
    TaskNameLabel *fileNameLabel;
    IconWidget *createTimeIcon;
    CaptionLabel *createTimeLabel;
    IconWidget *sizeIcon;
    CaptionLabel *sizeLabel;
    // The size with its icon, in the row only while the task has a size.
    QWidget *sizeFigure;
    ToolButton *restartButton;
    ToolButton *deleteButton;

protected:
    EndedTaskCardBase(const TaskPtr &task, QWidget *parent);

    // Sizes, the restart tooltip and the name font.
    void _initCommonWidgets(const QString &restartToolTip);
    // The row with `middleButton` between restart and delete.
    void _initLayout(QWidget *middleButton);
    // Has the download-task service drop the record (and the files).
    virtual void _dropTask(const TaskPtr &task, bool deleteFile) = 0;
    // Whether the task's size is worth showing: a live recording has none.
    virtual bool _hasSize() const;
    void _showSize();
};

} // namespace cadmora
