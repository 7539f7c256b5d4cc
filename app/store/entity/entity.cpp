/*
 * Reads a field by name, with a default where value() would throw.
 */
#include "entity.h"

namespace cadmora {

Entity::~Entity() = default;

QVariant Entity::get(const QString &key, const QVariant &defaultValue) const
{
    return hasField(key) ? value(key) : defaultValue;
}

} // namespace cadmora
