#pragma once

#include "app/components/task_cards/downloading_task_card_base.h"
#include "app/service/run/download_progress_info.h"

namespace cadmora {

// A running on-demand download: speed, remaining time, size and chunks.
class VODDownloadingTaskCard : public DownloadingTaskCardBase
{
    Q_OBJECT
public:
    explicit VODDownloadingTaskCard(const TaskPtr &task, QWidget *parent = nullptr);

    // The figures of a card before its first record.
    void setTask(const TaskPtr &task) override;
    void setInfo(const VODDownloadProgressInfo &info);
    // Ignored once the task has ended: its end moves the card instead.
    void removeTask(bool deleteFile = false) override;

    IconWidget *remainTimeIcon;
    CaptionLabel *remainTimeLabel;
    IconWidget *sizeIcon;
    CaptionLabel *sizeLabel;

private:
    void _initWidget();
    void _initLayout();
    void _connectSignalToSlot();
};

} // namespace cadmora
