#include "paint_recorder.h"
#include "teaching_tip_fixture.h"

#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/teaching_tip.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

using lumetta::ImagePosition;
using lumetta::Theme;
using tipfix::Tail;

namespace {

// 40 x 20: an image scaled to a height h is 2h wide.
QImage picture()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 30));
    return image;
}

struct Radii
{
    int tl, tr, bl, br;
    bool operator==(const Radii &o) const { return tl == o.tl && tr == o.tr && bl == o.bl && br == o.br; }
};

Radii radiiOf(const ImageLabel *label)
{
    return {label->topLeftRadius(), label->topRightRadius(), label->bottomLeftRadius(), label->bottomRightRadius()};
}

char *toString(const Radii &r)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3, %4)").arg(r.tl).arg(r.tr).arg(r.bl).arg(r.br));
}

} // namespace

Q_DECLARE_METATYPE(Radii)

// The content view that puts its image away from the tail, and the bubble that
// paints body and tail behind it.
class tst_TeachingTipView : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(lumetta::setTheme(Theme::LIGHT));
        QCursor::setPos(10, 10);
    }
    void cleanupTestCase() { lumetta::setTheme(Theme::LIGHT); }

    void imageSide_data();
    void imageSide();
    void noImage_data();
    void noImage();
    void closeButton();
    void viewPaintsNothing();
    void bubbleColours_data();
    void bubbleColours();
    void setView();
};

void tst_TeachingTipView::imageSide_data()
{
    QTest::addColumn<Tail>("tail");
    QTest::addColumn<ImagePosition>("side");
    QTest::addColumn<Radii>("radii");

    const Radii top{8, 8, 0, 0}, bottom{0, 0, 8, 8}, left{8, 0, 8, 0}, right{0, 8, 0, 8};
    for (Tail tail : tipfix::allTails()) {
        const ImagePosition side = lumetta::TeachingTipManager::make(tail)->imagePosition();
        const Radii r = side == ImagePosition::TOP      ? top
                        : side == ImagePosition::BOTTOM ? bottom
                        : side == ImagePosition::LEFT   ? left
                                                        : right;
        QTest::newRow(tipfix::tailName(tail)) << tail << side << r;
    }
}

void tst_TeachingTipView::imageSide()
{
    QFETCH(Tail, tail);
    QFETCH(ImagePosition, side);
    QFETCH(Radii, radii);

    QWidget host;
    TeachingTipView view(QStringLiteral("Title"), QStringLiteral("Some content text"), {}, picture(), true, tail,
                         &host);
    ImageLabel *image = view.imageLabel;
    QVERIFY(!image->isHidden());
    QCOMPARE(radiiOf(image), radii);
    const int rowHeight = view.viewLayout->sizeHint().height();

    switch (side) {
    case ImagePosition::TOP:
    case ImagePosition::BOTTOM:
        QCOMPARE(view.vBoxLayout->count(), 2);
        QCOMPARE(view.vBoxLayout->indexOf(image), side == ImagePosition::TOP ? 0 : 1);
        QCOMPARE(view.vBoxLayout->itemAt(side == ImagePosition::TOP ? 1 : 0)->layout(), view.viewLayout);
        QCOMPARE(view.hBoxLayout->count(), 0);
        // Across the view's inner width.
        QCOMPARE(image->width(), view.viewLayout->sizeHint().width());
        break;
    case ImagePosition::LEFT:
    case ImagePosition::RIGHT: {
        // One row: the image beside the content row, as tall as the text block.
        QCOMPARE(view.vBoxLayout->count(), 1);
        QCOMPARE(view.vBoxLayout->itemAt(0)->layout(), view.hBoxLayout);
        QCOMPARE(view.hBoxLayout->count(), 2);
        const int imageIndex = side == ImagePosition::LEFT ? 0 : 1;
        QCOMPARE(view.hBoxLayout->indexOf(image), imageIndex);
        QCOMPARE(view.hBoxLayout->itemAt(1 - imageIndex)->layout(), view.viewLayout);
        QCOMPARE(image->height(), rowHeight);
        QCOMPARE(image->width(), 2 * rowHeight);
        break;
    }
    }

    // Shown again and again, the image keeps its size.
    const QSize before = image->size();
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    view.hide();
    view.show();
    QCOMPARE(image->size(), before);
    QCOMPARE(image->parentWidget(), &view);
}

void tst_TeachingTipView::noImage_data()
{
    QTest::addColumn<Tail>("tail");
    for (Tail tail : tipfix::allTails())
        QTest::newRow(tipfix::tailName(tail)) << tail;
}

