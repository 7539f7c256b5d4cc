/*
 * Puts the scenario's name and any further settings into the process environment, which programs
 * started later inherit, and keeps each key so that the destructor can unset it.
 */
#include "standin_scenario.h"

#include <QtGlobal>

namespace testsupport {

Scenario::Scenario(const QByteArray &name, const QList<QPair<QByteArray, QByteArray>> &more)
{
    set("STANDIN_SCENARIO", name);
    for (const auto &[key, value] : more)
        set(key, value);
}

Scenario::~Scenario()
{
    for (const QByteArray &key : std::as_const(m_keys))
        qunsetenv(key.constData());
}

void Scenario::set(const QByteArray &key, const QByteArray &value)
{
    qputenv(key.constData(), value);
    m_keys.append(key);
}

} // namespace testsupport
