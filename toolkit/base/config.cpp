/*
 * Keeps application settings as typed items, checks values on their way in and moves them between
 * memory and a JSON file. A write passes from QConfig::set through the item's validator, an
 * optional save and then the signals. A load parses the file, then hands each entry to its item's
 * serializer and on to the same validator. QConfig objects act on a target, themselves or the one
 * given to load, which holds the file path, the effective theme and the entries its items could
 * not read. Those entries go back into the next save, and one static mutex ties the theme mode to
 * the effective theme.
 */
#include "toolkit/base/config.h"

#include "toolkit/base/exception_handler.h"
#include "toolkit/base/system_appearance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <optional>

namespace lumetta {

namespace {

using Json = nlohmann::ordered_json;

// An invalid QVariant and one holding nullptr both count as null. A null QString does not: its
// type is still QString.
bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.typeId() == QMetaType::Nullptr;
}

bool isIntegral(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Booleans are not numbers here: true must not pass for 1.
bool isNumber(const QVariant &v)
{
    return isIntegral(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// Both types convert with toList(), so callers test here first and then handle a single form.
bool isList(const QVariant &v)
{
    return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList;
}

bool isMap(const QVariant &v)
{
    return v.typeId() == QMetaType::QVariantMap || v.typeId() == QMetaType::QVariantHash;
}

// Returns -1, 0 or 1. Two integers are compared as integers because a double cannot hold every
// 64-bit value: 9007199254740993 would compare equal to 9007199254740992. If either side is real,
// both become doubles, so 1 equals 1.0.
int compareNumbers(const QVariant &a, const QVariant &b)
{
    if (isIntegral(a) && isIntegral(b)) {
        if (a.typeId() == QMetaType::ULongLong || b.typeId() == QMetaType::ULongLong) {
            const qulonglong x = a.toULongLong(), y = b.toULongLong();
            if (a.toLongLong() < 0 || b.toLongLong() < 0) {
                const qlonglong sx = a.toLongLong(), sy = b.toLongLong();
                return sx < sy ? -1 : (sx > sy ? 1 : 0);
            }
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// A colour made the way QColor's constructors make one from a value of that type;
// nothing when no constructor takes it.
std::optional<QColor> makeColor(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QColor:
        return v.value<QColor>();
    case QMetaType::QString:
        // Text that names no colour still gives a result here, an invalid QColor, so callers must
        // test isValid() as well as the optional.
        return QColor(v.toString());
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<Qt::GlobalColor>())
        return QColor(v.value<Qt::GlobalColor>());
    return std::nullopt;
}

// Null, false, zero, empty text and empty containers all count as empty; other types, such as a
// colour, do not. toDict() uses this to decide whether a group may still change its form.
bool isFalsy(const ConfigGroup &group)
{
    if (group.isObject)
        return group.members.isEmpty();
    const QVariant &v = group.value;
    if (isNullValue(v))
        return true;
    if (v.typeId() == QMetaType::Bool)
        return !v.toBool();
    if (isNumber(v))
        return v.toDouble() == 0.0;
    if (v.typeId() == QMetaType::QString)
        return v.toString().isEmpty();
    if (isList(v))
        return v.toList().isEmpty();
    if (isMap(v))
        return v.toMap().isEmpty();
    return false;
}

Json toJson(const QVariant &v)
{
    if (isNullValue(v))
        return nullptr;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        // Unsigned types take this path so that a value above the signed maximum, such as
        // 18446744073709551615, is not written as a negative number.
        return static_cast<std::uint64_t>(v.toULongLong());
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return static_cast<std::int64_t>(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QString:
        return v.toString().toStdString();
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        Json array = Json::array();
        for (const QVariant &e : v.toList())
            array.push_back(toJson(e));
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        Json object = Json::object();
        // toMap() sorts the keys, so a hash, which has no fixed order, is written the same way
        // each time.
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object[it.key().toStdString()] = toJson(it.value());
        return object;
    }
    default:
        // Types such as QColor or Theme must be turned into text by the item's serializer first.
        // The exception ends the save before the file is touched.
        throw ConfigError(std::string("a value of type ") + v.metaType().name()
                          + " cannot be stored in the settings file");
    }
}

// Integers take the smallest of int, qlonglong and qulonglong that holds them: 300 becomes an int,
// 3000000000 a qlonglong. The function recurses once per nesting level, which parseDocument() has
// already limited.
QVariant fromJson(const Json &j)
{
    switch (j.type()) {
    case Json::value_t::boolean:
        return j.get<bool>();
    case Json::value_t::number_integer: {
        const auto n = j.get<std::int64_t>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return int(n);
        return qlonglong(n);
    }
    case Json::value_t::number_unsigned: {
        const auto n = j.get<std::uint64_t>();
        if (n <= std::uint64_t(std::numeric_limits<int>::max()))
            return int(n);
        if (n <= std::uint64_t(std::numeric_limits<qlonglong>::max()))
            return qlonglong(n);
        return qulonglong(n);
    }
    case Json::value_t::number_float:
        return j.get<double>();
    case Json::value_t::string:
        return QString::fromStdString(j.get<std::string>());
    case Json::value_t::array: {
        QVariantList list;
        for (const Json &e : j)
            list.append(fromJson(e));
        return list;
    }
    case Json::value_t::object: {
        QVariantMap map;
        for (auto it = j.begin(); it != j.end(); ++it)
            map.insert(QString::fromStdString(it.key()), fromJson(it.value()));
        return map;
    }
    default:
        // JSON null ends up here as an invalid QVariant, which isNullValue() recognises.
        return QVariant();
    }
}

// The error of a validator or serializer that cannot handle a value at all.
[[noreturn]] void reject(const char *what, const QVariant &value)
{
    throw ConfigError(what + valueText(value).toStdString());
}

// Runs one step of an item's write; an error is reported by a warning and gives nothing.
template <typename Step>
std::optional<QVariant> guarded(const ConfigItem &item, const char *failure, Step step)
{
    // Items take their validator and serializer from the caller, so anything thrown is caught
    // here, not just standard exceptions.
    try {
        return step();
    } catch (const std::exception &e) {
        qWarning("Settings item %s: %s: %s", qUtf8Printable(item.key()), failure, e.what());
    } catch (...) {
        qWarning("Settings item %s: %s", qUtf8Printable(item.key()), failure);
    }
    // The empty optional is the only sign of failure. A step that returns a null QVariant has
    // succeeded.
    return std::nullopt;
}

// Absolute form without resolving: "." segments, doubled and trailing separators go,
// ".." and symbolic links stay.
QString absoluteForm(const QString &path)
{
    QString full = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    full.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With the working directory /home/app, "./data//cache/" becomes "/home/app/./data//cache/"
    // and then "/home/app/data/cache". No disk access is needed, so the path does not have to
    // exist.
    QStringList kept;
    for (const QString &segment : full.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment != QLatin1String("."))
            kept.append(segment);
    }
    return QLatin1Char('/') + kept.join(QLatin1Char('/'));
}

// Throws for anything but a string. Empty text stands for the current directory.
QString pathOf(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        reject("not a path: ", value);
    const QString path = value.toString();
    return path.isEmpty() ? QStringLiteral(".") : path;
}

// One element that is not a string makes the whole list fail, because pathOf() throws.
QStringList pathListOf(const QVariant &value)
{
    if (!isList(value))
        reject("not a list of paths: ", value);
    QStringList paths;
    for (const QVariant &e : value.toList())
        paths.append(pathOf(e));
    return paths;
}

// Only a QVariant holding a Theme qualifies: the text "Dark" gives nothing, even though the file
// stores it that way.
std::optional<Theme> themeOf(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Theme>())
        return v.value<Theme>();
    return std::nullopt;
}

// Built on first use and then shared, so each QConfig refers to the same theme mode item. The
// QConfig constructor calls this, so the item is complete before the object returned by qconfig()
// and is destroyed after it.
OptionsConfigItem &sharedThemeMode()
{
    static OptionsConfigItem item(QStringLiteral("Lumetta"), QStringLiteral("ThemeMode"),
                                  QVariant::fromValue(Theme::LIGHT),
                                  std::make_unique<OptionsValidator>(themeEnum()),
                                  std::make_unique<EnumSerializer>(themeEnum()));
    return item;
}

ColorConfigItem &sharedThemeColor()
{
    static ColorConfigItem item(QStringLiteral("Lumetta"), QStringLiteral("ThemeColor"),
                                QStringLiteral("#009faa"));
    return item;
}

// Settings files are a few levels deep. A deeper document is refused while it
// is parsed: the readers that walk it afterwards recurse once per level.
constexpr int kMaxDocumentDepth = 64;

// Parses a settings document; discarded when it is not JSON or nests too deep.
Json parseDocument(const QByteArray &bytes, const QString &path)
{
    bool tooDeep = false;
    const Json::parser_callback_t limit = [&tooDeep](int depth, Json::parse_event_t, Json &) {
        tooDeep = tooDeep || depth > kMaxDocumentDepth;
        return !tooDeep;
    };
    // The last argument turns parser exceptions off: malformed text comes back as a discarded
    // value instead.
    Json parsed = Json::parse(bytes.cbegin(), bytes.cend(), limit, false);
    // A false from the callback only drops values while parsing goes on, so the result could have
    // holes in it. The flag makes sure such a partial document is refused as a whole.
    if (!tooDeep)
        return parsed;
    qWarning("Settings file %s nests deeper than %d levels and is not read; the defaults apply",
             qUtf8Printable(path), kMaxDocumentDepth);
    return Json(Json::value_t::discarded);
}

// A save killed between writing and renaming leaves "config.json.XXXXXX" behind.
void removeStaleSaveTemporaries(const QString &path)
{
    const QFileInfo info(path);
    const QString prefix = info.fileName() + QLatin1Char('.');
    const QDir folder = info.absoluteDir();
    // The pattern takes exactly six characters after the dot, so the ".bak" copy does not match.
    // Hidden files are included for a settings file whose own name starts with a dot.
    const QStringList found = folder.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    for (const QString &name : found) {
        const QStringView suffix = QStringView(name).mid(prefix.size());
        // The wildcard matches any character, so the suffix is checked again: a name ending in
        // ".a-b_c1" is left alone. The limit of 128 is needed because isLetterOrNumber() also
        // accepts letters outside ASCII.
        const bool temporary = std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
            return c.isLetterOrNumber() && c.unicode() < 128;
        });
        if (temporary && !QFile::remove(folder.filePath(name)))
            qWarning("Cannot remove the stale settings temporary %s", qUtf8Printable(folder.filePath(name)));
    }
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Keeps an unreadable settings file as "<file>.bak", replacing an older copy.
bool keepUnreadableCopy(const QString &path)
{
    const QString backup = path + QStringLiteral(".bak");
    // QFile::copy() does not overwrite, so an older backup must go first or the copy would fail.
    QFile::remove(backup);
    if (!QFile::copy(path, backup)) {
        qWarning("Settings not saved: the unreadable file %s could not be kept as %s", qUtf8Printable(path),
                 qUtf8Printable(backup));
        return false;
    }
    // The copy holds the same content as the settings file, so it gets the same narrow
    // permissions.
    QFile::setPermissions(backup, kOwnerOnly);
    qWarning("Settings file %s could not be read; it is kept as %s before it is saved over",
             qUtf8Printable(path), qUtf8Printable(backup));
    return true;
}

} // namespace

// ---------------------------------------------------------------- values

QString value(Theme theme)
{
    switch (theme) {
    case Theme::LIGHT:
        return QStringLiteral("Light");
    case Theme::DARK:
        return QStringLiteral("Dark");
    case Theme::AUTO:
        return QStringLiteral("Auto");
    }
    // Reached only by a number cast to Theme that matches no enumerator.
    return QString();
}

// Equality as settings need it, looser than QVariant's for some types: 1 equals 1.0, and a
// QStringList equals a QVariantList of the same strings. Null equals only null, and true does not
// equal 1. Change detection, option checks and enum lookups all rest on this.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) && isNullValue(b);
    if (isNumber(a) || isNumber(b))
        return isNumber(a) && isNumber(b) && compareNumbers(a, b) == 0;
    if (isList(a) || isList(b)) {
        if (!isList(a) || !isList(b))
            return false;
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!sameValue(x.at(i), y.at(i)))
                return false;
        }
        return true;
    }
    if (isMap(a) || isMap(b)) {
        if (!isMap(a) || !isMap(b))
            return false;
        const QVariantMap x = a.toMap(), y = b.toMap();
        // keys() comes back sorted, so equal lists mean equal key sets, and the lookup below finds
        // a partner for each key.
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            if (!sameValue(it.value(), y.value(it.key())))
                return false;
        }
        return true;
    }
    // QColor's own comparison also weighs the colour spec: the same colour in
    // HSV form would count as a change and rewrite the file.
    if (a.typeId() == QMetaType::QColor && b.typeId() == QMetaType::QColor) {
        const QColor x = a.value<QColor>(), y = b.value<QColor>();
        // Two invalid colours are equal. Valid ones are compared at 8 bits per channel, alpha
        // included.
        return x.isValid() == y.isValid() && (!x.isValid() || x.rgba() == y.rgba());
    }
    // The types must match exactly, so the text "Light" is not the same as Theme::LIGHT.
    return a.metaType() == b.metaType() && a == b;
}

