/*
 * Reads an option list back into the few values a task needs: address, save name, save folder and
 * two switches. parseOptions walks the list once; isOptionItem separates options from plain text,
 * and lookup finds which known option an item names, written in full, abbreviated or with "=".
 * parse puts the result into a new Task, and saveNameOf takes the name alone. Errors go through
 * fail, which prints to stderr and throws ArgumentError, so even the classifying of an item can
 * throw.
 */
#include "z3i8ze_command_line_parser.h"

#include "app/service/z3i8ze_command.h"

#include <QRegularExpression>

#include <cstdio>

namespace cadmora {

namespace {

// These values index both m_arguments and the array in parseOptions, so their order must be that
// of setUpParser. Help stays last, because that array ends at LiveRealTimeMerge and has no slot
// for it.
enum ArgumentIndex { SaveName, SaveDir, BinaryMerge, LiveRealTimeMerge, Help };

bool looksLikeNegativeNumber(const QString &item)
{
    // "-5", "-1.5" and "-.5" match; isOptionItem treats them as plain text, so they can be the
    // value of an option.
    static const QRegularExpression negative(QStringLiteral("^-\\d+$|^-\\d*\\.\\d+$"));
    return negative.match(item).hasMatch();
}

} // namespace

bool str2bool(const QString &value)
{
    return value.toLower() == QLatin1String("true");
}

bool str2bool(const QVariant &value)
{
    // Other types go through their text, so the number 1 becomes "1" and counts as false.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return str2bool(value.toString());
}

Z3I8ZECommandLineParser::Z3I8ZECommandLineParser(QObject *parent)
    : QObject(parent)
    , m_description(QStringLiteral("handle N_z3i8ZE-RE's command line"))
{
    setUpParser();
}

void Z3I8ZECommandLineParser::setUpParser()
{
    m_arguments = {
        {{Z3I8ZECommand::SAVE_NAME.value()}, false},
        {{Z3I8ZECommand::SAVE_DIR.value()}, false},
        {{Z3I8ZECommand::BINARY_MERGE.value()}, false},
        {{Z3I8ZECommand::LIVE_REAL_TIME_MERGE.value()}, false},
        {{QStringLiteral("-h"), QStringLiteral("--help")}, true},
    };
}

void Z3I8ZECommandLineParser::fail(const QString &message) const
{
    const QString usage = QStringLiteral(
        "usage: N_z3i8ZE-RE [-h] [--save-name SAVE_NAME] [--save-dir SAVE_DIR] "
        "[--binary-merge BINARY_MERGE] [--live-real-time-merge LIVE_REAL_TIME_MERGE] [url]");
    std::fprintf(stderr, "%s\nerror: %s\n", qPrintable(usage), qPrintable(message));
    throw ArgumentError(message.toStdString());
}

int Z3I8ZECommandLineParser::lookup(const QString &item, QString *explicitValue, bool *hasExplicit) const
{
    *hasExplicit = false;
    explicitValue->clear();
    // Full names come first, so an exact name is not weighed as an abbreviation of something
    // longer.
    for (int i = 0; i < m_arguments.size(); ++i) {
        if (m_arguments[i].names.contains(item))
            return i;
    }
    if (item.size() <= 1)
        return -1;

    const qsizetype eq = item.indexOf(QLatin1Char('='));
    // Cut at the first "=": "--save-dir=/a=b" names --save-dir with the value "/a=b".
    const QString prefix = eq >= 0 ? item.left(eq) : item;
    if (eq >= 0) {
        for (int i = 0; i < m_arguments.size(); ++i) {
            if (m_arguments[i].names.contains(prefix)) {
                *hasExplicit = true;
                *explicitValue = item.mid(eq + 1);
                return i;
            }
        }
    }

    QList<int> matches;
    // Any unique beginning of a long name will do: "--save-n=clip" is the save name, while
    // "--save" fits the save name and the save folder and is refused below. A bare "--" fits every
    // argument and is refused as well.
    if (item.startsWith(QLatin1String("--"))) {
        for (int i = 0; i < m_arguments.size(); ++i) {
            for (const QString &name : m_arguments[i].names) {
                if (name.startsWith(QLatin1String("--")) && name.startsWith(prefix)) {
                    matches.append(i);
                    // One match for each argument is enough; a second from another of its names
                    // would make it look ambiguous.
                    break;
                }
            }
        }
        if (matches.size() == 1 && eq >= 0) {
            *hasExplicit = true;
            *explicitValue = item.mid(eq + 1);
        }
    } else if (item.startsWith(QLatin1String("-h"))) {
        // A short option with its value glued on, as in "-hx".
        matches.append(Help);
    }
    if (matches.size() > 1) {
        QStringList names;
        for (int i : matches)
            names.append(m_arguments[i].names.last());
        fail(QStringLiteral("ambiguous option: %1 could match %2").arg(prefix, names.join(QStringLiteral(", "))));
    }
    return matches.isEmpty() ? -1 : matches.first();
}

bool Z3I8ZECommandLineParser::isOptionItem(const QString &item) const
{
    if (!item.startsWith(QLatin1Char('-')) || item.size() <= 1)
        return false;
    QString value;
    bool explicitValue = false;
    if (lookup(item, &value, &explicitValue) >= 0)
        return true;
    // An unknown item with a dash is an option unless it reads as a negative number or holds a
    // blank. So --header="A: b" counts as plain text, and the address has to come before it in the
    // list to be taken as the address.
    return !looksLikeNegativeNumber(item) && !item.contains(QLatin1Char(' '));
}

TaskPtr Z3I8ZECommandLineParser::parse(const QStringList &options) const
{
    const ParsedOptions parsed = parseOptions(options);
    auto task = std::make_shared<Task>();
    // A null text is "no value"; a given empty value stays an empty text.
    auto given = [](const std::optional<QString> &value) {
        return value ? (value->isNull() ? QStringLiteral("") : *value) : QString();
    };
    task->url = given(parsed.url);
    task->fileName = given(parsed.fileName);
    task->saveFolder = given(parsed.saveFolder);
    task->isBinaryMerge = parsed.isBinaryMerge;
    task->isLiveRealTimeMerge = parsed.isLiveRealTimeMerge;
    task->command = parsed.command;
    return task;
}

QString Z3I8ZECommandLineParser::saveNameOf(const QStringList &options) const
{
    try {
        // A list that cannot be read gives an empty name here, but fail has already printed its
        // message to stderr.
        return parseOptions(options).fileName.value_or(QString());
    } catch (const ArgumentError &) {
        return QString();
    }
}

ParsedOptions Z3I8ZECommandLineParser::parseOptions(const QStringList &options) const
{
    std::optional<QString> values[LiveRealTimeMerge + 1];
    std::optional<QString> address;

    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString &item = options[i];
        if (!isOptionItem(item)) {
            // The first plain item is the address; later ones are dropped from the values but
            // remain in the stored command.
            if (!address)
                address = item;
            continue;
        }
        QString value;
        bool hasExplicit = false;
        const int index = lookup(item, &value, &hasExplicit);
        if (index < 0)
            continue; // unknown option: passed over, its "=" value with it
        if (m_arguments[index].isHelp) {
            std::fprintf(stdout, "usage: N_z3i8ZE-RE [options] [url]\n\n%s\n", qPrintable(m_description));
            // This throws, so the Help index does not reach the array below.
            fail(QStringLiteral("help requested"));
        }
        if (!hasExplicit) {
            // The following item serves as the value unless it looks like an option itself;
            // stepping over it keeps it from being read as the address.
            if (i + 1 >= options.size() || isOptionItem(options[i + 1]))
                fail(QStringLiteral("argument %1: expected one argument").arg(m_arguments[index].names.first()));
            value = options[++i];
        }
        // An option given twice keeps its last value.
        values[index] = value;
    }

    ParsedOptions parsed;
    parsed.url = address;
    // The rendered form quotes values with blanks; the fields hold the bare value.
    if (values[SaveName])
        parsed.fileName = unquoteValue(*values[SaveName]);
    if (values[SaveDir])
        parsed.saveFolder = unquoteValue(*values[SaveDir]);
    parsed.isBinaryMerge = values[BinaryMerge] ? str2bool(*values[BinaryMerge]) : false;
    parsed.isLiveRealTimeMerge = values[LiveRealTimeMerge] ? str2bool(*values[LiveRealTimeMerge]) : false;
    // Built from the whole list, not from the parsed values, so options this parser passes over
    // are stored too and a restart can use them again.
    parsed.command = joinStoredCommand(options);
    return parsed;
}

} // namespace cadmora
