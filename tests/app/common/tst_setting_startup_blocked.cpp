#include "app/common/app_init.h"
#include "app/common/config.h"
#include "app/common/setting.h"
#include "support/test_support.h"

#include <QtTest>

#include <QDir>
#include <QFile>

// A file where the data folder belongs stops the start-up with an answer
// instead of a crash later on; what runs until the program ends keeps the
// defaults and saves nowhere else.
class tst_SettingStartupBlocked : public QObject
{
    Q_OBJECT

private slots:
    void dataFolderCannotBeMade()
    {
        testsupport::ScopedWorkDir work;
        QFile blocker(work.filePath("AppData"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        cadmora::DataFolderError error;
        QVERIFY(!cadmora::initialize(&error));
        QVERIFY(QFileInfo(work.filePath("AppData")).isFile());
        QCOMPARE(error.step, cadmora::DataFolderError::Step::Create);
        QCOMPARE(error.folder, work.filePath("AppData"));
        QCOMPARE(error.reason, qt_error_string(EEXIST));

        // The defaults, with the theme following the system's.
        QCOMPARE(cadmora::cfg().themeMode.value().value<lumetta::Theme>(), lumetta::Theme::AUTO);
        QCOMPARE(cadmora::cfg().currentLanguage(), cadmora::Language::AUTO);
        // A setting changed now is saved nowhere else instead.
        QVERIFY(!cadmora::cfg().set(cadmora::cfg().checkUpdateAtStartUp, false));
        QVERIFY(!lumetta::qconfig().set(lumetta::qconfig().themeMode, QVariant::fromValue(lumetta::Theme::DARK)));
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"AppData"});
    }
};

QTEST_GUILESS_MAIN(tst_SettingStartupBlocked)
#include "tst_setting_startup_blocked.moc"
