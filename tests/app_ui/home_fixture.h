#pragma once

// Shared steps of the home page cases: the page's bars and their "Check"
// button, and what the stand-in downloader was given.

#include "app/view/home_interface.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace hometest {

// The bars the page shows now, oldest first; a bar that was closed (by the
// user, or by a newer one of its key) is hidden until it is deleted.
inline QList<InfoBar *> bars(const QWidget &page)
{
    QList<InfoBar *> shown;
    for (InfoBar *bar : page.findChildren<InfoBar *>(QString(), Qt::FindDirectChildrenOnly))
        if (!bar->isHidden())
            shown << bar;
    return shown;
}

inline QStringList barTexts(const cadmora::HomeInterface &page)
{
    QStringList texts;
    for (const InfoBar *bar : bars(page))
        texts << bar->title + QStringLiteral(" / ") + bar->content;
    return texts;
}

// The bar's own button, put in by the page.
inline PushButton *checkButton(const InfoBar *bar)
{
    return bar ? bar->findChild<PushButton *>() : nullptr;
}

inline QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace hometest
