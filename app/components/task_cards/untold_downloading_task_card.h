#pragma once

#include "app/components/task_cards/downloading_task_card_base.h"

class DotInfoBadge;

namespace cadmora {

// A running download whose live check told nothing, until its downloader's
// first progress line tells whether it is a recording: it claims neither
// kind, shows no figures of one, and offers no stop.
class UntoldDownloadingTaskCard : public DownloadingTaskCardBase
{
    Q_OBJECT
public:
    explicit UntoldDownloadingTaskCard(const TaskPtr &task, QWidget *parent = nullptr);

    // Ignored once the task has ended: its end moves the card instead.
    void removeTask(bool deleteFile = false) override;

    DotInfoBadge *statusIcon;
    CaptionLabel *statusLabel;

private:
    void _initWidget();
    void _initLayout();
};

} // namespace cadmora
