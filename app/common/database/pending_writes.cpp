/*
 * Turns write requests into a JSON file and back. Encoding goes down from request to parameter to
 * task or list to plain value, and decoding mirrors it step by step, so a change to one side needs
 * the same change on the other. Each step answers no value (or a null task) when it fails, and
 * that failure travels up: save() then writes nothing and load() gives nothing, so a list of
 * writes is not kept or read in part.
 */
#include "pending_writes.h"

#include "app/common/database/entity/task.h"
#include "app/common/database/utils/errors.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <optional>

namespace cadmora {

namespace {

// save() writes both marks and load() compares them: changing either makes the files already on
// disk Unreadable.
const QString KIND = QStringLiteral("cadmora-pending-writes");
constexpr int VERSION = 1;
// Fixed for writing and reading alike, so that the bytes mean the same when the program runs on
// another Qt release.
constexpr QDataStream::Version STREAM_VERSION = QDataStream::Qt_6_4;

// A method missing here is refused by canKeep(), save() and load(). The names are compared exactly
// with the request's.
const QStringList &writeMethods()
{
    static const QStringList methods{QStringLiteral("add"),          QStringLiteral("addBatch"),
                                     QStringLiteral("modify"),       QStringLiteral("modifyById"),
                                     QStringLiteral("modifyByIds"),  QStringLiteral("removeById"),
                                     QStringLiteral("removeByIds"),  QStringLiteral("removeBatch"),
                                     QStringLiteral("clearTable")};
    return methods;
}

bool isWrite(const SqlRequest &request)
{
    return request.service == QLatin1String("taskService") && writeMethods().contains(request.method);
}

// A plain value: its type's name and its text, which gives the same value
// back; a type without such a text goes in Qt's stream form.
std::optional<QJsonValue> encodeScalar(const QVariant &value)
{
    // An invalid value has no type to name, so it becomes a JSON null, which decodeScalar() turns
    // back into an invalid QVariant.
    if (!value.isValid())
        return QJsonValue(QJsonValue::Null);
    const QMetaType type = value.metaType();
    QJsonObject encoded{{QStringLiteral("type"), QString::fromLatin1(type.name())}};
    QVariant text = value;
    // The text is used only if converting it back gives an equal value: the int 42 becomes type
    // "int" with value "42". The conversions work on copies, because a failed one would lose the
    // value the stream form below still needs.
    if (text.convert(QMetaType::fromType<QString>())) {
        QVariant back = text;
        if (back.convert(type) && back == value) {
            encoded.insert(QStringLiteral("value"), text.toString());
            return encoded;
        }
    }
    // Records of other kinds and connections have neither.
    if (!type.hasRegisteredDataStreamOperators())
        return std::nullopt;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(STREAM_VERSION);
    stream << value;
    if (stream.status() != QDataStream::Ok)
        return std::nullopt;
    // JSON holds text, not raw bytes, hence Base64.
    encoded.insert(QStringLiteral("stream"), QString::fromLatin1(bytes.toBase64()));
    return encoded;
}

std::optional<QVariant> decodeScalar(const QJsonValue &json)
{
    if (json.isNull())
        return QVariant();
    const QJsonObject object = json.toObject();
    // A name Qt does not know gives an invalid type, and the value counts as unreadable rather
    // than being guessed from its text.
    const QMetaType type = QMetaType::fromName(object.value(QStringLiteral("type")).toString().toLatin1());
    if (!type.isValid())
        return std::nullopt;
    if (const QJsonValue text = object.value(QStringLiteral("value")); text.isString()) {
        QVariant value(text.toString());
        if (!value.convert(type))
            return std::nullopt;
        return value;
    }
    const QJsonValue stream = object.value(QStringLiteral("stream"));
    if (!stream.isString())
        return std::nullopt;
    QVariant value;
    QDataStream in(QByteArray::fromBase64(stream.toString().toLatin1()));
    in.setVersion(STREAM_VERSION);
    in >> value;
    // The stream carries a type of its own, which must agree with the one named beside it.
    if (in.status() != QDataStream::Ok || value.metaType() != type)
        return std::nullopt;
    return value;
}

// A null task or a single field that cannot be encoded fails the whole record, and with it the
// request.
std::optional<QJsonObject> encodeTask(const TaskPtr &task)
{
    if (!task)
        return std::nullopt;
    QJsonObject fields;
    for (const QString &name : task->fieldNames()) {
        const std::optional<QJsonValue> value = encodeScalar(task->value(name));
        if (!value)
            return std::nullopt;
        fields.insert(name, *value);
    }
    return fields;
}

// Null means the record could not be read. Fields the file lacks keep the values of a new Task.
TaskPtr decodeTask(const QJsonValue &json)
{
    if (!json.isObject())
        return nullptr;
    const QJsonObject fields = json.toObject();
    // A new Task makes its own identifier. Without this check a record that lacks its id would be
    // taken under that fresh one and no longer name the row it was written for. A JSON null,
    // accepted for other fields, is refused here too.
    if (!fields.value(QStringLiteral("id")).isObject())
        return nullptr;
    auto task = std::make_shared<Task>();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::optional<QVariant> value = decodeScalar(it.value());
        if (!value)
            return nullptr;
        // Only an unknown field name is passed over; a value that cannot be decoded has already
        // failed the record above.
        try {
            task->setValue(it.key(), *value);
        } catch (const FieldLookupError &) {
            // A field of a later version: this one keeps no such thing.
        }
    }
    return task;
}

// The shape tells decodeValue() what was there: an object with the key "task", "tasks" or "list",
// or else a plain value. The items of a list are encoded as plain values, so a task inside a
// QVariantList is not given the "task" form.
std::optional<QJsonValue> encodeValue(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<TaskPtr>()) {
        const std::optional<QJsonObject> task = encodeTask(value.value<TaskPtr>());
        return task ? std::optional<QJsonValue>(QJsonObject{{QStringLiteral("task"), *task}}) : std::nullopt;
    }
    if (type == QMetaType::fromType<QList<TaskPtr>>()) {
        QJsonArray tasks;
        for (const TaskPtr &each : value.value<QList<TaskPtr>>()) {
            const std::optional<QJsonObject> task = encodeTask(each);
            if (!task)
                return std::nullopt;
            tasks.append(*task);
        }
        return QJsonObject{{QStringLiteral("tasks"), tasks}};
    }
    if (type == QMetaType::fromType<QVariantList>()) {
        QJsonArray items;
        for (const QVariant &each : value.toList()) {
            const std::optional<QJsonValue> item = encodeScalar(each);
            if (!item)
                return std::nullopt;
            items.append(*item);
        }
        return QJsonObject{{QStringLiteral("list"), items}};
    }
    return encodeScalar(value);
}

