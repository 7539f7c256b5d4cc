/*
 * Builds SQL text for one table from table() and fields(), binds the values and turns result rows
 * into entities. The statements of one object run on the single m_query, so preparing the next one
 * discards the rows of the last. Reads pass through prepareSelect or build their own text, then
 * iterRecords and loadFromRecord; writes prepare, bind and execute inside finishQuery, which
 * releases the statement on return and on a throw alike. Batches add a transaction on the
 * connection that getDatabase() looks up by name. Refusals come back as false, null or an empty
 * list, with the reason kept for storeError().
 */
#include "dao_base.h"

#include "app/store/entity/entity_factory.h"
#include "app/store/utils/errors.h"

#include <QDateTime>

namespace cadmora {

namespace {

// A column with one of these names cannot be used as a condition, since plainKeys drops it.
const QStringList RESERVED_KEYS = {QStringLiteral("orderBy"), QStringLiteral("limit"),
                                   QStringLiteral("desc"), QStringLiteral("asc")};

// Only true integer types may reach the statement text (no text, no flags).
bool isWholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// A key that is present but false counts as absent, so desc set to false adds no direction.
bool isTrue(const ConditionMap &condition, const QString &key)
{
    return condition.contains(key) && condition.value(key).toBool();
}

} // namespace

// Three with the default mark give "?,?,?"; two with the mark "(?)" give "(?),(?)". Zero gives an
// empty text.
QString DaoBase::placeholders(qsizetype count, const QString &mark)
{
    return QStringList(count, mark).join(QLatin1Char(','));
}

DaoBase::DaoBase(const QSqlDatabase &db)
{
    setDatabase(db);
}

DaoBase::~DaoBase() = default;

QString DaoBase::table() const
{
    return QString();
}

QStringList DaoBase::fields() const
{
    return {QStringLiteral("id")};
}

bool DaoBase::createTable()
{
    throw NotImplementedError(QStringLiteral("createTable is not implemented for table `%1`").arg(table()));
}

// Column names cannot be bound as values, so this check is what keeps foreign text out of a
// statement. The comparison is exact and case-sensitive: with a column "id", "ID" throws.
void DaoBase::checkField(const QString &field) const
{
    if (!fields().contains(field))
        throw InvalidArgumentError(QStringLiteral("field name `%1` is illegal").arg(field));
}

QStringList DaoBase::plainKeys(const ConditionMap &condition) const
{
    QStringList keys;
    for (const auto &entry : condition) {
        if (!RESERVED_KEYS.contains(entry.first))
            keys << entry.first;
    }
    return keys;
}

// Null means either that no row matched or that the store refused the read; storeError() tells the
// two apart. The row is loaded inside the operation, because the record is gone once finishQuery
// has released the statement.
EntityPtr DaoBase::selectBy(const ConditionMap &condition)
{
    return finishQuery([&]() -> EntityPtr {
        _prepareSelectBy(condition);
        if (!m_query->exec() || !m_query->first())
            return nullptr;
        return loadFromRecord(m_query->record());
    });
}

QList<EntityPtr> DaoBase::selectByPage(int pageNum, int pageSize, const ConditionMap &condition)
{
    ConditionMap paged = condition;
    // Pages count from 1, and the pair is offset then row count: page 3 of size 10 becomes LIMIT
    // 20,10. The added key also keeps the map from being empty, so paging without conditions walks
    // the whole table instead of throwing.
    paged.insert(QStringLiteral("limit"), QVariantList{(pageNum - 1) * pageSize, pageSize});
    return listBy(paged);
}

QList<EntityPtr> DaoBase::selectLikePage(int pageNum, int pageSize, const ConditionMap &condition)
{
    ConditionMap paged = condition;
    paged.insert(QStringLiteral("limit"), QVariantList{(pageNum - 1) * pageSize, pageSize});
    return listLike(paged);
}

QList<EntityPtr> DaoBase::runListRead()
{
    if (!m_query->exec())
        return {};
    return iterRecords();
}

QList<EntityPtr> DaoBase::listBy(const ConditionMap &condition)
{
    _prepareSelectBy(condition);
    return runListRead();
}

QList<EntityPtr> DaoBase::listLike(const ConditionMap &condition)
{
    _prepareSelectLike(condition);
    return runListRead();
}

// The text runs as given, with no column check. Rows are still loaded as this table's entity, so
// the result columns should carry its field names.
QList<EntityPtr> DaoBase::listBySql(const QString &sql)
{
    if (!m_query->exec(sql))
        return {};
    return iterRecords();
}

void DaoBase::prepareSelect(const ConditionMap &condition, const QString &where, const QString &term,
                            const QString &joiner, const std::function<QVariant(const QVariant &)> &bound)
{
    // Only a wholly empty map is refused. One with just reserved keys, such as orderBy, passes and
    // selects every row without a WHERE.
    if (condition.isEmpty())
        throw InvalidArgumentError(QStringLiteral("At least one condition must be passed in"));
    QString sql = QStringLiteral("SELECT * FROM ") + table();
    const QStringList keys = plainKeys(condition);
    if (!keys.isEmpty()) {
        QStringList terms;
        for (const QString &key : keys) {
            checkField(key);
            terms << key + term;
        }
        sql += where + terms.join(joiner);
    }
    sql = _addConditionToSql(sql, condition);
    m_query->prepare(sql);
    // The marks are positional, so the values must be bound in the same key order in which the
    // terms were written.
    for (const QString &key : keys)
        m_query->addBindValue(bound(condition.value(key)));
}

// Every condition must hold. A null value matches no row, because in SQL nothing equals NULL.
void DaoBase::_prepareSelectBy(const ConditionMap &condition)
{
    // The two blanks after WHERE belong to the statement's agreed text.
    prepareSelect(condition, QStringLiteral(" WHERE  "), QStringLiteral(" = ?"), QStringLiteral(" AND "),
                  [](const QVariant &value) { return value; });
}

void DaoBase::_prepareSelectLike(const ConditionMap &condition)
{
    prepareSelect(condition, QStringLiteral(" WHERE "), QStringLiteral(" like ?"), QStringLiteral(" OR "),
                  [](const QVariant &value) {
                      // The value is matched anywhere in the column: "ab" is bound as "%ab%". A %
                      // or _ inside the value keeps its meaning as a wildcard. One matching column
                      // is enough, since the terms are joined by OR.
                      return QVariant(QLatin1Char('%') + value.toString() + QLatin1Char('%'));
                  });
}

// Appends ORDER BY before LIMIT, the order SQL demands. With both desc and asc true, desc wins;
// without orderBy both are ignored.
QString DaoBase::_addConditionToSql(const QString &sql, const ConditionMap &condition) const
{
    QString result = sql;
    if (condition.contains(QStringLiteral("orderBy"))) {
        const QString column = condition.value(QStringLiteral("orderBy")).toString();
        checkField(column);
        result += QStringLiteral(" ORDER BY ") + column;
        if (isTrue(condition, QStringLiteral("desc")))
            result += QStringLiteral(" DESC");
        else if (isTrue(condition, QStringLiteral("asc")))
            result += QStringLiteral(" ASC");
    }
    if (condition.contains(QStringLiteral("limit"))) {
        const QVariant limit = condition.value(QStringLiteral("limit"));
        // The numbers go into the text unbound, hence the type check. A limit of another type,
        // such as the text "10", or a list that is not two whole numbers adds no clause, and the
        // select is then unlimited.
        if (isWholeNumber(limit)) {
            result += QStringLiteral(" LIMIT ") + QString::number(limit.toLongLong());
        } else if (limit.typeId() == QMetaType::QVariantList) {
            const QVariantList pair = limit.toList();
            if (pair.size() == 2 && isWholeNumber(pair.at(0)) && isWholeNumber(pair.at(1)))
                result += QStringLiteral(" LIMIT ") + QString::number(pair.at(0).toLongLong())
                    + QLatin1Char(',') + QString::number(pair.at(1).toLongLong());
        }
    }
    return result;
}

QList<EntityPtr> DaoBase::listAll()
{
    if (!m_query->exec(QStringLiteral("SELECT * FROM ") + table()))
        return {};
    return iterRecords();
}

// Rows come chunk by chunk, so their order need not follow `values`. A value repeated within a
// chunk lists its rows once, but repeated in two chunks it lists them twice. An empty list runs no
// statement.
QList<EntityPtr> DaoBase::listByFields(const QString &field, const QVariantList &values)
{
    checkField(field);
    // A statement for each few hundred values: one binding a long history's
    // ids at once takes the store thread minutes.
    QList<EntityPtr> records;
    for (qsizetype from = 0; from < values.size(); from += kValuesPerStatement) {
        const QVariantList chunk = values.mid(from, kValuesPerStatement);
        m_query->prepare(QStringLiteral("SELECT * FROM ") + table() + QStringLiteral(" WHERE ") + field
                         + QStringLiteral(" IN (") + placeholders(chunk.size()) + QLatin1Char(')'));
        for (const QVariant &value : chunk)
            m_query->addBindValue(value);
        // Rows of earlier chunks are dropped as well, so that a partial list is not taken for the
        // full one.
        if (!m_query->exec())
            return {};
        records += iterRecords();
    }
    return records;
}

QList<EntityPtr> DaoBase::listByIds(const QVariantList &ids)
{
    return listByFields(fields().first(), ids);
}

// Reads from the current position to the end, so it must follow a successful exec whose rows have
// not been stepped through yet. It releases the statement afterwards; a second call finds no rows.
QList<EntityPtr> DaoBase::iterRecords()
{
    return finishQuery([&] {
        QList<EntityPtr> records;
        while (m_query->next())
            records.append(loadFromRecord(m_query->record()));
        return records;
    });
}

bool DaoBase::update(const QVariant &id, const QString &field, const QVariant &value)
{
    return finishQuery([&] {
        checkField(field);
        m_query->prepare(QStringLiteral("UPDATE ") + table() + QStringLiteral(" SET ") + field
                         + QStringLiteral(" = ? WHERE ") + fields().first() + QStringLiteral(" = ?"));
        // Bound in the order of the marks: the new value belongs to SET, the id to WHERE.
        m_query->addBindValue(value);
        m_query->addBindValue(id);
        return m_query->exec();
    });
}

// Changes every row that holds the old value. A null old value matches none, and the call still
// answers true.
bool DaoBase::updateByField(const QString &field, const QVariant &oldValue, const QVariant &newValue)
{
    return finishQuery([&] {
        checkField(field);
        m_query->prepare(QStringLiteral("UPDATE ") + table() + QStringLiteral(" SET ") + field
                         + QStringLiteral(" = ? WHERE ") + field + QStringLiteral(" = ?"));
        m_query->addBindValue(newValue);
        m_query->addBindValue(oldValue);
        return m_query->exec();
    });
}

// Starts at index 1 because the first field is the key and belongs in WHERE. Fields id, name,
// state give "SET name = :name,state = :state WHERE id = :id". A table with only a key would leave
// SET empty, so callers check for two fields first.
QString DaoBase::updateByIdStatement() const
{
    const QStringList names = fields();
    QStringList assignments;
    for (qsizetype i = 1; i < names.size(); ++i)
        assignments << names.at(i) + QStringLiteral(" = :") + names.at(i);
    return QStringLiteral("UPDATE ") + table() + QStringLiteral(" SET ") + assignments.join(QLatin1Char(','))
        + QStringLiteral(" WHERE ") + names.first() + QStringLiteral(" = :") + names.first();
}

// No column list is written, so fields() must name every column of the table in the order the
// table was created with. Fields id, name give "VALUES (:id,:name)".
QString DaoBase::insertStatement(const QString &prefix) const
{
    QStringList values;
    for (const QString &name : fields())
        values << QLatin1Char(':') + name;
    return prefix + table() + QStringLiteral(" VALUES (") + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool DaoBase::updateById(const Entity &entity)
{
    return finishQuery([&] {
        if (fields().size() < 2)
            return false;
        m_query->prepare(updateByIdStatement());
        bindEntityToQuery(entity);
        return m_query->exec();
    });
}

// Prepares the statement once and binds it anew for each entity, all in one transaction. True
// means that the commit went through, not that every row was written. A null entity undoes the
// whole batch and throws.
bool DaoBase::runBatch(const QString &statement, const QList<EntityPtr> &entities)
{
    QSqlDatabase db = getDatabase();
    db.transaction();
    try {
        m_query->prepare(statement);
        for (const EntityPtr &entity : entities) {
            if (!entity)
                throw InvalidArgumentError(QStringLiteral("A batch holds no record"));
            bindEntityToQuery(*entity);
            // A failed row is logged and skipped; only the commit decides.
            m_query->exec();
        }
    } catch (...) {
        // Never leave the transaction open behind an aborted batch.
        m_query->finish();
        db.rollback();
        throw;
    }
    // The statement is released before the commit, since SQLite refuses to commit while a write
    // statement is still in progress.
    m_query->finish();
    if (db.commit())
        return true;
    // Commit runs outside m_query, so its error has to be handed over for storeError() to know it;
    // it is read before the rollback, which could set an error of its own.
    m_query->noteFailure(db.lastError());
    db.rollback();
    return false;
}

bool DaoBase::updateByIds(const QList<EntityPtr> &entities)
{
    return finishQuery([&] {
        // An empty batch succeeds without opening a transaction.
        if (entities.isEmpty())
            return true;
        if (fields().size() < 2)
            return false;
        return runBatch(updateByIdStatement(), entities);
    });
}

bool DaoBase::insert(const Entity &entity)
{
    return finishQuery([&] {
        m_query->prepare(insertStatement(QStringLiteral("INSERT INTO ")));
        bindEntityToQuery(entity);
        return m_query->exec();
    });
}

bool DaoBase::insertBatch(const QList<EntityPtr> &entities, bool ignore)
{
    return finishQuery([&] {
        if (entities.isEmpty())
            return true;
        return runBatch(insertStatement(ignore ? QStringLiteral("INSERT OR IGNORE INTO ")
                                               : QStringLiteral("INSERT INTO ")),
                        entities);
    });
}

// Inserts unless the key exists, then updates by id, so an existing row is overwritten in place
// and a new one is written twice with the same values. An ignored insert still counts as run. The
// two statements share no transaction here.
bool DaoBase::insertOrUpdate(const Entity &entity)
{
    return finishQuery([&] {
        m_query->prepare(insertStatement(QStringLiteral("INSERT OR IGNORE INTO ")));
        bindEntityToQuery(entity);
        const bool inserted = m_query->exec();
        const bool updated = updateById(entity);
        return inserted && updated;
    });
}

bool DaoBase::deleteById(const QVariant &id)
{
    return finishQuery([&] {
        m_query->prepare(QStringLiteral("DELETE FROM ") + table() + QStringLiteral(" WHERE ")
                         + fields().first() + QStringLiteral(" = ?"));
        m_query->addBindValue(id);
        return m_query->exec();
    });
}

// All values go into one statement, so the list must stay within the number of bound values SQLite
// accepts; deleteByIdBatch splits long lists. The field is checked even when the list is empty.
bool DaoBase::deleteByFields(const QString &field, const QVariantList &values)
{
    return finishQuery([&] {
        checkField(field);
        if (values.isEmpty())
            return true;
        m_query->prepare(QStringLiteral("DELETE FROM ") + table() + QStringLiteral(" WHERE ") + field
                         + QStringLiteral(" IN (") + placeholders(values.size()) + QLatin1Char(')'));
        for (const QVariant &value : values)
            m_query->addBindValue(value);
        return m_query->exec();
    });
}

// Lists a = [1,2] and b = [3,4] give "(a = ? AND b = ?) OR (a = ? AND b = ?)", bound as 1, 3, 2,
// 4. All lists must have the same length, since the first one sets the number of groups.
std::optional<bool> DaoBase::deleteByMultiFields(const NamedParams &condition)
{
    return finishQuery([&]() -> std::optional<bool> {
        if (condition.isEmpty())
            return std::nullopt;
        QStringList terms;
        qsizetype shortest = -1;
        for (const auto &entry : condition) {
            checkField(entry.first);
            terms << entry.first + QStringLiteral(" = ?");
            const qsizetype length = entry.second.toList().size();
            shortest = shortest < 0 ? length : qMin(shortest, length);
        }
        const QString group = QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        const qsizetype rows = condition.begin()->second.toList().size();
        QStringList groups;
        for (qsizetype i = 0; i < rows; ++i)
            groups << group;
        m_query->prepare(QStringLiteral("DELETE FROM ") + table() + QStringLiteral(" WHERE ")
                         + groups.join(QStringLiteral(" OR ")));
        for (qsizetype i = 0; i < shortest; ++i) {
            for (const auto &entry : condition)
                m_query->addBindValue(entry.second.toList().at(i));
        }
        return m_query->exec();
    });
}

bool DaoBase::deleteByIds(const QVariantList &ids)
{
    return deleteByFields(fields().first(), ids);
}

// 1200 values make three statements, of 500, 500 and 200. Chunks that ran before a refusal stay in
// effect unless the caller holds a transaction and rolls it back. No values means no statement and
// true.
bool DaoBase::execInChunks(const QVariantList &values, const std::function<QString(qsizetype)> &statementFor)
{
    for (qsizetype from = 0; from < values.size(); from += kValuesPerStatement) {
        const QVariantList chunk = values.mid(from, kValuesPerStatement);
        m_query->prepare(statementFor(chunk.size()));
        for (const QVariant &value : chunk)
            m_query->addBindValue(value);
        if (!m_query->exec())
            return false;
    }
    return true;
}

bool DaoBase::deleteWhereIn(const QString &table, const QString &field, const QVariantList &values)
{
    return execInChunks(values, [&](qsizetype count) {
        return QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + field + QStringLiteral(" IN (")
            + placeholders(count) + QLatin1Char(')');
    });
}

bool DaoBase::deleteByIdBatch(const QVariantList &ids)
{
    return finishQuery([&] {
        if (ids.isEmpty())
            return true;
        QSqlDatabase db = getDatabase();
        db.transaction();
        // The first refused chunk ends the run, and the rollback below then restores the rows of
        // earlier chunks too.
        const bool ran = deleteWhereIn(table(), fields().first(), ids);
        m_query->finish();
        if (ran && db.commit())
            return true;
        // A refused statement has already recorded its error in SqlQuery::exec; only a refused
        // commit still needs noting.
        if (ran)
            m_query->noteFailure(db.lastError());
        db.rollback();
        return false;
    });
}

std::optional<int> DaoBase::count()
{
    return finishQuery([&]() -> std::optional<int> {
        if (!m_query->exec(QStringLiteral("SELECT COUNT(*) from ") + table()) || !m_query->next())
            return std::nullopt;
        return m_query->value(0).toInt();
    });
}

bool DaoBase::clearTable()
{
    return finishQuery([&] { return m_query->exec(QStringLiteral("DELETE FROM ") + table()); });
}

// The type of the value a fresh entity holds decides how a column is read. Dates are parsed from
// ISO text, and NULL becomes an invalid date, false for a bool and an empty QVariant for the rest.
EntityPtr DaoBase::loadFromRecord(const QSqlRecord &record) const
{
    EntityPtr entity = EntityFactory::create(table());
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        const QVariant current = entity->value(name);
        const bool null = record.isNull(i);
        if (current.typeId() == QMetaType::QDateTime)
            entity->setValue(name, QDateTime::fromString(null ? QString() : record.value(i).toString(),
                                                         Qt::ISODateWithMs));
        else if (current.typeId() == QMetaType::Bool)
            entity->setValue(name, !null && record.value(i).toBool());
        else
            entity->setValue(name, null ? QVariant() : record.value(i));
    }
    return entity;
}

// Doubles single quotes for text written into a quoted SQL literal: "it's" becomes "it''s". Bound
// values must not pass through here, or the doubled quote would be stored.
QString DaoBase::adjustText(const QString &text)
{
    QString adjusted = text;
    return adjusted.replace(QLatin1Char('\''), QStringLiteral("''"));
}

// Binding by name lets one routine serve both the insert, where the key comes first, and the
// update, where it comes last.
void DaoBase::bindEntityToQuery(const Entity &entity)
{
    for (const QString &name : fields())
        m_query->bindValue(QLatin1Char(':') + name, entity.value(name));
}

// An invalid database selects Qt's default connection, for the query as well as for getDatabase().
// The former query is destroyed, so a reference taken from query() must be fetched again.
void DaoBase::setDatabase(const QSqlDatabase &db)
{
    m_connectionName = db.isValid() ? db.connectionName() : QString();
    m_query = std::make_unique<SqlQuery>(db);
    // Forward-only spares Qt from caching rows; it has to be set before a statement runs, and the
    // readers here only step forwards.
    m_query->setForwardOnly(true);
}

QSqlDatabase DaoBase::getDatabase() const
{
    return m_connectionName.isEmpty() ? QSqlDatabase::database() : QSqlDatabase::database(m_connectionName);
}

} // namespace cadmora
