/*
 * Lays out text labels, images, links and avatars in one window and saves a picture for each
 * theme. Most of the result is for the eye; the test itself checks only that the theme is set, the
 * window appears, two image sizes hold and the file is written. The theme is set before the
 * widgets are created, and sizes are read after the window is exposed, when the layout has run.
 */
#include "image_fixtures.h"

#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtTest>

using namespace lumetta;

// The label family in a real window, in both themes, saved as pictures to be
// looked at: the ladder's sizes and weights, custom colours, image corners.
class tst_X11Label : public QObject
{
    Q_OBJECT

private slots:
    void screenshot_data();
    void screenshot();
};

void tst_X11Label::screenshot_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_X11Label::screenshot()
{
    QFETCH(bool, dark);
    QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));

    QWidget window;
    window.setObjectName("window");
    // The #window selector matches the object name set above, so the background stays on the
    // window and does not spread to the labels inside it.
    window.setStyleSheet(dark ? "#window{background:#202020}" : "#window{background:#f3f3f3}");
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(6);
    layout->addWidget(new CaptionLabel(QStringLiteral("Caption label, 12 px"), &window));
    layout->addWidget(new BodyLabel(QStringLiteral("Body label, 14 px"), &window));
    layout->addWidget(new StrongBodyLabel(QStringLiteral("Strong body label, 14 px demi-bold"), &window));
    layout->addWidget(new SubtitleLabel(QStringLiteral("Subtitle label"), &window));
    layout->addWidget(new TitleLabel(QStringLiteral("Title label"), &window));
    layout->addWidget(new LargeTitleLabel(QStringLiteral("Large title"), &window));
    layout->addWidget(new DisplayLabel(QStringLiteral("Display"), &window));
    auto *grey = new BodyLabel(QStringLiteral("Custom grey (96 / 216) and underlined"), &window);
    // The two greys are the ones named in the label's own text, so the picture can be compared
    // with its caption.
    grey->setTextColor(QColor(96, 96, 96), QColor(216, 216, 216));
    grey->setUnderline(true);
    layout->addWidget(grey);

    auto *images = new QHBoxLayout;
    auto *square = new ImageLabel(fixtures::twoColourImage(120, 120, QColor("#009faa"), QColor("#ff8c00")), &window);
    square->setBorderRadius(8, 8, 8, 8);
    square->scaledToWidth(120);
    // The source is 16:9 and so is the target: 112 * 9 / 16 = 63. Changing one side alone would
    // distort the picture.
    auto *cover = new ImageLabel(fixtures::twoColourImage(1280, 720, QColor("#6b4c9a"), QColor("#2f9e44")), &window);
    cover->setBorderRadius(4, 4, 4, 4);
    cover->setScaledSize(QSize(112, 63));
    // A radius of 20 is half the 40 px height, which turns both ends into half circles.
    auto *pill = new ImageLabel(fixtures::twoColourImage(160, 40, QColor("#c42b1c"), QColor("#0067c0")), &window);
    pill->setBorderRadius(20, 20, 20, 20);
    // Only two of the four radii are set, so the picture shows whether corners are rounded
    // independently.
    auto *corner = new ImageLabel(fixtures::twoColourImage(80, 80, QColor("#444444"), QColor("#999999")), &window);
    corner->setBorderRadius(30, 0, 0, 30);
    images->addWidget(square);
    images->addWidget(cover);
    images->addWidget(pill);
    images->addWidget(corner);
    // The stretch takes the spare width and keeps the images together at the left at their own
    // sizes.
    images->addStretch(1);
    layout->addLayout(images);

    auto *others = new QHBoxLayout;
    others->setSpacing(16);
    auto *link = new HyperlinkLabel(QUrl(QStringLiteral("https://example.org")), QStringLiteral("Example link"), &window);
    auto *underlined = new HyperlinkLabel(QStringLiteral("Underlined link"), &window);
    underlined->setUnderlineVisible(true);
    auto *letter = new AvatarWidget(&window);
    letter->setText(QStringLiteral("zoe"));
    letter->setRadius(24);
    auto *small = new AvatarWidget(&window);
    small->setText(QStringLiteral("Mia"));
    small->setRadius(12);
    // The source is 3:2 and not square, so the picture shows how an avatar fits such an image.
    auto *face = new AvatarWidget(fixtures::twoColourImage(300, 200, QColor("#ff8c00"), QColor("#009faa")), &window);
    face->setRadius(24);
    auto *pixmap = new PixmapLabel(&window);
    pixmap->setPixmap(QPixmap::fromImage(fixtures::twoColourImage(48, 24, QColor("#6b4c9a"), QColor("#c42b1c"))));
    others->addWidget(link);
    others->addWidget(underlined);
    others->addWidget(letter);
    others->addWidget(small);
    others->addWidget(face);
    others->addWidget(pixmap);
    others->addStretch(1);
    layout->addLayout(others);

    window.resize(640, 640);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Checked after layout, so this also proves that the row neither stretched nor squeezed the
    // scaled images.
    QCOMPARE(square->size(), QSize(120, 120));
    QCOMPARE(cover->size(), QSize(112, 63));

    const QImage shot = window.grab().toImage();
    QVERIFY(shot.save(dark ? "label_dark.png" : "label_light.png"));
}

QTEST_MAIN(tst_X11Label)
#include "tst_x11_label.moc"
