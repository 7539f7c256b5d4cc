/*
 * Checks ImageLabel from construction through scaling, corner clipping, clicks and GIF playback.
 * The first step writes a PNG, a JPEG and an animated GIF into a temporary directory, and later
 * tests load them by path. Pictures are two-coloured or plain, so single pixels tell which part or
 * which frame was painted. The movie tests also pin down ownership: a movie the label made is
 * destroyed when replaced, while one passed in by the caller is only stopped and let go.
 */
#include "image_fixtures.h"
#include "support/painted_only.h"
#include "support/test_support.h"

#include "toolkit/components/widgets/label.h"

#include <QMovie>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Records each run of its own hook and what it saw then.
class ProbeImageLabel : public ImageLabel
{
    Q_OBJECT
    LUMETTA_IMAGE_LABEL_FORMS(ProbeImageLabel, ImageLabel)

    QList<bool> nullAtPostInit;
    // Filled in step with nullAtPostInit: entry i of both lists belongs to the same run of the
    // hook.
    QList<QSize> sizeAtPostInit;

protected:
    // The forms test expects one run for the plain form and two for the forms that take a picture,
    // the first of them before the picture is set.
    void _postInit() override
    {
        nullAtPostInit.append(isNull());
        sizeAtPostInit.append(maximumSize());
    }
};

// QWIDGETSIZE_MAX is the maximum a QWidget starts with, so this value means that no fixed size was
// ever set.
const QSize kUnfixed(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

} // namespace

class tst_ImageLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void forms_data();
    void forms();
    void scaling_data();
    void scaling();
    void radiiProperties();
    void clipping_data();
    void clipping();
    void stretchedToScaledSize();
    void nullPaintsNothing();
    void clickedOncePerRelease_data();
    void clickedOncePerRelease();
    void pixmapRoundTrip();

    void gifPlays();
    void stillAfterGifStays_data();
    void stillAfterGifStays();
    void callersMovieReplaced();
    void nullMovieDetaches();

private:
    QTemporaryDir m_dir;
    QString m_still;
    QString m_cover;
    QString m_gif;
};

// Runs once before the other tests. A failed QVERIFY here makes Qt Test skip them all, so none
// runs without its picture files.
void tst_ImageLabel::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_still = m_dir.filePath("still.png");
    QVERIFY(fixtures::twoColourImage(300, 200, Qt::red, Qt::blue).save(m_still));
    // JPEG is lossy, so colours read back from this file are compared with a tolerance, unlike
    // those of the PNG.
    m_cover = m_dir.filePath("cover.jpg");
    QVERIFY(fixtures::twoColourImage(1280, 720, Qt::green, Qt::blue).save(m_cover));
    m_gif = m_dir.filePath("anim.gif");
    // Three frames of 8 x 6, one plain colour each, so any pixel identifies the current frame.
    QVERIFY(testsupport::writeFile(m_gif, fixtures::animatedGif(8, 6, {Qt::red, Qt::green, Qt::blue}, 2)));
}

void tst_ImageLabel::forms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<QSize>("fixed");
    QTest::addColumn<QList<bool>>("hookSawNull");

    QTest::newRow("plain") << "plain" << true << kUnfixed << QList<bool>{true};
    // A picture that is empty or can't be loaded still counts as one that was set: the label is
    // fixed at 0 x 0 and the hook runs a second time, unlike in the plain row.
    QTest::newRow("empty path") << "empty" << true << QSize(0, 0) << QList<bool>{true, true};
    QTest::newRow("missing file") << "missing" << true << QSize(0, 0) << QList<bool>{true, true};
    QTest::newRow("not an image") << "text" << true << QSize(0, 0) << QList<bool>{true, true};
    QTest::newRow("still file") << "path" << false << QSize(300, 200) << QList<bool>{true, false};
    QTest::newRow("QImage") << "image" << false << QSize(300, 200) << QList<bool>{true, false};
    QTest::newRow("QPixmap") << "pixmap" << false << QSize(300, 200) << QList<bool>{true, false};
    QTest::newRow("null QImage") << "nullimage" << true << QSize(0, 0) << QList<bool>{true, true};
}

