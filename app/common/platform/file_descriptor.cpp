#include "app/common/platform/file_descriptor.h"

#include <unistd.h>

#include <utility>

namespace cadmora {

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileDescriptor::FileDescriptor(FileDescriptor &&other) noexcept
    : m_fd(other.release())
{
}

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.release();
    }
    return *this;
}

int FileDescriptor::release()
{
    return std::exchange(m_fd, -1);
}

bool FileDescriptor::close()
{
    // Not tried again after EINTR: on Linux the descriptor is gone by then,
    // and its number may already be another's.
    return m_fd < 0 || ::close(release()) == 0;
}

} // namespace cadmora
