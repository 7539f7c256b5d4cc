#pragma once

#include "app/service/run/download_progress_info.h"
#include "app/view/task_card_view.h"

#include <QHash>
#include <QSet>

#include <variant>

namespace cadmora {

// The running downloads: live or on-demand cards, and, for a download whose
// live check told nothing, a card of neither kind until its first progress
// record tells which; nothing to restart. Each task's latest progress record
// stays with its row, so that a card shows it whenever the row comes into
// view.
class DownloadingTaskView : public TaskCardView
{
    Q_OBJECT
public:
    explicit DownloadingTaskView(QWidget *parent = nullptr);

    void setProgress(const TaskPtr &task, const VODDownloadProgressInfo &info);
    void setProgress(const TaskPtr &task, const LiveDownloadProgressInfo &info);
    // Stops the recording of the task's row as its card's stop does, shown
    // or not; nothing once it has ended.
    void finishLiveRecordingTask(const TaskPtr &task);

protected:
    TaskCardBase *createCard(const TaskPtr &task) override;
    int cardKind(const TaskRow &row) const override;
    void _bindCard(TaskCardBase *card, const TaskRow &row) override;
    void _rowAdded(const TaskRow &row) override;
    void _rowRemoved(const TaskRow &row) override;
    void _connectCard(TaskCardBase *card) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    enum Kind { OnDemand, Live, Untold };

    // Keeps the record with the row and shows it on the row's card, if any.
    template<typename Card, typename Info>
    void _setProgress(const TaskPtr &task, const Info &info);
    // The rows of a told kind still on a card of none get the card of their
    // kind, but one whose card has a control under the pointer: that one
    // changes once the pointer leaves, so that no button moves from under it.
    void _showToldKinds();

    QHash<const TaskRow *, std::variant<VODDownloadProgressInfo, LiveDownloadProgressInfo>> m_progress;
    // The rows shown as of no kind.
    QSet<const TaskRow *> m_untold;
};

} // namespace cadmora