// Text for log messages and toString(), not for the file. It accepts any type, falling back to the
// type's name, so an error message can be built for whatever value was rejected.
QString valueText(const QVariant &v)
{
    if (isNullValue(v))
        return QStringLiteral("null");
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (isList(v)) {
        QStringList parts;
        for (const QVariant &e : v.toList())
            parts.append(valueText(e));
        return QLatin1Char('[') + parts.join(QLatin1String(", ")) + QLatin1Char(']');
    }
    // Tested before the general text conversion so that the alpha channel is always shown: #009faa
    // reads "#ff009faa".
    if (v.typeId() == QMetaType::QColor)
        return v.value<QColor>().name(QColor::HexArgb);
    if (auto t = themeOf(v))
        return value(*t);
    if (v.canConvert<QString>())
        return v.toString();
    return QString::fromLatin1(v.metaType().name());
}

// Keeps the declared order, which matters because OptionsValidator falls back to the first option.
QVariantList EnumType::memberList() const
{
    QVariantList list;
    for (const Member &m : m_members)
        list.append(m.member);
    return list;
}

// The first matching member wins, and an unknown one throws through reject().
QVariant EnumType::valueOf(const QVariant &member) const
{
    for (const Member &m : m_members) {
        if (sameValue(m.member, member))
            return m.value;
    }
    reject("not a member: ", member);
}

