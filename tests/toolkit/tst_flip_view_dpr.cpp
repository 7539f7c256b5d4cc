/*
 * Shows a 480 x 270 flip view at scale factor 2, paints its first item through the view's delegate
 * and inspects the one picture recorded. The target rectangle stays in logical pixels, while the
 * image drawn into it must have twice that size, 960 x 540. The test confirms the ratio before it
 * looks at the picture.
 */
#include "paint_recorder.h"

#include "toolkit/components/widgets/flip_view.h"

#include <QApplication>
#include <QtTest>


// The flip view on a screen of device pixel ratio 2: each item's image is
// scaled to device pixels, so that it is drawn at full resolution.
class tst_FlipViewDpr : public QObject
{
    Q_OBJECT

private slots:
    void imagesAtDeviceResolution_data();
    void imagesAtDeviceResolution();
};

void tst_FlipViewDpr::imagesAtDeviceResolution_data()
{
    QTest::addColumn<Qt::AspectRatioMode>("mode");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("drawn");
    QTest::newRow("ignore") << Qt::IgnoreAspectRatio << QSize(300, 300) << QSize(960, 540);
    // Covering 960 x 540 makes the square image 960 x 960, so the expected size shows that the
    // overhang is cut off.
    QTest::newRow("expanding") << Qt::KeepAspectRatioByExpanding << QSize(1000, 1000) << QSize(960, 540);
}

void tst_FlipViewDpr::imagesAtDeviceResolution()
{
    QFETCH(Qt::AspectRatioMode, mode);
    QFETCH(QSize, image);
    QFETCH(QSize, drawn);

    FlipView view;
    view.setAspectRatioMode(mode);
    QImage source(image, QImage::Format_ARGB32);
    source.fill(Qt::darkGreen);
    view.addImage(source);
    view.resize(480, 270);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.devicePixelRatioF(), 2.0);

    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 480, 270);
    paintrec::RecordingDevice device(QSize(480, 270));
    QPainter painter(&device);
    view.delegate->paint(&painter, option, view.model()->index(0, 0));
    painter.end();
    QCOMPARE(device.pictures().size(), 1);
    QCOMPARE(device.pictures().first().target, QRectF(0, 0, 480, 270));
    QCOMPARE(device.pictures().first().image.size(), drawn);
}

int main(int argc, char *argv[])
{
    // Qt reads this variable while QApplication is constructed, so it has to be set first.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_FlipViewDpr tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_flip_view_dpr.moc"
