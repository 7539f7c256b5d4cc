#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace cadmora {

class Entity;
using EntityPtr = std::shared_ptr<Entity>;

// Base of the stored records: the data-access layer reads and writes their
// fields by name (field names are column names) without knowing their types.
// An absent value reads as an invalid QVariant.
class Entity
{
public:
    virtual ~Entity();

    // The record's field names in declaration order.
    virtual QStringList fieldNames() const = 0;

    // Throws FieldLookupError, naming the key, for a name the record lacks.
    virtual QVariant value(const QString &name) const = 0;
    // Stores the value as the field's type holds it; unknown names throw
    // FieldLookupError.
    virtual void setValue(const QString &name, const QVariant &value) = 0;

    QVariant operator[](const QString &name) const { return value(name); }
    bool hasField(const QString &name) const { return fieldNames().contains(name); }

    // The field's value (also when that is no value), or `defaultValue` when
    // the record holds no such name.
    QVariant get(const QString &key, const QVariant &defaultValue = QVariant()) const;

    // An independent copy that keeps every field, identity included.
    virtual EntityPtr copy() const = 0;

protected:
    Entity() = default;
    Entity(const Entity &) = default;
    Entity &operator=(const Entity &) = default;
};

} // namespace cadmora

Q_DECLARE_METATYPE(cadmora::EntityPtr)
