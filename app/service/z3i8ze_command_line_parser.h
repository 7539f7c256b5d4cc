#pragma once

#include "app/store/entity/task.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace cadmora {

// An option list the parser cannot read (missing value, ambiguous
// abbreviation, help request). Raised to the caller, never ends the program.
class ArgumentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The five values read back out of an option list.
struct ParsedOptions
{
    std::optional<QString> url;
    std::optional<QString> fileName;
    std::optional<QString> saveFolder;
    bool isBinaryMerge = false;
    bool isLiveRealTimeMerge = false;
    QString command;
};

// True exactly for a boolean true or a text that lower-cased is "true".
bool str2bool(const QVariant &value);
bool str2bool(const QString &value);

// Reads an option list the way a command-line parser reads a program's
// arguments: four known options and the address; everything else is passed over.
class Z3I8ZECommandLineParser : public QObject
{
    Q_OBJECT
public:
    explicit Z3I8ZECommandLineParser(QObject *parent = nullptr);

    // A new task from the list. Throws ArgumentError for a list it cannot read.
    TaskPtr parse(const QStringList &options) const;
    // The values alone, with the same rules and failures.
    ParsedOptions parseOptions(const QStringList &options) const;
    // The save name the list gives the downloader; empty for none, or for a
    // list it cannot read.
    QString saveNameOf(const QStringList &options) const;

    QString description() const { return m_description; }

private:
    struct Argument
    {
        QStringList names;
        bool isHelp = false;
    };
    void setUpParser();
    // Index of the argument an option item names, -1 for an unknown option.
    int lookup(const QString &item, QString *explicitValue, bool *hasExplicit) const;
    bool isOptionItem(const QString &item) const;
    [[noreturn]] void fail(const QString &message) const;

    QString m_description;
    QList<Argument> m_arguments;
};

} // namespace cadmora
