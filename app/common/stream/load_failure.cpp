/*
 * Turns a caught exception into a reason, and that reason into one translated sentence for the
 * user. `of` reads the reason out of an exception pointer, and `text` maps the resulting kind to
 * its wording. Both end in the unexpected case, so an unknown exception still yields a sentence.
 */
#include "app/common/stream/load_failure.h"

#include "app/common/stream/media_parser.h"
#include "app/common/utils.h"

#include <QCoreApplication>

namespace cadmora {

LoadFailure LoadFailure::of(const std::exception_ptr &error)
{
    if (!error)
        return {};
    // The pointer hides its exception's type, so it is rethrown and sorted by the catch clauses;
    // the last one swallows the rest.
    try {
        std::rethrow_exception(error);
    } catch (const MediaLoadError &e) {
        // Catching the base by reference also takes its subclasses, such as PlaylistSyntaxError,
        // with the failure attached at the throw.
        return e.failure();
    } catch (const UnicodeDecodeError &) {
        return {Kind::NotUtf8};
    } catch (...) {
    }
    return {};
}

QString LoadFailure::text() const
{
    // Without a default label, compilers that warn about unhandled enumerators can point out a
    // kind added without a sentence.
    switch (kind) {
    case Kind::NoAnswer:
        return QCoreApplication::translate("LoadFailure", "No answer from the server");
    case Kind::Refused:
        return QCoreApplication::translate("LoadFailure", "The server refused the connection");
    case Kind::HttpStatus:
        // The status goes in after translation, so the lookup key stays constant: 404 gives "The
        // address answered 404".
        return QCoreApplication::translate("LoadFailure", "The address answered %1").arg(httpStatus);
    case Kind::ConnectionFailed:
        return QCoreApplication::translate("LoadFailure", "The connection to the server failed");
    case Kind::ProxyUnusable:
        return QCoreApplication::translate("LoadFailure", "The proxy address cannot be used");
    case Kind::TooLarge:
        return QCoreApplication::translate("LoadFailure", "The answer is too large to be read");
    case Kind::FileMissing:
        return QCoreApplication::translate("LoadFailure", "The file does not exist");
    case Kind::FileUnreadable:
        return QCoreApplication::translate("LoadFailure", "The file cannot be read");
    case Kind::NotUtf8:
        return QCoreApplication::translate("LoadFailure", "The playlist is not UTF-8 text");
    case Kind::NotPlaylist:
        return QCoreApplication::translate("LoadFailure", "This is not a playlist");
    case Kind::DamagedPlaylist:
        return QCoreApplication::translate("LoadFailure", "The playlist has errors");
    case Kind::NotManifest:
        return QCoreApplication::translate("LoadFailure", "This is not a DASH manifest");
    case Kind::DamagedManifest:
        return QCoreApplication::translate("LoadFailure", "The manifest has errors");
    case Kind::NoStreams:
        return QCoreApplication::translate("LoadFailure", "No streams found");
    case Kind::NotReleaseInformation:
        return QCoreApplication::translate("LoadFailure", "The answer is not release information");
    case Kind::Unexpected:
        break;
    }
    return QCoreApplication::translate("LoadFailure", "An unexpected error occurred");
}

} // namespace cadmora
