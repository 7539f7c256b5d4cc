#pragma once

#include <QColor>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <atomic>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>

#include "toolkit/base/color.h"

namespace lumetta {

// Theme mode. AUTO follows the system appearance; the effective theme is LIGHT or DARK.
enum class Theme { LIGHT, DARK, AUTO };

// "Light", "Dark" or "Auto".
QString value(Theme theme);

// A validator or serializer that cannot handle a value at all throws this;
// the item and the settings object catch it at their boundary.
class ConfigError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Equality of settings values with the type taken into account first:
// "false" and false differ, 1 and 1.0 are equal, lists compare element by element.
bool sameValue(const QVariant &a, const QVariant &b);

// Readable text of a settings value, used by the items' text forms.
QString valueText(const QVariant &value);

// An enumeration whose members carry values, in declaration order.
// Members are held as variants (QVariant::fromValue(member)).
class EnumType
{
public:
    struct Member
    {
        QVariant member;
        QVariant value;
    };

    EnumType() = default;
    explicit EnumType(QList<Member> members) : m_members(std::move(members)) {}

    template <typename E>
    static EnumType of(std::initializer_list<std::pair<E, QVariant>> members)
    {
        QList<Member> list;
        for (const auto &m : members)
            list.append({QVariant::fromValue(m.first), m.second});
        return EnumType(std::move(list));
    }

    const QList<Member> &members() const { return m_members; }
    QVariantList memberList() const;
    bool isEmpty() const { return m_members.isEmpty(); }

    // Throw ConfigError when nothing matches.
    QVariant valueOf(const QVariant &member) const;
    QVariant memberOf(const QVariant &value) const;

private:
    QList<Member> m_members;
};

// The members of Theme with their texts.
const EnumType &themeEnum();

// ---------------------------------------------------------------- validators

class ConfigValidator
{
public:
    virtual ~ConfigValidator() = default;
    virtual bool validate(const QVariant &value) const;
    virtual QVariant correct(const QVariant &value) const;
};

class RangeValidator : public ConfigValidator
{
public:
    RangeValidator(const QVariant &min, const QVariant &max);
    QVariant min() const { return m_min; }
    QVariant max() const { return m_max; }
    QPair<QVariant, QVariant> range() const { return {m_min, m_max}; }
    bool validate(const QVariant &value) const override;
    QVariant correct(const QVariant &value) const override; // throws ConfigError on a non-number

private:
    QVariant m_min;
    QVariant m_max;
};

class OptionsValidator : public ConfigValidator
{
public:
    // Both throw std::invalid_argument("The `options` can't be empty.") for no options.
    explicit OptionsValidator(const QVariantList &options);
    explicit OptionsValidator(const EnumType &enumType);
    const QVariantList &options() const { return m_options; }
    bool validate(const QVariant &value) const override;
    QVariant correct(const QVariant &value) const override;

private:
    QVariantList m_options;
};

class BoolValidator : public OptionsValidator
{
public:
    BoolValidator();
};

class FolderValidator : public ConfigValidator
{
public:
    bool validate(const QVariant &value) const override;
    QVariant correct(const QVariant &value) const override; // throws ConfigError
};

class FolderListValidator : public ConfigValidator
{
public:
    bool validate(const QVariant &value) const override;
    QVariant correct(const QVariant &value) const override; // throws ConfigError
};

class ColorValidator : public ConfigValidator
{
public:
    explicit ColorValidator(const QVariant &defaultColor);
    QColor defaultColor() const { return m_default; }
    bool validate(const QVariant &value) const override;
    QVariant correct(const QVariant &value) const override;

private:
    QColor m_default;
};

// ---------------------------------------------------------------- serializers

class ConfigSerializer
{
public:
    virtual ~ConfigSerializer() = default;
    virtual QVariant serialize(const QVariant &value) const;
    virtual QVariant deserialize(const QVariant &value) const;
};

class EnumSerializer : public ConfigSerializer
{
public:
    explicit EnumSerializer(EnumType enumClass) : m_enumClass(std::move(enumClass)) {}
    const EnumType &enumClass() const { return m_enumClass; }
    QVariant serialize(const QVariant &value) const override;
    QVariant deserialize(const QVariant &value) const override; // throws ConfigError

private:
    EnumType m_enumClass;
};

class ColorSerializer : public ConfigSerializer
{
public:
    QVariant serialize(const QVariant &value) const override;
    QVariant deserialize(const QVariant &value) const override; // throws ConfigError
};

// ---------------------------------------------------------------- items

class ConfigItem : public QObject
{
    Q_OBJECT
public:
    ConfigItem(const QString &group, const QString &name, const QVariant &defaultValue,
               std::unique_ptr<ConfigValidator> validator = nullptr,
               std::unique_ptr<ConfigSerializer> serializer = nullptr, bool restart = false);
    ~ConfigItem() override;

    QString group() const { return m_group; }
    QString name() const { return m_name; }
    bool restart() const { return m_restart; }
    QVariant defaultValue() const { return m_defaultValue; }
    const ConfigValidator &validator() const { return *m_validator; }
    const ConfigSerializer &serializer() const { return *m_serializer; }

    QVariant value() const { return m_value; }
    // Corrects and stores; false (with a warning) when the validator cannot handle the value.
    bool setValue(const QVariant &value);

