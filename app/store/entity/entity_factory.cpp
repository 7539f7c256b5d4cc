/*
 * Maps a table name, matched exactly, to a fresh record; a further table needs its own branch.
 */
#include "entity_factory.h"

#include "app/store/utils/errors.h"

namespace cadmora {

EntityPtr EntityFactory::create(const QString &table)
{
    if (table == QLatin1String("tbl_task"))
        return std::make_shared<Task>();
    throw InvalidArgumentError(QStringLiteral("Table name `%1` is illegal").arg(table));
}

} // namespace cadmora
