#pragma once

#include "app/components/task_cards/ended_task_card_base.h"

namespace cadmora {

// A finished task: its cover, and its video revealed in the file manager.
class SuccessTaskCard : public EndedTaskCardBase
{
    Q_OBJECT
public:
    explicit SuccessTaskCard(const TaskPtr &task, QWidget *parent = nullptr);

    // The task's cover when its file exists, else the default one.
    void setTask(const TaskPtr &task) override;
    void updateCover();

    ToolButton *openFolderButton;

protected:
    void _dropTask(const TaskPtr &task, bool deleteFile) override;

private slots:
    void _onOpenButtonClicked();

private:
    void _initWidget();
    void _connectSignalToSlot();
    void _showCover();
};

} // namespace cadmora
