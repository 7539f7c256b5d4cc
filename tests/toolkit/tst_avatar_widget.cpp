/*
 * Tests AvatarWidget by its sizes and by the pixels it paints. The widget is built in each of its
 * forms, given a radius, text, colours or a picture, then rendered through
 * testsupport::paintedOnly, and single pixels or whole renderings are compared. The theme is
 * shared by all tests, so it is set back to light before each one. Pixel positions assume the
 * default radius of 48, that is a square of 96 with its centre near (48, 48).
 */
#include "image_fixtures.h"
#include "support/painted_only.h"

#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/label.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lumetta;

namespace {

// Three vertical stripes (or horizontal ones when `portrait`): only the middle
// stripe may show once the picture is cut to the square.
QImage stripes(int width, int height, bool portrait)
{
    // A new QImage has undefined pixels, so the fill must come before the stripes are painted.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QPainter p(&image);
    if (portrait) {
        p.fillRect(0, 0, width, height / 4, Qt::red);
        p.fillRect(0, height * 3 / 4, width, height / 4, Qt::blue);
    } else {
        // At 400 by 200, red covers x 0 to 99 and blue 300 to 399. The green between is exactly
        // the central 200 by 200 square.
        p.fillRect(0, 0, width / 4, height, Qt::red);
        p.fillRect(width * 3 / 4, 0, width / 4, height, Qt::blue);
    }
    return image;
}

// Compares all four channels, alpha included, so a translucent pixel does not pass for an opaque
// one of the same colour. The tolerance absorbs rounding from blending and scaling.
bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace

class tst_AvatarWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so a row that switched to
    // dark cannot affect the next.
    void init() { QVERIFY(setTheme(Theme::LIGHT)); }
    void cleanupTestCase() { setTheme(Theme::LIGHT); }

    void forms_data();
    void forms();
    void radius();
    void nothingWithoutTextOrImage();
    void letter_data();
    void letter();
    void discColours_data();
    void discColours();
    void imageCutToCircle_data();
    void imageCutToCircle();
};

void tst_AvatarWidget::forms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("isNull");
    QTest::newRow("plain") << "plain" << true;
    QTest::newRow("QImage") << "image" << false;
    QTest::newRow("QPixmap") << "pixmap" << false;
    QTest::newRow("path") << "path" << false;
}

void tst_AvatarWidget::forms()
{
    QFETCH(QString, form);
    QFETCH(bool, isNull);

    // The directory and its file are deleted when this object goes, so it has to outlive the
    // avatar built from the path.
    QTemporaryDir dir;
    const QString path = dir.filePath("face.png");
    const QImage picture = stripes(300, 200, false);
    QVERIFY(picture.save(path));

    std::unique_ptr<AvatarWidget> avatar;
    if (form == "plain")
        avatar.reset(new AvatarWidget);
    else if (form == "image")
        avatar.reset(new AvatarWidget(picture));
    else if (form == "pixmap")
        avatar.reset(new AvatarWidget(QPixmap::fromImage(picture)));
    else
        avatar.reset(new AvatarWidget(path));

    // Whatever the picture's size, the avatar ends as a square of radius 48.
    QCOMPARE(avatar->isNull(), isNull);
    // Twice the radius: 2 * 48 = 96, whether or not there is a picture.
    QCOMPARE(avatar->size(), QSize(96, 96));
    QCOMPARE(avatar->maximumSize(), QSize(96, 96));
    QCOMPARE(avatar->getRadius(), 48);
    QCOMPARE(avatar->lightBackgroundColor, QColor(0, 0, 0, 50));
    QCOMPARE(avatar->darkBackgroundColor, QColor(255, 255, 255, 50));

    // A later picture fixes the picture's size until the radius is set again.
    avatar->setImage(QImage(40, 30, QImage::Format_ARGB32));
    // The size is now the picture's own, 40 by 30 and not even square; setRadius brings the square
    // back.
    QCOMPARE(avatar->maximumSize(), QSize(40, 30));
    avatar->setRadius(48);
    QCOMPARE(avatar->maximumSize(), QSize(96, 96));
}

void tst_AvatarWidget::radius()
{
    AvatarWidget avatar;
    avatar.setRadius(12);
    QCOMPARE(avatar.size(), QSize(24, 24));
    // The letter scales with the avatar: the font's pixel size equals the radius.
    QCOMPARE(avatar.font().pixelSize(), 12);
    QCOMPARE(avatar.getRadius(), 12);
    QCOMPARE(avatar.property("radius").toInt(), 12);
    // setProperty returns true only for a property declared in the class, so this also shows that
    // radius is not a dynamic one.
    QVERIFY(avatar.setProperty("radius", 20));
    QCOMPARE(avatar.size(), QSize(40, 40));
}

void tst_AvatarWidget::nothingWithoutTextOrImage()
{
    AvatarWidget avatar;
    const QImage shot = testsupport::paintedOnly(&avatar);
    // Every pixel has to be fully transparent: without a letter or picture, the disc is not
    // painted either.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            QCOMPARE(shot.pixelColor(x, y).alpha(), 0);
}

