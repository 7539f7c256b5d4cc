#include "app/common/qt_catalogue.h"

#include <QtTest>

#include <QCoreApplication>
#include <QTranslator>

using namespace cadmora;

// Qt's own dialogs and messages speak the chosen language, with the nearest
// catalogue Qt ships where it has none of that region.
class tst_QtCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void nearestCatalogue_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("lookIn");  // the folder chooser's "Look in:"
        QTest::addColumn<QString>("crashed"); // a crashed program's reason
        QTest::newRow("English") << QLocale(QLocale::English) << true << "Look in:" << "Process crashed";
        QTest::newRow("simplified Chinese") << QLocale(QLocale::Chinese, QLocale::China) << true << "查找范围："
                                            << "进程已崩溃";
        QTest::newRow("Hong Kong: traditional, as Taiwan's")
            << QLocale(QLocale::Chinese, QLocale::HongKong) << true << "尋找於：" << "程序已當機";
        QTest::newRow("Taiwan") << QLocale(QLocale::Chinese, QLocale::Taiwan) << true << "尋找於：" << "程序已當機";
    }

    void nearestCatalogue()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, loaded);
        QFETCH(QString, lookIn);
        QFETCH(QString, crashed);
        QTranslator translator;
        QCOMPARE(loadQtCatalogue(translator, locale), loaded);
        // An English catalogue holds no texts: Qt installs no empty one.
        QVERIFY(QCoreApplication::installTranslator(&translator) || translator.isEmpty());
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
        QCOMPARE(QCoreApplication::translate("QProcess", "Process crashed"), crashed);
        QCoreApplication::removeTranslator(&translator);
    }

    void missingFolder()
    {
        QTranslator translator;
        QVERIFY(!loadQtCatalogue(translator, QLocale(QLocale::Chinese, QLocale::HongKong),
                                 QStringLiteral("/nonexistent/translations")));
    }
};

QTEST_MAIN(tst_QtCatalogue)
#include "tst_qt_catalogue.moc"