// Plain values use the keys "type", "value" and "stream", so they cannot be mistaken for the other
// shapes. Once the key "task" is present, a bad record is a failure and is not tried as a plain
// value.
std::optional<QVariant> decodeValue(const QJsonValue &json)
{
    if (!json.isObject())
        return decodeScalar(json);
    const QJsonObject object = json.toObject();
    if (object.contains(QStringLiteral("task"))) {
        const TaskPtr task = decodeTask(object.value(QStringLiteral("task")));
        return task ? std::optional<QVariant>(QVariant::fromValue(task)) : std::nullopt;
    }
    if (const QJsonValue tasks = object.value(QStringLiteral("tasks")); tasks.isArray()) {
        QList<TaskPtr> decoded;
        for (const QJsonValue &each : tasks.toArray()) {
            const TaskPtr task = decodeTask(each);
            if (!task)
                return std::nullopt;
            decoded << task;
        }
        return QVariant::fromValue(decoded);
    }
    if (const QJsonValue items = object.value(QStringLiteral("list")); items.isArray()) {
        QVariantList decoded;
        for (const QJsonValue &each : items.toArray()) {
            const std::optional<QVariant> item = decodeScalar(each);
            if (!item)
                return std::nullopt;
            decoded << *item;
        }
        return decoded;
    }
    return decodeScalar(json);
}

std::optional<QJsonObject> encodeRequest(const SqlRequest &request)
{
    if (!isWrite(request))
        return std::nullopt;
    QJsonArray params;
    // Parameters go as pairs of name and value in an array, since a JSON object would sort them by
    // name. A removeBatch of two ids gives one pair: "ids" and a "list" of two items.
    for (const NamedParams::Entry &entry : request.params) {
        const std::optional<QJsonValue> value = encodeValue(entry.second);
        if (!value)
            return std::nullopt;
        params.append(QJsonArray{entry.first, *value});
    }
    return QJsonObject{{QStringLiteral("service"), request.service},
                       {QStringLiteral("method"), request.method},
                       {QStringLiteral("params"), params}};
}