void tst_AvatarWidget::letter_data()
{
    QTest::addColumn<QString>("text");
    // A text that must paint exactly the same picture as the first column.
    QTest::addColumn<QString>("same");

    QTest::newRow("lower case is shown upper case") << "zoe" << "Z";
    QTest::newRow("only the first character") << "Anna Maria" << "A";
    // The first character is a surrogate pair; taking only one QChar would give half of it.
    QTest::newRow("a character outside the BMP is one") << QString::fromUcs4(U"\U0001D4B6bc") << QString::fromUcs4(U"\U0001D4B6");
}

void tst_AvatarWidget::letter()
{
    QFETCH(QString, text);
    QFETCH(QString, same);
    AvatarWidget a;
    a.setText(text);
    AvatarWidget b;
    b.setText(same);
    QCOMPARE(testsupport::paintedOnly(&a), testsupport::paintedOnly(&b));
    AvatarWidget other;
    other.setText(QStringLiteral("Q"));
    // Guards the comparison above, which would also hold if both avatars painted nothing or
    // ignored their text.
    QVERIFY(testsupport::paintedOnly(&a) != testsupport::paintedOnly(&other));
}

void tst_AvatarWidget::discColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QColor>("disc");
    QTest::addColumn<QColor>("ink");

    QTest::newRow("light") << false << false << QColor(0, 0, 0, 50) << QColor(Qt::black);
    QTest::newRow("dark") << true << false << QColor(255, 255, 255, 50) << QColor(Qt::white);
    // Both custom rows set the same pair of colours; the theme decides which one is the disc. The
    // ink keeps following the theme.
    QTest::newRow("custom light") << false << true << QColor(200, 0, 0, 255) << QColor(Qt::black);
    QTest::newRow("custom dark") << true << true << QColor(0, 0, 200, 255) << QColor(Qt::white);
}

void tst_AvatarWidget::discColours()
{
    QFETCH(bool, dark);
    QFETCH(bool, custom);
    QFETCH(QColor, disc);
    QFETCH(QColor, ink);

    AvatarWidget avatar;
    avatar.setText(QStringLiteral("m"));
    if (custom)
        avatar.setBackgroundColor(QColor(200, 0, 0), QColor(0, 0, 200));
    // The theme changes after the widget has its text and colours, so the painting must follow a
    // later switch.
    QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));
    const QImage shot = testsupport::paintedOnly(&avatar).convertToFormat(QImage::Format_ARGB32);

    // Inside the disc, away from the letter; outside it, nothing.
    QVERIFY2(near(shot.pixelColor(10, 48), disc), qPrintable(shot.pixelColor(10, 48).name(QColor::HexArgb)));
    // (2, 2) lies about 65 pixels from the centre, well outside the radius of 48.
    QCOMPARE(shot.pixelColor(2, 2).alpha(), 0);
    // The letter's ink: the most opaque pixel that is not the disc.
    bool found = false;
    // Searches only the middle, where the letter is, and stops at the first match. The ink is
    // opaque, so a default disc with alpha 50 cannot match, and the custom discs differ from it by
    // far more than 10.
    for (int y = 30; y < 66 && !found; ++y)
        for (int x = 20; x < 76 && !found; ++x)
            found = near(shot.pixelColor(x, y), ink, 10);
    QVERIFY(found);
}

void tst_AvatarWidget::imageCutToCircle_data()
{
    QTest::addColumn<bool>("portrait");
    QTest::newRow("landscape: cut in the middle across") << false;
    QTest::newRow("portrait: cut in the middle down") << true;
}

void tst_AvatarWidget::imageCutToCircle()
{
    QFETCH(bool, portrait);
    // Either shape has green in its central square. If the picture were squeezed instead of cut,
    // the outer stripes would reach 24 pixels into the avatar and colour the points near the edge.
    AvatarWidget avatar(portrait ? stripes(200, 400, true) : stripes(400, 200, false));
    avatar.setText(QStringLiteral("x")); // an image wins over the letter
    // The points checked next lie at most 44 pixels from the centre, just inside the circle, where
    // an outer stripe would show first.
    const QImage shot = testsupport::paintedOnly(&avatar).convertToFormat(QImage::Format_ARGB32);
    // The middle stripe fills the circle; the outer stripes are cut away.
    for (const QPoint p : {QPoint(4, 48), QPoint(91, 48), QPoint(48, 4), QPoint(48, 91), QPoint(48, 48)})
        QVERIFY2(near(shot.pixelColor(p), QColor(Qt::green), 8), qPrintable(shot.pixelColor(p).name()));
    // Outside the inscribed circle: nothing, not even a disc.
    QCOMPARE(shot.pixelColor(2, 2).alpha(), 0);
    // The opposite corner, about 64 pixels from the centre, shows that the circle is not shifted.
    QCOMPARE(shot.pixelColor(93, 93).alpha(), 0);
}

QTEST_MAIN(tst_AvatarWidget)
#include "tst_avatar_widget.moc"
