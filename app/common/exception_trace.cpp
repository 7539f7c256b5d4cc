/*
 * Turns a caught exception into text for a log entry. describeException takes the type from the
 * exception pointer and the message from a rethrow, then puts the stack in front of both.
 */
#include "exception_trace.h"

#include <QStringList>

#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>
#include <typeinfo>

namespace cadmora {

namespace {

QString demangle(const char *mangled)
{
    int status = 0;
    // __cxa_demangle allocates with malloc, so free releases the name; if it fails, the mangled
    // name is returned as it is.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? QString::fromUtf8(name.get()) : QString::fromUtf8(mangled);
}

// "std::runtime_error" -> "runtime_error"; template arguments keep their own
// qualifiers, only the outer scope goes.
QString bareName(const QString &qualified)
{
    // Cutting at the first "<" keeps a scope inside the arguments from being taken for the outer
    // one: a::Box<b::C> gives Box<b::C>.
    const int templateStart = qualified.indexOf(QLatin1Char('<'));
    const QString head = templateStart < 0 ? qualified : qualified.left(templateStart);
    const int scope = head.lastIndexOf(QStringLiteral("::"));
    return scope < 0 ? qualified : qualified.mid(scope + 2);
}

QString frames()
{
    constexpr int maxFrames = 64;
    void *addresses[maxFrames];
    const int count = ::backtrace(addresses, maxFrames);
    // One malloc block holds all the strings, so a single free is enough. If it is null, the loop
    // does not run and the text stays empty.
    std::unique_ptr<char *, decltype(&std::free)> symbols(
        ::backtrace_symbols(addresses, count), &std::free);
    QString text;
    // Frame 0 is this function and frame 1 describeException itself.
    for (int i = 2; symbols && i < count; ++i)
        text += QStringLiteral("  at ") + QString::fromLocal8Bit(symbols.get()[i]) + QLatin1Char('\n');
    return text;
}

} // namespace

ExceptionDescription describeException(const std::exception_ptr &error)
{
    if (!error)
        return {};

    QString className = UNKNOWN_EXCEPTION_NAME;
    if (const std::type_info *type = error.__cxa_exception_type())
        className = bareName(demangle(type->name()));

    QString message;
    // The pointer gives no access to the object, so it is rethrown here; a type not derived from
    // std::exception leaves the message empty.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
    }

    const QString stack = frames();
    QString trace = stack;
    trace += message.isEmpty() ? className : className + QStringLiteral(": ") + message;
    trace += QLatin1Char('\n');
    return {className, trace, stack, message};
}

} // namespace cadmora
