#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class InfoBar;
class QWidget;

namespace lumetta {
class InfoBarIcon;
}

namespace cadmora {

class PageTopBars;

// A lasting bar's duration: it stays until the user closes it.
inline constexpr int kLastingBarDuration = -1;

// A bar of `kind` that stays until closed at the foot of `page`, in its band;
// `key`: what it tells of (InfoBar::setKey), so that told again it replaces
// the one on show. Its title above its text unless `orient` says otherwise.
InfoBar *showLastingBar(const lumetta::InfoBarIcon &kind, const QString &title, const QString &content, QWidget *page,
                        const QString &key = QString(), Qt::Orientation orient = Qt::Vertical);

// What the tellers of lasting bars share: where their bars stand and the
// one bar a teller holds. The bars, all of one kind, stay until the user
// closes them, in the band of one page or over the pages (PageTopBars: in
// the band of the page on show, going along from page to page). A teller
// either holds one bar that tells anew in place (showBar) or adds a bar of
// its own for each thing it tells (addBar).
class LastingBar : public QObject
{
    Q_OBJECT
protected:
    // Over the pages.
    LastingBar(PageTopBars *bars, const lumetta::InfoBarIcon &kind, Qt::Orientation orient = Qt::Vertical);
    // In the band of `page`.
    LastingBar(QWidget *page, const lumetta::InfoBarIcon &kind, Qt::Orientation orient = Qt::Vertical);

    // The bar held; null while none is on show.
    InfoBar *bar() const;
    // The bar held goes: what it told no longer holds. Not the user's close:
    // closed() is not called.
    void close();

    // The bar held tells `title` and `content` in place of what it told;
    // without one, a new bar does, held until it closes.
    void showBar(const QString &title, const QString &content);
    // A new bar of its own, with `buttons` (the bar takes them), not held.
    InfoBar *addBar(const QString &title, const QString &content, const QList<QWidget *> &buttons = {});

    // A new bar held, before it goes to its band: what it has beside its
    // texts (its buttons, its pin).
    virtual void made(InfoBar *) {}
    // The user closed the bar held: what it told starts again.
    virtual void closed() {}

private:
    // On show where it waits for what it has beside its texts; place() puts
    // it in its band.
    InfoBar *build(const QString &title, const QString &content) const;
    void place(InfoBar *bar) const;

    PageTopBars *m_bars = nullptr;
    QWidget *m_page = nullptr;
    const lumetta::InfoBarIcon *m_kind;
    Qt::Orientation m_orient;
    QPointer<InfoBar> m_bar;
};

} // namespace cadmora
