/*
 * Opens acrylic flyouts and tool tips over a backdrop and checks which part of the screen they
 * took as their picture. acrylic::grabbedAt gives the position a picture was grabbed from, so a
 * grab from the wrong place is noticed, not only one of the wrong size. Flyouts grab inside exec,
 * tool tips at each show. A flyout whose view has no acrylic brush still opens, and one created
 * without a target is only built.
 */
#include "acrylic_probe.h"

#include "toolkit/components/material/acrylic_flyout.h"
#include "toolkit/components/material/acrylic_tool_tip.h"
#include "toolkit/components/widgets/button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <stdexcept>

using lumetta::FlyoutAnimationType;

namespace {

// Adds nothing but its type, by which the test of create can tell whether the class named in the
// template argument was built.
class DerivedFlyout : public AcrylicFlyout
{
public:
    using AcrylicFlyout::AcrylicFlyout;
};

// A plain view with content of a known size.
class PlainView : public FlyoutViewBase
{
public:
    PlainView()
    {
        auto *layout = new QHBoxLayout(this);
        auto *label = new QLabel(QStringLiteral("plain"));
        label->setFixedSize(120, 40);
        layout->addWidget(label);
    }
};

} // namespace

class tst_AcrylicFlyout : public QObject
{
    Q_OBJECT

private slots:
    // The tool tip filter test moves the pointer, so it is put back to one place before each test
    // function.
    void init() { QCursor::setPos(400, 400); }

    void grabsWhereItShows();
    void plainViewGrabsNothing();
    void createWithoutTarget();
    void createBuildsTheCallingClass();
    void closeButtonCloses();
    void unknownTypeStaysHidden();
    void toolTipGrabsAtEveryShow();
    void toolTipFilterMakesAcrylicTips();
};

void tst_AcrylicFlyout::grabsWhereItShows()
{
    acrylic::Backdrop backdrop;
    QVERIFY(backdrop.showAndWait());
    auto *view = new AcrylicFlyoutView(QStringLiteral("Title"), QStringLiteral("Content of the flyout"));
    auto *flyout = new AcrylicFlyout(view, &backdrop);
    // Traced through: asked for (250, 300), the flyout grabs at (250, 296) and comes to rest at
    // (250, 292).
    const QPoint requested(250, 300);
    flyout->exec(requested, FlyoutAnimationType::DROP_DOWN);
    const QPixmap grabbed = view->acrylicBrush.originalImage;
    // The grab covers the whole flyout window, not just the view: the flyout's layout adds 30 px
    // to the width and 28 px to the height.
    QCOMPARE(grabbed.size(), view->sizeHint() + QSize(30, 28));
    QCOMPARE(grabbed.size(), flyout->layout()->sizeHint());
    // The position kept on the screen lies 4 px above the requested one.
    QCOMPARE(acrylic::grabbedAt(grabbed), requested - QPoint(0, 4));
    QVERIFY(flyout->isVisible());
    // The manager keeps the adjusted point on the screen once more.
    QTRY_COMPARE(flyout->pos(), requested - QPoint(0, 8));
    flyout->close();
}

void tst_AcrylicFlyout::plainViewGrabsNothing()
{
    acrylic::Backdrop backdrop;
    QVERIFY(backdrop.showAndWait());
    auto *flyout = new AcrylicFlyout(new PlainView, &backdrop);
    flyout->exec(QPoint(250, 300), FlyoutAnimationType::NONE);
    QVERIFY(flyout->isVisible());
    QVERIFY(flyout->aniManager);
    // With the plain view and no animation the 4 px shift shows once, 300 to 296, where
    // grabsWhereItShows ends 8 px higher.
    QTRY_COMPARE(flyout->pos(), QPoint(250, 296));
    flyout->close();
}

void tst_AcrylicFlyout::createWithoutTarget()
{
    AcrylicFlyout *flyout = AcrylicFlyout::create(QStringLiteral("T"), QStringLiteral("C"));
    QVERIFY(!flyout->isVisible());
    auto *view = qobject_cast<AcrylicFlyoutView *>(flyout->view);
    QVERIFY(view);
    QVERIFY(view->acrylicBrush.originalImage.isNull());
    QVERIFY(!flyout->aniManager);
    // Never shown and so never closed, and given no parent, the flyout has to be deleted by hand.
    delete flyout;
}

void tst_AcrylicFlyout::createBuildsTheCallingClass()
{
    acrylic::Backdrop backdrop;
    QVERIFY(backdrop.showAndWait());
    // A target is passed this time, here a point, so create also opens the flyout and the grab is
    // there when it returns: y 200 less 4 gives 196.
    DerivedFlyout *flyout = AcrylicFlyout::create<DerivedFlyout>(
        QStringLiteral("T"), QStringLiteral("C"), {}, {}, false, QPoint(200, 200), &backdrop);
    QVERIFY(dynamic_cast<DerivedFlyout *>(flyout));
    QVERIFY(flyout->isVisible());
    auto *view = static_cast<AcrylicFlyoutView *>(flyout->view);
    QCOMPARE(acrylic::grabbedAt(view->acrylicBrush.originalImage), QPoint(200, 196));
    flyout->close();
}