// The reverse of valueOf(). Text must match exactly: "Dark" gives Theme::DARK, while "dark"
// throws, and the item then reports the entry as unreadable.
QVariant EnumType::memberOf(const QVariant &value) const
{
    for (const Member &m : m_members) {
        if (sameValue(m.value, value))
            return m.member;
    }
    reject("no member carries the value ", value);
}

const EnumType &themeEnum()
{
    // These texts are what the file stores, so changing one makes that mode unreadable in existing
    // files. Light comes first and is therefore the fallback for a value that is no Theme.
    static const EnumType type = EnumType::of<Theme>({{Theme::LIGHT, QStringLiteral("Light")},
                                                      {Theme::DARK, QStringLiteral("Dark")},
                                                      {Theme::AUTO, QStringLiteral("Auto")}});
    return type;
}

// ---------------------------------------------------------------- validators

bool ConfigValidator::validate(const QVariant &) const
{
    // The base class accepts everything and changes nothing. Items built without a validator get
    // this one.
    return true;
}

QVariant ConfigValidator::correct(const QVariant &value) const
{
    return value;
}

RangeValidator::RangeValidator(const QVariant &min, const QVariant &max) : m_min(min), m_max(max) {}

bool RangeValidator::validate(const QVariant &value) const
{
    // Both ends belong to the range. A boolean fails, since isNumber() does not count it.
    return isNumber(value) && compareNumbers(m_min, value) <= 0 && compareNumbers(value, m_max) <= 0;
}

