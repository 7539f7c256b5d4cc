/*
 * Runs the acrylic brush and the picture label with the blur reported as missing and checks that
 * pictures come through unchanged. QTest runs the slots in the order of their declaration, and
 * they share one warning counter: the first test takes it from 0 to 1 and the last expects it
 * still at 1, so reordering them breaks the counts.
 */
#include "acrylic_probe.h"

#include "toolkit/components/widgets/acrylic_label.h"

#include <QSignalSpy>
#include <QTemporaryDir>

// With the blur forced missing, acrylic shows pictures as they are and says
// so once per process. Its own process: the warning is counted from the start.
class tst_AcrylicFallback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qInstallMessageHandler(acrylic::countWarnings);
        lumetta::setAcrylicUnavailableForTest(true);
    }
    void cleanupTestCase() { lumetta::setAcrylicUnavailableForTest(false); }

    void brushKeepsPicture();
    void labelDeliversPictureAsLoaded();
    void warnsOnce();
};

void tst_AcrylicFallback::brushKeepsPicture()
{
    QVERIFY(!lumetta::isAcrylicAvailable());
    QWidget w;
    lumetta::AcrylicBrush brush(&w, 30);
    QVERIFY(!brush.isAvailable());
    QCOMPARE(acrylic::warnings().load(), 0);
    QImage picture(40, 30, QImage::Format_RGB32);
    // 39 * 6 = 234 and 29 * 8 = 232 stay within 255, so each pixel gets a colour of its own and a
    // shifted or smoothed picture would not compare equal.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixelColor(x, y, QColor(x * 6, y * 8, 77));
    brush.setImage(picture);
    QCOMPARE(acrylic::warnings().load(), 1);
    // Images of different formats compare unequal, hence the conversion back to RGB32.
    QCOMPARE(brush.image.toImage().convertToFormat(QImage::Format_RGB32), picture);
    brush.setImage(picture);
    QCOMPARE(acrylic::warnings().load(), 1);
}

void tst_AcrylicFallback::labelDeliversPictureAsLoaded()
{
    QTemporaryDir dir;
    QImage image(1000, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString path = dir.filePath("white.png");
    QVERIFY(image.save(path));
    QWidget host;
    auto *label = new AcrylicLabel(6, QColor(255, 255, 255, 100), QColor(255, 255, 255, 0), QSize(450, 450), &host);
    QSignalSpy spy(label->blurThread, &BlurCoverThread::blurFinished);
    label->setImage(path);
    QVERIFY(spy.wait(10000));
    // Neither the 450 x 450 bound nor any darkening is applied here: the picture keeps its full
    // size and its white.
    QCOMPARE(label->blurPixmap.size(), QSize(1000, 500));
    QCOMPARE(label->blurPixmap.toImage().pixelColor(500, 250), QColor(Qt::white));
}

void tst_AcrylicFallback::warnsOnce()
{
    QVERIFY(!lumetta::checkAcrylicAvailability());
    AcrylicLabel label(3, Qt::white);
    QCOMPARE(acrylic::warnings().load(), 1);
}

QTEST_MAIN(tst_AcrylicFallback)
#include "tst_acrylic_fallback.moc"
