#include <QtTest>

// Keeps the suite non-empty while the toolkit's own cases are being written.
class tst_BuildSanity : public QObject
{
    Q_OBJECT
private slots:
    void offscreenPlatform() { QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen")); }
};

QTEST_GUILESS_MAIN(tst_BuildSanity)
#include "tst_build_sanity.moc"