QVariant RangeValidator::correct(const QVariant &value) const
{
    // There is no sensible way to clamp a non-number, so it throws, and setValue() then keeps the
    // item's present value.
    if (!isNumber(value))
        reject("not a number: ", value);
    // Ties keep min below and the value above, so 1000.0 within (1, 1000) stays a real.
    const QVariant atLeastMin = compareNumbers(value, m_min) > 0 ? value : m_min;
    // Within 0 to 100, 150 becomes 100 and -5 becomes 0.
    return compareNumbers(atLeastMin, m_max) <= 0 ? atLeastMin : m_max;
}

OptionsValidator::OptionsValidator(const QVariantList &options) : m_options(options)
{
    // correct() takes the first option as its fallback, so the list must have at least one.
    if (m_options.isEmpty())
        throw std::invalid_argument("The `options` can't be empty.");
}

OptionsValidator::OptionsValidator(const EnumType &enumType) : OptionsValidator(enumType.memberList()) {}

bool OptionsValidator::validate(const QVariant &value) const
{
    for (const QVariant &option : m_options) {
        if (sameValue(option, value))
            return true;
    }
    return false;
}

// An unknown value becomes the first option, not the item's default, so the order of the options
// matters.
QVariant OptionsValidator::correct(const QVariant &value) const
{
    return validate(value) ? value : m_options.first();
}

// With true listed first, a value that is not a boolean is corrected to true; this includes 0,
// which sameValue() does not treat as false.
BoolValidator::BoolValidator() : OptionsValidator(QVariantList{true, false}) {}

bool FolderValidator::validate(const QVariant &value) const
{
    // Tested first because pathOf() throws for other types, while validate() is meant to answer
    // with false.
    if (value.typeId() != QMetaType::QString)
        return false;
    return QFileInfo::exists(pathOf(value));
}

// Creates the folder if it is missing, so merely setting an item, or constructing one with a
// default path, can touch the disk. The result is absolute, so a later change of working directory
// does not move it.
QVariant FolderValidator::correct(const QVariant &value) const
{
    const QString path = pathOf(value);
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        throw ConfigError(std::string("cannot create the folder ") + path.toStdString());
    return absoluteForm(path);
}

// An empty list is valid.
bool FolderListValidator::validate(const QVariant &value) const
{
    if (!isList(value))
        return false;
    for (const QVariant &e : value.toList()) {
        if (e.typeId() != QMetaType::QString || !QFileInfo::exists(pathOf(e)))
            return false;
    }
    return true;
}

// Missing folders are dropped, not created as FolderValidator does. Order and duplicates stay as
// they were.
QVariant FolderListValidator::correct(const QVariant &value) const
{
    QVariantList kept;
    for (const QString &path : pathListOf(value)) {
        if (QFileInfo::exists(path))
            kept.append(absoluteForm(path));
    }
    return kept;
}

// A default that makes no colour is held as an invalid QColor, and correct() then hands that out.
ColorValidator::ColorValidator(const QVariant &defaultColor)
    : m_default(makeColor(defaultColor).value_or(QColor()))
{
}

bool ColorValidator::validate(const QVariant &value) const
{
    const std::optional<QColor> c = makeColor(value);
    return c && c->isValid();
}

// The result is a QColor whatever came in, so the text "#ff0000" is stored as a colour and later
// readers need no conversion.
QVariant ColorValidator::correct(const QVariant &value) const
{
    return validate(value) ? QVariant(*makeColor(value)) : QVariant(m_default);
}

// ---------------------------------------------------------------- serializers

QVariant ConfigSerializer::serialize(const QVariant &value) const
{
    // Passes the value through, so an item without its own serializer must hold types that
    // toJson() can write.
    return value;
}

QVariant ConfigSerializer::deserialize(const QVariant &value) const
{
    return value;
}

