/*
 * Builds bars that stay until closed, either through PageTopBars or directly on one page;
 * whichever constructor ran leaves the other pointer null, and build() and place() choose by
 * m_bars. showBar() keeps one bar and rewrites it, while addBar() makes a separate one each time.
 */
#include "app/components/lasting_bar.h"

#include "app/components/page_top_bars.h"
#include "toolkit/components/widgets/info_bar.h"

namespace cadmora {

InfoBar *showLastingBar(const lumetta::InfoBarIcon &kind, const QString &title, const QString &content, QWidget *page,
                        const QString &key, Qt::Orientation orient)
{
    return InfoBar::new_(kind, title, content,
                         lumetta::InfoBarOptions()
                             .setOrient(orient)
                             .setDuration(kLastingBarDuration)
                             .setPosition(lumetta::InfoBarPosition::BOTTOM)
                             .setParent(page)
                             .setKey(key));
}

// Only the address of `kind` is kept, so it must outlive this object.
LastingBar::LastingBar(PageTopBars *bars, const lumetta::InfoBarIcon &kind, Qt::Orientation orient)
    : QObject(bars)
    , m_bars(bars)
    , m_kind(&kind)
    , m_orient(orient)
{
}

LastingBar::LastingBar(QWidget *page, const lumetta::InfoBarIcon &kind, Qt::Orientation orient)
    : QObject(page)
    , m_page(page)
    , m_kind(&kind)
    , m_orient(orient)
{
}

InfoBar *LastingBar::bar() const
{
    return m_bar;
}

void LastingBar::close()
{
    if (InfoBar *shown = m_bar) {
        m_bar = nullptr;
        // Cuts the closedSignal connection made in showBar() before closing; otherwise closed()
        // would run as if the user had closed the bar.
        shown->disconnect(this);
        shown->close();
    }
}

void LastingBar::showBar(const QString &title, const QString &content)
{
    if (InfoBar *shown = m_bar) {
        shown->title = title;
        shown->setContent(content);
        return;
    }
    m_bar = build(title, content);
    // Runs before place(), so the bar has its extras when it enters its band, and only for a new
    // bar, not on a rewrite.
    made(m_bar);
    place(m_bar);
    connect(m_bar, &InfoBar::closedSignal, this, [this] {
        m_bar = nullptr;
        closed();
    });
}

InfoBar *LastingBar::addBar(const QString &title, const QString &content, const QList<QWidget *> &buttons)
{
    InfoBar *bar = build(title, content);
    for (QWidget *button : buttons)
        bar->addWidget(button);
    place(bar);
    return bar;
}

InfoBar *LastingBar::build(const QString &title, const QString &content) const
{
    if (m_bars)
        return m_bars->make(*m_kind, title, content, m_orient);
    return showLastingBar(*m_kind, title, content, m_page, QString(), m_orient);
}

void LastingBar::place(InfoBar *bar) const
{
    // Without m_bars, build() has already given the bar its page and position.
    if (m_bars)
        m_bars->add(bar);
}

} // namespace cadmora
