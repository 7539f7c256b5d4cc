#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class InfoBar;
class StackedWidget;

namespace cadmora {

// Keeps the window's own lasting bars (what is told over every page: the
// store's lock, failures without a tray) in the bar area of the page on
// show: they go along from page to page, at the page's foot below what it
// scrolls, never over it, each waiting its turn among that page's bars (a
// pinned one is the one on show). The bars are made on `pages` with no
// place of their own (InfoBarPosition::NONE) and a negative duration.
class PageTopBars : public QObject
{
    Q_OBJECT
public:
    explicit PageTopBars(StackedWidget *pages);

    StackedWidget *pages() const { return m_pages; }
    void add(InfoBar *bar);

private:
    // Into the bar area of the page on show.
    void moveToPage(InfoBar *bar);

    StackedWidget *m_pages;
    QList<QPointer<InfoBar>> m_bars;
};

} // namespace cadmora
