#pragma once

namespace cadmora {

// A descriptor of the system's, closed with its owner: every way out of the
// code that opened it lets it go, and one handed on (to a listing, to an
// owner that keeps it) is released rather than closed. Move-only.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    // Takes `fd` over; a negative one is none.
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor();
    FileDescriptor(FileDescriptor &&other) noexcept;
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int get() const { return m_fd; }

    // Hands the descriptor on without closing it; none is held after.
    int release();
    // Closes it now, for a caller that must know how it went (the system
    // may tell only here that a write was not kept). False, errno saying
    // why, when the system reported a failure; true when none was held.
    bool close();

private:
    int m_fd = -1;
};

} // namespace cadmora
