/*
 * Turns the page's account of the list on show into a card, a bar or neither. tell() chooses the
 * card's text, icon and visibility, then passes the same state to _tellReadFailure(), which opens
 * or closes the bar. No layout moves the card, so place() has to run again when the page changes
 * size; tell() calls it only for a new text.
 */
#include "app/components/task_list_status.h"

#include "app/common/icon.h"
#include "app/components/empty_status_widget.h"
#include "app/components/lasting_bar.h"

#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>

#include <algorithm>

namespace cadmora {

TaskListStatus::TaskListStatus(QAbstractScrollArea *page)
    : QObject(page)
    , m_page(page)
    , m_card(new EmptyStatusWidget(
          Logo::SMILEFACE, QCoreApplication::translate("TaskInterface", "Currently no download tasks"), page))
{
    m_card->setMinimumWidth(kEmptyStatusMinWidth);
}

void TaskListStatus::tell(const Shown &shown)
{
    bool visible = shown.empty;
    QString text;
    const Logo *icon = &Logo::SMILEFACE;
    // A read failure goes before waiting, and waiting before the plain empty text. Whichever text
    // is chosen, the card shows only over an empty list.
    if (!shown.readFailure.isEmpty()) {
        text = QCoreApplication::translate("TaskInterface", "The task history cannot be read (%1)")
                   .arg(shown.readFailure);
        icon = &Logo::CARD_FILE_BOX;
    } else if (shown.stored && shown.unread) {
        // Until the first answer nothing is said, unless the read waits.
        visible = visible && shown.historyWaiting;
        text = QCoreApplication::translate("TaskInterface", "The task history is waiting for the database");
        icon = &Logo::HOURGLASS;
    } else {
        text = QCoreApplication::translate("TaskInterface", "Currently no download tasks");
    }
    // Repeated calls with the same state stop here. Comparing the text is enough for the icon too,
    // since each of the three wordings goes with one icon.
    if (m_card->label->text() != text) {
        m_card->setIcon(*icon);
        m_card->setText(text);
        // Centred anew for the text's width.
        place();
    }
    m_card->setVisible(visible);
    _tellReadFailure(shown);
}

void TaskListStatus::_tellReadFailure(const Shown &shown)
{
    if (shown.readFailure.isEmpty()) {
        // Forgetting the list lets a later failure of the same list be told again.
        m_readFailureTold = nullptr;
        if (m_readFailureBar)
            m_readFailureBar->close();
        return;
    }
    // An empty list has the card to tell of the failure. The check is on the list and not on the
    // bar, so a bar the user closed does not come back at the next tell().
    if (shown.empty || m_readFailureTold == shown.list)
        return;
    // One bar, about the list on show.
    if (m_readFailureBar)
        m_readFailureBar->close();
    m_readFailureTold = shown.list;
    const QString content = shown.finished
        ? QCoreApplication::translate("TaskInterface",
                                      "Some finished tasks could not be read from the database (%1), so this list "
                                      "is not complete. It is read again each time you show it.")
        : QCoreApplication::translate("TaskInterface",
                                      "Some failed tasks could not be read from the database (%1), so this list "
                                      "is not complete. It is read again each time you show it.");
    m_readFailureBar = showLastingBar(lumetta::InfoBarIcon::ERROR,
                                      QCoreApplication::translate("TaskInterface", "Task history incomplete"),
                                      content.arg(shown.readFailure), m_page);
}

void TaskListStatus::place()
{
    // The size must be brought up to date first, as both coordinates are worked out from it.
    m_card->adjustSize();
    const int x = static_cast<int>(m_page->width() / 2.0 - m_card->width() / 2.0);
    int y = lumetta::floorHalf(m_page->height()) - lumetta::floorHalf(m_card->height());
    // A page too low to centre it on (a large zoom) would have it over the
    // list selector or the bars: it is centred on the list's view then.
    const QRect view = m_page->viewport()->geometry();
    // On a page 300 high, a card 200 high gets y = 50. If the view starts at 120 and is 180 high,
    // the half heights differ by 90 - 100 = -10; max() makes that 0, and the card starts at 120
    // instead of above the view.
    if (y < view.top())
        y = view.top() + std::max(0, lumetta::floorHalf(view.height()) - lumetta::floorHalf(m_card->height()));
    m_card->move(x, y);
}

} // namespace cadmora
