#pragma once

// Shared steps of the home page cases: the page's bars and their "Check"
// button, what the stand-in downloader was given, and the stored status of a
// task read over a connection of the test's own.

#include "app/common/database/db_initializer.h"
#include "app/common/setting.h"
#include "app/view/home_interface.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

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

// The first number of the query's answer, read over a connection of the
// test's own; -1 when there is none.
inline int storedNumber(const QString &sql, const QVariantList &binds = {})
{
    const QString name = QStringLiteral("home-verify");
    int value = -1;
    {
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name)
                                                        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(cadmora::DB_PATH());
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(sql);
            for (const QVariant &bind : binds)
                query.addBindValue(bind);
            if (query.exec() && query.next())
                value = query.value(0).toInt();
        }
    }
    return value;
}

// The status stored for the task, -1 when there is no row.
inline int storedStatus(const QString &id)
{
    return storedNumber(QStringLiteral("SELECT status FROM tbl_task WHERE id = ?"), {id});
}

inline int storedRows()
{
    return storedNumber(QStringLiteral("SELECT COUNT(*) FROM tbl_task"));
}

} // namespace hometest
