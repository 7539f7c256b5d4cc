#include "page_top_bars.h"

#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/scroll_area.h"
#include "toolkit/window/stacked_widget.h"

#include <QAbstractScrollArea>
#include <QEvent>

namespace cadmora {

PageTopBars::PageTopBars(StackedWidget *pages)
    : QObject(pages)
    , m_pages(pages)
{
    pages->installEventFilter(this);
    connect(pages, &StackedWidget::currentChanged, this, [this] {
        // The page left gives its room back; the one on show makes it.
        if (m_roomPage && m_roomPage != m_pages->currentWidget())
            m_roomPage->setHeldInfoBarRoom(0, 0);
        place();
    });
}

void PageTopBars::add(InfoBar *bar)
{
    m_bars.removeAll(nullptr);
    if (!bar || m_bars.contains(bar))
        return;
    m_bars << bar;
    bar->installEventFilter(this);
    connect(bar, &InfoBar::closedSignal, this, [this, bar = QPointer<InfoBar>(bar)] {
        m_bars.removeAll(bar);
        place();
    });
    place();
}

int PageTopBars::top() const
{
    int top = lumetta::InfoBarManager::MARGIN;
    QWidget *page = m_pages->currentWidget();
    // A page's fixed header (its title, and the switch of its lists) is what
    // its scrolling view leaves free above it.
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(page)) {
        const int header = viewTop(area);
        if (header > 0)
            top = qMax(top, header + kPageTitleBarGap);
    }
    return top;
}

int PageTopBars::viewTop(const QAbstractScrollArea *area) const
{
    // Where the page rests, not where a slide-in has it now; without the
    // room the view gives the bars, which is where they stand.
    int room = 0;
    if (const auto *scroll = qobject_cast<const ScrollArea *>(area))
        room = scroll->infoBarRoom().top();
    return m_pages->view->mapTo(m_pages, QPoint(0, 0)).y() + area->viewport()->y() - room;
}

bool PageTopBars::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize || (watched != m_pages && (type == QEvent::Show || type == QEvent::LayoutRequest)))
        place();
    return QObject::eventFilter(watched, event);
}

void PageTopBars::place()
{
    const int first = top();
    int y = first;
    for (InfoBar *bar : std::as_const(m_bars)) {
        if (!bar || bar->isHidden())
            continue;
        bar->move(m_pages->width() - bar->width() - lumetta::InfoBarManager::MARGIN, y);
        bar->raise();
        y += bar->height() + lumetta::InfoBarManager::SPACING;
    }
    // The page's view starts below the bars, so that none lies over a card.
    auto *page = qobject_cast<ScrollArea *>(m_pages->currentWidget());
    if (!page)
        return;
    m_roomPage = page;
    const int end = y == first ? 0 : y - lumetta::InfoBarManager::SPACING + kPageTitleBarGap;
    page->setHeldInfoBarRoom(end > 0 ? end - viewTop(page) : 0, 0);
}

} // namespace cadmora
