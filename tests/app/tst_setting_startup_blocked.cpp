#include "app/common/app_init.h"
#include "app/common/setting.h"
#include "support/test_support.h"

#include <QtTest>

#include <QFile>

// A file where the data folder belongs stops the start-up with an answer
// instead of a crash later on.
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
        QVERIFY(!cadmora::initialize());
        QVERIFY(QFileInfo(work.filePath("AppData")).isFile());
    }
};

QTEST_GUILESS_MAIN(tst_SettingStartupBlocked)
#include "tst_setting_startup_blocked.moc"
