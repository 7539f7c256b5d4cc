#pragma once

#include "app/store/dao/sql_query.h"
#include "app/store/entity/entity.h"
#include "app/store/utils/named_params.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace cadmora {

// Generic data access for one table: a subclass names the table and its
// columns (the first is the key); every statement is built from them. Values
// are always bound; the only names written into statement text are column
// names, and each is checked against fields() first.
//
// Condition maps: the keys orderBy, limit, desc and asc are reserved, every
// other key is a column compared for equality (or "like" in listLike).
class DaoBase
{
public:
    explicit DaoBase(const QSqlDatabase &db = QSqlDatabase());
    virtual ~DaoBase();
    DaoBase(const DaoBase &) = delete;
    DaoBase &operator=(const DaoBase &) = delete;

    virtual QString table() const;
    virtual QStringList fields() const;

    // Throws NotImplementedError; each table's subclass creates its table.
    virtual bool createTable();

    // Reads. Empty condition maps and illegal column names throw
    // InvalidArgumentError; failed statements answer nothing / an empty list.
    EntityPtr selectBy(const ConditionMap &condition);
    QList<EntityPtr> selectByPage(int pageNum = 1, int pageSize = 10, const ConditionMap &condition = {});
    QList<EntityPtr> selectLikePage(int pageNum = 1, int pageSize = 10,
                                    const ConditionMap &condition = {});
    QList<EntityPtr> listBy(const ConditionMap &condition);
    QList<EntityPtr> listLike(const ConditionMap &condition);
    QList<EntityPtr> listBySql(const QString &sql);
    QList<EntityPtr> listAll();
    QList<EntityPtr> listByFields(const QString &field, const QVariantList &values);
    QList<EntityPtr> listByIds(const QVariantList &ids);
    QList<EntityPtr> iterRecords();

    // Writes: true when the statement ran (also when it changed no row).
    bool update(const QVariant &id, const QString &field, const QVariant &value);
    bool updateByField(const QString &field, const QVariant &oldValue, const QVariant &newValue);
    bool updateById(const Entity &entity);
    bool updateByIds(const QList<EntityPtr> &entities);
    bool insert(const Entity &entity);
    bool insertBatch(const QList<EntityPtr> &entities, bool ignore = false);
    bool insertOrUpdate(const Entity &entity);
    bool deleteById(const QVariant &id);
    bool deleteByFields(const QString &field, const QVariantList &values);
    // No value for an empty map. Each key holds a list; entry i of every list
    // together describe row i.
    std::optional<bool> deleteByMultiFields(const NamedParams &condition);
    bool deleteByIds(const QVariantList &ids);
    // Any number of ids in one transaction, a statement for each few hundred
    // of them (a statement takes a bounded number of values): true once it
    // has committed.
    bool deleteByIdBatch(const QVariantList &ids);
    // The number of rows; no value when the store refused the read: a
    // refusal is no count.
    std::optional<int> count();
    bool clearTable();

    // A fresh record of this table filled from one row.
    EntityPtr loadFromRecord(const QSqlRecord &record) const;

    static QString adjustText(const QString &text);
    void bindEntityToQuery(const Entity &entity);
    void setDatabase(const QSqlDatabase &db = QSqlDatabase());
    QSqlDatabase getDatabase() const;

    QString connectionName() const { return m_connectionName; }
    SqlQuery &query() { return *m_query; }

    // Why the store refused a statement or a commit of the operations since
    // clearStoreError(): the driver's error, with SQLite's code and words; no
    // error when it refused none.
    QSqlError storeError() const { return m_query->failure(); }
    void clearStoreError() { m_query->clearFailure(); }

protected:
    // Statements that take a list of values take at most this many each: well
    // below the least number of bound values SQLite builds accept.
    static constexpr qsizetype kValuesPerStatement = 500;
    // "?,?,...": `count` placeholders for bound values (or `mark`s, as "(?)").
    static QString placeholders(qsizetype count, const QString &mark = QStringLiteral("?"));
    // Runs the statement `statementFor` makes for each chunk of `values` (at
    // most kValuesPerStatement, their number given), bound to that chunk; no
    // transaction of its own. False at the first refusal.
    bool execInChunks(const QVariantList &values, const std::function<QString(qsizetype count)> &statementFor);
    // Deletes the rows whose `field` holds one of `values`, a statement for
    // each few hundred; no transaction of its own. False at the first refusal.
    bool deleteWhereIn(const QString &table, const QString &field, const QVariantList &values);

    void _prepareSelectBy(const ConditionMap &condition);
    void _prepareSelectLike(const ConditionMap &condition);
    QString _addConditionToSql(const QString &sql, const ConditionMap &condition) const;

private:
    // Runs `operation`, then releases the statement; an exception skips the
    // release (the next statement resets the query).
    template<class F>
    auto finishQuery(F &&operation) -> decltype(operation())
    {
        // An unfinished statement keeps its read lock on the file, and with it
        // every other connection's writes out; a throw must finish it too.
        struct Finisher
        {
            SqlQuery *query;
            ~Finisher() { query->finish(); }
        } finisher{m_query.get()};
        return operation();
    }

    // The condition select: "SELECT * FROM table" + where + the plain keys,
    // each followed by `term` and joined by `joiner`, then order and limit;
    // each plain key's value is bound through `bound`.
    void prepareSelect(const ConditionMap &condition, const QString &where, const QString &term,
                       const QString &joiner, const std::function<QVariant(const QVariant &)> &bound);
    void checkField(const QString &field) const;
    QStringList plainKeys(const ConditionMap &condition) const;
    QList<EntityPtr> runListRead();
    QString insertStatement(const QString &prefix) const;
    QString updateByIdStatement() const;
    bool runBatch(const QString &statement, const QList<EntityPtr> &entities);

    QString m_connectionName;
    std::unique_ptr<SqlQuery> m_query;
};

} // namespace cadmora