void tst_ImageLabel::forms()
{
    QFETCH(QString, form);
    QFETCH(bool, isNull);
    QFETCH(QSize, fixed);
    QFETCH(QList<bool>, hookSawNull);

    // The name ends in .png but the content is text, so the load fails on the content and not on a
    // missing file.
    const QString textFile = m_dir.filePath("notes.png");
    QVERIFY(testsupport::writeFile(textFile, "not a picture"));

    QWidget parent;
    // Declared after parent, so it is destroyed first and leaves the parent's child list. In the
    // reverse order the parent would delete the label and the unique_ptr would delete it again.
    std::unique_ptr<ProbeImageLabel> label;
    if (form == "plain")
        label.reset(new ProbeImageLabel(&parent));
    else if (form == "empty")
        label.reset(new ProbeImageLabel(QString(), &parent));
    else if (form == "missing")
        label.reset(new ProbeImageLabel(m_dir.filePath("nope.png"), &parent));
    else if (form == "text")
        label.reset(new ProbeImageLabel(textFile, &parent));
    else if (form == "path")
        label.reset(new ProbeImageLabel(m_still, &parent));
    else if (form == "image")
        label.reset(new ProbeImageLabel(QImage(m_still), &parent));
    else if (form == "pixmap")
        label.reset(new ProbeImageLabel(QPixmap(m_still), &parent));
    else
        label.reset(new ProbeImageLabel(QImage(), &parent));

    QCOMPARE(label->parentWidget(), &parent);
    QCOMPARE(label->isNull(), isNull);
    QCOMPARE(label->maximumSize(), fixed);
    QCOMPARE(label->nullAtPostInit, hookSawNull);
    // The second run sees the size that setImage fixed; the first does not.
    QCOMPARE(label->sizeAtPostInit.first(), kUnfixed);
    if (hookSawNull.size() == 2)
        QCOMPARE(label->sizeAtPostInit.last(), fixed);
    QCOMPARE(label->topLeftRadius() + label->topRightRadius() + label->bottomLeftRadius() + label->bottomRightRadius(), 0);
    QVERIFY(!label->movie());
}

void tst_ImageLabel::scaling_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QSize>("argument");
    QTest::addColumn<QSize>("expected");

    // 100 / 300 * 200 is 66.67, and the fraction is cut off, not rounded, giving 66.
    QTest::newRow("to width truncates") << QSize(300, 200) << "width" << QSize(100, 0) << QSize(100, 66);
    QTest::newRow("to height") << QSize(300, 200) << "height" << QSize(0, 100) << QSize(150, 100);
    QTest::newRow("to a size") << QSize(300, 200) << "size" << QSize(50, 50) << QSize(50, 50);
    // Guards the order of the arithmetic. 49 / 3 as a double is slightly below 16.3333, and times
    // 15 it lands just under 245, so truncation gives 244. Multiplying first, 49 * 15 / 3, would
    // give exactly 245.
    QTest::newRow("divide first, then multiply") << QSize(3, 15) << "width" << QSize(49, 0) << QSize(49, 244);
    QTest::newRow("square logo at its width") << QSize(120, 120) << "width" << QSize(120, 0) << QSize(120, 120);
    // QSize() is invalid, which leaves the image null in the test. Each scaling call must then
    // keep the label at 0 x 0, even setScaledSize with a real size.
    QTest::newRow("null image: width") << QSize() << "width" << QSize(100, 0) << QSize(0, 0);
    QTest::newRow("null image: height") << QSize() << "height" << QSize(0, 100) << QSize(0, 0);
    QTest::newRow("null image: size") << QSize() << "size" << QSize(50, 50) << QSize(0, 0);
}