std::optional<SqlRequest> decodeRequest(const QJsonValue &json)
{
    const QJsonObject object = json.toObject();
    SqlRequest request(object.value(QStringLiteral("service")).toString(),
                       object.value(QStringLiteral("method")).toString());
    // The same check as when encoding, so an entry for a read or another service is refused. An
    // entry that is no object has no names to pass it either.
    if (!isWrite(request) || !object.value(QStringLiteral("params")).isArray())
        return std::nullopt;
    for (const QJsonValue &each : object.value(QStringLiteral("params")).toArray()) {
        const QJsonArray entry = each.toArray();
        if (entry.size() != 2 || !entry.at(0).isString())
            return std::nullopt;
        const std::optional<QVariant> value = decodeValue(entry.at(1));
        if (!value)
            return std::nullopt;
        request.params.insert(entry.at(0).toString(), *value);
    }
    return request;
}

} // namespace

PendingWrites::PendingWrites(QString path)
    : m_path(std::move(path))
{
}

// Encodes the whole request and throws the result away, so the cost grows with the number of tasks
// in it.
bool PendingWrites::canKeep(const SqlRequest &request)
{
    return encodeRequest(request).has_value();
}

// Every request is encoded before the file is opened, so one that cannot be kept leaves an earlier
// file as it was. QSaveFile writes to a temporary file and puts it in place only in commit(), so
// the later failures leave the earlier file too.
QString PendingWrites::save(const QList<SqlRequest> &requests) const
{
    QJsonArray writes;
    for (const SqlRequest &request : requests) {
        const std::optional<QJsonObject> write = encodeRequest(request);
        if (!write)
            return QStringLiteral("a request that cannot be kept (`%1.%2`)").arg(request.service, request.method);
        writes.append(*write);
    }
    const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("kind"), KIND},
                                                       {QStringLiteral("version"), VERSION},
                                                       {QStringLiteral("writes"), writes}})
                                 .toJson();
    // The tasks' commands may hold keys and cookies: the owner's alone, from
    // before the file takes its name.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // Read before cancelWriting(), which sets an error text of its own.
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    // A short write, as on a full disk, counts as a failure.
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

// `requests` is filled only at the very end, so it stays untouched unless the answer is Loaded.
// Both pointers may be null.
PendingWrites::Load PendingWrites::load(QList<SqlRequest> *requests, QString *why) const
{
    const auto unreadable = [why](const QString &reason) {
        if (why)
            *why = reason;
        return Load::Unreadable;
    };
    const QFileInfo info(m_path);
    // exists() follows links and is false for one whose target is gone. Such a link still occupies
    // the name, so it is reported as Unreadable, not Absent.
    if (!info.exists() && !info.isSymLink())
        return Load::Absent;
    QFile file(m_path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return unreadable(info.isFile() ? file.errorString() : QStringLiteral("it is not a file"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (document.isNull())
        return unreadable(error.errorString());
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("kind")).toString() != KIND
        || root.value(QStringLiteral("version")).toInt() != VERSION || !root.value(QStringLiteral("writes")).isArray())
        return unreadable(QStringLiteral("it is not a file of kept writes"));
    QList<SqlRequest> loaded;
    for (const QJsonValue &each : root.value(QStringLiteral("writes")).toArray()) {
        const std::optional<SqlRequest> request = decodeRequest(each);
        // Counted from 1: with two writes read, the failing one is named as write 3.
        if (!request)
            return unreadable(QStringLiteral("write %1 of it cannot be read").arg(loaded.size() + 1));
        loaded << *request;
    }
    if (requests)
        *requests = loaded;
    return Load::Loaded;
}

QString PendingWrites::setAside(QString *why) const
{
    // QFile::rename never replaces a file that is there.
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        // The names tried end in ".unreadable", then ".unreadable-2", up to ".unreadable-1000".
        const QString aside = m_path + QStringLiteral(".unreadable")
            + (attempt > 1 ? QStringLiteral("-%1").arg(attempt) : QString());
        // A link without a target counts as taken, though exists() is false for it.
        if (QFileInfo::exists(aside) || QFileInfo(aside).isSymLink())
            continue;
        QFile file(m_path);
        // A failed rename ends the search with its reason; only taken names lead to another
        // attempt.
        if (file.rename(aside))
            return aside;
        if (why)
            *why = file.errorString();
        return QString();
    }
    if (why)
        *why = QStringLiteral("every name beside it is taken");
    return QString();
}

QString PendingWrites::remove() const
{
    QFile file(m_path);
    // A file that was not there to begin with counts as removed.
    if (file.remove() || (!QFileInfo::exists(m_path) && !QFileInfo(m_path).isSymLink()))
        return QString();
    return file.errorString();
}

} // namespace cadmora
