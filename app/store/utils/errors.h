#pragma once

#include <QString>

#include <stdexcept>

namespace cadmora {

// An operation a class declares but does not provide.
class NotImplementedError : public std::logic_error
{
public:
    explicit NotImplementedError(const QString &what)
        : std::logic_error(what.toStdString())
    {
    }
};

// A column name, table name or argument the data-access layer refuses.
class InvalidArgumentError : public std::invalid_argument
{
public:
    explicit InvalidArgumentError(const QString &what)
        : std::invalid_argument(what.toStdString())
    {
    }
};

// Reading a field a record does not hold.
class FieldLookupError : public std::out_of_range
{
public:
    explicit FieldLookupError(const QString &key)
        : std::out_of_range(QStringLiteral("No field `%1`").arg(key).toStdString())
    {
    }
};

} // namespace cadmora