void tst_ImageLabel::scaling()
{
    QFETCH(QSize, source);
    QFETCH(QString, op);
    QFETCH(QSize, argument);
    QFETCH(QSize, expected);

    QImage img;
    if (source.isValid()) {
        img = QImage(source, QImage::Format_ARGB32);
        img.fill(Qt::red);
    }
    ImageLabel label(QPixmap::fromImage(img));
    if (op == "width")
        label.scaledToWidth(argument.width());
    else if (op == "height")
        label.scaledToHeight(argument.height());
    else
        label.setScaledSize(argument);
    // Equal minimum and maximum mean that the size is fixed, so a layout can't stretch the label.
    QCOMPARE(label.minimumSize(), expected);
    QCOMPARE(label.maximumSize(), expected);
    // The stored picture is never rescaled.
    QCOMPARE(label.image.size(), img.size());
}

void tst_ImageLabel::radiiProperties()
{
    ImageLabel label;
    label.setBorderRadius(8, 8, 8, 8);
    // Writing one corner's property must leave the other three as setBorderRadius set them.
    QVERIFY(label.setProperty("topLeftRadius", 12));
    QCOMPARE(label.topLeftRadius(), 12);
    QCOMPARE(label.topRightRadius(), 8);
    QCOMPARE(label.bottomLeftRadius(), 8);
    QCOMPARE(label.bottomRightRadius(), 8);
    // A negative radius is stored and read back as it is, without clamping.
    QVERIFY(label.setProperty("bottomRightRadius", -3));
    QCOMPARE(label.property("bottomRightRadius").toInt(), -3);
    QCOMPARE(label.property("topLeftRadius").toInt(), 12);
}

void tst_ImageLabel::clipping_data()
{
    QTest::addColumn<QList<int>>("radii");
    // Same corner order as the radii column, which goes to setBorderRadius unchanged.
    QTest::addColumn<QList<bool>>("cornersFilled"); // top-left, top-right, bottom-left, bottom-right

    QTest::newRow("square corners") << QList<int>{0, 0, 0, 0} << QList<bool>{true, true, true, true};
    // A radius of 20 is half the height of 40, so both ends become half circles.
    QTest::newRow("fully rounded ends") << QList<int>{20, 20, 20, 20} << QList<bool>{false, false, false, false};
    QTest::newRow("top-left only") << QList<int>{12, 0, 0, 0} << QList<bool>{false, true, true, true};
    QTest::newRow("bottom-right only") << QList<int>{0, 0, 0, 12} << QList<bool>{true, true, true, false};
}

void tst_ImageLabel::clipping()
{
    QFETCH(QList<int>, radii);
    QFETCH(QList<bool>, cornersFilled);

    QImage img(100, 40, QImage::Format_ARGB32);
    img.fill(Qt::red);
    ImageLabel label(img);
    label.setBorderRadius(radii[0], radii[1], radii[2], radii[3]);
    // The alpha checks below rely on this image being transparent wherever the label paints
    // nothing.
    const QImage shot = testsupport::paintedOnly(&label);
    QCOMPARE(shot.size(), QSize(100, 40));
    // One pixel in from each edge of the 100 x 40 image. With a radius of 12 the centre of pixel
    // (1, 1) lies 10.5 * 1.41 = 14.8 from the arc's centre, clearly outside it, so its alpha is
    // exactly 0 and not a blended edge value.
    const QList<QPoint> corners{{1, 1}, {98, 1}, {1, 38}, {98, 38}};
    for (int i = 0; i < 4; ++i) {
        const QColor c = shot.pixelColor(corners[i]);
        QVERIFY2(c.alpha() == (cornersFilled[i] ? 255 : 0), qPrintable(QString::number(i)));
    }
    QCOMPARE(shot.pixelColor(50, 20), QColor(Qt::red));
}

void tst_ImageLabel::stretchedToScaledSize()
{
    ImageLabel label(m_still);
    // The 3:2 picture is squeezed into a square without keeping its proportions or cropping. The
    // colour border moves from x = 150 to x = 25, and the two samples lie on either side of it.
    label.setScaledSize(QSize(50, 50));
    const QImage shot = label.grab().toImage();
    QCOMPARE(shot.size(), QSize(50, 50));
    QCOMPARE(shot.pixelColor(10, 25), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(40, 25), QColor(Qt::blue));

    // The finished cover of a task: a picture of any size shown at 112 x 63.
    ImageLabel cover(m_cover);
    cover.setBorderRadius(4, 4, 4, 4);
    cover.setScaledSize(QSize(112, 63));
    QCOMPARE(cover.size(), QSize(112, 63));
    const QImage coverShot = testsupport::paintedOnly(&cover);
    // Well inside the left half, which ends at x = 56, and away from the rounded corners.
    const QColor green = coverShot.pixelColor(20, 30);
    QVERIFY2(green.green() > 240 && green.red() < 16 && green.blue() < 16, qPrintable(green.name()));
    QCOMPARE(coverShot.pixelColor(0, 0).alpha(), 0);
}