QVariant EnumSerializer::serialize(const QVariant &value) const
{
    return m_enumClass.valueOf(value);
}

QVariant EnumSerializer::deserialize(const QVariant &value) const
{
    return m_enumClass.memberOf(value);
}

QVariant ColorSerializer::serialize(const QVariant &value) const
{
    const std::optional<QColor> c = makeColor(value);
    if (!c)
        reject("not a colour: ", value);
    // Alpha comes first in this form: opaque #009faa is stored as "#ff009faa".
    return c->name(QColor::HexArgb);
}

QVariant ColorSerializer::deserialize(const QVariant &value) const
{
    // An invalid colour is not an error at this stage: ColorValidator replaces it with its default
    // when the item is set.
    if (isNullValue(value))
        return QColor();
    if (!isList(value)) {
        if (const std::optional<QColor> c = makeColor(value))
            return *c;
        reject("not a colour: ", value);
    }
    const QVariantList parts = value.toList();
    if (parts.isEmpty())
        return QColor();
    // A list of one is unwrapped, so ["#ff0000"] reads like the bare text.
    if (parts.size() == 1)
        return deserialize(parts.first());
    if (parts.size() != 3 && parts.size() != 4)
        throw ConfigError("a colour list takes red, green, blue and an optional alpha");
    // Alpha starts at 255, so three channels give an opaque colour: [0, 159, 170] is #009faa.
    int channels[4] = {0, 0, 0, 255};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!isIntegral(parts.at(i)))
            throw ConfigError("colour channels are whole numbers");
        const qlonglong c = parts.at(i).toLongLong();
        // This case and a fractional channel end differently: [300, 0, 0] loads as the default
        // colour, while [0.5, 0, 0] throws and the entry is kept for the next save.
        if (c < 0 || c > 255)
            return QColor(); // out of range: invalid, as Qt's constructor makes it
        channels[i] = int(c);
    }
    return QColor(channels[0], channels[1], channels[2], channels[3]);
}

// ---------------------------------------------------------------- items

ConfigItem::ConfigItem(const QString &group, const QString &name, const QVariant &defaultValue,
                       std::unique_ptr<ConfigValidator> validator,
                       std::unique_ptr<ConfigSerializer> serializer, bool restart)
    : QObject(nullptr),
      m_group(group),
      m_name(name),
      m_validator(validator ? std::move(validator) : std::make_unique<ConfigValidator>()),
      m_serializer(serializer ? std::move(serializer) : std::make_unique<ConfigSerializer>()),
      m_value(defaultValue),
      m_restart(restart),
      m_defaultValue(defaultValue)
{
    // Items are built in static initialisers: a default the validator rejects is kept
    // as given (with a warning) rather than taking the process down.
    setValue(defaultValue);
    // The default is corrected on its own, so m_defaultValue ends up in the same form as the
    // current value. A failure was already reported by setValue() above, so it passes silently
    // here.
    try {
        m_defaultValue = m_validator->correct(defaultValue);
    } catch (...) {
    }
}

ConfigItem::~ConfigItem() = default;

// Returns false only when the validator throws, and the item then keeps its value. A corrected or
// unchanged value counts as success.
bool ConfigItem::setValue(const QVariant &value)
{
    const std::optional<QVariant> corrected =
        guarded(*this, "value rejected", [&] { return m_validator->correct(value); });
    if (!corrected)
        return false;
    const QVariant old = m_value;
    // Stored before the signal, so a listener that reads the item sees the new value. It is stored
    // even when it compares equal: 1.0 replaces 1 without a signal.
    m_value = *corrected;
    if (!sameValue(old, *corrected))
        emit valueChanged(*corrected);
    return true;
}

// loadDocument() builds the same form from the file to find its item, such as "Lumetta.ThemeMode",
// so both places must change together. A nameless item uses its group alone.
QString ConfigItem::key() const
{
    return m_name.isEmpty() ? m_group : m_group + QLatin1Char('.') + m_name;
}

QVariant ConfigItem::serialize() const
{
    return m_serializer->serialize(m_value);
}

// False tells loadDocument() to keep the raw entry. A readable value that the validator merely
// corrects, such as 150 clamped to 100, counts as restored.
bool ConfigItem::deserializeFrom(const QVariant &value)
{
    const std::optional<QVariant> restored =
        guarded(*this, "stored value unreadable", [&] { return m_serializer->deserialize(value); });
    return restored && setValue(*restored);
}

// metaObject() is virtual, so the name follows the item's real class, and the namespace is cut
// off: "lumetta::RangeConfigItem" gives "RangeConfigItem".
QString ConfigItem::className() const
{
    const QString full = QString::fromLatin1(metaObject()->className());
    const qsizetype colon = full.lastIndexOf(QLatin1String("::"));
    return colon < 0 ? full : full.mid(colon + 2);
}

QString ConfigItem::toString() const
{
    return className() + QLatin1String("[value=") + valueText(m_value) + QLatin1Char(']');
}

