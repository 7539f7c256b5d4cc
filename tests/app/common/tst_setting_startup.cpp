/*
 * Checks start-up on two levels: by calling initialize() and applyDisplayScale() inside the test
 * process, and by running a copy of the built program in a scratch folder. The program tests copy
 * the executable to app/Cadmora and start it with programEnvironment(); then they either end it
 * through runsThenEndsBySigterm() or wait for it to fail by itself. The program keeps AppData
 * beside its executable, so each copy works on its own data folder. Cases that need the store of
 * an earlier run start the program twice, the second time with a path made read-only.
 */
#include "app/common/app_init.h"
#include "app/common/config.h"
#include "app/common/setting.h"
#include "support/private_mounts.h"
#include "support/test_support.h"

#include <QtTest>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>

using namespace cadmora;

namespace {

// The started program asks a port nobody listens on for releases, never the network.
QProcessEnvironment programEnvironment()
{
    // insert() replaces an inherited value, so an address set in the tester's session does not
    // reach the started program.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CADMORA_RELEASE_API_URL"), QStringLiteral("http://127.0.0.1:1/latest"));
    return env;
}

// The program runs until it is told to end: once its task store exists (it
// then follows SIGTERM), SIGTERM must end it with status 0.
bool runsThenEndsBySigterm(QProcess &process, const QString &database)
{
    // This deadline covers only the wait for the store; the wait after SIGTERM has its own 60
    // seconds, so the helper can take about two minutes.
    QDeadlineTimer deadline(60000);
    // waitForFinished(50) is both the polling pause and the moment at which QProcess notices that
    // the child has ended. No event loop runs here, so with a plain sleep state() would go on
    // saying Running.
    while (!QFileInfo::exists(database) && !deadline.hasExpired() && process.state() != QProcess::NotRunning)
        process.waitForFinished(50);
    // NotRunning covers a program that could not start as well as one that ended early. Neither
    // can be sent SIGTERM, so the helper gives up here.
    if (process.state() == QProcess::NotRunning) {
        qWarning() << "the program ended by itself with" << process.exitCode();
        return false;
    }
    // A program killed by the signal's default action would be reported as CrashExit. NormalExit
    // together with code 0 therefore shows that the program handled the signal and left by its own
    // exit.
    process.terminate();
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// Looks into the store through a connection of its own, named "look". A file that does not open
// gives false, and so does a missing one, which SQLite would create empty.
bool hasTaskTable(const QString &path)
{
    bool has = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
        db.setDatabaseName(path);
        has = db.open() && db.tables().contains(QStringLiteral("tbl_task"));
        db.close();
    }
    // The inner block has ended the life of db by now. Qt warns about a connection that is removed
    // while a QSqlDatabase object still refers to it.
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
    return has;
}

} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name, which Qt Test
// then runs once for each row. The tests share no fields: each makes its own work folder, or sets
// the scale variables and unsets them at the end.
class tst_SettingStartup : public QObject
{
    Q_OBJECT

private slots:
    void initializeInOrder()
    {
        testsupport::ScopedWorkDir work;
        QVERIFY(QDir().mkpath(work.filePath("AppData")));
        QFile file(work.filePath("AppData/config.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One file feeds two readers: the first group has to reach cfg(), where "zh_HK" becomes
        // CHINESE_TRADITIONAL, and the second has to reach lumetta::theme().
        file.write("{\"MainWindow\": {\"Language\": \"zh_HK\"}, \"Lumetta\": {\"ThemeMode\": \"Dark\"}}");
        // QFile buffers what is written; closing puts it on disk before initialize() reads the
        // file.
        file.close();

        QVERIFY(initialize());
        QCOMPARE(CONFIG_FOLDER(), work.filePath("AppData"));
        QVERIFY(QFileInfo(work.filePath("AppData/Cover")).isDir());
        // A path that starts with ":/" names a Qt resource, so this asks whether the resources are
        // registered, not whether a file is on disk.
        QVERIFY(QFile::exists(QStringLiteral(":/app/images/logo.png")));
        QCOMPARE(cfg().currentLanguage(), Language::CHINESE_TRADITIONAL);
        QCOMPARE(lumetta::theme(), lumetta::Theme::DARK);
        // Compares addresses, not values: both configurations must hold the very same item, so
        // that a change made through one is seen through the other.
        QCOMPARE(&lumetta::qconfig().target()->themeMode, &cfg().themeMode);
    }

    // Qt reads the variables when the application object is made, so they
    // are set before it; "Auto" leaves what the environment gave.
    void displayScaleSetsTheVariables_data()
    {
        QTest::addColumn<QVariant>("scale");
        QTest::addColumn<QByteArray>("highDpi");
        QTest::addColumn<QByteArray>("factor");
        QTest::newRow("Auto") << QVariant(QStringLiteral("Auto")) << QByteArray("given") << QByteArray("given");
        QTest::newRow("1.25") << QVariant(1.25) << QByteArray("0") << QByteArray("1.25");
        // The factor is compared as text. The int 2 must give "2", and the double 1.0 in the last
        // row must give "1" without a decimal part.
        QTest::newRow("2, not 2.0") << QVariant(2) << QByteArray("0") << QByteArray("2");
        QTest::newRow("1.75 as a double") << QVariant(1.75) << QByteArray("0") << QByteArray("1.75");
        QTest::newRow("1") << QVariant(1.0) << QByteArray("0") << QByteArray("1");
    }

    void displayScaleSetsTheVariables()
    {
        QFETCH(QVariant, scale);
        QFETCH(QByteArray, highDpi);
        QFETCH(QByteArray, factor);

        // "given" is a marker that no scale produces, so a row can tell a variable left alone from
        // one that was written.
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "given");
        qputenv("QT_SCALE_FACTOR", "given");
        // The returned object is dropped without a call to restore(), and the new values must
        // outlast it.
        applyDisplayScale(scale);
        QCOMPARE(qgetenv("QT_ENABLE_HIGHDPI_SCALING"), highDpi);
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), factor);
        // programEnvironment() copies this process's environment, so a scale left behind would
        // reach the programs started by later tests.
        qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
        qunsetenv("QT_SCALE_FACTOR");
    }

    // Once Qt has read them, the session's own values come back, whether it
    // had set them or not.
    void displayScaleGivesTheSessionsBack_data()
    {
        QTest::addColumn<QVariant>("scale");
        QTest::addColumn<bool>("sessionSetsThem");
        QTest::newRow("1.5 over the session's") << QVariant(1.5) << true;
        // Here restoring has to unset the variables. Writing back an empty string would not do,
        // since qEnvironmentVariableIsSet() counts that as set.
        QTest::newRow("1.5 where the session has none") << QVariant(1.5) << false;
        QTest::newRow("Auto") << QVariant(QStringLiteral("Auto")) << true;
    }

    void displayScaleGivesTheSessionsBack()
    {
        QFETCH(QVariant, scale);
        QFETCH(bool, sessionSetsThem);

        if (sessionSetsThem) {
            // Both values differ from what a scale of 1.5 writes. The factor goes from "3" to
            // "1.5" and back to "3", so a restore() that did nothing would be noticed.
            qputenv("QT_ENABLE_HIGHDPI_SCALING", "1");
            qputenv("QT_SCALE_FACTOR", "3");
        }
        applyDisplayScale(scale).restore();
        QCOMPARE(qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"), sessionSetsThem);
        QCOMPARE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"), sessionSetsThem);
        if (sessionSetsThem) {
            QCOMPARE(qgetenv("QT_ENABLE_HIGHDPI_SCALING"), QByteArray("1"));
            QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("3"));
        }
        qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
        qunsetenv("QT_SCALE_FACTOR");
    }

    // The program places its data folder beside itself, wherever it is
    // started from.
    void programUsesItsOwnFolder()
    {
        testsupport::ScopedWorkDir work;
        QVERIFY(QDir().mkpath(work.filePath("app")));
        QVERIFY(QDir().mkpath(work.filePath("elsewhere")));
        const QString program = work.filePath("app/Cadmora");
        // QFile::copy() also copies the permissions, which keeps the new file executable.
        QVERIFY(QFile::copy(QStringLiteral(CADMORA_EXE), program));

        QProcess process;
        process.setProcessEnvironment(programEnvironment());
        // The current folder differs from the program's folder, so a data folder placed by the
        // wrong one of the two shows up under elsewhere/AppData.
        process.setWorkingDirectory(work.filePath("elsewhere"));
        process.start(program, {});
        QVERIFY(runsThenEndsBySigterm(process, work.filePath("app/AppData/database.db")));
        QVERIFY(QFileInfo(work.filePath("app/AppData/Cover")).isDir());
        QVERIFY(QFileInfo(work.filePath("app/AppData/database.db")).isFile());
        QVERIFY(!QFileInfo::exists(work.filePath("elsewhere/AppData")));
    }

    // A task store that cannot be opened or used ends the program with a
    // failure status and the log entry, before any window. Without a display
    // it shows no box either: nobody could close it.
    void unusableDatabaseEndsTheProgram_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("platform");
        // A folder at this path already fails to open as a database. The bytes and the text are
        // regular files, which SQLite can open and refuses only once it reads them.
        QTest::newRow("a folder") << "folder" << "offscreen";
        QTest::newRow("random bytes") << "bytes" << "offscreen";
        QTest::newRow("text") << "text" << "offscreen";
        QTest::newRow("a folder, minimal platform") << "folder" << "minimal";
        // It opens and reads, but every task that ends would be lost.
        QTest::newRow("a read-only file") << "read-only" << "offscreen";
    }

    void unusableDatabaseEndsTheProgram()
    {
        QFETCH(QString, kind);
        QFETCH(QString, platform);

        testsupport::ScopedWorkDir work;
        const QString database = work.filePath("app/AppData/database.db");
        const QString program = work.filePath("app/Cadmora");
        QVERIFY(QDir().mkpath(work.filePath("app")));
        QVERIFY(QFile::copy(QStringLiteral(CADMORA_EXE), program));
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(database));
        } else if (kind == "read-only") {
            // The store of an earlier run.
            QProcess first;
            first.setProcessEnvironment(programEnvironment());
            first.start(program, {});
            QVERIFY(runsThenEndsBySigterm(first, database));
            // The store must be sound before the second run; otherwise that run could fail over a
            // damaged file instead of a read-only one.
            QVERIFY(hasTaskTable(database));
        } else {
            QVERIFY(QDir().mkpath(work.filePath("app/AppData")));
            // The file must not be empty, because SQLite takes an empty file for a new database.
            // The text comes to 37 bytes times 100.
            QVERIFY(testsupport::writeFile(database, kind == "text"
                                                         ? QByteArray("these are my notes, not a task store\n").repeated(100)
                                                         : testsupport::noiseBytes(8192)));
        }

        QProcess process;
        QProcessEnvironment env = programEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        process.setProcessEnvironment(env);
        if (kind == "read-only")
            testsupport::readOnlyInChild(process, database);
        process.start(program, {});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // This status belongs to the set-up of the read-only mount, not to the program, so it is
        // sorted out before the program's own status is compared.
        if (process.exitCode() == testsupport::kNoPrivateMountsStatus)
            QSKIP("This system gives a program no mounts of its own");
        QCOMPARE(process.exitCode(), 1);
        QFile log(work.filePath("app/AppData/Log/database.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Status 1 alone could have another cause; the log entry ties it to the database.
        QVERIFY(log.readAll().contains(" - ERROR - Database connection failed"));
    }

    // A data folder that cannot be made or written (a program on a read-only
    // medium, a folder of another user's) ends the program with a failure
    // status, says on standard error which folder and why, and makes no
    // other folder stand in for it.
    void unusableDataFolderEndsTheProgram_data()
    {
        // readOnly is relative to the work folder, and the %1 in said is filled with the full path
        // of the data folder once that is known.
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<bool>("usedBefore");
        QTest::addColumn<QString>("said");
        QTest::newRow("read-only, used before")
            << "app/AppData" << true << "Cannot write to the data folder %1: Read-only file system";
        QTest::newRow("read-only, empty")
            << "app/AppData" << false << "Cannot write to the data folder %1: Read-only file system";
        // Beside a program installed in a read-only place.
        QTest::newRow("cannot be created") << "app" << false << "Cannot create the data folder %1: Read-only file system";
    }

    void unusableDataFolderEndsTheProgram()
    {
        QFETCH(QString, readOnly);
        QFETCH(bool, usedBefore);
        QFETCH(QString, said);

        testsupport::ScopedWorkDir work;
        const QString program = work.filePath("app/Cadmora");
        const QString folder = work.filePath("app/AppData");
        QVERIFY(QDir().mkpath(work.filePath("elsewhere")));
        QVERIFY(QDir().mkpath(work.filePath("app")));
        QVERIFY(QFile::copy(QStringLiteral(CADMORA_EXE), program));
        // Prepares one of three states: a folder filled by an earlier run, an empty folder, or
        // none at all. With "app" read-only the folder must stay absent, since that row expects
        // the message about creating it.
        if (usedBefore) {
            QProcess first;
            first.setProcessEnvironment(programEnvironment());
            first.start(program, {});
            QVERIFY(runsThenEndsBySigterm(first, folder + "/database.db"));
        } else if (readOnly != "app") {
            QVERIFY(QDir().mkpath(folder));
        }
        // Taken after the preparation and before the failing run, so the comparison at the end
        // shows anything that run adds, under app or in its current folder, elsewhere.
        const QStringList before = testsupport::treeOf(work.path());

        QProcess process;
        process.setProcessEnvironment(programEnvironment());
        process.setWorkingDirectory(work.filePath("elsewhere"));
        testsupport::readOnlyInChild(process, work.filePath(readOnly));
        process.start(program, {});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        if (process.exitCode() == testsupport::kNoPrivateMountsStatus)
            QSKIP("This system gives a program no mounts of its own");
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        // Checked before the exit code, so that a failure prints everything the program wrote to
        // standard error.
        QVERIFY2(errors.contains(said.arg(folder)), qPrintable(errors));
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(testsupport::treeOf(work.path()), before);
    }

    // The files that hold keys and passwords are the user's alone.
    void dataFilesAreOwnerOnly()
    {
        testsupport::ScopedWorkDir work;
        const QString program = work.filePath("app/Cadmora");
        QVERIFY(QDir().mkpath(work.filePath("app")));
        QVERIFY(QFile::copy(QStringLiteral(CADMORA_EXE), program));
        QProcess process;
        process.setProcessEnvironment(programEnvironment());
        process.start(program, {});
        QVERIFY(runsThenEndsBySigterm(process, work.filePath("app/AppData/database.db")));

        // The owner's bits are left out of the mask: modes 0700 and 0600 pass, while 0640 fails on
        // ReadGroup.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        for (const char *name : {"app/AppData", "app/AppData/database.db"}) {
            const QString path = work.filePath(QString::fromLatin1(name));
            QVERIFY2(QFileInfo::exists(path), name);
            QVERIFY2((QFile::permissions(path) & others) == QFileDevice::Permissions(), name);
        }
    }
};

QTEST_GUILESS_MAIN(tst_SettingStartup)
#include "tst_setting_startup.moc"
