#pragma once

#include "app/common/database/dao/dao_base.h"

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

    // Creates the table when it is missing; stored rows are kept.
    bool createTable() override;
};

} // namespace cadmora
