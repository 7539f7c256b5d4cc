/*
 * Defines the application's settings on top of the toolkit's QConfig and ties them to the settings
 * file. The constructor gives each item its group, key and default, declaredItems lists the items
 * after those of the base class, and cfg hands out the single instance. A language is an
 * enumeration member in memory and text in the file; LanguageSerializer converts between the two
 * with the same locale table that feeds the validator. Start-up goes through initializeSettings,
 * or through initializeDefaultSettings when no file is to be read, and both put the theme mode to
 * AUTO first.
 */
#include "config.h"

#include "setting.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <memory>

namespace cadmora {

namespace {

using lumetta::BoolValidator;
using lumetta::ConfigError;
using lumetta::FolderValidator;
using lumetta::OptionsValidator;
using lumetta::RangeValidator;

// A fresh validator for each call: an item takes it as a unique_ptr, so two items cannot share
// one.
std::unique_ptr<BoolValidator> boolean()
{
    return std::make_unique<BoolValidator>();
}

std::unique_ptr<OptionsValidator> options(const QVariantList &list)
{
    return std::make_unique<OptionsValidator>(list);
}

std::unique_ptr<RangeValidator> range(qlonglong min, qlonglong max)
{
    return std::make_unique<RangeValidator>(min, max);
}

// A tool beside the program: "tools/<name>" against the working directory.
QString toolPath(const QString &name)
{
    // Made absolute when called, which is while Config is being built; a later change of the
    // working directory does not move it. From /opt/app the name "ffmpeg" gives
    // /opt/app/tools/ffmpeg, followed by EXE_SUFFIX.
    return QFileInfo(QStringLiteral("tools/") + name + EXE_SUFFIX).absoluteFilePath();
}

QString downloadFolder()
{
    // Qt answers with an empty string when it cannot determine the location.
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

// Group names for the items below. They are built during static initialization, so cfg() must not
// first be called from another source file's static initializer, where these strings might not
// exist yet.
const QString kDownload = QStringLiteral("Download");
const QString kMainWindow = QStringLiteral("MainWindow");
const QString kUpdate = QStringLiteral("Update");
const QString kDownloader = QStringLiteral("Z3I8ZE");

} // namespace

QLocale languageLocale(Language language)
{
    // Fixed once, like the enumeration's values: AUTO keeps the locale the
    // system had when it was first asked.
    static const QLocale simplified(QLocale::Chinese, QLocale::China);
    static const QLocale traditional(QLocale::Chinese, QLocale::HongKong);
    static const QLocale english(QLocale::English);
    // A default-made QLocale follows QLocale::setDefault. The first call of this function
    // therefore has to come before any setDefault, or AUTO would keep the locale set there.
    static const QLocale system;
    switch (language) {
    case Language::CHINESE_SIMPLIFIED:
        return simplified;
    case Language::CHINESE_TRADITIONAL:
        return traditional;
    case Language::ENGLISH:
        return english;
    case Language::AUTO:
        // AUTO, and a value outside the enumeration, end at the system's locale.
        break;
    }
    return system;
}

const lumetta::EnumType &languageEnum()
{
    // Built from languageLocale, so the table and the function cannot disagree. A new language
    // needs a case there and a row here; without the row the validator and deserialize would not
    // know it.
    static const lumetta::EnumType members = lumetta::EnumType::of<Language>({
        {Language::CHINESE_SIMPLIFIED, QVariant(languageLocale(Language::CHINESE_SIMPLIFIED))},
        {Language::CHINESE_TRADITIONAL, QVariant(languageLocale(Language::CHINESE_TRADITIONAL))},
        {Language::ENGLISH, QVariant(languageLocale(Language::ENGLISH))},
        {Language::AUTO, QVariant(languageLocale(Language::AUTO))},
    });
    return members;
}

// Writes the locale's name: CHINESE_SIMPLIFIED becomes "zh_CN", CHINESE_TRADITIONAL "zh_HK" and
// ENGLISH "en_US".
QVariant LanguageSerializer::serialize(const QVariant &language) const
{
    // Checked before value(), which would convert or fall back to a default member without a word.
    if (language.metaType() != QMetaType::fromType<Language>())
        throw ConfigError("not a language");
    const Language member = language.value<Language>();
    // Stored as a word of its own. A locale name would pin the language of the machine that saved
    // the file, and the choice to follow the system would be lost.
    if (member == Language::AUTO)
        return QStringLiteral("Auto");
    return languageLocale(member).name();
}

// The reverse of serialize; text that fits no member ends in a ConfigError, as does a value that
// is not text.
QVariant LanguageSerializer::deserialize(const QVariant &value) const
{
    if (value.typeId() != QMetaType::QString)
        throw ConfigError("a language is stored as text");
    const QString name = value.toString();
    // Has to come before the locale is built: QLocale turns a name it cannot read into the C
    // locale, so "Auto" would not lead back to its member.
    if (name == QLatin1String("Auto"))
        return QVariant::fromValue(Language::AUTO);
    const QLocale locale(name);
    for (const lumetta::EnumType::Member &m : languageEnum().members()) {
        // Locales are compared, not their spelling, so "zh-CN" finds the same member as "zh_CN".
        if (m.value.value<QLocale>() == locale)
            return m.member;
    }
    throw ConfigError(("no language for the locale " + name).toStdString());
}

// A constant here; its use below makes the default of micaEnabled false.
bool isWin11()
{
    return false;
}

// Defaults are worked out while the object is built: tool paths from the working directory,
// threadCount from the machine's processor count. The default of maxSpeed, -1, is also the lower
// bound of its range, so the bound cannot be raised without changing the default. The options of
// dpiScale mix numbers with the text "Auto", the two forms applyDisplayScale tells apart. Tool
// paths, customProxy, httpHeader and muxAfterDone are given no validator. Members are initialized
// in the order the class declares them, whatever the order of this list.
Config::Config()
    : saveFolder(kDownload, QStringLiteral("SaveFolder"), downloadFolder(), std::make_unique<FolderValidator>())
    , z3i8zePath(kDownload, QStringLiteral("Z3I8ZEPath"), toolPath(QStringLiteral("N_z3i8ZE-RE")))
    , ffmpegPath(kDownload, QStringLiteral("FFmpegPath"), toolPath(QStringLiteral("ffmpeg")))
    , autoResetLink(kDownload, QStringLiteral("AutoResetLink"), false, boolean())
    , micaEnabled(kMainWindow, QStringLiteral("MicaEnabled"), isWin11(), boolean())
    , dpiScale(kMainWindow, QStringLiteral("DpiScale"), QStringLiteral("Auto"),
               options({1, 1.25, 1.5, 1.75, 2, QStringLiteral("Auto")}), nullptr, true)
    , language(kMainWindow, QStringLiteral("Language"), QVariant::fromValue(Language::AUTO),
               std::make_unique<OptionsValidator>(languageEnum()), std::make_unique<LanguageSerializer>(), true)
    , accentColor(kMainWindow, QStringLiteral("AccentColor"), QStringLiteral("#009faa"),
                  options({QStringLiteral("#009faa"), QStringLiteral("Auto")}))
    , checkUpdateAtStartUp(kUpdate, QStringLiteral("CheckUpdateAtStartUp"), true, boolean())
    , threadCount(kDownloader, QStringLiteral("ThreadCount"), QThread::idealThreadCount(), range(1, 1000))
    , liveRealTimeMerge(kDownloader, QStringLiteral("LiveRealTimeMerge"), true, boolean())
    , liveKeepSegments(kDownloader, QStringLiteral("LiveKeepSegments"), false, boolean())
    , livePipeMux(kDownloader, QStringLiteral("LivePipeMux"), false, boolean())
    , liveFixVtt(kDownloader, QStringLiteral("LiveFixVtt"), false, boolean())
    , useSystemProxy(kDownloader, QStringLiteral("UseSystemProxy"), true, boolean())
    , customProxy(kDownloader, QStringLiteral("CustomProxy"), QString())
    , httpHeader(kDownloader, QStringLiteral("HttpHeader"), QString())
    , maxSpeed(kDownloader, QStringLiteral("MaxSpeed"), -1, range(-1, 1000000000))
    , speedUnit(kDownloader, QStringLiteral("SpeedUnit"), QStringLiteral("Mbps"),
                options({QStringLiteral("Mbps"), QStringLiteral("Kbps")}))
    , httpRequestTimeout(kDownloader, QStringLiteral("HttpRequestTimeout"), 100, range(5, 100000))
    , retryCount(kDownloader, QStringLiteral("RetryCount"), 3, range(1, 1000))
    , subtitleFormat(kDownloader, QStringLiteral("SubtitleFormat"), QStringLiteral("SRT"),
                     options({QStringLiteral("SRT"), QStringLiteral("VTT")}))
    , autoSelect(kDownloader, QStringLiteral("AutoSelect"), false, boolean())
    , binaryMerge(kDownloader, QStringLiteral("BinaryMerge"), false, boolean())
    , delAfterDone(kDownloader, QStringLiteral("DeleteAfterDone"), true, boolean())
    , appendURLParams(kDownloader, QStringLiteral("AppendURLParams"), false, boolean())
    , noDateInfo(kDownloader, QStringLiteral("NoDateInfo"), false, boolean())
    , concurrentDownload(kDownloader, QStringLiteral("ConcurrentDownload"), false, boolean())
    , checkSegmentsCount(kDownloader, QStringLiteral("CheckSegmentsCount"), true, boolean())
    , mp4RealTimeDecryption(kDownloader, QStringLiteral("MP4RealTimeDecryption"), true, boolean())
    , decryptionEngine(kDownloader, QStringLiteral("DecryptionEngine"), QStringLiteral("FFmpeg"),
                       options({QStringLiteral("FFmpeg"), QStringLiteral("MP4Decrypt"),
                                QStringLiteral("Shaka Packager")}))
    , decryptionBinaryPath(kDownloader, QStringLiteral("DecryptionBinaryPath"), toolPath(QStringLiteral("ffmpeg")))
    , muxAfterDone(kDownloader, QStringLiteral("MuxAfterDone"), QString())
    , keepImageSegments(kDownloader, QStringLiteral("KeepImageSegments"), false, boolean())
{
}

Config::~Config() = default;

Language Config::currentLanguage() const
{
    // The item holds the enumeration member itself. AUTO is returned as AUTO, and languageLocale
    // is what turns it into an actual locale.
    return language.value().value<Language>();
}

QList<lumetta::QConfig::Entry> Config::declaredItems() const
{
    // The entries carry pointers through which items can be changed, while this method is const.
    // The cast is sound for the instance in cfg(), which is not a const object. The pointers lead
    // to members and are valid as long as this Config lives.
    auto *self = const_cast<Config *>(this);
    QList<Entry> entries = lumetta::QConfig::declaredItems();
    // A new setting needs a row here besides its place in the constructor, or it is absent from
    // the list. The text is the member's name and can differ from the key: delAfterDone is listed
    // as such, but its key is "DeleteAfterDone".
    entries += {
        {QStringLiteral("saveFolder"), &self->saveFolder},
        {QStringLiteral("z3i8zePath"), &self->z3i8zePath},
        {QStringLiteral("ffmpegPath"), &self->ffmpegPath},
        {QStringLiteral("autoResetLink"), &self->autoResetLink},
        {QStringLiteral("micaEnabled"), &self->micaEnabled},
        {QStringLiteral("dpiScale"), &self->dpiScale},
        {QStringLiteral("language"), &self->language},
        {QStringLiteral("accentColor"), &self->accentColor},
        {QStringLiteral("checkUpdateAtStartUp"), &self->checkUpdateAtStartUp},
        {QStringLiteral("threadCount"), &self->threadCount},
        {QStringLiteral("liveRealTimeMerge"), &self->liveRealTimeMerge},
        {QStringLiteral("liveKeepSegments"), &self->liveKeepSegments},
        {QStringLiteral("livePipeMux"), &self->livePipeMux},
        {QStringLiteral("liveFixVtt"), &self->liveFixVtt},
        {QStringLiteral("useSystemProxy"), &self->useSystemProxy},
        {QStringLiteral("customProxy"), &self->customProxy},
        {QStringLiteral("httpHeader"), &self->httpHeader},
        {QStringLiteral("maxSpeed"), &self->maxSpeed},
        {QStringLiteral("speedUnit"), &self->speedUnit},
        {QStringLiteral("httpRequestTimeout"), &self->httpRequestTimeout},
        {QStringLiteral("retryCount"), &self->retryCount},
        {QStringLiteral("subtitleFormat"), &self->subtitleFormat},
        {QStringLiteral("autoSelect"), &self->autoSelect},
        {QStringLiteral("binaryMerge"), &self->binaryMerge},
        {QStringLiteral("delAfterDone"), &self->delAfterDone},
        {QStringLiteral("appendURLParams"), &self->appendURLParams},
        {QStringLiteral("noDateInfo"), &self->noDateInfo},
        {QStringLiteral("concurrentDownload"), &self->concurrentDownload},
        {QStringLiteral("checkSegmentsCount"), &self->checkSegmentsCount},
        {QStringLiteral("mp4RealTimeDecryption"), &self->mp4RealTimeDecryption},
        {QStringLiteral("decryptionEngine"), &self->decryptionEngine},
        {QStringLiteral("decryptionBinaryPath"), &self->decryptionBinaryPath},
        {QStringLiteral("muxAfterDone"), &self->muxAfterDone},
        {QStringLiteral("keepImageSegments"), &self->keepImageSegments},
    };
    return entries;
}

Config &cfg()
{
    // Built on the first call, and by one thread only even if several arrive together. The tool
    // paths are fixed at that moment, so the working directory must already be the program's
    // folder.
    static Config config;
    return config;
}

namespace {

Config &settingsAtAutoTheme()
{
    Config &config = cfg();
    // Directly on the item, not through set(): nothing is saved and the
    // recorded default stays the toolkit's.
    config.themeMode.setValue(QVariant::fromValue(lumetta::Theme::AUTO));
    return config;
}

} // namespace

void initializeSettings()
{
    // The arguments are evaluated before load starts, so AUTO is in place first; set afterwards,
    // it would replace a mode read from the file. The absolute path keeps pointing at the same
    // file if the working directory changes.
    lumetta::qconfig().load(QFileInfo(CONFIG_FILE()).absoluteFilePath(), &settingsAtAutoTheme());
}

void initializeDefaultSettings()
{
    // Unbound, qconfig saves on its own, to a file of its own default name.
    const QString file = QFileInfo(CONFIG_FILE()).absoluteFilePath();
    // Both objects get the same path, because on this way qconfig is not bound to cfg by load and
    // each keeps a file setting of its own.
    settingsAtAutoTheme().setFile(file);
    lumetta::qconfig().setFile(file);
}

} // namespace cadmora