void tst_ImageLabel::nullPaintsNothing()
{
    QWidget host;
    auto *label = new ImageLabel(&host);
    // A plain QLabel would draw these letters. With a null image nothing may be painted, text
    // included, so every pixel has to stay transparent.
    label->setText(QStringLiteral("MMMM"));
    // No picture fixes the size here, so the label needs one of its own for the scan to cover
    // anything.
    label->resize(60, 20);
    const QImage shot = testsupport::paintedOnly(label);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            QCOMPARE(shot.pixelColor(x, y).alpha(), 0);
}

void tst_ImageLabel::clickedOncePerRelease_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void tst_ImageLabel::clickedOncePerRelease()
{
    QFETCH(Qt::MouseButton, button);
    ImageLabel label(m_still);
    QSignalSpy clicked(&label, &ImageLabel::clicked);
    QTest::mousePress(&label, button, {}, QPoint(5, 5));
    // The press alone must not emit; only the release does.
    QCOMPARE(clicked.count(), 0);
    QTest::mouseRelease(&label, button, {}, QPoint(5, 5));
    QCOMPARE(clicked.count(), 1);
    // Wherever the release lies.
    QTest::mousePress(&label, button, {}, QPoint(5, 5));
    // (500, 500) is outside the 300 x 200 label, and the release still counts as a click.
    QTest::mouseRelease(&label, button, {}, QPoint(500, 500));
    QCOMPARE(clicked.count(), 2);
}

void tst_ImageLabel::pixmapRoundTrip()
{
    ImageLabel label;
    const QPixmap p = QPixmap::fromImage(fixtures::twoColourImage(64, 32, Qt::red, Qt::blue));
    label.setPixmap(p);
    // setPixmap fixes the label to the picture's size, as setImage does.
    QCOMPARE(label.maximumSize(), QSize(64, 32));
    QCOMPARE(label.pixmap().size(), QSize(64, 32));
    QCOMPARE(label.pixmap().toImage().pixelColor(50, 10), QColor(Qt::blue));
    // Without an argument the picture is cleared and the label shrinks to 0 x 0; it doesn't return
    // to the unfixed size.
    label.setImage();
    QVERIFY(label.isNull());
    QVERIFY(label.pixmap().isNull());
    QCOMPARE(label.maximumSize(), QSize(0, 0));
}

