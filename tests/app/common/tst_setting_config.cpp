#include "app/common/config.h"
#include "app/common/setting.h"
#include "support/test_support.h"

#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QThread>

#include <memory>

using namespace cadmora;
using lumetta::Theme;

namespace {

lumetta::ConfigItem *itemOf(const Config &config, const QString &member)
{
    for (const auto &entry : config.items())
        if (entry.member == member)
            return entry.item;
    return nullptr;
}

// JSON written with single quotes, for readable tables.
QByteArray json(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

QVariant lang(Language l)
{
    return QVariant::fromValue(l);
}

QJsonObject savedJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class tst_SettingConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QVERIFY(initializeDataFolder());
        QCOMPARE(CONFIG_FOLDER(), m_work.filePath("AppData"));
    }
    void cleanup() { lumetta::qconfig().themeMode.setValue(QVariant::fromValue(Theme::LIGHT)); }

    void defaults_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        const QString tools = QDir(m_work.path()).absoluteFilePath("tools/");
        QTest::newRow("save folder") << "saveFolder" << "Download.SaveFolder"
                                     << QVariant(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        QTest::newRow("downloader") << "z3i8zePath" << "Download.Z3I8ZEPath" << QVariant(tools + "N_z3i8ZE-RE");
        QTest::newRow("ffmpeg") << "ffmpegPath" << "Download.FFmpegPath" << QVariant(tools + "ffmpeg");
        QTest::newRow("auto reset") << "autoResetLink" << "Download.AutoResetLink" << QVariant(false);
        QTest::newRow("mica") << "micaEnabled" << "MainWindow.MicaEnabled" << QVariant(false);
        QTest::newRow("dpi") << "dpiScale" << "MainWindow.DpiScale" << QVariant("Auto");
        QTest::newRow("language") << "language" << "MainWindow.Language" << lang(Language::AUTO);
        QTest::newRow("accent") << "accentColor" << "MainWindow.AccentColor" << QVariant("#009faa");
        QTest::newRow("update") << "checkUpdateAtStartUp" << "Update.CheckUpdateAtStartUp" << QVariant(true);
        QTest::newRow("threads") << "threadCount" << "Z3I8ZE.ThreadCount"
                                 << QVariant(qBound(1, QThread::idealThreadCount(), 1000));
        QTest::newRow("live merge") << "liveRealTimeMerge" << "Z3I8ZE.LiveRealTimeMerge" << QVariant(true);
        QTest::newRow("live keep") << "liveKeepSegments" << "Z3I8ZE.LiveKeepSegments" << QVariant(false);
        QTest::newRow("live pipe") << "livePipeMux" << "Z3I8ZE.LivePipeMux" << QVariant(false);
        QTest::newRow("live vtt") << "liveFixVtt" << "Z3I8ZE.LiveFixVtt" << QVariant(false);
        QTest::newRow("system proxy") << "useSystemProxy" << "Z3I8ZE.UseSystemProxy" << QVariant(true);
        QTest::newRow("custom proxy") << "customProxy" << "Z3I8ZE.CustomProxy" << QVariant(QString());
        QTest::newRow("header") << "httpHeader" << "Z3I8ZE.HttpHeader" << QVariant(QString());
        QTest::newRow("max speed") << "maxSpeed" << "Z3I8ZE.MaxSpeed" << QVariant(-1);
        QTest::newRow("speed unit") << "speedUnit" << "Z3I8ZE.SpeedUnit" << QVariant("Mbps");
        QTest::newRow("timeout") << "httpRequestTimeout" << "Z3I8ZE.HttpRequestTimeout" << QVariant(100);
        QTest::newRow("retries") << "retryCount" << "Z3I8ZE.RetryCount" << QVariant(3);
        QTest::newRow("subtitles") << "subtitleFormat" << "Z3I8ZE.SubtitleFormat" << QVariant("SRT");
        QTest::newRow("auto select") << "autoSelect" << "Z3I8ZE.AutoSelect" << QVariant(false);
        QTest::newRow("binary merge") << "binaryMerge" << "Z3I8ZE.BinaryMerge" << QVariant(false);
        QTest::newRow("delete after") << "delAfterDone" << "Z3I8ZE.DeleteAfterDone" << QVariant(true);
        QTest::newRow("url params") << "appendURLParams" << "Z3I8ZE.AppendURLParams" << QVariant(false);
        QTest::newRow("no date") << "noDateInfo" << "Z3I8ZE.NoDateInfo" << QVariant(false);
        QTest::newRow("concurrent") << "concurrentDownload" << "Z3I8ZE.ConcurrentDownload" << QVariant(false);
        QTest::newRow("segments count") << "checkSegmentsCount" << "Z3I8ZE.CheckSegmentsCount" << QVariant(true);
        QTest::newRow("mp4 decryption") << "mp4RealTimeDecryption" << "Z3I8ZE.MP4RealTimeDecryption" << QVariant(true);
        QTest::newRow("engine") << "decryptionEngine" << "Z3I8ZE.DecryptionEngine" << QVariant("FFmpeg");
        QTest::newRow("engine path") << "decryptionBinaryPath" << "Z3I8ZE.DecryptionBinaryPath" << QVariant(tools + "ffmpeg");
        QTest::newRow("mux") << "muxAfterDone" << "Z3I8ZE.MuxAfterDone" << QVariant(QString());
        QTest::newRow("image segments") << "keepImageSegments" << "Z3I8ZE.KeepImageSegments" << QVariant(false);
    }
    void defaults()
    {
        QFETCH(QString, member);
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        Config config;
        config.load(m_work.filePath("no-such-config.json"));
        lumetta::ConfigItem *item = itemOf(config, member);
        QVERIFY(item);
        QCOMPARE(item->key(), key);
        QVERIFY2(lumetta::sameValue(item->value(), expected), qPrintable(lumetta::valueText(item->value())));
        QVERIFY(lumetta::sameValue(item->defaultValue(), expected));
    }

