#include "app/common/setting.h"
#include "support/test_support.h"

#include <QtTest>

#include <QDir>
#include <QRegularExpression>

using namespace cadmora;

class tst_Setting : public QObject
{
    Q_OBJECT

    // The data folder is fixed once per process, so every test shares the
    // folder the first one sets, and it goes when the tests end.
    testsupport::ScopedWorkDir work;

private slots:
    void dataFolderFollowsFirstWorkingDirectory()
    {
        const QString expected = QDir(work.path()).absoluteFilePath(QStringLiteral("AppData"));
        QVERIFY(!QFileInfo::exists(expected));

        QVERIFY(initializeDataFolder());
        QCOMPARE(CONFIG_FOLDER(), expected);
        QCOMPARE(CONFIG_FILE(), expected + "/config.json");
        QCOMPARE(DB_PATH(), expected + "/database.db");
        QCOMPARE(COVER_FOLDER(), expected + "/Cover");
        QCOMPARE(QDir(expected).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Cover"});
        QVERIFY(QDir(COVER_FOLDER()).isEmpty());
        QVERIFY(!QFileInfo::exists(CONFIG_FILE()));
        QVERIFY(!QFileInfo::exists(DB_PATH()));

        // A second start with the folders in place changes nothing, and a
        // later change of directory does not move the data folder.
        QVERIFY(QDir().mkpath(work.filePath("elsewhere")));
        QDir::setCurrent(work.filePath("elsewhere"));
        QVERIFY(initializeDataFolder());
        QCOMPARE(CONFIG_FOLDER(), expected);
        QVERIFY(!QFileInfo::exists(work.filePath("elsewhere/AppData")));
        QVERIFY(QDir(COVER_FOLDER()).isEmpty());
    }

    void dataFolderIsOwnerOnly()
    {
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QVERIFY(initializeDataFolder());
        QCOMPARE(QFile::permissions(CONFIG_FOLDER()) & others, QFileDevice::Permissions());

        // A folder of an earlier version, open to all, is tightened and kept.
        QVERIFY(QFile::setPermissions(CONFIG_FOLDER(), QFile::permissions(CONFIG_FOLDER()) | QFileDevice::ReadOther
                                                           | QFileDevice::ExeOther));
        QVERIFY(initializeDataFolder());
        QCOMPARE(QFile::permissions(CONFIG_FOLDER()) & others, QFileDevice::Permissions());
        QVERIFY(QFile::permissions(CONFIG_FOLDER()) & QFileDevice::WriteOwner);
        QVERIFY(QFileInfo(COVER_FOLDER()).isDir());
    }

    void values()
    {
        QCOMPARE(DOC_URL, HELP_URL);
        QVERIFY(QRegularExpression(R"(^\d+\.\d+\.\d+$)").match(VERSION).hasMatch());
        QCOMPARE(VERSION, QStringLiteral("0.11.0"));
        QCOMPARE(APP_NAME, QStringLiteral("Cadmora"));
        QVERIFY(FEEDBACK_URL.startsWith(REPO_URL + '/'));
        QVERIFY(RELEASE_URL.startsWith(REPO_URL + '/'));
        QVERIFY(EXE_SUFFIX.isEmpty());
#ifdef CADMORA_DEBUG
        QVERIFY(DEBUG);
#else
        QVERIFY(!DEBUG);
#endif
    }
};

QTEST_GUILESS_MAIN(tst_Setting)
#include "tst_setting.moc"