void tst_AcrylicFlyout::closeButtonCloses()
{
    acrylic::Backdrop backdrop;
    QVERIFY(backdrop.showAndWait());
    AcrylicFlyout *flyout = AcrylicFlyout::create(QStringLiteral("T"), QStringLiteral("C"), {}, {}, true,
                                                  QPoint(200, 200), &backdrop);
    QPointer<AcrylicFlyout> guard(flyout);
    QSignalSpy closed(flyout, &Flyout::closed);
    auto *view = static_cast<AcrylicFlyoutView *>(flyout->view);
    QVERIFY(view->closeButton->isVisible());
    view->closeButton->click();
    // The signal comes during the click itself, while the deletion may follow later through the
    // event loop; so the count is compared at once and the guard is polled.
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY(!guard);
}

void tst_AcrylicFlyout::unknownTypeStaysHidden()
{
    auto *view = new AcrylicFlyoutViewBase;
    AcrylicFlyout flyout(view);
    // 17 names no animation type. exec throws to its caller before it makes a manager, grabs or
    // shows anything, unlike the menus, whose exec logs the error and returns.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, flyout.exec(QPoint(100, 100), FlyoutAnimationType(17)));
    QVERIFY(!flyout.isVisible());
    QVERIFY(!flyout.aniManager);
    QVERIFY(view->acrylicBrush.originalImage.isNull());
}

// Each appearance shows what lies under its box now, not the old picture.
void tst_AcrylicFlyout::toolTipGrabsAtEveryShow()
{
    acrylic::Backdrop backdrop;
    QVERIFY(backdrop.showAndWait());
    AcrylicToolTip tip(QStringLiteral("An acrylic tip"), &backdrop);
    auto *container = qobject_cast<AcrylicToolTipContainer *>(tip.container);
    QVERIFY(container);
    QVERIFY(container->property("transparent").toBool());
    QCOMPARE(container->objectName(), QStringLiteral("container"));
    for (const QPoint &at : {QPoint(100, 100), QPoint(300, 420)}) {
        tip.move(at);
        tip.show();
        const QPixmap grabbed = container->acrylicBrush.originalImage;
        // The box only: the shadow margins are not grabbed.
        QCOMPARE(grabbed.size(), container->size());
        // The container's position is relative to the tip, so it is added to the tip's own: a tip
        // at (100, 100) grabs from (112, 108).
        QCOMPARE(acrylic::grabbedAt(grabbed), at + container->pos());
        QCOMPARE(container->pos(), QPoint(12, 8));
        tip.hide();
    }
}

void tst_AcrylicFlyout::toolTipFilterMakesAcrylicTips()
{
    acrylic::Backdrop backdrop(Qt::white);
    QVERIFY(backdrop.showAndWait());
    auto *button = new PushButton(QStringLiteral("hover me"), &backdrop);
    button->move(300, 300);
    button->show();
    button->setToolTip(QStringLiteral("Acrylic tip"));
    auto *filter = new AcrylicToolTipFilter(button, 10);
    button->installEventFilter(filter);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
    // The enter event is sent by hand; the real pointer is put on the same spot so that both agree
    // about where the mouse is.
    QCursor::setPos(button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &enter);
    QTRY_VERIFY(filter->toolTipWindow() && filter->toolTipWindow()->isVisible());
    auto *tip = qobject_cast<AcrylicToolTip *>(filter->toolTipWindow());
    QVERIFY(tip);
    QCOMPARE(tip->text(), QStringLiteral("Acrylic tip"));
    // The tip hangs on the button's window, not on the button.
    QCOMPARE(tip->parentWidget(), &backdrop);
    auto *container = static_cast<AcrylicToolTipContainer *>(tip->container);
    QCOMPARE(container->acrylicBrush.originalImage.toImage().pixelColor(5, 5), QColor(Qt::white));
    // Over white under the light tint the box stays white.
    const QImage box = container->grab().toImage();
    // Sampled 3 px below the top edge to keep clear of the text; the colour only has to come near
    // white, as the tint may shift it a little.
    QVERIFY2(acrylic::near(box.pixelColor(box.width() / 2, 3), QColor(Qt::white), 8),
             qPrintable(box.pixelColor(box.width() / 2, 3).name()));
}

QTEST_MAIN(tst_AcrylicFlyout)
#include "tst_acrylic_flyout.moc"
