#include "test_support.h"

#include <QDir>

namespace testsupport {

QString sourceDataDir()
{
    return QStringLiteral(CADMORA_TEST_DATA_DIR);
}

ScopedWorkDir::ScopedWorkDir()
    : m_previous(QDir::currentPath())
{
    if (m_dir.isValid())
        QDir::setCurrent(m_dir.path());
}

ScopedWorkDir::~ScopedWorkDir()
{
    QDir::setCurrent(m_previous);
}

} // namespace testsupport
