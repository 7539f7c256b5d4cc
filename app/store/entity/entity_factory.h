#pragma once

// The record types of the task store and the factory that makes them by table.
#include "entity.h"
#include "task.h"

#include <QString>

namespace cadmora {

class EntityFactory
{
public:
    // A new record with its defaults for `table` ("tbl_task" gives a Task).
    // Throws InvalidArgumentError "Table name `x` is illegal" for other names.
    static EntityPtr create(const QString &table);
};

} // namespace cadmora
