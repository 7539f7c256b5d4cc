#include "z3i8ze_command.h"

#include <QRegularExpression>
#include <QUrl>

namespace cadmora {

namespace {

const QString kMask = QStringLiteral("***");

} // namespace

QString Z3I8ZECommand::command() const
{
    return value();
}

QString Z3I8ZECommand::command(const QStringList &values) const
{
    return value() + QLatin1Char('=') + values.join(QLatin1Char(','));
}

QString Z3I8ZECommand::command(bool value) const
{
    return withValue(value ? QStringLiteral("True") : QStringLiteral("False"));
}

QString Z3I8ZECommand::command(const QString &value) const
{
    return withValue(value);
}

QString Z3I8ZECommand::withValue(const QString &text) const
{
    // Only the blank decides about quotes; nothing inside is escaped.
    if (text.contains(QLatin1Char(' ')))
        return value() + QStringLiteral("=\"") + text + QLatin1Char('"');
    return value() + QLatin1Char('=') + text;
}

QList<Z3I8ZECommand> Z3I8ZECommand::members()
{
#define CADMORA_LIST_MEMBER(name, text) name,
    return {CADMORA_Z3I8ZE_COMMANDS(CADMORA_LIST_MEMBER)};
#undef CADMORA_LIST_MEMBER
}

QString unquoteValue(const QString &value)
{
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

QStringList toProcessArguments(const QStringList &options)
{
    QStringList arguments;
    arguments.reserve(options.size());
    for (const QString &item : options) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (item.startsWith(QLatin1Char('-')) && eq > 0)
            arguments.append(item.left(eq + 1) + unquoteValue(item.mid(eq + 1)));
        else
            arguments.append(item);
    }
    return arguments;
}

QStringList splitStoredCommand(const QString &command)
{
    QStringList pieces;
    QString current;
    bool quoted = false;
    for (const QChar c : command) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(' ') && !quoted) {
            pieces.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    pieces.append(current);
    return pieces;
}

QStringList maskSecrets(const QStringList &options)
{
    const QString key = Z3I8ZECommand::KEY.value() + QLatin1Char('=');
    const QString header = Z3I8ZECommand::HEADER.value() + QLatin1Char('=');
    const QString proxy = Z3I8ZECommand::CUSTOM_PROXY.value() + QLatin1Char('=');
    static const QRegularExpression secretHeader(
        QStringLiteral("^(\"?\\s*(?:authorization|proxy-authorization|cookie)\\s*:).*$"),
        QRegularExpression::CaseInsensitiveOption);

    QStringList masked;
    masked.reserve(options.size());
    for (const QString &item : options) {
        if (item.startsWith(key)) {
            masked.append(key + kMask);
        } else if (item.startsWith(header)) {
            QString value = item.mid(header.size());
            const auto match = secretHeader.match(value);
            if (match.hasMatch()) {
                const bool quoted = value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))
                    && value.size() >= 2;
                value = match.captured(1) + QLatin1Char(' ') + kMask + (quoted ? QStringLiteral("\"") : QString());
            }
            masked.append(header + value);
        } else if (item.startsWith(proxy)) {
            const QString value = unquoteValue(item.mid(proxy.size()));
            QUrl url(value, QUrl::StrictMode);
            if (url.isValid() && !url.userInfo().isEmpty()) {
                url.setUserInfo(kMask);
                masked.append(proxy + url.toString());
            } else {
                masked.append(item);
            }
        } else {
            masked.append(item);
        }
    }
    return masked;
}

} // namespace cadmora
