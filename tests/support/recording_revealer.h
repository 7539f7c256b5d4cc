#pragma once

// A file revealer that shows nothing and keeps what it was asked to show,
// for cases that check which file "Show in folder" takes.

#include "app/common/platform/file_revealer.h"

#include <QStringList>

namespace testsupport {

class RecordingRevealer final : public cadmora::FileRevealer
{
public:
    explicit RecordingRevealer(QStringList *asked)
        : m_asked(asked)
    {
    }
    void reveal(const QString &absolutePath, FailureHandler) override { m_asked->append(absolutePath); }

private:
    QStringList *m_asked;
};

} // namespace testsupport
