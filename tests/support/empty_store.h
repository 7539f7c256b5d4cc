#pragma once

#include <QObject>

namespace testsupport {

// Answers the lists' reads with no stored rows, as an empty store would.
class EmptyStore : public QObject
{
public:
    EmptyStore();
};

} // namespace testsupport
