#pragma once

#include "toolkit/base/config.h"

#include <QLocale>
#include <QMetaType>

namespace cadmora {

// The languages the program can show. Each member stands for a locale.
enum class Language { CHINESE_SIMPLIFIED, CHINESE_TRADITIONAL, ENGLISH, AUTO };

// The member's locale: zh_CN, zh_HK, English with Qt's default territory, or
// the system's locale as it was at start-up (AUTO).
QLocale languageLocale(Language language);

// The members with their locales, in declaration order.
const lumetta::EnumType &languageEnum();

// Stores a Language as "Auto" or its locale's name ("zh_CN").
class LanguageSerializer : public lumetta::ConfigSerializer
{
public:
    QVariant serialize(const QVariant &language) const override;
    // Throws lumetta::ConfigError for a name whose locale is no member's.
    QVariant deserialize(const QVariant &value) const override;
};

// Whether the system is Windows 11; never on this platform.
bool isWin11();

// The application's settings: the toolkit's theme items plus the download,
// window, update and downloader options below.
class Config : public lumetta::QConfig
{
    Q_OBJECT
public:
    Config();
    ~Config() override;

    // Download
    lumetta::ConfigItem saveFolder;
    lumetta::ConfigItem z3i8zePath;
    lumetta::ConfigItem ffmpegPath;
    lumetta::ConfigItem autoResetLink;

    // MainWindow
    lumetta::ConfigItem micaEnabled;
    lumetta::OptionsConfigItem dpiScale;
    lumetta::OptionsConfigItem language;
    lumetta::OptionsConfigItem accentColor;

    // Update
    lumetta::ConfigItem checkUpdateAtStartUp;

    // Z3I8ZE (the downloader's options)
    lumetta::RangeConfigItem threadCount;
    lumetta::ConfigItem liveRealTimeMerge;
    lumetta::ConfigItem liveKeepSegments;
    lumetta::ConfigItem livePipeMux;
    lumetta::ConfigItem liveFixVtt;
    lumetta::ConfigItem useSystemProxy;
    lumetta::ConfigItem customProxy;
    lumetta::ConfigItem httpHeader;
    lumetta::RangeConfigItem maxSpeed;
    lumetta::OptionsConfigItem speedUnit;
    lumetta::RangeConfigItem httpRequestTimeout;
    lumetta::RangeConfigItem retryCount;
    lumetta::OptionsConfigItem subtitleFormat;
    lumetta::ConfigItem autoSelect;
    lumetta::ConfigItem binaryMerge;
    lumetta::ConfigItem delAfterDone;
    lumetta::ConfigItem appendURLParams;
    lumetta::ConfigItem noDateInfo;
    lumetta::ConfigItem concurrentDownload;
    lumetta::ConfigItem checkSegmentsCount;
    lumetta::ConfigItem mp4RealTimeDecryption;
    lumetta::OptionsConfigItem decryptionEngine;
    lumetta::ConfigItem decryptionBinaryPath;
    lumetta::ConfigItem muxAfterDone;
    lumetta::ConfigItem keepImageSegments;

    // The language item's current member.
    Language currentLanguage() const;

protected:
    QList<Entry> declaredItems() const override;
};

// The process's settings object. Built on first use; initializeSettings()
// loads the settings file into it.
Config &cfg();

// Builds cfg, starts its theme mode at Auto (without saving) and loads
// CONFIG_FILE() into it through the toolkit's qconfig, which works on cfg from
// then on. Call once at start-up, after initializeDataFolder().
void initializeSettings();

// For a start whose data folder cannot be used: builds cfg at its defaults,
// the theme mode at Auto, and reads no file. A save, of cfg or of the
// toolkit's qconfig, still aims at CONFIG_FILE(), never at another place.
void initializeDefaultSettings();

} // namespace cadmora

Q_DECLARE_METATYPE(cadmora::Language)
