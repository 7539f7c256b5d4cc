#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class InfoBar;
class StackedWidget;

namespace lumetta {
class InfoBarIcon;
}

namespace cadmora {

// Keeps the window's own lasting bars (what is told over every page: the
// store's lock, failures without a tray) in the bar area of the page on
// show: they go along from page to page, at the page's foot below what it
// scrolls, never over it, each waiting its turn among that page's bars (a
// pinned one is the one on show).
class PageTopBars : public QObject
{
    Q_OBJECT
public:
    explicit PageTopBars(StackedWidget *pages);

    // A bar of `kind` that stays until closed, on show on the pages with no
    // place of its own, its title above its text unless `orient` says
    // otherwise: told while the window may be hidden in the tray. add()
    // takes it to the page on show.
    InfoBar *make(const lumetta::InfoBarIcon &kind, const QString &title, const QString &content,
                  Qt::Orientation orient = Qt::Vertical) const;
    void add(InfoBar *bar);

private:
    // Into the bar area of the page on show.
    void moveToPage(InfoBar *bar);

    StackedWidget *m_pages;
    QList<QPointer<InfoBar>> m_bars;
};

} // namespace cadmora
