#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class InfoBar;
class QAbstractScrollArea;
class ScrollArea;
class StackedWidget;

namespace cadmora {

// Room between a page's header (its title) and the first bar below it.
inline constexpr int kPageTitleBarGap = 12;

// Keeps bars over a window's pages at their top right, below the header of
// the page on show (its title, the switch of its lists) rather than over it, one under another, oldest first, as
// the bars of a page stand; the view of that page starts below them, so that
// they lie over nothing it shows. They follow the pages' size, the page on show and
// their own size (a text updated in place), and scroll with the header of a
// page too short to keep them standing. The bars are made on `pages` with no
// place of their own (InfoBarPosition::NONE).
class PageTopBars : public QObject
{
    Q_OBJECT
public:
    explicit PageTopBars(StackedWidget *pages);

    StackedWidget *pages() const { return m_pages; }
    void add(InfoBar *bar);
    // Where the first bar's top is for the page on show.
    int top() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    // The foot of the page's header in the pages' frame: the bars stand below it.
    int headerFoot(const QAbstractScrollArea *area) const;

    StackedWidget *m_pages;
    // The page that gives the bars its room.
    QPointer<ScrollArea> m_roomPage;
    QList<QPointer<InfoBar>> m_bars;
};

} // namespace cadmora