RangeConfigItem::RangeConfigItem(const QString &group, const QString &name, const QVariant &defaultValue,
                                 std::unique_ptr<RangeValidator> validator,
                                 std::unique_ptr<ConfigSerializer> serializer, bool restart)
    : ConfigItem(group, name, defaultValue, std::move(validator), std::move(serializer), restart)
{
}

QPair<QVariant, QVariant> RangeConfigItem::range() const
{
    // The cast relies on the constructor's parameter type. The validator passed there must not be
    // null, because the base class would put a plain ConfigValidator in its place.
    return static_cast<const RangeValidator &>(validator()).range();
}

QString RangeConfigItem::toString() const
{
    const auto r = range();
    return className() + QLatin1String("[range=(") + valueText(r.first) + QLatin1String(", ")
        + valueText(r.second) + QLatin1String("), value=") + valueText(value()) + QLatin1Char(']');
}

OptionsConfigItem::OptionsConfigItem(const QString &group, const QString &name, const QVariant &defaultValue,
                                     std::unique_ptr<OptionsValidator> validator,
                                     std::unique_ptr<ConfigSerializer> serializer, bool restart)
    : ConfigItem(group, name, defaultValue, std::move(validator), std::move(serializer), restart)
{
}

QVariantList OptionsConfigItem::options() const
{
    // The same condition as for the range applies: the item must have been built with a real
    // OptionsValidator.
    return static_cast<const OptionsValidator &>(validator()).options();
}

QString OptionsConfigItem::toString() const
{
    return className() + QLatin1String("[options=") + valueText(options()) + QLatin1String(", value=")
        + valueText(value()) + QLatin1Char(']');
}

// The default is turned into a QColor for the item's value and again inside the validator, so both
// start from the same colour.
ColorConfigItem::ColorConfigItem(const QString &group, const QString &name, const QVariant &defaultColor,
                                 bool restart)
    : ConfigItem(group, name, QVariant(makeColor(defaultColor).value_or(QColor())),
                 std::make_unique<ColorValidator>(defaultColor), std::make_unique<ColorSerializer>(),
                 restart)
{
}

QString ColorConfigItem::toString() const
{
    return className() + QLatin1String("[value=") + value().value<QColor>().name() + QLatin1Char(']');
}

// ---------------------------------------------------------------- settings object

QConfig::QConfig()
    : QObject(nullptr),
      themeMode(sharedThemeMode()),
      themeColor(sharedThemeColor()),
      m_file(QStringLiteral("config/config.json")),
      m_theme(int(Theme::LIGHT)),
      m_cfg(this)
{
}

QConfig::~QConfig() = default;

// One lock serves all QConfig objects, since they share the theme mode item. It is recursive
// because set() holds it while the item emits valueChanged: a listener in the same thread that
// sets the mode again would otherwise deadlock.
QRecursiveMutex &QConfig::themeLock()
{
    static QRecursiveMutex lock;
    return lock;
}

QList<QConfig::Entry> QConfig::declaredItems() const
{
    // set() and loadDocument() look the theme items up by these exact member names.
    return {{QStringLiteral("themeColor"), &themeColor}, {QStringLiteral("themeMode"), &themeMode}};
}

// The sorted order decides the order of groups and entries in the saved file. If a member name is
// declared twice, the later item replaces the earlier one.
QList<QConfig::Entry> QConfig::items() const
{
    // QMap orders by UTF-16 code unit, which for member names is code point order.
    QMap<QString, ConfigItem *> byMember;
    for (const Entry &e : declaredItems())
        byMember.insert(e.member, e.item);
    QList<Entry> list;
    for (auto it = byMember.cbegin(); it != byMember.cend(); ++it)
        list.append({it.key(), it.value()});
    return list;
}

ConfigItem *QConfig::itemForMember(const QString &member) const
{
    for (const Entry &e : items()) {
        if (e.member == member)
            return e.item;
    }
    return nullptr;
}

// The object whose state is used: this one at first, then the one passed to load(). The
// redirection goes one step, so the target's own m_cfg is not followed. The const_cast lets const
// readers such as file() share it.
QConfig *QConfig::target() const
{
    return m_cfg ? m_cfg.data() : const_cast<QConfig *>(this);
}

QString QConfig::file() const
{
    return target()->m_file;
}

void QConfig::setFile(const QString &file)
{
    target()->m_file = file;
}

QVariant QConfig::get(const ConfigItem &item) const
{
    return item.value();
}