void tst_TeachingTipView::noImage()
{
    QFETCH(Tail, tail);

    TeachingTipView view(QStringLiteral("Title"), QStringLiteral("Content"), {}, {}, true, tail);
    TeachingTipView plain(QStringLiteral("Title"), QStringLiteral("Content"), {}, {}, true, Tail::NONE);
    QVERIFY(view.imageLabel->isHidden());
    QVERIFY(view.imageLabel->isNull());
    // No gap where the image would be, whatever the side.
    QCOMPARE(view.sizeHint(), plain.sizeHint());
    QCOMPARE(view.vBoxLayout->sizeHint().height(), view.viewLayout->sizeHint().height() + 2);
}

void tst_TeachingTipView::closeButton()
{
    QWidget host;
    TeachingTipView closable(QStringLiteral("Title"), QStringLiteral("Content"), {}, {}, true, Tail::BOTTOM, &host);
    TeachingTipView fixed(QStringLiteral("Title"), QStringLiteral("Content"), {}, {}, false);
    QVERIFY(!closable.closeButton->isHidden());
    QVERIFY(fixed.closeButton->isHidden());
    QCOMPARE(closable.manager->metaObject()->className(), "lumetta::BottomTailTeachingTipManager");

    QSignalSpy closed(&closable, &FlyoutView::closed);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QTest::mouseClick(closable.closeButton, Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
}

void tst_TeachingTipView::viewPaintsNothing()
{
    TeachingTipView view(QStringLiteral("Title"), QStringLiteral("Content"), lumetta::SorvelIcon::INFO);
    view.resize(view.sizeHint());
    QVERIFY(paintrec::record(&view).isEmpty());
    // The flyout view it derives from paints its card.
    FlyoutView flyoutView(QStringLiteral("Title"), QStringLiteral("Content"));
    flyoutView.resize(flyoutView.sizeHint());
    QCOMPARE(paintrec::record(&flyoutView).size(), 1);
}

void tst_TeachingTipView::bubbleColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("border");
    QTest::newRow("light") << false << QColor(248, 248, 248) << QColor(0, 0, 0, 17);
    QTest::newRow("dark") << true << QColor(40, 40, 40) << QColor(23, 23, 23);
}

void tst_TeachingTipView::bubbleColours()
{
    QFETCH(bool, dark);
    QFETCH(QColor, fill);
    QFETCH(QColor, border);

    // Built in the other theme: the colours come from the theme at each paint.
    QVERIFY(lumetta::setTheme(dark ? Theme::LIGHT : Theme::DARK));
    TeachTipBubble bubble(new tipfix::SizedView(QSize(0, 0)), Tail::TOP);
    bubble.resize(200, 100);
    paintrec::record(&bubble);
    QVERIFY(lumetta::setTheme(dark ? Theme::DARK : Theme::LIGHT));

    const QList<paintrec::Shape> shapes = paintrec::record(&bubble);
    QCOMPARE(shapes.size(), 1);
    QCOMPARE(shapes.first().brushColor(), fill);
    QCOMPARE(shapes.first().penColor(), border);
    QCOMPARE(shapes.first().pen.widthF(), 1.0);

    // On screen: the body's inside in the fill, the tail's strip beside the tail clear.
    bubble.setAttribute(Qt::WA_TranslucentBackground);
    const QImage shot = bubble.grab().toImage();
    QCOMPARE(shot.pixelColor(100, 50), fill);
    QCOMPARE(shot.pixelColor(100, 5), fill); // inside the tail
    QCOMPARE(shot.pixelColor(20, 3).alpha(), 0);
}

void tst_TeachingTipView::setView()
{
    auto *first = new tipfix::SizedView(QSize(120, 40));
    TeachTipBubble bubble(first, Tail::LEFT);
    QPointer<FlyoutViewBase> old = first;

    // The view already there, or none, changes nothing.
    bubble.setView(first);
    bubble.setView(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(old);
    QCOMPARE(bubble.view, first);
    QCOMPARE(bubble.hBoxLayout->indexOf(first), 0);

    auto *second = new tipfix::SizedView(QSize(200, 60));
    bubble.setView(second);
    QCOMPARE(bubble.view, second);
    QCOMPARE(bubble.hBoxLayout->indexOf(first), -1);
    QCOMPARE(bubble.hBoxLayout->indexOf(second), 0);
    QCOMPARE(bubble.hBoxLayout->count(), 1);
    QCOMPARE(second->parentWidget(), &bubble);
    QCOMPARE(bubble.hBoxLayout->contentsMargins(), QMargins(8, 0, 0, 0));
    // Still there until the event loop runs.
    QVERIFY(old);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);
    QCOMPARE(bubble.sizeHint(), QSize(208, 60));
}

QTEST_MAIN(tst_TeachingTipView)
#include "tst_teaching_tip_view.moc"
