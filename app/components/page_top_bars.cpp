#include "page_top_bars.h"

#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/scroll_area.h"
#include "toolkit/window/stacked_widget.h"

#include <QAbstractScrollArea>
#include <QApplication>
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
    // A bar's button reached by Tab while the page's header has scrolled
    // it away: the page scrolls it back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        auto *page = qobject_cast<ScrollArea *>(m_pages->currentWidget());
        if (!page || !now)
            return;
        for (InfoBar *bar : std::as_const(m_bars)) {
            if (bar && bar->isAncestorOf(now))
                page->ensureControlVisible(now);
        }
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
        const int header = headerFoot(area);
        if (header > 0)
            top = qMax(top, header + kPageTitleBarGap);
    }
    return top;
}

int PageTopBars::headerFoot(const QAbstractScrollArea *area) const
{
    // Where the page rests, not where a slide-in has it now; the header as
    // it stands, whether it scrolls away or not, without the room the view
    // gives the bars, which is where they stand.
    const int pageTop = m_pages->view->mapTo(m_pages, QPoint(0, 0)).y();
    if (const auto *scroll = qobject_cast<const ScrollArea *>(area))
        return pageTop + scroll->contentsRect().top() + scroll->ownViewportMargins().top();
    return pageTop + area->viewport()->y();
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
    auto *page = qobject_cast<ScrollArea *>(m_pages->currentWidget());
    const int first = top();
    int y = first;
    for (InfoBar *bar : std::as_const(m_bars)) {
        if (!bar || bar->isHidden())
            continue;
        const QPoint rest(m_pages->width() - bar->width() - lumetta::InfoBarManager::MARGIN, y);
        // In a short page they scroll with its header.
        if (page)
            page->placeWithHeader(bar, rest);
        else
            bar->move(rest);
        bar->raise();
        y += bar->height() + lumetta::InfoBarManager::SPACING;
    }
    // The page's view starts below the bars, so that none lies over a card.
    if (!page)
        return;
    connect(page, &ScrollArea::headerMoved, this, &PageTopBars::place, Qt::UniqueConnection);
    m_roomPage = page;
    const int end = y == first ? 0 : y - lumetta::InfoBarManager::SPACING + kPageTitleBarGap;
    page->setHeldInfoBarRoom(end > 0 ? end - headerFoot(page) : 0, 0);
}

} // namespace cadmora
