#pragma once

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

namespace cadmora {

// Named parameters in the caller's order. The order matters: the WHERE terms
// of a condition and their bound values follow it, which a QVariantMap (sorted
// by key) would lose.
class NamedParams
{
public:
    using Entry = QPair<QString, QVariant>;
    using const_iterator = QList<Entry>::const_iterator;

    NamedParams() = default;
    NamedParams(std::initializer_list<Entry> entries);

    // Replaces the value of a known name in place, appends a new one.
    void insert(const QString &name, const QVariant &value);
    bool remove(const QString &name);
    bool contains(const QString &name) const;
    QVariant value(const QString &name, const QVariant &defaultValue = QVariant()) const;
    QStringList keys() const;

    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    const_iterator begin() const { return m_entries.cbegin(); }
    const_iterator end() const { return m_entries.cend(); }

    bool operator==(const NamedParams &other) const { return m_entries == other.m_entries; }
    bool operator!=(const NamedParams &other) const { return !(*this == other); }

private:
    QList<Entry> m_entries;
};

using ConditionMap = NamedParams;

} // namespace cadmora

Q_DECLARE_METATYPE(cadmora::NamedParams)