// Setting an equal value returns true at once, with no save and no signal. False means that the
// validator threw or the save failed; in the second case the item already holds the new value.
bool QConfig::set(ConfigItem &item, const QVariant &value, bool save, bool copy)
{
    // QVariant holds its value, so the item never shares the caller's list: no copy is needed.
    Q_UNUSED(copy)
    if (sameValue(item.value(), value))
        return true;

    QConfig *cfg = target();
    // Compared by address, so another item with the same key is not taken for the theme item.
    const bool isThemeMode = &item == cfg->itemForMember(QStringLiteral("themeMode"));
    const bool isThemeColor = &item == cfg->itemForMember(QStringLiteral("themeColor"));

    // Filled only for the theme mode. It lives outside the locked block so that themeChanged goes
    // out after the lock is released, and slots in other threads can take the lock.
    std::optional<Theme> newMode;
    {
        // Keeps the mode and the effective theme consistent for the listener thread.
        QMutexLocker locker(isThemeMode ? &themeLock() : nullptr);
        // For other items the locker above got a null mutex and does nothing.
        if (!item.setValue(value))
            return false;
        // A value of its own replaces what the load kept for the item.
        cfg->m_keptEntries.removeIf([&item](const KeptEntry &kept) { return kept.item == &item; });
        // this-> is needed because the parameter hides the method. The save comes before
        // setTheme(), so a failed save leaves the effective theme as it was.
        if (save && !this->save())
            return false;
        if (isThemeMode) {
            newMode = themeOf(value);
            if (!newMode) // a value that is no Theme was corrected by the item: follow the item
                newMode = themeOf(item.value()).value_or(Theme::LIGHT);
            // The signal below carries the chosen mode, so AUTO is announced as AUTO, while
            // setTheme() stores the light or dark theme it resolves to.
            setTheme(*newMode);
        }
    }

    // Signals come last, when value, file and effective theme already agree.
    if (item.restart())
        emit cfg->appRestartSig();
    if (newMode)
        emit cfg->themeChanged(*newMode);
    if (isThemeColor) {
        const std::optional<QColor> passed = makeColor(value);
        // A usable colour is sent as it was passed. Otherwise the item's corrected colour is sent,
        // so listeners get what is really in force.
        emit cfg->themeColorChanged(passed && passed->isValid() ? *passed : item.value().value<QColor>());
    }
    return true;
}

// Groups the target's items, in items() order, into what save() writes. With serialize set, an
// item's serializer may throw, and the caller must be ready for that.
ConfigDict QConfig::toDict(bool serialize) const
{
    ConfigDict dict;
    for (const Entry &e : target()->items()) {
        const QVariant v = serialize ? e.item->serialize() : e.item->value();
        const QString group = e.item->group();
        const QString name = e.item->name();

        // A linear search keeps the groups in the order in which they first appear.
        qsizetype index = -1;
        for (qsizetype i = 0; i < dict.size(); ++i) {
            if (dict.at(i).name == group) {
                index = i;
                break;
            }
        }
        if (index < 0) {
            dict.append(ConfigGroup{group, false, QVariant(), {}});
            index = dict.size() - 1;
        }
        ConfigGroup &g = dict[index];
        if (isFalsy(g)) { // a new group is empty, so it takes this item's form here
            g.isObject = !name.isEmpty();
            g.value = name.isEmpty() ? v : QVariant();
            g.members.clear();
        }
        // A nameless item that meets a group already holding named entries stops here, and its
        // value is left out.
        if (name.isEmpty())
            continue;

        if (!g.isObject) { // a group mixing a nameless item with named ones: the named ones win
            g.isObject = true;
            g.value = QVariant();
        }
        bool replaced = false;
        // Two items with the same group and name share one entry: the later value wins, in the
        // earlier position.
        for (auto &member : g.members) {
            if (member.first == name) {
                member.second = v;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            g.members.append({name, v});
    }
    return dict;
}

// Rebuilds the whole document from the items and the kept entries, so file keys that match no item
// are not written. All text is produced before the disk is touched, so an item that cannot be
// serialized leaves the old file alone.
bool QConfig::save()
{
    QConfig *cfg = target();
    const QString path = cfg->m_file;
    std::string text;
    try {
        Json doc = Json::object();
        for (const ConfigGroup &g : toDict(true)) {
            if (g.isObject) {
                Json object = Json::object();
                for (const auto &member : g.members)
                    object[member.first.toStdString()] = toJson(member.second);
                doc[g.name.toStdString()] = std::move(object);
            } else {
                doc[g.name.toStdString()] = toJson(g.value);
            }
        }
        // Given a value of its own since, an item writes that one.
        cfg->m_keptEntries.removeIf(
            [](const KeptEntry &kept) { return !sameValue(kept.item->value(), kept.valueAtLoad); });
        // Puts the entry as it was read over the value just written for its item. The group exists
        // by now, because toDict() covered each item.
        for (const KeptEntry &kept : std::as_const(cfg->m_keptEntries)) {
            Json &group = doc[kept.item->group().toStdString()];
            (kept.item->name().isEmpty() ? group : group[kept.item->name().toStdString()]) = toJson(kept.stored);
        }
        text = doc.dump(4);
    } catch (const std::exception &e) {
        qWarning("Settings not saved to %s: %s", qUtf8Printable(path), e.what());
        return false;
    }

    const QString folder = QFileInfo(path).absolutePath();
    // QSaveFile does not create folders. mkpath() also succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        qWarning("Settings not saved: cannot create the folder %s", qUtf8Printable(folder));
        return false;
    }
    // The paths are compared because setFile() may have pointed to another file since the load,
    // and then there is nothing to keep. A failed backup stops the save and leaves the mark set,
    // so the next save tries again.
    if (!cfg->m_unreadableFile.isEmpty() && cfg->m_unreadableFile == path && QFile::exists(path)) {
        if (!keepUnreadableCopy(path))
            return false;
    }
    // Cleared once the copy exists. Otherwise the next save would replace the backup with the
    // readable file written below.
    cfg->m_unreadableFile.clear();

    // The data goes to a temporary file that replaces the old one only in commit(), so a failure
    // at any step leaves the previous settings in place.
    QSaveFile out(path);
    // Owner only, set before any byte is written: the file may hold proxy credentials.
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(kOwnerOnly)
        || out.write(text.data(), qint64(text.size())) != qint64(text.size()) || !out.commit()) {
        qWarning("Settings not saved to %s: %s", qUtf8Printable(path), qUtf8Printable(out.errorString()));
        return false;
    }
    return true;
}

