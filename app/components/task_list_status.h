#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class InfoBar;
class QAbstractScrollArea;
class QWidget;

namespace cadmora {

class EmptyStatusWidget;

inline constexpr int kEmptyStatusMinWidth = 200;

// What the task page says of the list on show when it shows nothing, or not
// all it should: the empty-state card over a list without rows (that there
// are no tasks, that the history cannot be read and why, or that its read
// waits for the store), and a bar over a stored list that could not be
// read whole but shows rows, told once while that list is on show; the bar
// goes when the list is read or another list shows.
class TaskListStatus : public QObject
{
    Q_OBJECT
public:
    // The list on show, as the page knows it.
    struct Shown
    {
        const QWidget *list = nullptr;
        bool empty = false;
        // A list of stored tasks: the Finished (`finished`) or the Failed
        // one, whether a page of it has come yet, and why the last read of
        // it failed.
        bool stored = false;
        bool finished = false;
        bool unread = false;
        QString readFailure;
        // A read of the stored lists waits for the store (another program
        // holds it).
        bool historyWaiting = false;
    };

    // The card and the bar are the page's; the card stands over it, in no
    // layout.
    explicit TaskListStatus(QAbstractScrollArea *page);

    EmptyStatusWidget *card() const { return m_card; }
    void tell(const Shown &shown);
    // Centres the card on the page, or on its view where the page is too low.
    void place();

private:
    void _tellReadFailure(const Shown &shown);

    QAbstractScrollArea *m_page;
    EmptyStatusWidget *m_card;
    QPointer<InfoBar> m_readFailureBar;
    // The list whose failure was told in a bar while it is on show.
    QPointer<const QWidget> m_readFailureTold;
};

} // namespace cadmora
