#include "kept_videos_bar.h"

#include <QCoreApplication>

namespace cadmora {

KeptVideosBar::KeptVideosBar(QWidget *page)
    : QObject(page)
    , m_page(page)
{
}

void KeptVideosBar::add(const QStringList &notOwn, const QStringList &notKnown)
{
    if (notOwn.isEmpty() && notKnown.isEmpty())
        return;
    if (m_notOwn + m_notKnown == 0)
        m_firstName = notOwn.isEmpty() ? notKnown.first() : notOwn.first();
    m_notOwn += int(notOwn.size());
    m_notKnown += int(notKnown.size());
    // The bar on show counts on.
    if (InfoBar *shown = m_bar) {
        shown->title = title();
        shown->setContent(content());
        return;
    }
    m_bar = InfoBar::warning(title(), content(), Qt::Vertical, true, -1, lumetta::InfoBarPosition::BOTTOM, m_page);
    connect(m_bar, &InfoBar::closedSignal, this, [this] {
        m_bar = nullptr;
        m_notOwn = 0;
        m_notKnown = 0;
        m_firstName.clear();
    });
}

QString KeptVideosBar::title() const
{
    return m_notOwn + m_notKnown == 1 ? QCoreApplication::translate("KeptVideosBar", "Video kept")
                                      : QCoreApplication::translate("KeptVideosBar", "Videos kept");
}

QString KeptVideosBar::content() const
{
    const int kept = m_notOwn + m_notKnown;
    // Named when it is the only one.
    if (kept == 1 && m_notOwn == 1)
        return QCoreApplication::translate("KeptVideosBar",
                                           "\"%1\" was kept: the file of that name now is not the video its "
                                           "download saved.")
            .arg(m_firstName);
    if (kept == 1)
        return QCoreApplication::translate("KeptVideosBar",
                                           "\"%1\" was kept: it cannot be told whether it is the video its download "
                                           "saved.")
            .arg(m_firstName);
    if (m_notKnown == 0)
        return QCoreApplication::translate("KeptVideosBar",
                                           "%n videos were kept: the files of their names now are not the videos "
                                           "their downloads saved.",
                                           nullptr, kept);
    if (m_notOwn == 0)
        return QCoreApplication::translate("KeptVideosBar",
                                           "%n videos were kept: it cannot be told whether they are the videos their "
                                           "downloads saved.",
                                           nullptr, kept);
    return QCoreApplication::translate("KeptVideosBar",
                                       "%n videos were kept: some of the files of their names now are not the videos "
                                       "their downloads saved, and of the others it cannot be told.",
                                       nullptr, kept);
}

} // namespace cadmora
