/*
 * Turns store writes into a JSON file and back, and changes that file under a lock. The encoders
 * nest from request to parameters, values, tasks and scalars, and the decoders mirror them; a part
 * that fails makes the whole request fail, so none is kept or given back in part. The public calls
 * that touch the file take the lock first and then use the private read(), write() and
 * moveAside(), which take none. update() is the read, merge and write-back under keep(), and both
 * load() forms end in loadOrSetAside().
 */
#include "kept_writes_file.h"

#include "app/common/platform/durable_file.h"
#include "app/store/entity/task.h"
#include "app/store/store_writes.h"
#include "app/store/utils/errors.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <optional>

namespace cadmora {

namespace {

const QString KIND = QStringLiteral("cadmora-pending-writes");
// Version 1 had no keys: its entries are known by their content and place.
constexpr int VERSION = 2;
// Read but not written: write() puts VERSION in the file, so the first change to a file of this
// version turns it into the newer one, with the keys read() made for its entries stored in it.
constexpr int KEYLESS_VERSION = 1;
// Shared by encodeScalar() and decodeScalar(), so that the bytes do not depend on the Qt the
// program runs with. Another value here could misread streams that are already in a file.
constexpr QDataStream::Version STREAM_VERSION = QDataStream::Qt_6_4;

// The lock of a kept file: on a file beside it, which stays (the kept file
// itself is replaced by a rename at every change).
DurableFile::Lock keptFileLock(const QString &keptPath, int waitMs)
{
    return DurableFile::Lock(keptPath + QStringLiteral(".lock"), DurableFile::Lock::Open::Made, waitMs);
}

// Why the lock was not had, empty once held.
QString notLocked(const DurableFile::Lock &lock)
{
    if (lock.isHeld())
        return QString();
    return QCoreApplication::translate("KeptWritesFile", "its lock could not be taken (%1)")
        .arg(lock.heldElsewhere() ? QCoreApplication::translate("KeptWritesFile", "another copy of the program holds its lock")
                                  : lock.why());
}

// A plain value: its type's name and its text, which gives the same value
// back; a type without such a text goes in Qt's stream form.
std::optional<QJsonValue> encodeScalar(const QVariant &value)
{
    if (!value.isValid())
        return QJsonValue(QJsonValue::Null);
    const QMetaType type = value.metaType();
    QJsonObject encoded{{QStringLiteral("type"), QString::fromLatin1(type.name())}};
    QVariant text = value;
    // The text is used only if converting it back gives an equal value. The int 42 becomes type
    // "int" with value "42"; a QByteArray holding the byte 0xFF does not survive the trip through
    // a QString and goes on to the stream form.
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
    encoded.insert(QStringLiteral("stream"), QString::fromLatin1(bytes.toBase64()));
    return encoded;
}

std::optional<QVariant> decodeScalar(const QJsonValue &json)
{
    if (json.isNull())
        return QVariant();
    // JSON that is not an object gives an empty one here, whose empty type name finds no type, so
    // it is refused below along with types this program does not know by name.
    const QJsonObject object = json.toObject();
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
    // The stream holds a whole QVariant with a type of its own, which must agree with the type
    // named beside it; otherwise the entry is refused rather than read as something else.
    if (in.status() != QDataStream::Ok || value.metaType() != type)
        return std::nullopt;
    return value;
}

std::optional<QJsonObject> encodeTask(const TaskPtr &task)
{
    if (!task)
        return std::nullopt;
    QJsonObject fields;
    // The record's own list decides what is stored. One field that cannot be encoded fails the
    // whole task, as a record with a gap would come back with a default in that place.
    for (const QString &name : task->fieldNames()) {
        const std::optional<QJsonValue> value = encodeScalar(task->value(name));
        if (!value)
            return std::nullopt;
        fields.insert(name, *value);
    }
    return fields;
}

TaskPtr decodeTask(const QJsonValue &json)
{
    if (!json.isObject())
        return nullptr;
    const QJsonObject fields = json.toObject();
    // A task needs its stored id: without this test it would come back under the new identifier
    // that a fresh Task makes for itself. Other fields may be absent and then keep the defaults of
    // the Task made below.
    if (!fields.value(QStringLiteral("id")).isObject())
        return nullptr;
    auto task = std::make_shared<Task>();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::optional<QVariant> value = decodeScalar(it.value());
        if (!value)
            return nullptr;
        try {
            task->setValue(it.key(), *value);
        } catch (const FieldLookupError &) {
            // A field of a later version: this one keeps no such thing.
        }
    }
    return task;
}

std::optional<QJsonValue> encodeValue(const QVariant &value)
{
    // The shape of the JSON tells decodeValue() what it holds: an object with "task", "tasks" or
    // "list", or else a plain scalar with "type". The types are compared exactly, so a QStringList
    // is not taken for a QVariantList and goes to encodeScalar(), as do the items of a list.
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

std::optional<QVariant> decodeValue(const QJsonValue &json)
{
    if (!json.isObject())
        return decodeScalar(json);
    const QJsonObject object = json.toObject();
    // The tags are tried in turn before the scalar form. A "tasks" or "list" that is not an array
    // falls through to decodeScalar(), which refuses it when it has no "type".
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

std::optional<QJsonArray> encodeParams(const NamedParams &params)
{
    // An array of pairs such as ["ids", {"list": []}], not an object: a QJsonObject sorts its
    // keys, which would lose the order of the parameters.
    QJsonArray encoded;
    for (const NamedParams::Entry &entry : params) {
        const std::optional<QJsonValue> value = encodeValue(entry.second);
        if (!value)
            return std::nullopt;
        encoded.append(QJsonArray{entry.first, *value});
    }
    return encoded;
}

std::optional<NamedParams> decodeParams(const QJsonValue &json)
{
    if (!json.isArray())
        return std::nullopt;
    NamedParams params;
    for (const QJsonValue &each : json.toArray()) {
        const QJsonArray entry = each.toArray();
        // An element that is not an array reads as an empty one and fails the size test, so
        // damaged pairs are refused instead of skipped.
        if (entry.size() != 2 || !entry.at(0).isString())
            return std::nullopt;
        const std::optional<QVariant> value = decodeValue(entry.at(1));
        if (!value)
            return std::nullopt;
        params.insert(entry.at(0).toString(), *value);
    }
    return params;
}

std::optional<QJsonObject> encodeRequest(const SqlRequest &request)
{
    if (!StoreWrites::isWrite(request))
        return std::nullopt;
    const std::optional<QJsonArray> params = encodeParams(request.params);
    const std::optional<QJsonArray> carried = encodeParams(request.carried);
    if (!params || !carried)
        return std::nullopt;
    QJsonObject encoded{{QStringLiteral("service"), request.service},
                        {QStringLiteral("method"), request.method},
                        {QStringLiteral("params"), *params}};
    // Left out when empty: such an entry reads as it did before there was any.
    if (!carried->isEmpty())
        encoded.insert(QStringLiteral("carried"), *carried);
    return encoded;
}

std::optional<SqlRequest> decodeRequest(const QJsonObject &object)
{
    SqlRequest request(object.value(QStringLiteral("service")).toString(),
                       object.value(QStringLiteral("method")).toString());
    // Tested before the parameters are decoded, so isWrite() sees only the service and the method
    // here, while encodeRequest() gives it the full request.
    if (!StoreWrites::isWrite(request))
        return std::nullopt;
    std::optional<NamedParams> params = decodeParams(object.value(QStringLiteral("params")));
    if (!params)
        return std::nullopt;
    request.params = std::move(*params);
    // An absent "carried" leaves the request's own empty; one that is there but cannot be decoded
    // refuses the request.
    if (object.contains(QStringLiteral("carried"))) {
        std::optional<NamedParams> carried = decodeParams(object.value(QStringLiteral("carried")));
        if (!carried)
            return std::nullopt;
        request.carried = std::move(*carried);
    }
    return request;
}

} // namespace

KeptWritesFile::KeptWritesFile(QString path)
    : m_path(std::move(path))
{
}

bool KeptWritesFile::canKeep(const SqlRequest &request)
{
    // Does the whole encoding and drops the result. It is the same code write() uses, so the two
    // agree on what can be kept, but the cost grows with the size of the parameters.
    return encodeRequest(request).has_value();
}

QString KeptWritesFile::newKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString KeptWritesFile::update(const QList<KeptWrite> &put, const QSet<QString> &takeOut, QString *setAsideTo,
                              QString *setAsideWhy, int lockWaitMs) const
{
    // Held until the function returns, across the read, the merge and the write-back. Released
    // earlier, it would let another copy's change come in between and be overwritten.
    const DurableFile::Lock lock = keptFileLock(m_path, lockWaitMs);
    if (!lock.isHeld())
        return notLocked(lock);
    QList<KeptWrite> entries;
    QString unreadable;
    // An absent file is no failure: entries stays empty, and the first put creates the file.
    if (read(&entries, &unreadable) == Load::Unreadable) {
        // It may hold another copy's writes: kept, beside.
        QString notMoved;
        const QString aside = moveAside(&notMoved);
        if (aside.isEmpty())
            return QCoreApplication::translate("KeptWritesFile", "it cannot be read (%1), nor moved aside (%2)").arg(unreadable, notMoved);
        if (setAsideTo)
            *setAsideTo = aside;
        if (setAsideWhy)
            *setAsideWhy = unreadable;
        entries.clear();
    }
    const qsizetype before = entries.size();
    // Removal comes before the puts, so a key in both takeOut and put loses its old place and goes
    // back in at the end, with the content from put. With A and B in the file, takeOut {A} and put
    // {B, C} leave B, C.
    entries.removeIf([&takeOut](const KeptWrite &entry) { return takeOut.contains(entry.key); });
    bool changed = entries.size() != before;
    QSet<QString> there;
    for (const KeptWrite &entry : std::as_const(entries))
        there.insert(entry.key);
    for (const KeptWrite &entry : put) {
        // For a key already there the stored request stands and the one in put is not looked at;
        // the quit mark is all that can change.
        if (there.contains(entry.key)) {
            // Once left by a quit, always: another copy's put may not know it.
            if (entry.atQuit) {
                for (KeptWrite &kept : entries) {
                    if (kept.key == entry.key && !kept.atQuit) {
                        kept.atQuit = true;
                        changed = true;
                    }
                }
            }
            continue;
        }
        // Added at once, so a second entry in put with the same key counts as there already and is
        // not stored twice.
        there.insert(entry.key);
        entries << entry;
        changed = true;
    }
    // An unchanged file is not rewritten, so one of version 1 also keeps the content its keys are
    // made from. If the old file was set aside and put is empty, no new file is made.
    if (!changed)
        return QString();
    return write(entries);
}

QString KeptWritesFile::keep(const QList<SqlRequest> &requests, QString *setAsideTo) const
{
    QList<KeptWrite> entries;
    // Each call makes new keys, so the same requests given twice are stored twice. The entries are
    // not marked as left by a quit.
    for (const SqlRequest &request : requests)
        entries << KeptWrite{newKey(), request};
    return update(entries, {}, setAsideTo);
}

KeptWritesFile::Load KeptWritesFile::load(QList<KeptWrite> *entries, QString *why, int lockWaitMs) const
{
    // With no place for a new name, an unreadable file is reported and stays where it is.
    return loadOrSetAside(entries, why, nullptr, nullptr, lockWaitMs);
}

KeptWritesFile::Load KeptWritesFile::load(QList<SqlRequest> *requests, QString *why) const
{
    QList<KeptWrite> entries;
    const Load loaded = load(&entries, why);
    // The caller's list is cleared and filled only on Loaded; after Absent, Unreadable or Locked
    // it still holds what it held before.
    if (loaded == Load::Loaded && requests) {
        requests->clear();
        for (const KeptWrite &entry : std::as_const(entries))
            *requests << entry.request;
    }
    return loaded;
}

KeptWritesFile::Load KeptWritesFile::loadOrSetAside(QList<KeptWrite> *entries, QString *why, QString *movedTo,
                                                  QString *notMoved, int lockWaitMs) const
{
    const DurableFile::Lock lock = keptFileLock(m_path, lockWaitMs);
    if (!lock.isHeld()) {
        if (why)
            *why = notLocked(lock);
        return Load::Locked;
    }
    const Load loaded = read(entries, why);
    // The answer stays Unreadable whether or not the move worked; the caller tells the two apart
    // by movedTo, which is empty after a failed move. The lock taken above is still held here.
    if (loaded == Load::Unreadable && movedTo) {
        QString failure;
        *movedTo = moveAside(&failure);
        if (notMoved)
            *notMoved = failure;
    }
    return loaded;
}

QString KeptWritesFile::setAside(QString *why) const
{
    // Whatever is at the path is moved, readable or not, as nothing is read first.
    const DurableFile::Lock lock = keptFileLock(m_path, kLockWaitMs);
    if (!lock.isHeld()) {
        if (why)
            *why = notLocked(lock);
        return QString();
    }
    return moveAside(why);
}

QString KeptWritesFile::write(const QList<KeptWrite> &entries) const
{
    if (entries.isEmpty())
        return DurableFile::remove(m_path);
    QJsonArray writes;
    // Every entry is encoded before the file is touched, so a request that cannot be kept leaves
    // the old file as it was, and the other entries of that change are not stored either.
    for (const KeptWrite &entry : entries) {
        std::optional<QJsonObject> write = encodeRequest(entry.request);
        if (!write)
            return QStringLiteral("a request that cannot be kept (`%1.%2`)")
                .arg(entry.request.service, entry.request.method);
        // The key and the quit mark sit in the same object as the request's own fields; read()
        // takes both out again before it decodes the request.
        write->insert(QStringLiteral("key"), entry.key);
        // Left out otherwise: such an entry reads as one kept while it waited.
        if (entry.atQuit)
            write->insert(QStringLiteral("quit"), true);
        writes.append(*write);
    }
    const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("kind"), KIND},
                                                       {QStringLiteral("version"), VERSION},
                                                       {QStringLiteral("writes"), writes}})
                                 .toJson();
    return DurableFile::replace(m_path, bytes);
}