// A null config keeps the present target, and an empty file name keeps its path.
void QConfig::load(const QString &file, QConfig *config)
{
    exceptionHandler()([&] {
        if (config) {
            // Connecting an object to itself would re-emit forever.
            if (config != this)
                connect(config, &QConfig::themeChanged, this, &QConfig::themeChanged, Qt::UniqueConnection);
            m_cfg = config;
        }
        // Comes after the change of m_cfg, so the path lands on the new target.
        if (!file.isEmpty())
            target()->m_file = file;
        loadDocument();
    })();
}

void QConfig::loadDocument()
{
    QConfig *cfg = target();
    removeStaleSaveTemporaries(cfg->m_file);
    // Both belong to the previous load and would otherwise carry its entries into this file's next
    // save.
    cfg->m_unreadableFile.clear();
    cfg->m_keptEntries.clear();
    // If the file is missing, the empty object lets the code run on: the items keep their values
    // and the theme is still resolved at the end.
    Json doc = Json::object();
    QFile in(cfg->m_file);
    if (in.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = in.readAll();
        Json parsed = parseDocument(bytes, cfg->m_file);
        // What the user had there must survive the next save.
        if ((parsed.is_discarded() || !parsed.is_object()) && !bytes.trimmed().isEmpty())
            cfg->m_unreadableFile = cfg->m_file;
        // Text that is not JSON leaves doc as the empty object. Valid JSON of another kind, such
        // as an array, replaces it and ends the load at the check below.
        if (!parsed.is_discarded())
            doc = std::move(parsed);
    }
    if (!doc.is_object())
        return; // nothing to apply; the effective theme stays as it was

    QHash<QString, ConfigItem *> byKey;
    for (const Entry &e : cfg->items())
        byKey.insert(e.item->key(), e.item);

    // An entry its item cannot read is skipped, so one bad value does not cost the
    // later ones, and kept for the next save, which would write the item's default.
    const auto read = [cfg](ConfigItem *item, const Json &entry) {
        const QVariant stored = fromJson(entry);
        // The item's value is noted beside the raw entry so that save() can tell whether the item
        // has been changed since.
        if (!item->deserializeFrom(stored))
            cfg->m_keptEntries.append({item, stored, item->value()});
    };
    for (auto group = doc.begin(); group != doc.end(); ++group) {
        const QString groupName = QString::fromStdString(group.key());
        if (!group.value().is_object()) {
            // A value that is not an object can only belong to a nameless item, whose key is the
            // group name alone.
            if (ConfigItem *item = byKey.value(groupName))
                read(item, group.value());
            continue;
        }
        for (auto member = group.value().begin(); member != group.value().end(); ++member) {
            const QString key = groupName + QLatin1Char('.') + QString::fromStdString(member.key());
            // Keys without an item are passed over.
            if (ConfigItem *item = byKey.value(key))
                read(item, member.value());
        }
    }

    QMutexLocker locker(&themeLock());
    // Brings the effective theme in line with the loaded mode. No themeChanged is emitted here;
    // items whose value changed have sent their own valueChanged.
    if (ConfigItem *mode = cfg->itemForMember(QStringLiteral("themeMode")))
        setTheme(themeOf(mode->value()).value_or(Theme::LIGHT));
}

Theme QConfig::theme() const
{
    return Theme(target()->m_theme.load());
}

// Changes only the effective theme: the theme mode item stays as it is, so AUTO remains the stored
// choice.
void QConfig::setTheme(Theme theme)
{
    Theme resolved = theme;
    // An unknown system appearance counts as light; only the exact answer "Dark" gives the dark
    // theme.
    if (theme == Theme::AUTO)
        resolved = systemAppearance().value_or(QString()) == QLatin1String("Dark") ? Theme::DARK : Theme::LIGHT;
    target()->m_theme.store(int(resolved));
}

QConfig &qconfig()
{
    // Built on the first call and shared from then on, so theme() and isDarkTheme() reflect what
    // was set through this object.
    static QConfig config;
    return config;
}

Theme theme()
{
    return qconfig().theme();
}

bool isDarkTheme()
{
    // In AUTO mode this tells how the system looked when setTheme() last ran, as the system is not
    // asked again here.
    return theme() == Theme::DARK;
}

} // namespace lumetta