    void itemCount()
    {
        Config config;
        QCOMPARE(config.items().size(), 34 + 2);
        QVERIFY(QFileInfo(config.saveFolder.value().toString()).isDir());
        QCOMPARE(config.threadCount.range(), qMakePair(QVariant(1), QVariant(1000)));
        QCOMPARE(config.speedUnit.options(), QVariantList({"Mbps", "Kbps"}));
        QCOMPARE(config.language.options().size(), 4);
    }

    void loadCorrects_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("threads clamp high") << json("{'Z3I8ZE': {'ThreadCount': 5000}}") << "threadCount" << QVariant(1000);
        QTest::newRow("threads clamp low") << json("{'Z3I8ZE': {'ThreadCount': 0}}") << "threadCount" << QVariant(1);
        QTest::newRow("max speed") << json("{'Z3I8ZE': {'MaxSpeed': -7}}") << "maxSpeed" << QVariant(-1);
        QTest::newRow("max speed kept") << json("{'Z3I8ZE': {'MaxSpeed': 2048}}") << "maxSpeed" << QVariant(2048);
        QTest::newRow("timeout") << json("{'Z3I8ZE': {'HttpRequestTimeout': 1}}") << "httpRequestTimeout" << QVariant(5);
        QTest::newRow("retries") << json("{'Z3I8ZE': {'RetryCount': 1001}}") << "retryCount" << QVariant(1000);
        QTest::newRow("dpi outside") << json("{'MainWindow': {'DpiScale': 3}}") << "dpiScale" << QVariant(1);
        QTest::newRow("dpi fraction") << json("{'MainWindow': {'DpiScale': 1.75}}") << "dpiScale" << QVariant(1.75);
        QTest::newRow("dpi auto") << json("{'MainWindow': {'DpiScale': 'Auto'}}") << "dpiScale" << QVariant("Auto");
        QTest::newRow("language hk") << json("{'MainWindow': {'Language': 'zh_HK'}}") << "language"
                                     << lang(Language::CHINESE_TRADITIONAL);
        QTest::newRow("language cn") << json("{'MainWindow': {'Language': 'zh_CN'}}") << "language"
                                     << lang(Language::CHINESE_SIMPLIFIED);
        QTest::newRow("language auto") << json("{'MainWindow': {'Language': 'Auto'}}") << "language"
                                       << lang(Language::AUTO);
        QTest::newRow("unknown language keeps default")
            << json("{'MainWindow': {'Language': 'xx_YY', 'MicaEnabled': true}}") << "language"
            << lang(Language::AUTO);
        QTest::newRow("entry after bad language loads")
            << json("{'MainWindow': {'Language': 'xx_YY', 'MicaEnabled': true}}") << "micaEnabled"
            << QVariant(true);
        QTest::newRow("switch holding text") << json("{'Z3I8ZE': {'AutoSelect': 'no'}}") << "autoSelect" << QVariant(true);
        QTest::newRow("switch false") << json("{'Z3I8ZE': {'CheckSegmentsCount': false}}") << "checkSegmentsCount" << QVariant(false);
        QTest::newRow("unit outside") << json("{'Z3I8ZE': {'SpeedUnit': 'Gbps'}}") << "speedUnit" << QVariant("Mbps");
        QTest::newRow("unit kept") << json("{'Z3I8ZE': {'SpeedUnit': 'Kbps'}}") << "speedUnit" << QVariant("Kbps");
        QTest::newRow("accent outside") << json("{'MainWindow': {'AccentColor': '#ff0000'}}") << "accentColor" << QVariant("#009faa");
        QTest::newRow("engine") << json("{'Z3I8ZE': {'DecryptionEngine': 'Shaka Packager'}}") << "decryptionEngine" << QVariant("Shaka Packager");
        QTest::newRow("empty tool path") << json("{'Download': {'Z3I8ZEPath': ''}}") << "z3i8zePath" << QVariant(QString());
        QTest::newRow("proxy text") << json("{'Z3I8ZE': {'CustomProxy': 'http://u:p@h:1'}}") << "customProxy" << QVariant("http://u:p@h:1");
        QTest::newRow("unknown keys ignored") << json("{'Nope': {'ThreadCount': 7}, 'Z3I8ZE': {'Other': 1}}")
                                              << "retryCount" << QVariant(3);
        QTest::newRow("unreadable file") << QByteArray("{\"Z3I8ZE\": ") << "retryCount" << QVariant(3);
    }
    void loadCorrects()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, member);
        QFETCH(QVariant, expected);
        testsupport::ScopedWorkDir dir;
        QVERIFY(testsupport::writeFile(dir.filePath("config.json"), json));
        Config config;
        config.load(dir.filePath("config.json"));
        lumetta::ConfigItem *item = itemOf(config, member);
        QVERIFY(item);
        QVERIFY2(lumetta::sameValue(item->value(), expected), qPrintable(lumetta::valueText(item->value())));
    }

    void missingSaveFolderIsCreated()
    {
        testsupport::ScopedWorkDir dir;
        const QString wanted = dir.filePath("videos/new/deep");
        QVERIFY(testsupport::writeFile(dir.filePath("config.json"),
                          QJsonDocument(QJsonObject{{"Download", QJsonObject{{"SaveFolder", wanted}}}}).toJson()));
        Config config;
        config.load(dir.filePath("config.json"));
        QVERIFY(QFileInfo(wanted).isDir());
        QCOMPARE(config.saveFolder.value().toString(), wanted);
    }

    // A save folder on a drive that is not there now cannot be made: the
    // default serves meanwhile, and the file keeps the user's folder for a
    // start with the drive back.
    void unreachableSaveFolderKept()
    {
        testsupport::ScopedWorkDir dir;
        QVERIFY(testsupport::writeFile(dir.filePath("drive"), "not a folder"));
        const QString wanted = dir.filePath("drive/Videos");
        const QString file = dir.filePath("config.json");
        QVERIFY(testsupport::writeFile(file, QJsonDocument(QJsonObject{{"Download", QJsonObject{{"SaveFolder", wanted}}}}).toJson()));
        Config config;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Download.SaveFolder: value rejected"));
        config.load(file);
        QCOMPARE(config.saveFolder.value(), config.saveFolder.defaultValue());
        QVERIFY(config.set(config.retryCount, 9));
        QVERIFY(config.save());

        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QJsonObject download = QJsonDocument::fromJson(saved.readAll()).object().value("Download").toObject();
        QCOMPARE(download.value("SaveFolder").toString(), wanted);
    }

    void saveWritesValueForms()
    {
        testsupport::ScopedWorkDir dir;
        QVERIFY(testsupport::writeFile(dir.filePath("config.json"), json("{'MainWindow': {'Language': 'zh_HK', 'DpiScale': 1.25}}")));
        Config config;
        config.load(dir.filePath("config.json"));
        QVERIFY(config.set(config.threadCount, 12));
        const QJsonObject saved = savedJson(dir.filePath("config.json"));
        const QJsonObject window = saved.value("MainWindow").toObject();
        QCOMPARE(window.value("Language"), QJsonValue("zh_HK"));
        QCOMPARE(window.value("DpiScale"), QJsonValue(1.25));
        QCOMPARE(window.value("MicaEnabled"), QJsonValue(false));
        const QJsonObject downloader = saved.value("Z3I8ZE").toObject();
        QCOMPARE(downloader.value("ThreadCount"), QJsonValue(12));
        QVERIFY(downloader.value("ThreadCount").toDouble() == 12);
        QCOMPARE(downloader.value("SpeedUnit"), QJsonValue("Mbps"));
        QCOMPARE(downloader.size(), 25);
        QCOMPARE(saved.value("Download").toObject().size(), 4);
        QCOMPARE(saved.value("Update").toObject().value("CheckUpdateAtStartUp"), QJsonValue(true));
        QVERIFY(saved.contains("Lumetta"));

        QVERIFY(config.set(config.language, lang(Language::AUTO)));
        QCOMPARE(savedJson(dir.filePath("config.json")).value("MainWindow").toObject().value("Language"), QJsonValue("Auto"));
    }

    void restartSignal_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("emitted");
        QTest::newRow("dpi change") << "dpiScale" << QVariant(1.5) << 1;
        QTest::newRow("dpi same") << "dpiScale" << QVariant("Auto") << 0;
        QTest::newRow("language change") << "language" << lang(Language::CHINESE_SIMPLIFIED) << 1;
        QTest::newRow("language same") << "language" << lang(Language::AUTO) << 0;
        QTest::newRow("plain item") << "threadCount" << QVariant(7) << 0;
    }
    void restartSignal()
    {
        QFETCH(QString, member);
        QFETCH(QVariant, value);
        QFETCH(int, emitted);
        Config config;
        config.load(m_work.filePath("none.json"));
        QSignalSpy restart(&config, &lumetta::QConfig::appRestartSig);
        QVERIFY(config.set(*itemOf(config, member), value, false));
        QCOMPARE(restart.size(), emitted);
        QVERIFY(config.set(*itemOf(config, member), value, false));
        QCOMPARE(restart.size(), emitted);
    }

    void languageSerializer_data()
    {
        QTest::addColumn<QVariant>("member");
        QTest::addColumn<QString>("text");
        QTest::newRow("simplified") << lang(Language::CHINESE_SIMPLIFIED) << "zh_CN";
        QTest::newRow("traditional") << lang(Language::CHINESE_TRADITIONAL) << "zh_HK";
        QTest::newRow("english") << lang(Language::ENGLISH) << QLocale(QLocale::English).name();
        QTest::newRow("auto") << lang(Language::AUTO) << "Auto";
    }
    void languageSerializer()
    {
        QFETCH(QVariant, member);
        QFETCH(QString, text);
        LanguageSerializer serializer;
        QCOMPARE(serializer.serialize(member).toString(), text);
        QVERIFY(lumetta::sameValue(serializer.deserialize(text), member));
    }

    void languageSerializerRejects()
    {
        LanguageSerializer serializer;
        QVERIFY_THROWS_EXCEPTION(lumetta::ConfigError, serializer.deserialize(QStringLiteral("xx_YY")));
        QVERIFY_THROWS_EXCEPTION(lumetta::ConfigError, serializer.deserialize(QStringLiteral("auto")));
        QCOMPARE(languageLocale(Language::CHINESE_TRADITIONAL).name(), QStringLiteral("zh_HK"));
    }

    // Start-up: the theme mode begins at Auto, qconfig works on cfg and the
    // data folder's file is read.
    void initializeLoadsDataFolderFile()
    {
        QVERIFY(testsupport::writeFile(CONFIG_FILE(), json("{'Z3I8ZE': {'ThreadCount': 5000, 'MaxSpeed': -7}}")));
        initializeSettings();
        QCOMPARE(lumetta::qconfig().target(), static_cast<lumetta::QConfig *>(&cfg()));
        QCOMPARE(lumetta::qconfig().file(), CONFIG_FILE());
        QCOMPARE(cfg().threadCount.value().toInt(), 1000);
        QCOMPARE(cfg().maxSpeed.value().toInt(), -1);
        QVERIFY(lumetta::sameValue(cfg().themeMode.value(), QVariant::fromValue(Theme::AUTO)));
        QVERIFY(lumetta::sameValue(cfg().themeMode.defaultValue(), QVariant::fromValue(Theme::LIGHT)));
        QCOMPARE(cfg().currentLanguage(), Language::AUTO);
        // Nothing was saved by the start-up itself.
        QCOMPARE(savedJson(CONFIG_FILE()).value("Z3I8ZE").toObject().value("ThreadCount"), QJsonValue(5000));
    }

    void storedDarkThemeWins()
    {
        testsupport::ScopedWorkDir dir;
        QVERIFY(testsupport::writeFile(dir.filePath("config.json"), json("{'Lumetta': {'ThemeMode': 'Dark'}}")));
        Config config;
        config.themeMode.setValue(QVariant::fromValue(Theme::AUTO));
        config.load(dir.filePath("config.json"));
        QCOMPARE(config.theme(), Theme::DARK);
    }

    // Proxy credentials and request headers are stored, never reported:
    // loading beside rejected entries and saving leave no trace of them in
    // Qt's messages or in any log file.
    void secretsNeverReported()
    {
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { messages << text; });
        testsupport::ScopedWorkDir dir;
        QVERIFY(testsupport::writeFile(dir.filePath("config.json"),
                          json("{'Z3I8ZE': {'CustomProxy': 'http://user:hunter2@proxy:8080', "
                               "'HttpHeader': 'Authorization: Bearer tok-42', 'ThreadCount': 'many', "
                               "'SpeedUnit': 7}, 'MainWindow': {'Language': 'xx_YY'}}")));
        Config config;
        config.load(dir.filePath("config.json"));
        QVERIFY(config.set(config.retryCount, 9));
        qInstallMessageHandler(previous);

        QCOMPARE(config.customProxy.value().toString(), QStringLiteral("http://user:hunter2@proxy:8080"));
        QVERIFY(!messages.isEmpty()); // the unreadable language was reported
        for (const QString &message : std::as_const(messages)) {
            QVERIFY2(!message.contains("hunter2") && !message.contains("tok-42"), qPrintable(message));
        }
        QDirIterator logs(CONFIG_FOLDER(), QDir::Files, QDirIterator::Subdirectories);
        while (logs.hasNext()) {
            QFile file(logs.next());
            if (file.fileName().endsWith(".json") || !file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = file.readAll();
            QVERIFY2(!text.contains("hunter2") && !text.contains("tok-42"), qPrintable(file.fileName()));
        }
    }

private:
    testsupport::ScopedWorkDir m_work;
};

QTEST_GUILESS_MAIN(tst_SettingConfig)
#include "tst_setting_config.moc"
