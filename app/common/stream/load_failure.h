#pragma once

#include <QMetaType>
#include <QString>

#include <exception>

namespace cadmora {

// Why a playlist, a manifest or a release answer could not be had, in the
// terms its user is told. The loaders attach it to what they throw, so a
// screen shows the reason the core found and never guesses one of its own.
struct LoadFailure
{
    enum class Kind {
        Unexpected,
        // Unresolved, silent past the time-out, or closed early.
        NoAnswer,
        // Nothing listens at the server's port (its host said so at once).
        Refused,
        // An answer with a status from 400 to 599 (`httpStatus`).
        HttpStatus,
        // A connection that failed in any other way (TLS, an unknown scheme).
        ConnectionFailed,
        // A proxy address that names no host.
        ProxyUnusable,
        TooLarge,
        FileMissing,
        FileUnreadable,
        NotUtf8,
        NotPlaylist,
        DamagedPlaylist,
        NotManifest,
        DamagedManifest,
        // Read well, but naming no stream at all.
        NoStreams,
        NotReleaseInformation,
    };

    Kind kind = Kind::Unexpected;
    int httpStatus = 0;

    static LoadFailure httpError(int status) { return {Kind::HttpStatus, status}; }

    // The failure an exception carries: the one a loader attached, the text
    // failure of a strict UTF-8 decode, or Unexpected for anything else.
    static LoadFailure of(const std::exception_ptr &error);

    // One short sentence, translated, without a closing full stop.
    QString text() const;

    friend bool operator==(const LoadFailure &a, const LoadFailure &b)
    {
        return a.kind == b.kind && a.httpStatus == b.httpStatus;
    }
    friend bool operator!=(const LoadFailure &a, const LoadFailure &b) { return !(a == b); }
};

} // namespace cadmora

Q_DECLARE_METATYPE(cadmora::LoadFailure)
