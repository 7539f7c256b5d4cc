#pragma once

#include <QString>

#include <exception>

namespace cadmora {

// What a log entry shows of a caught exception: the bare class name and a
// multi-line trace (call frames first, then "<class>: <message>"), ending with
// a line break.
struct ExceptionDescription
{
    QString className;
    QString trace;
    // The parts of the trace: the call frames (each line ending in a line
    // break, empty when none could be read) and the exception's message.
    QString frames;
    QString message;
};

// Describes `error`; frames are those of the calling thread at the moment of
// the call (the catch site). A null pointer describes nothing.
ExceptionDescription describeException(const std::exception_ptr &error);

// The name used for an exception whose type cannot be told.
inline const QString UNKNOWN_EXCEPTION_NAME = QStringLiteral("UnknownException");

} // namespace cadmora
