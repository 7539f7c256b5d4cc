/*
 * Renders downloader options as text and converts lists of them for three uses: process arguments,
 * the command stored with a task, and log lines. The common form is a list of rendered items such
 * as --save-name="my clip", quotes included; the conversions take that list and return a new one.
 * toProcessArguments drops the quotes, so its result is for the process and not for storing.
 * joinStoredCommand and splitStoredCommand are a pair: what the first writes must be read back by
 * the second, so a change to the quoting rules of one needs the same change in the other.
 */
#include "z3i8ze_command.h"

#include <QRegularExpression>

namespace cadmora {

namespace {

const QString kMask = QStringLiteral("***");

} // namespace

QString Z3I8ZECommand::command() const
{
    return value();
}

// The values are joined by commas and, unlike in the text overload, a blank in them brings no
// quotes.
QString Z3I8ZECommand::command(const QStringList &values) const
{
    return value() + QLatin1Char('=') + values.join(QLatin1Char(','));
}

// A string literal converts to bool more readily than to QString, so without the const char *
// overload command("all") would end up here and give "True".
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
// Each table row expands to the member's name and a comma; the trailing comma is allowed in a
// braced list.
#define CADMORA_LIST_MEMBER(name, text) name,
    return {CADMORA_Z3I8ZE_COMMANDS(CADMORA_LIST_MEMBER)};
#undef CADMORA_LIST_MEMBER
}

QString unquoteValue(const QString &value)
{
    // The size test keeps a lone quote, which both starts and ends with itself, from being taken
    // for a pair and lost.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

QStringList toProcessArguments(const QStringList &options)
{
    QStringList arguments;
    arguments.reserve(options.size());
    for (const QString &item : options) {
        // Split at the first "=", so a value may hold more of them: --header="Cookie: a=b" becomes
        // --header=Cookie: a=b. An address with "=" in its query does not start with "-" and
        // passes unchanged.
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (item.startsWith(QLatin1Char('-')) && eq > 0)
            arguments.append(item.left(eq + 1) + unquoteValue(item.mid(eq + 1)));
        else
            arguments.append(item);
    }
    return arguments;
}

namespace {

// Whether an item, joined to others by blanks, is read back as itself by the
// plain reading (quotes kept, blanks inside quotes kept): commands stored
// before the quoted form existed were written like that.
bool readsBackPlain(const QString &item)
{
    // An empty item would leave no trace of its own, and a leading quote would make readQuotedItem
    // try the item as the escaped form.
    if (item.isEmpty() || item.startsWith(QLatin1Char('"')))
        return false;
    bool quoted = false;
    for (const QChar c : item) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(' ') && !quoted)
            return false;
    }
    // An odd quote would still be open at the joining blank, and the next item would be swallowed
    // with it.
    return !quoted;
}

// A whole item in double quotes with \" and \\ escaped, from `from`; `next` is
// the blank after it or the end. False when the text there is no such item.
bool readQuotedItem(const QString &command, qsizetype from, QString &item, qsizetype &next)
{
    const qsizetype size = command.size();
    if (from >= size || command[from] != QLatin1Char('"'))
        return false;
    QString text;
    for (qsizetype i = from + 1; i < size; ++i) {
        const QChar c = command[i];
        // A backslash escapes a quote or another backslash; before any other character it stands
        // for itself.
        if (c == QLatin1Char('\\') && i + 1 < size
            && (command[i + 1] == QLatin1Char('"') || command[i + 1] == QLatin1Char('\\'))) {
            text.append(command[++i]);
        } else if (c == QLatin1Char('"')) {
            // A closing quote must end the item. Text such as "a"b belongs to the plain reading,
            // and since `item` and `next` are set just on success, the caller can start again from
            // the same place.
            if (i + 1 < size && command[i + 1] != QLatin1Char(' '))
                return false;
            item = text;
            next = i + 1;
            return true;
        } else {
            text.append(c);
        }
    }
    return false;
}

} // namespace

QString joinStoredCommand(const QStringList &options)
{
    QStringList pieces;
    pieces.reserve(options.size());
    for (const QString &item : options) {
        if (readsBackPlain(item)) {
            pieces.append(item);
            continue;
        }
        QString escaped = item;
        // Backslashes are doubled first; in the other order the ones put before quotes would be
        // doubled too and the quotes would close the item early. Here a "b is stored as "a \"b".
        escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        pieces.append(QLatin1Char('"') + escaped + QLatin1Char('"'));
    }
    return pieces.join(QLatin1Char(' '));
}

QStringList withSaveName(const QStringList &options, const QString &fileName)
{
    const QString saveName = Z3I8ZECommand::SAVE_NAME.value();
    QStringList renamed;
    renamed.reserve(options.size());
    // The item is replaced in place, so the order stays; a list without a save name gets none
    // added.
    for (const QString &item : options)
        renamed.append(item.startsWith(saveName) ? Z3I8ZECommand::SAVE_NAME.command(fileName) : item);
    return renamed;
}

QStringList splitStoredCommand(const QString &command)
{
    QStringList pieces;
    const qsizetype size = command.size();
    qsizetype from = 0;
    for (;;) {
        QString piece;
        qsizetype next = 0;
        // The escaped form is tried first at each item's start, because the plain reading accepts
        // any text and would keep the quotes and backslashes.
        if (!readQuotedItem(command, from, piece, next)) {
            // The plain reading: quotes stay, a blank inside them does not split.
            bool quoted = false;
            next = from;
            for (; next < size; ++next) {
                const QChar c = command[next];
                if (c == QLatin1Char('"'))
                    quoted = !quoted;
                if (c == QLatin1Char(' ') && !quoted)
                    break;
                piece.append(c);
            }
        }
        // Appended before the end is tested, so an empty command gives one empty item and a
        // trailing blank gives an empty last item.
        pieces.append(piece);
        if (next >= size)
            return pieces;
        from = next + 1;
    }
}

QStringList maskSecrets(const QStringList &options)
{
    // The "=" belongs to the prefix: without it "--key-text-file=..." would be masked as a key.
    const QString key = Z3I8ZECommand::KEY.value() + QLatin1Char('=');
    const QString header = Z3I8ZECommand::HEADER.value() + QLatin1Char('=');
    const QString proxy = Z3I8ZECommand::CUSTOM_PROXY.value() + QLatin1Char('=');
    // The group keeps an opening quote, the header's name and the colon, so the log still tells
    // which header was sent: "Cookie: a=b" in quotes becomes "Cookie: ***" in quotes.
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
            // By text, whatever a URL parser makes of it: everything from the
            // scheme (if any) to the last "@" is the user-info. A password may
            // hold "@", "#", "%", "/" or a blank, and must never reach a log.
            const QString raw = item.mid(proxy.size());
            const QString value = unquoteValue(raw);
            const qsizetype scheme = value.indexOf(QStringLiteral("://"));
            const qsizetype start = scheme < 0 ? 0 : scheme + 3;
            const qsizetype at = value.lastIndexOf(QLatin1Char('@'));
            if (at >= start) {
                const QString hidden = value.left(start) + kMask + value.mid(at);
                masked.append(proxy + (raw != value ? QLatin1Char('"') + hidden + QLatin1Char('"') : hidden));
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
