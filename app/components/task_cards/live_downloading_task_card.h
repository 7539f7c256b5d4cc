#pragma once

#include "app/components/task_cards/downloading_task_card_base.h"
#include "app/service/run/download_progress_info.h"

class DotInfoBadge;

namespace cadmora {

// A running live recording: its state, speed and recorded time; it can be
// stopped, keeping what was recorded.
class LiveDownloadingTaskCard : public DownloadingTaskCardBase
{
    Q_OBJECT
public:
    explicit LiveDownloadingTaskCard(const TaskPtr &task, QWidget *parent = nullptr);

    // Recording, and the figures of a card before its first record.
    void setTask(const TaskPtr &task) override;
    void setInfo(const LiveDownloadProgressInfo &info);
    void removeTask(bool deleteFile = false) override;
    // Ends the recording, keeping what was recorded: the card says it is
    // stopping until the recording's end moves it; it emits deleted when
    // nothing of the recording runs any more.
    void finishLiveRecordingTask();

    IconWidget *timeIcon;
    CaptionLabel *timeLabel;
    DotInfoBadge *statusIcon;
    CaptionLabel *statusLabel;
    ToolButton *stopButton;

signals:
    // As removeConfirmed, for the stop question.
    void stopConfirmed(const cadmora::TaskPtr &task);

private slots:
    void _onStopButtonClicked();

private:
    void _initWidget();
    void _initLayout();
    void _connectSignalToSlot();
    // The state label, dot and bar colour of the recording's phase, as the
    // service tells it from `recording` (what its last line told): its stop
    // button is not pressable once its stop began.
    void _showRecording(bool recording);
};

} // namespace cadmora
