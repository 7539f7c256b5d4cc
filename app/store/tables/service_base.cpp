/*
 * Runs operations by name, so that a request needs to hold no more than a name and named
 * parameters. The constructor fills a table with functions that unpack the parameters, call the
 * matching method and wrap its result in a QVariant. A service overrides the methods it supports;
 * the versions here throw NotImplementedError. call() is the way in: it looks the name up, clears
 * the last store error and runs the entry, after which storeError() can be asked about that call.
 */
#include "service_base.h"

#include "app/store/utils/errors.h"

namespace cadmora {

namespace {

// Being [[noreturn]], it lets the methods below that should return a value consist of this call
// alone.
[[noreturn]] void notImplemented(const char *name)
{
    throw NotImplementedError(QStringLiteral("%1 is not implemented by this service").arg(QLatin1String(name)));
}

// Refuses parameters that do not fit a call with exactly `expected` names.
void checkParams(const QString &operation, const NamedParams &params, const QStringList &expected)
{
    // Unexpected names are looked for before missing ones, so a misspelt name is reported as it
    // was written: `modifyById` given `tasks` complains of `tasks`, not of a missing `task`.
    for (const auto &entry : params) {
        if (!expected.contains(entry.first))
            throw InvalidArgumentError(
                QStringLiteral("%1() got an unexpected parameter `%2`").arg(operation, entry.first));
    }
    for (const QString &name : expected) {
        if (!params.contains(name))
            throw InvalidArgumentError(QStringLiteral("%1() is missing the parameter `%2`").arg(operation, name));
    }
}

QVariantList listParam(const QVariant &value)
{
    // A value that cannot be converted to a list gives an empty list, not an error.
    return value.toList();
}

} // namespace

// The entries capture `this`, so they belong to this one object. They call its methods only when
// an operation runs, after construction, and so reach the overrides of the derived service.
ServiceBase::ServiceBase()
{
    const auto fixed = [this](const QString &name, const QStringList &params, Operation body) {
        addOperation(name, params, std::move(body));
    };

    fixed(QStringLiteral("createTable"), {}, [this](const NamedParams &) { return QVariant(createTable()); });
    fixed(QStringLiteral("clearTable"), {}, [this](const NamedParams &) { return QVariant(clearTable()); });
    // The three searches are inserted without addOperation(): their parameters are the conditions
    // themselves, with names that vary from call to call, and checkParams() would refuse them.
    m_operations.insert(QStringLiteral("findBy"),
                        [this](const NamedParams &p) { return recordToVariant(findBy(p)); });
    m_operations.insert(QStringLiteral("listBy"),
                        [this](const NamedParams &p) { return recordsToVariant(listBy(p)); });
    m_operations.insert(QStringLiteral("listLike"),
                        [this](const NamedParams &p) { return recordsToVariant(listLike(p)); });
    fixed(QStringLiteral("listAll"), {}, [this](const NamedParams &) { return recordsToVariant(listAll()); });
    fixed(QStringLiteral("listByIds"), {QStringLiteral("ids")}, [this](const NamedParams &p) {
        return recordsToVariant(listByIds(listParam(p.value(QStringLiteral("ids")))));
    });
    // All three parameters are required: a call with `id` and `field` but no `value` throws before
    // modify() is reached.
    fixed(QStringLiteral("modify"), {QStringLiteral("id"), QStringLiteral("field"), QStringLiteral("value")},
          [this](const NamedParams &p) {
              return QVariant(modify(p.value(QStringLiteral("id")), p.value(QStringLiteral("field")).toString(),
                                     p.value(QStringLiteral("value"))));
          });
    fixed(QStringLiteral("modifyById"), {QStringLiteral("task")}, [this](const NamedParams &p) {
        return QVariant(modifyById(recordFromVariant(p.value(QStringLiteral("task")))));
    });
    // The key for a list of records is `users`, here and in `addBatch`. StoreWrites looks records
    // up by the same keys, so a rename has to be made in both places.
    fixed(QStringLiteral("modifyByIds"), {QStringLiteral("users")}, [this](const NamedParams &p) {
        return QVariant(modifyByIds(recordsFromVariant(p.value(QStringLiteral("users")))));
    });
    fixed(QStringLiteral("add"), {QStringLiteral("task")}, [this](const NamedParams &p) {
        return QVariant(add(recordFromVariant(p.value(QStringLiteral("task")))));
    });
    fixed(QStringLiteral("addBatch"), {QStringLiteral("users")}, [this](const NamedParams &p) {
        return QVariant(addBatch(recordsFromVariant(p.value(QStringLiteral("users")))));
    });
    fixed(QStringLiteral("removeById"), {QStringLiteral("id")},
          [this](const NamedParams &p) { return QVariant(removeById(p.value(QStringLiteral("id")))); });
    fixed(QStringLiteral("removeByIds"), {QStringLiteral("ids")}, [this](const NamedParams &p) {
        return QVariant(removeByIds(listParam(p.value(QStringLiteral("ids")))));
    });
    fixed(QStringLiteral("count"), {}, [this](const NamedParams &) {
        const std::optional<int> counted = count();
        // An invalid QVariant says that no count could be had, which a caller can tell from a
        // count of 0.
        return counted ? QVariant(*counted) : QVariant();
    });
    fixed(QStringLiteral("setDatabase"), {QStringLiteral("db")}, [this](const NamedParams &p) {
        setDatabase(p.value(QStringLiteral("db")).value<QSqlDatabase>());
        return QVariant();
    });
}

ServiceBase::~ServiceBase() = default;

void ServiceBase::addOperation(const QString &name, const QStringList &params, Operation body)
{
    // The name and the parameter list are captured by copy, as the entry outlives the arguments.
    // Inserting under a name already present replaces its entry, so a derived service can redefine
    // an operation.
    m_operations.insert(name, [name, params, body = std::move(body)](const NamedParams &given) {
        checkParams(name, given, params);
        return body(given);
    });
}

ServiceBase::Operation ServiceBase::operation(const QString &name) const
{
    const auto it = m_operations.constFind(name);
    // Throws instead of returning an empty function, so what call() gets can be run without a
    // test.
    if (it == m_operations.constEnd())
        throw InvalidArgumentError(QStringLiteral("The service has no operation `%1`").arg(name));
    return it.value();
}

QVariant ServiceBase::call(const QString &name, const NamedParams &params)
{
    // Looked up before the error is cleared: an unknown name throws and leaves the last store
    // error as it was. Clearing before the run keeps an earlier refusal from being taken for one
    // of this call.
    const Operation named = operation(name);
    clearStoreError();
    return named(params);
}

QSqlError ServiceBase::storeError() const
{
    // An invalid QSqlError stands for no refusal. A service that reports refusals has to override
    // this together with clearStoreError(), which has nothing to clear here.
    return QSqlError();
}

void ServiceBase::clearStoreError()
{
}

// These throw when run, not when registered, so an unsupported operation is still found by
// operation() and fails with its own name in the message.
bool ServiceBase::createTable() { notImplemented("createTable"); }
bool ServiceBase::clearTable() { notImplemented("clearTable"); }
EntityPtr ServiceBase::findBy(const ConditionMap &) { notImplemented("findBy"); }
QList<EntityPtr> ServiceBase::listBy(const ConditionMap &) { notImplemented("listBy"); }
QList<EntityPtr> ServiceBase::listLike(const ConditionMap &) { notImplemented("listLike"); }
QList<EntityPtr> ServiceBase::listAll() { notImplemented("listAll"); }
QList<EntityPtr> ServiceBase::listByIds(const QVariantList &) { notImplemented("listByIds"); }
bool ServiceBase::modify(const QVariant &, const QString &, const QVariant &) { notImplemented("modify"); }
bool ServiceBase::modifyById(const EntityPtr &) { notImplemented("modifyById"); }
bool ServiceBase::modifyByIds(const QList<EntityPtr> &) { notImplemented("modifyByIds"); }
bool ServiceBase::add(const EntityPtr &) { notImplemented("add"); }
bool ServiceBase::addBatch(const QList<EntityPtr> &) { notImplemented("addBatch"); }
bool ServiceBase::removeById(const QVariant &) { notImplemented("removeById"); }
bool ServiceBase::removeByIds(const QVariantList &) { notImplemented("removeByIds"); }
std::optional<int> ServiceBase::count() { notImplemented("count"); }
void ServiceBase::setDatabase(const QSqlDatabase &) { notImplemented("setDatabase"); }

QVariant ServiceBase::recordToVariant(const EntityPtr &entity) const
{
    // A null record becomes an invalid QVariant, so "not found" shows in isValid() and not only in
    // the pointer inside.
    return entity ? QVariant::fromValue(entity) : QVariant();
}

QVariant ServiceBase::recordsToVariant(const QList<EntityPtr> &entities) const
{
    // An empty result stays a valid QVariant that holds an empty list.
    return QVariant::fromValue(entities);
}

EntityPtr ServiceBase::recordFromVariant(const QVariant &value) const
{
    // The type must match exactly: a shared pointer to a derived record has another meta type and
    // is refused. Without the test, value() would turn a wrong type into a null record without a
    // word.
    if (value.metaType() == QMetaType::fromType<EntityPtr>())
        return value.value<EntityPtr>();
    // An invalid QVariant has no type name, hence "nothing" in the message.
    throw InvalidArgumentError(QStringLiteral("A record was expected, got %1")
                                   .arg(QLatin1String(value.typeName() ? value.typeName() : "nothing")));
}

QList<EntityPtr> ServiceBase::recordsFromVariant(const QVariant &value) const
{
    if (value.metaType() == QMetaType::fromType<QList<EntityPtr>>())
        return value.value<QList<EntityPtr>>();
    // A plain list of variants is converted item by item, and one wrong item throws, so no
    // shortened list is handed on.
    QList<EntityPtr> records;
    for (const QVariant &item : value.toList())
        records << recordFromVariant(item);
    return records;
}

} // namespace cadmora