KeptWritesFile::Load KeptWritesFile::read(QList<KeptWrite> *entries, QString *why) const
{
    const auto unreadable = [why](const QString &reason) {
        if (why)
            *why = reason;
        return Load::Unreadable;
    };
    const QFileInfo info(m_path);
    // exists() follows a link, so it is false for a link whose target is gone. Without the second
    // test such a link would count as Absent, not as Unreadable.
    if (!info.exists() && !info.isSymLink())
        return Load::Absent;
    // What a link leads to was not written here.
    if (info.isSymLink())
        return unreadable(QCoreApplication::translate("KeptWritesFile", "it is a link, not a file"));
    QFile file(m_path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return unreadable(info.isFile() ? file.errorString() : QCoreApplication::translate("KeptWritesFile", "it is not a file"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (document.isNull())
        return unreadable(error.errorString());
    const QJsonObject root = document.object();
    // A missing version, or one that is not a number, gives 0 and is refused below, as is any
    // version above VERSION.
    const int version = root.value(QStringLiteral("version")).toInt();
    if (root.value(QStringLiteral("kind")).toString() != KIND || (version != VERSION && version != KEYLESS_VERSION)
        || !root.value(QStringLiteral("writes")).isArray())
        return unreadable(QCoreApplication::translate("KeptWritesFile", "it is not a file of kept writes"));
    // Filled apart from the caller's list, which is set only once every entry has been read; one
    // bad entry refuses the file as a whole.
    QList<KeptWrite> loaded;
    for (const QJsonValue &each : root.value(QStringLiteral("writes")).toArray()) {
        QJsonObject object = each.toObject();
        QString key = object.take(QStringLiteral("key")).toString();
        const bool atQuit = object.take(QStringLiteral("quit")).toBool();
        if (version == KEYLESS_VERSION) {
            // Stable for as long as the file is not changed, and then it has keys.
            const QByteArray content = QJsonDocument(object).toJson(QJsonDocument::Compact);
            // The place keeps entries of equal content apart: two alike at the start of the file
            // share the hash and end in "-0" and "-1". Once written out, such a key is kept as it
            // is, even if the entry moves up.
            key = QStringLiteral("v1-%1-%2")
                      .arg(QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex()))
                      .arg(loaded.size());
        }
        const std::optional<SqlRequest> request = decodeRequest(object);
        // The message counts from 1: when the third entry fails, two are loaded and it names write
        // 3. An empty key is refused because update() finds entries by key alone.
        if (!request || key.isEmpty())
            return unreadable(QCoreApplication::translate("KeptWritesFile", "write %1 of it cannot be read").arg(loaded.size() + 1));
        loaded << KeptWrite{key, *request, atQuit};
    }
    if (entries)
        *entries = loaded;
    return Load::Loaded;
}

QString KeptWritesFile::moveAside(QString *why) const
{
    // The callers hold the lock. Its file is named after m_path and is not moved along, so it goes
    // on guarding the path for the next file written there.
    return DurableFile::moveAside(m_path, m_path + QStringLiteral(".unreadable"), why);
}

} // namespace cadmora
