#pragma once

#include "app/components/task_cards/ended_task_card_base.h"

class QEnterEvent;

namespace cadmora {

// A failed task: its log can be opened.
class FailedTaskCard : public EndedTaskCardBase
{
    Q_OBJECT
public:
    explicit FailedTaskCard(const TaskPtr &task, QWidget *parent = nullptr);

    void setTask(const TaskPtr &task) override;

    ToolButton *logButton;

protected:
    void _dropTask(const TaskPtr &task, bool deleteFile) override;
    bool _hasSize() const override;
    void enterEvent(QEnterEvent *e) override;

private slots:
    void _onLogButtonClicked();

private:
    void _initWidget();
    void _connectSignalToSlot();
    // Puts why the task failed, as its log ends with it, on the card's name
    // and picture as their tooltip: read once the pointer comes, as a
    // list's worth of cards would read as many logs for nothing.
    void _readFailure();

    bool m_failureRead = false;
};

} // namespace cadmora
