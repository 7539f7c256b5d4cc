#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace testsupport {

// What the stand-in downloader is told to do (its STANDIN_SCENARIO, and any
// more of its settings), in the environment of the programs started while
// the object lives; undone when it ends.
class Scenario
{
public:
    explicit Scenario(const QByteArray &name, const QList<QPair<QByteArray, QByteArray>> &more = {});
    ~Scenario();
    Scenario(const Scenario &) = delete;
    Scenario &operator=(const Scenario &) = delete;

private:
    void set(const QByteArray &key, const QByteArray &value);

    QList<QByteArray> m_keys;
};

} // namespace testsupport
