#include "image_fixtures.h"
#include "support/painted_only.h"

#include "toolkit/components/widgets/label.h"

#include <QApplication>
#include <QtTest>

// Image labels on a screen of device pixel ratio 2: the picture is scaled to
// device pixels, so one image pixel lands on one device pixel.
class tst_ImageLabelDpr : public QObject
{
    Q_OBJECT

private slots:
    void imageLabelPaintsDevicePixels();
    void avatarCutsDevicePixels();
};

namespace {

// Alternating one-pixel columns: any resampling shows as grey.
QImage stripes(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            image.setPixelColor(x, y, x % 2 ? Qt::white : Qt::black);
    return image;
}

} // namespace

void tst_ImageLabelDpr::imageLabelPaintsDevicePixels()
{
    QWidget host;
    auto *label = new ImageLabel(stripes(200, 100), &host);
    label->setScaledSize(QSize(100, 50));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(label->devicePixelRatioF(), 2.0);

    const QImage shot = testsupport::paintedOnly(label);
    QCOMPARE(shot.size(), QSize(200, 100));
    for (int x = 20; x < 30; ++x)
        QCOMPARE(shot.pixelColor(x, 40), x % 2 ? QColor(Qt::white) : QColor(Qt::black));
}

void tst_ImageLabelDpr::avatarCutsDevicePixels()
{
    // Radius 48 at ratio 2: a 192 x 192 square of device pixels, drawn 1:1.
    QWidget host;
    auto *avatar = new AvatarWidget(stripes(192, 192), &host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(avatar->size(), QSize(96, 96));

    const QImage shot = testsupport::paintedOnly(avatar);
    QCOMPARE(shot.size(), QSize(192, 192));
    for (int x = 90; x < 100; ++x)
        QCOMPARE(shot.pixelColor(x, 96), x % 2 ? QColor(Qt::white) : QColor(Qt::black));
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_ImageLabelDpr tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_image_label_dpr.moc"