void tst_ImageLabel::gifPlays()
{
    ImageLabel label(m_gif);
    // The constructor recognises the animated file, makes a movie and starts it. The first frame
    // is already in label.image before any event loop runs.
    QMovie *movie = label.movie();
    QVERIFY(movie);
    QCOMPARE(movie->state(), QMovie::Running);
    QCOMPARE(label.maximumSize(), QSize(8, 6));
    QCOMPARE(label.image.pixelColor(2, 2), QColor(Qt::red));

    QSignalSpy frames(movie, &QMovie::frameChanged);
    // QTRY_VERIFY_WITH_TIMEOUT keeps processing events while it waits, which lets the movie
    // advance. Seeing green and then blue shows that label.image follows the frames.
    QTRY_VERIFY_WITH_TIMEOUT(label.image.pixelColor(2, 2) == QColor(Qt::green), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(label.image.pixelColor(2, 2) == QColor(Qt::blue), 5000);

    // Scaling has to reach the movie as well as the label. Width 16 doubles 8 x 6 to 16 x 12,
    // height 3 halves it to 4 x 3, and setScaledSize passes 10 x 10 on without regard to
    // proportions.
    label.scaledToWidth(16);
    QCOMPARE(label.maximumSize(), QSize(16, 12));
    QCOMPARE(movie->scaledSize(), QSize(16, 12));
    label.scaledToHeight(3);
    QCOMPARE(movie->scaledSize(), QSize(4, 3));
    label.setScaledSize(QSize(10, 10));
    QCOMPARE(movie->scaledSize(), QSize(10, 10));
}

void tst_ImageLabel::stillAfterGifStays_data()
{
    QTest::addColumn<QString>("still");
    QTest::newRow("QImage") << "image";
    QTest::newRow("QPixmap") << "pixmap";
    QTest::newRow("still file") << "path";
    QTest::newRow("another gif") << "gif";
}

void tst_ImageLabel::stillAfterGifStays()
{
    QFETCH(QString, still);
    ImageLabel label(m_gif);
    // QPointer turns null when the movie is destroyed, so the test can watch for that without
    // touching a dead object. The later wait processes events, so a deferred deletion is seen too.
    QPointer<QMovie> first = label.movie();
    QVERIFY(first);

    if (still == "image")
        label.setImage(QImage(m_still));
    else if (still == "pixmap")
        label.setPixmap(QPixmap(m_still));
    else if (still == "path")
        label.setImage(m_still);
    else
        label.setImage(m_gif);

    // The label made the first movie: it goes, so no frame of it can come.
    QTRY_VERIFY(first.isNull());
    // A second GIF, even from the same file, gets a new running movie; a still picture leaves the
    // label with none.
    if (still == "gif") {
        QVERIFY(label.movie());
        QCOMPARE(label.movie()->state(), QMovie::Running);
        QCOMPARE(label.maximumSize(), QSize(8, 6));
    } else {
        QVERIFY(!label.movie());
        QCOMPARE(label.maximumSize(), QSize(300, 200));
        QCOMPARE(label.image.pixelColor(10, 10), QColor(Qt::red));
        // Rescaling no longer reaches a movie.
        label.scaledToWidth(150);
        QCOMPARE(label.maximumSize(), QSize(150, 100));
    }
}

void tst_ImageLabel::callersMovieReplaced()
{
    // The test owns this movie, and it is declared before the label so that it outlives it. The
    // label may stop it but must not delete it.
    QMovie movie(m_gif);
    ImageLabel label;
    label.setMovie(&movie);
    QCOMPARE(label.movie(), &movie);
    QCOMPARE(movie.state(), QMovie::Running);
    QCOMPARE(label.image.pixelColor(1, 1), QColor(Qt::red));
    // setMovie leaves the size alone.
    QCOMPARE(label.maximumSize(), kUnfixed);

    // Replacing a caller's movie stops it and drops the label's link to it, but the object stays
    // alive and is used again below.
    label.setImage(QImage(m_still));
    QCOMPARE(movie.state(), QMovie::NotRunning);
    QVERIFY(!label.movie());
    // A frame of the old movie no longer reaches the label.
    movie.jumpToFrame(1);
    // Were the label still connected, the jump to the second frame would have replaced the still
    // with an 8 x 6 green image.
    QCOMPARE(label.image.size(), QSize(300, 200));
    QCOMPARE(label.image.pixelColor(10, 10), QColor(Qt::red));
}

void tst_ImageLabel::nullMovieDetaches()
{
    QMovie movie(m_gif);
    ImageLabel label;
    label.setMovie(&movie);
    label.setText(QStringLiteral("letter"));
    // Null is a valid argument that detaches the current movie and stops it. The movie belongs to
    // the test, so its state can still be read afterwards.
    label.setMovie(nullptr);
    QVERIFY(!label.movie());
    QCOMPARE(movie.state(), QMovie::NotRunning);
    // Detaching keeps the text (an avatar's letter lives there).
    QCOMPARE(label.text(), QStringLiteral("letter"));
}

// Supplies main(). The .moc include that follows is needed because the Q_OBJECT classes are
// defined in a .cpp file.
QTEST_MAIN(tst_ImageLabel)
#include "tst_image_label.moc"
