#pragma once

#include "app/store/entity/entity.h"
#include "app/store/utils/named_params.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace cadmora {

// The operations a service offers, reachable by name with named parameters.
// Operations a service does not provide throw NotImplementedError.
class ServiceBase
{
public:
    ServiceBase();
    virtual ~ServiceBase();
    ServiceBase(const ServiceBase &) = delete;
    ServiceBase &operator=(const ServiceBase &) = delete;

    virtual bool createTable();
    virtual bool clearTable();
    virtual EntityPtr findBy(const ConditionMap &condition);
    virtual QList<EntityPtr> listBy(const ConditionMap &condition);
    virtual QList<EntityPtr> listLike(const ConditionMap &condition);
    virtual QList<EntityPtr> listAll();
    virtual QList<EntityPtr> listByIds(const QVariantList &ids);
    virtual bool modify(const QVariant &id, const QString &field, const QVariant &value);
    virtual bool modifyById(const EntityPtr &entity);
    virtual bool modifyByIds(const QList<EntityPtr> &entities);
    virtual bool add(const EntityPtr &entity);
    virtual bool addBatch(const QList<EntityPtr> &entities);
    virtual bool removeById(const QVariant &id);
    virtual bool removeByIds(const QVariantList &ids);
    // No value when the store refused the count (storeError says why).
    virtual std::optional<int> count();
    virtual void setDatabase(const QSqlDatabase &db);

    // A named call: the parameters must be exactly the operation's own
    // (InvalidArgumentError otherwise). The answer is the operation's result:
    // a bool, an int, a record, a list of records, or no value (a count
    // the store refused).
    using Operation = std::function<QVariant(const NamedParams &)>;
    bool hasOperation(const QString &name) const { return m_operations.contains(name); }
    QStringList operationNames() const { return m_operations.keys(); }
    // Throws InvalidArgumentError for an unknown name.
    Operation operation(const QString &name) const;
    QVariant call(const QString &name, const NamedParams &params);

    // Why the store refused (part of) the last named call: the driver's
    // error, with SQLite's code and words; no error when it refused nothing.
    virtual QSqlError storeError() const;

protected:
    // Forgets the refusals of earlier calls; each named call starts with it.
    virtual void clearStoreError();

    // Offers an operation by name; calls must give exactly `params`.
    void addOperation(const QString &name, const QStringList &params, Operation body);

    // How records travel in answers and parameters; a service of one record
    // type answers that type (see TaskService).
    virtual QVariant recordToVariant(const EntityPtr &entity) const;
    virtual QVariant recordsToVariant(const QList<EntityPtr> &entities) const;
    virtual EntityPtr recordFromVariant(const QVariant &value) const;
    virtual QList<EntityPtr> recordsFromVariant(const QVariant &value) const;

private:
    QHash<QString, Operation> m_operations;
};

} // namespace cadmora
