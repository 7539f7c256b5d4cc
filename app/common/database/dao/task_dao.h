#pragma once

#include "app/common/database/dao/dao_base.h"
#include "app/common/database/entity/task_summary.h"

namespace cadmora {

// Data access for the table "tbl_task".
class TaskDao : public DaoBase
{
public:
    using DaoBase::DaoBase;

    static const QString TABLE;
    static const QStringList FIELDS;

    QString table() const override { return TABLE; }
    QStringList fields() const override { return FIELDS; }

    // Creates the table when it is missing; stored rows are kept. A table of
    // an earlier version gets the newer column and the index that pages by
    // status and creation time.
    bool createTable() override;

    // Up to `limit` summaries of the tasks of `status`, newest first (ties by
    // id, highest first; rows without a creation time last); with `after`
    // (the stored creation time text, null for none, and the id of the last
    // summary of the page before) the ones that follow it. Rows stored or
    // removed meanwhile neither repeat nor hide others. Empty when the
    // statement fails.
    QList<TaskSummary> listSummaries(int status, int limit, const std::optional<QPair<QString, QString>> &after);

private:
    // Whether the table has that column.
    bool hasColumn(const QString &name);
    // Appends the rows of the statement prepared and bound in `q`.
    static bool readSummaries(SqlQuery &q, QList<TaskSummary> &summaries);
};

} // namespace cadmora
