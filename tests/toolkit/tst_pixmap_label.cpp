/*
 * Checks that a label given a pixmap takes the pixmap's size in pixels and paints it over its
 * whole area in place of the text. The tests never call show(): they read the result from the size
 * limits or from the image that paintedOnly() returns. Each test builds its own label, so no state
 * passes between them.
 */
#include "image_fixtures.h"
#include "support/painted_only.h"

#include "toolkit/components/widgets/label.h"

#include <QtTest>

class tst_PixmapLabel : public QObject
{
    Q_OBJECT

private slots:
    void withoutPixmapPaintsAsLabel();
    void fixedToPixelSize_data();
    void fixedToPixelSize();
    void pixmapCoversWholeLabel();
    void nullPixmapGoesBack();
};

void tst_PixmapLabel::withoutPixmapPaintsAsLabel()
{
    PixmapLabel label;
    label.setText(QStringLiteral("Some text"));
    QVERIFY(label.pixmap().isNull());
    QLabel plain;
    plain.setText(QStringLiteral("Some text"));
    label.resize(120, 30);
    plain.resize(120, 30);
    QCOMPARE(testsupport::paintedOnly(&label), testsupport::paintedOnly(&plain));
}

void tst_PixmapLabel::fixedToPixelSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("dpr");
    QTest::newRow("64 x 32") << QSize(64, 32) << 1.0;
    // At ratio 2.0 this pixmap counts as 100 x 100 in device independent units, yet the label must
    // still be 200 x 200.
    QTest::newRow("device pixel ratio not applied") << QSize(200, 200) << 2.0;
}

void tst_PixmapLabel::fixedToPixelSize()
{
    QFETCH(QSize, size);
    QFETCH(double, dpr);
    QPixmap pixmap(size);
    pixmap.fill(Qt::red);
    pixmap.setDevicePixelRatio(dpr);
    PixmapLabel label;
    label.setPixmap(pixmap);
    QCOMPARE(label.minimumSize(), size);
    QCOMPARE(label.maximumSize(), size);
    // An equal key means the label holds the same pixel data, not a scaled copy.
    QCOMPARE(label.pixmap().cacheKey(), pixmap.cacheKey());
    // QLabel's own pixmap is left alone.
    QVERIFY(label.QLabel::pixmap().isNull());
}

void tst_PixmapLabel::pixmapCoversWholeLabel()
{
    PixmapLabel label;
    label.setText(QStringLiteral("hidden text"));
    label.setPixmap(QPixmap::fromImage(fixtures::twoColourImage(64, 32, Qt::red, Qt::blue)));
    QImage shot = testsupport::paintedOnly(&label).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shot.pixelColor(10, 16), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(50, 16), QColor(Qt::blue));
    // No text on top: every pixel is one of the two colours.
    for (int x = 0; x < 64; ++x)
        QVERIFY(shot.pixelColor(x, 16) == QColor(Qt::red) || shot.pixelColor(x, 16) == QColor(Qt::blue));

    // Stretched, not kept in proportion, when the owner resizes it.
    label.setFixedSize(128, 16);
    shot = testsupport::paintedOnly(&label).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shot.pixelColor(30, 8), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(100, 8), QColor(Qt::blue));
    // Kept in proportion, the 64 x 32 picture would shrink to 32 x 16 here and leave this corner
    // bare.
    QCOMPARE(shot.pixelColor(127, 0), QColor(Qt::blue));
}

void tst_PixmapLabel::nullPixmapGoesBack()
{
    PixmapLabel label;
    label.setPixmap(QPixmap(20, 20));
    label.setPixmap(QPixmap());
    QVERIFY(label.pixmap().isNull());
    // The null pixmap's size, 0 x 0, becomes the fixed size too, so the earlier 20 x 20 does not
    // linger.
    QCOMPARE(label.maximumSize(), QSize(0, 0));
}

QTEST_MAIN(tst_PixmapLabel)
#include "tst_pixmap_label.moc"
