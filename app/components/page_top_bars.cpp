/*
 * Holds the lasting bars that follow the user between pages. make() only creates a bar on the
 * stack; add() starts tracking it and moves it to the current page, and each page change moves the
 * tracked ones again until they close.
 */
#include "page_top_bars.h"

#include "app/components/lasting_bar.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/window/stacked_widget.h"

namespace cadmora {

PageTopBars::PageTopBars(StackedWidget *pages)
    : QObject(pages)
    , m_pages(pages)
{
    connect(pages, &StackedWidget::currentChanged, this, [this] {
        // Deleted bars leave null entries, which moveToPage() would dereference.
        m_bars.removeAll(nullptr);
        for (InfoBar *bar : std::as_const(m_bars))
            moveToPage(bar);
    });
}

InfoBar *PageTopBars::make(const lumetta::InfoBarIcon &kind, const QString &title, const QString &content,
                           Qt::Orientation orient) const
{
    return InfoBar::new_(kind, title, content, orient, true, kLastingBarDuration, lumetta::InfoBarPosition::NONE,
                         m_pages);
}

void PageTopBars::add(InfoBar *bar)
{
    m_bars.removeAll(nullptr);
    // A second add() of the same bar would connect its closing twice.
    if (!bar || m_bars.contains(bar))
        return;
    m_bars << bar;
    connect(bar, &InfoBar::closedSignal, this, [this, bar = QPointer<InfoBar>(bar)] { m_bars.removeAll(bar); });
    moveToPage(bar);
}

void PageTopBars::moveToPage(InfoBar *bar)
{
    QWidget *page = m_pages->currentWidget();
    // On a page without a bar area the bar stays with its former parent until a later page change.
    if (!page || bar->parentWidget() == page || !lumetta::InfoBarArea::of(page))
        return;
    // A new parent hides it (and the area it leaves lets it go); shown
    // there, it goes to that page's bar area.
    bar->setParent(page);
    bar->show();
}

} // namespace cadmora