    QString key() const;
    // The stored form; throws ConfigError when the serializer cannot handle the value.
    QVariant serialize() const;
    // False (with a warning) when the stored form cannot be read back or corrected.
    bool deserializeFrom(const QVariant &value);

    // Class name and value, e.g. "ColorConfigItem[value=#009faa]".
    virtual QString toString() const;

signals:
    void valueChanged(const QVariant &value);

protected:
    QString className() const;

private:
    QString m_group;
    QString m_name;
    std::unique_ptr<ConfigValidator> m_validator;
    std::unique_ptr<ConfigSerializer> m_serializer;
    QVariant m_value;
    bool m_restart = false;
    QVariant m_defaultValue;
};

class RangeConfigItem : public ConfigItem
{
    Q_OBJECT
public:
    RangeConfigItem(const QString &group, const QString &name, const QVariant &defaultValue,
                    std::unique_ptr<RangeValidator> validator,
                    std::unique_ptr<ConfigSerializer> serializer = nullptr, bool restart = false);
    QPair<QVariant, QVariant> range() const;
    QString toString() const override;
};

class OptionsConfigItem : public ConfigItem
{
    Q_OBJECT
public:
    OptionsConfigItem(const QString &group, const QString &name, const QVariant &defaultValue,
                      std::unique_ptr<OptionsValidator> validator,
                      std::unique_ptr<ConfigSerializer> serializer = nullptr, bool restart = false);
    QVariantList options() const;
    QString toString() const override;
};

class ColorConfigItem : public ConfigItem
{
    Q_OBJECT
public:
    ColorConfigItem(const QString &group, const QString &name, const QVariant &defaultColor,
                    bool restart = false);
    QString toString() const override;
};

// ---------------------------------------------------------------- settings object

// One group of the settings file as collected by QConfig::toDict: either a
// nameless item's value, or the named items' values in walk order.
struct ConfigGroup
{
    QString name;
    bool isObject = false;
    QVariant value;
    QList<QPair<QString, QVariant>> members;
};
using ConfigDict = QList<ConfigGroup>;

// Settings object. A subclass adds items shared by all its objects, e.g.
//
//   class Config : public lumetta::QConfig {
//   public:
//       static lumetta::RangeConfigItem &threadCount() {
//           static lumetta::RangeConfigItem item("Z3I8ZE", "ThreadCount", 8,
//                                                std::make_unique<lumetta::RangeValidator>(1, 1000));
//           return item;
//       }
//   protected:
//       QList<Entry> declaredItems() const override {
//           return QConfig::declaredItems() + QList<Entry>{{"threadCount", &threadCount()}};
//       }
//   };
//
// and hands an object to qconfig().load(file, &config), after which qconfig()
// saves, loads and signals on that object.
class QConfig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(lumetta::Theme theme READ theme WRITE setTheme)
public:
    // An item with the name of the class member that declares it.
    struct Entry
    {
        QString member;
        ConfigItem *item = nullptr;
    };

    QConfig();
    ~QConfig() override;

    // Shared by every settings object, whatever its class.
    OptionsConfigItem &themeMode;
    ColorConfigItem &themeColor;

    QVariant get(const ConfigItem &item) const;
    // Reports failure by its result and a warning, never by throwing.
    bool set(ConfigItem &item, const QVariant &value, bool save = true, bool copy = true);
    // Throws ConfigError when a serializer fails; save() catches it.
    ConfigDict toDict(bool serialize = true) const;
    bool save();
    // Never fails: an unreadable file counts as empty, an unreadable entry is skipped.
    void load(const QString &file = QString(), QConfig *config = nullptr);

    // The effective theme of the target (LIGHT or DARK). Writing AUTO asks the system.
    // Only the effective theme changes; lumetta::setTheme changes the mode and restyles.
    Theme theme() const;
    void setTheme(Theme theme);

    QString file() const;
    void setFile(const QString &file);

    // The object every operation but get works on (initially this object).
    QConfig *target() const;

    // The items of this object's class, inherited ones included, in walk order
    // (member names by code point; a member declared again replaces the inherited one).
    QList<Entry> items() const;

signals:
    void appRestartSig();
    void themeChanged(lumetta::Theme theme);
    void themeChangedFinished();
    void themeColorChanged(const QColor &color);

protected:
    // A subclass returns QConfig::declaredItems() plus its own items.
    virtual QList<Entry> declaredItems() const;

private:
    friend class SystemThemeListener;
    // Guards the theme mode and the effective theme against the listener thread.
    static QRecursiveMutex &themeLock();

    void loadDocument();
    ConfigItem *itemForMember(const QString &member) const;

    QString m_file;
    // The file as load found it when it could not be read: kept aside at the next save.
    QString m_unreadableFile;
    // An entry of the file its item could not take at load (a folder on a
    // drive that is not there now, a value a newer version wrote): saved as
    // it was for as long as the item keeps the value the load left it.
    struct KeptEntry
    {
        ConfigItem *item = nullptr;
        QVariant stored;
        QVariant valueAtLoad;
    };
    QList<KeptEntry> m_keptEntries;
    std::atomic<int> m_theme;
    QPointer<QConfig> m_cfg;
};

// The process-wide settings object.
QConfig &qconfig();

// The effective theme of qconfig: LIGHT or DARK.
Theme theme();
bool isDarkTheme();

} // namespace lumetta

Q_DECLARE_METATYPE(lumetta::Theme)
