#include "named_params.h"

namespace cadmora {

NamedParams::NamedParams(std::initializer_list<Entry> entries)
{
    for (const Entry &entry : entries)
        insert(entry.first, entry.second);
}

void NamedParams::insert(const QString &name, const QVariant &value)
{
    for (Entry &entry : m_entries) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    m_entries.append({name, value});
}

bool NamedParams::remove(const QString &name)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).first == name) {
            m_entries.removeAt(i);
            return true;
        }
    }
    return false;
}

bool NamedParams::contains(const QString &name) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first == name)
            return true;
    }
    return false;
}

QVariant NamedParams::value(const QString &name, const QVariant &defaultValue) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first == name)
            return entry.second;
    }
    return defaultValue;
}

QStringList NamedParams::keys() const
{
    QStringList names;
    names.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        names << entry.first;
    return names;
}

} // namespace cadmora
