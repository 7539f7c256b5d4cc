#include "support/seen_rect.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/scroll_area.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QScrollBar>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

using lumetta::SmoothMode;

namespace {

QWheelEvent wheel(QPoint angle)
{
    return QWheelEvent(QPointF(50, 50), QPointF(150, 150), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
}

// Content of the given size inside a 300 x 300 area.
template <typename Area>
std::unique_ptr<Area> makeArea(QSize content, Area *area)
{
    std::unique_ptr<Area> owner(area);
    auto *widget = new QWidget;
    widget->setFixedSize(content);
    owner->setWidget(widget);
    owner->resize(300, 300);
    owner->show();
    return owner;
}

} // namespace

Q_DECLARE_METATYPE(SmoothMode)

class tst_ScrollArea : public QObject
{
    Q_OBJECT

private slots:
    void scrollAreaOverlayMirrorsNative();
    void scrollAreaWheel_data();
    void scrollAreaWheel();
    void scrollAreaPolicies_data();
    void scrollAreaPolicies();
    void singleDirectionWheel_data();
    void singleDirectionWheel();
    void singleDirectionKeys_data();
    void singleDirectionKeys();
    void smoothScrollAreaWheelAndAnimation();
    void transparentBackground_data();
    void transparentBackground();
    void barArea_data();
    void barArea();
    void barMovesNothing_data();
    void barMovesNothing();
    void wheelOverBar_data();
    void wheelOverBar();
    void controlReachedByTab_data();
    void controlReachedByTab();
    void focusKeptInSight_data();
    void focusKeptInSight();
    void hiddenWithTheFocusKeepsPlace_data();
    void hiddenWithTheFocusKeepsPlace();
};

void tst_ScrollArea::scrollAreaOverlayMirrorsNative()
{
    auto area = makeArea(QSize(280, 2000), new ScrollArea);
    QVERIFY(QTest::qWaitForWindowExposed(area.get()));
    SmoothScrollBar *bar = area->scrollDelagate->vScrollBar;
    QScrollBar *native = area->verticalScrollBar();
    QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QTRY_VERIFY(bar->maximum() > 0);
    QCOMPARE(bar->maximum(), native->maximum());
    QVERIFY(bar->isVisible());
    QVERIFY(!area->scrollDelagate->hScrollBar->isVisible());
    QCOMPARE(bar->parentWidget(), area.get());

    native->setValue(300);
    QCOMPARE(bar->value(), 300);
    QCOMPARE(area->widget()->y(), -300);

    // Paging by the arrows runs the other way, animated.
    QTest::mouseClick(bar->groove->downButton, Qt::LeftButton);
    QTRY_COMPARE(native->value(), 350);
    QTest::mouseClick(bar->groove->upButton, Qt::LeftButton);
    QTRY_COMPARE(native->value(), 300);
    QCOMPARE(area->widget()->y(), -300);
}

void tst_ScrollArea::scrollAreaWheel_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("down from the top glides") << 0 << QPoint(0, -120) << "glide down";
    QTest::newRow("up at the top is left to the parents") << 0 << QPoint(0, 120) << "propagates";
    QTest::newRow("up from the middle glides") << 500 << QPoint(0, 120) << "glide up";
    // No horizontal range: the ordinary handling takes the turn, unsmoothed.
    QTest::newRow("diagonal without horizontal range") << 500 << QPoint(-30, -120) << "at once";
}

void tst_ScrollArea::scrollAreaWheel()
{
    QFETCH(int, start);
    QFETCH(QPoint, angle);
    QFETCH(QString, outcome);

    auto area = makeArea(QSize(280, 2000), new ScrollArea);
    QVERIFY(QTest::qWaitForWindowExposed(area.get()));
    QScrollBar *native = area->verticalScrollBar();
    native->setValue(start);

    QWheelEvent e = wheel(angle);
    QApplication::sendEvent(area->viewport(), &e);
    lumetta::SmoothScroll &glide = *area->scrollDelagate->verticalSmoothScroll;
    const bool glides = outcome.startsWith("glide");
    QCOMPARE(glide.smoothMoveTimer->isActive(), glides);
    QCOMPARE(e.isAccepted(), outcome != "propagates");
    if (glides) {
        QCOMPARE(native->value(), start);
        QTRY_VERIFY_WITH_TIMEOUT(!glide.smoothMoveTimer->isActive(), 3000);
        QVERIFY(outcome == "glide down" ? native->value() > start : native->value() < start);
    } else if (outcome == "at once") {
        QVERIFY(native->value() > start);
    } else {
        QCOMPARE(native->value(), start);
    }
    QCOMPARE(area->scrollDelagate->vScrollBar->value(), native->value());
}

void tst_ScrollArea::scrollAreaPolicies_data()
{
    QTest::addColumn<Qt::ScrollBarPolicy>("policy");
    QTest::addColumn<QSize>("content");
    QTest::addColumn<bool>("overlayVisible");
    QTest::newRow("always off with wide content") << Qt::ScrollBarAlwaysOff << QSize(2000, 200) << false;
    QTest::newRow("always on with wide content") << Qt::ScrollBarAlwaysOn << QSize(2000, 200) << true;
    QTest::newRow("always on without overflow") << Qt::ScrollBarAlwaysOn << QSize(200, 200) << false;
    QTest::newRow("as needed with wide content") << Qt::ScrollBarAsNeeded << QSize(2000, 200) << true;
}

void tst_ScrollArea::scrollAreaPolicies()
{
    QFETCH(Qt::ScrollBarPolicy, policy);
    QFETCH(QSize, content);
    QFETCH(bool, overlayVisible);

    auto area = makeArea(content, new ScrollArea);
    area->setHorizontalScrollBarPolicy(policy);
    QVERIFY(QTest::qWaitForWindowExposed(area.get()));
    QCoreApplication::processEvents();
    QCOMPARE(area->QAbstractScrollArea::horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QCOMPARE(area->scrollDelagate->hScrollBar->isVisible(), overlayVisible);

    // The same through the animated area.
    auto smooth = makeArea(content, new SmoothScrollArea);
    smooth->setHorizontalScrollBarPolicy(policy);
    QCoreApplication::processEvents();
    QCOMPARE(smooth->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(smooth->delegate->hScrollBar->isVisible(), overlayVisible);
}

void tst_ScrollArea::singleDirectionWheel_data()
{
    QTest::addColumn<Qt::Orientation>("orient");
    QTest::addColumn<SmoothMode>("mode");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("notch glides") << Qt::Vertical << SmoothMode::LINEAR << QPoint(0, -120) << "glide";
    QTest::newRow("horizontal component drops the turn") << Qt::Vertical << SmoothMode::LINEAR << QPoint(30, -120)
                                                         << "nothing";
    QTest::newRow("fine turn scrolls at once") << Qt::Vertical << SmoothMode::LINEAR << QPoint(0, -60) << "at once";
    QTest::newRow("no smoothing scrolls at once") << Qt::Vertical << SmoothMode::NO_SMOOTH << QPoint(0, -120)
                                                  << "at once";
    QTest::newRow("at the end still accepted") << Qt::Vertical << SmoothMode::LINEAR << QPoint(0, 60) << "nothing";
    QTest::newRow("horizontal area: vertical notch glides") << Qt::Horizontal << SmoothMode::LINEAR
                                                            << QPoint(0, -120) << "glide";
    QTest::newRow("horizontal area: horizontal turn does nothing") << Qt::Horizontal << SmoothMode::LINEAR
                                                                   << QPoint(-120, 0) << "nothing";
}

void tst_ScrollArea::singleDirectionWheel()
{
    QFETCH(Qt::Orientation, orient);
    QFETCH(SmoothMode, mode);
    QFETCH(QPoint, angle);
    QFETCH(QString, outcome);

    auto area = makeArea(QSize(2000, 2000), new SingleDirectionScrollArea(nullptr, orient));
    QVERIFY(QTest::qWaitForWindowExposed(area.get()));
    area->setSmoothMode(mode);
    QScrollBar *native = orient == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
    QScrollBar *other = orient == Qt::Vertical ? area->horizontalScrollBar() : area->verticalScrollBar();
    QVERIFY(area->vScrollBar->isVisible());
    QVERIFY(area->hScrollBar->isVisible());

    // Wheel events arrive accepted; none of these may reach the parents.
    QWheelEvent e = wheel(angle);
    QApplication::sendEvent(area->viewport(), &e);
    QVERIFY(e.isAccepted());
    QCOMPARE(area->smoothScroll->smoothMoveTimer->isActive(), outcome == "glide");
    if (outcome == "at once")
        QVERIFY(native->value() > 0);
    else
        QCOMPARE(native->value(), 0);
    if (outcome == "glide") {
        QTRY_VERIFY_WITH_TIMEOUT(!area->smoothScroll->smoothMoveTimer->isActive(), 3000);
        QVERIFY(native->value() > 0);
    }
    QCOMPARE(other->value(), 0);
    SmoothScrollBar *overlay = orient == Qt::Vertical ? area->vScrollBar : area->hScrollBar;
    QCOMPARE(overlay->value(), native->value());
}

void tst_ScrollArea::singleDirectionKeys_data()
{
    QTest::addColumn<Qt::Orientation>("orient");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("moves");
    QTest::newRow("left") << Qt::Vertical << int(Qt::Key_Left) << false << false;
    QTest::newRow("right") << Qt::Horizontal << int(Qt::Key_Right) << false << false;
    QTest::newRow("down") << Qt::Vertical << int(Qt::Key_Down) << true << true;
    QTest::newRow("page down") << Qt::Horizontal << int(Qt::Key_PageDown) << true << true;
}

void tst_ScrollArea::singleDirectionKeys()
{
    QFETCH(Qt::Orientation, orient);
    QFETCH(int, key);
    QFETCH(bool, vertical);
    QFETCH(bool, moves);

    auto area = makeArea(QSize(2000, 2000), new SingleDirectionScrollArea(nullptr, orient));
    QVERIFY(QTest::qWaitForWindowExposed(area.get()));
    area->horizontalScrollBar()->setValue(100);
    area->verticalScrollBar()->setValue(100);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    press.setAccepted(false);
    QApplication::sendEvent(area.get(), &press);
    QScrollBar *bar = vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
    QCOMPARE(bar->value() != 100, moves);
    QCOMPARE(area->horizontalScrollBar()->value(), 100);
}

void tst_ScrollArea::smoothScrollAreaWheelAndAnimation()
{
    auto area = makeArea(QSize(2000, 2000), new SmoothScrollArea);
    QVERIFY(QTest::qWaitForWindowExposed(area.get()));
    area->setScrollAnimation(Qt::Vertical, 300, QEasingCurve::Linear);
    QCOMPARE(area->delegate->vScrollBar->duration, 300);
    QCOMPARE(area->delegate->vScrollBar->ani->easingCurve().type(), QEasingCurve::Linear);
    QCOMPARE(area->delegate->hScrollBar->duration, 500);
    QCOMPARE(area->delegate->hScrollBar->ani->easingCurve().type(), QEasingCurve::OutCubic);

    QWheelEvent e = wheel(QPoint(0, -120));
    QApplication::sendEvent(area->viewport(), &e);
    QVERIFY(e.isAccepted());
    QCOMPARE(area->delegate->vScrollBar->targetValue(), 120);
    QTRY_COMPARE(area->verticalScrollBar()->value(), 120);

    QWheelEvent h = wheel(QPoint(-120, 0));
    QApplication::sendEvent(area->viewport(), &h);
    QTRY_COMPARE(area->horizontalScrollBar()->value(), 120);
    QCOMPARE(area->verticalScrollBar()->value(), 120);
}

void tst_ScrollArea::transparentBackground_data()
{
    QTest::addColumn<bool>("withContent");
    QTest::newRow("with content") << true;
    QTest::newRow("without content") << false;
}

void tst_ScrollArea::transparentBackground()
{
    QFETCH(bool, withContent);
    ScrollArea area;
    SingleDirectionScrollArea single;
    SmoothScrollArea smooth;
    if (withContent) {
        area.setWidget(new QWidget);
        single.setWidget(new QWidget);
        smooth.setWidget(new QWidget);
    }
    area.enableTransparentBackground();
    single.enableTransparentBackground();
    smooth.enableTransparentBackground();
    for (QScrollArea *a : {static_cast<QScrollArea *>(&area), static_cast<QScrollArea *>(&single),
                           static_cast<QScrollArea *>(&smooth)}) {
        QCOMPARE(a->styleSheet(), QString("QScrollArea{border: none; background: transparent}"));
        if (withContent)
            QCOMPARE(a->widget()->styleSheet(), QString("QWidget{background: transparent}"));
    }
}

namespace {

QRect inArea(const ScrollArea &area, const QWidget *widget)
{
    return QRect(widget->mapTo(&area, QPoint(0, 0)), widget->size());
}

// Why the control is not seen whole: outside the view, under an overlay
// scroll bar or under a bar.
QStringList coveredParts(const ScrollArea &area, const QWidget *control)
{
    QStringList found;
    const QRect rect = inArea(area, control);
    if (!area.viewport()->geometry().contains(rect))
        found << QStringLiteral("out of sight at ") + QDebug::toString(rect);
    for (const ScrollBar *bar : area.findChildren<ScrollBar *>(Qt::FindDirectChildrenOnly)) {
        if (bar->isVisible() && bar->geometry().intersects(rect))
            found << QStringLiteral("under a scroll bar at ") + QDebug::toString(rect);
    }
    for (const InfoBar *bar : area.findChildren<InfoBar *>(Qt::FindDirectChildrenOnly)) {
        if (bar->isVisible() && !bar->isAncestorOf(control) && bar->geometry().intersects(rect))
            found << QStringLiteral("under the bar at ") + QDebug::toString(rect);
    }
    return found;
}

// A page as the application's: a header above the view, cards below.
struct Page
{
    explicit Page(int height, int header = 0)
    {
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        for (int i = 0; i < 12; ++i) {
            cards << new QPushButton(QStringLiteral("Card %1").arg(i));
            cards.last()->setFixedHeight(60);
            layout->addWidget(cards.last());
        }
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.setViewportMargins(0, header, 0, 0);
        if (header > 0) {
            title = new QLabel(QStringLiteral("Task"), &area);
            title->setGeometry(30, 20, 200, header - 30);
        }
        area.resize(500, height);
        area.show();
    }

    InfoBar *lasting(int i)
    {
        return InfoBar::warning(QStringLiteral("Task database locked %1").arg(i),
                                QStringLiteral("Another program is holding the task database."),
                                lumetta::InfoBarOptions().setOrient(Qt::Vertical).setDuration(-1).setParent(&area));
    }

    ScrollArea area;
    QLabel *title = nullptr;
    QList<QPushButton *> cards;
};

} // namespace

void tst_ScrollArea::barArea_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("header");
    QTest::addColumn<int>("lasting");
    QTest::addColumn<bool>("folds");
    QTest::newRow("one bar below a header") << 600 << 90 << 1 << false;
    QTest::newRow("one bar, no header") << 600 << 0 << 1 << false;
    // One bar on show however much room there is.
    QTest::newRow("three in a tall page") << 1000 << 140 << 3 << true;
    QTest::newRow("three in a short page") << 460 << 140 << 3 << true;
    QTest::newRow("none") << 600 << 90 << 0 << false;
}

// The lasting bars stand at the page's foot, one on show, the view ending
// above it: no bar over the header or over the view, at most its share of
// the page's height, the rest folded into one line at its foot, over
// nothing of it. A bar that
// lasts a moment floats at the foot, above the band.
// Once the bars are gone the view has its own margins back.
void tst_ScrollArea::barArea()
{
    QFETCH(int, height);
    QFETCH(int, header);
    QFETCH(int, lasting);
    QFETCH(bool, folds);
    Page page(height, header);
    lumetta::InfoBarArea *area = page.area.enableInfoBarArea();
    QCOMPARE(page.area.enableInfoBarArea(), area);
    QCOMPARE(lumetta::InfoBarArea::of(&page.area), area);
    QVERIFY(QTest::qWaitForWindowExposed(&page.area));
    QList<QPointer<InfoBar>> bars;
    for (int i = 0; i < lasting; ++i)
        bars << page.lasting(i);
    QPointer<InfoBar> moment = InfoBar::success(QStringLiteral("Task created"), QStringLiteral("Please check"),
                                                lumetta::InfoBarOptions().setDuration(5000).setPosition(
                                                    lumetta::InfoBarPosition::BOTTOM).setParent(&page.area));

    // In place at once: no turn of the event loop.
    const auto viewTop = [&] { return page.area.viewport()->geometry().top() - page.area.frameWidth(); };
    const auto viewFoot = [&] { return page.area.viewport()->geometry().bottom() + 1 + page.area.frameWidth(); };
    QCOMPARE(viewTop(), header);
    QCOMPARE(viewFoot(), page.area.height() - area->height());
    QCOMPARE(area->bars().size(), lasting);
    QVERIFY(!area->holds(moment));
    QVERIFY(lumetta::InfoBarManager::find(lumetta::InfoBarPosition::BOTTOM)->infoBars(&page.area).contains(moment));
    QCOMPARE(area->foldedCount() > 0, folds);
    QCOMPARE(area->foldButton()->isVisible(), folds);
    if (lasting == 0)
        QCOMPARE(area->height(), 0);
    QVERIFY(area->shownBars().size() <= 1);
    QVERIFY2(area->height() <= (height - header) * lumetta::InfoBarArea::MAXIMUM_SHARE,
             qPrintable(QString::number(area->height())));
    QStringList faults;
    const auto check = [&] {
        QList<QWidget *> parts;
        for (InfoBar *bar : area->shownBars())
            parts << bar;
        if (area->foldButton()->isVisible())
            parts << area->foldButton();
        for (int i = 0; i < parts.size(); ++i) {
            const QRect part = parts.at(i)->geometry();
            if (part.top() < viewFoot() || part.bottom() >= page.area.height() || part.left() < 0
                || part.right() >= page.area.width())
                faults << QStringLiteral("a part out of the band at ") + QDebug::toString(part);
            if (page.title && part.intersects(page.title->geometry()))
                faults << QStringLiteral("a part over the title");
            for (int j = i + 1; j < parts.size(); ++j) {
                // The line may stand in the bar, over none of its parts.
                const bool inBar = qobject_cast<InfoBar *>(parts.at(i)) && part.contains(parts.at(j)->geometry());
                if (inBar ? !testsupport::coveredParts(parts.at(i), parts.at(j)).isEmpty()
                          : part.intersects(parts.at(j)->geometry()))
                    faults << QStringLiteral("parts over one another");
            }
        }
    };
    check();
    // The fold line brings each bar in turn, and the band stays as it was.
    QSet<InfoBar *> seen;
    for (InfoBar *bar : area->shownBars())
        seen << bar;
    for (int turn = 0; folds && turn < lasting; ++turn) {
        area->foldButton()->click();
        for (InfoBar *bar : area->shownBars())
            seen << bar;
        check();
        QCOMPARE(viewFoot(), page.area.height() - area->height());
    }
    // The bar of a moment stands above the band.
    if (area->height() > 0)
        QVERIFY(moment->geometry().bottom() < viewFoot());
    QCOMPARE(seen.size(), lasting);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));

    for (const QPointer<InfoBar> &bar : bars)
        bar->close();
    QCOMPARE(area->bars().size(), 0);
    QCOMPARE(area->height(), 0);
    QCOMPARE(viewTop(), header);
    QCOMPARE(viewFoot(), page.area.height());
    QVERIFY(!area->foldButton()->isVisible());
    QTRY_VERIFY(std::none_of(bars.cbegin(), bars.cend(), [](const QPointer<InfoBar> &bar) { return bool(bar); }));
    moment->close();
}

void tst_ScrollArea::barMovesNothing_data()
{
    QTest::addColumn<int>("header");
    // Where the view is scrolled to: the top, the middle or, -1, the end.
    QTest::addColumn<int>("scroll");
    // The card with the focus; -1 for none.
    QTest::addColumn<int>("focused");
    // Whether a key gave it the focus, or a click.
    QTest::addColumn<bool>("byKey");
    QTest::newRow("at the top") << 90 << 0 << 1 << false;
    QTest::newRow("no header") << 0 << 0 << 0 << false;
    QTest::newRow("scrolled") << 90 << 200 << 4 << false;
    // The focus scrolled away from stays where it is.
    QTest::newRow("focus scrolled away") << 90 << -1 << 0 << false;
    QTest::newRow("focus scrolled away, by a key") << 90 << -1 << 0 << true;
    // At the end of the range the view has less to show once the band has
    // gone: the room stays empty rather than the content coming down.
    QTest::newRow("at the end") << 90 << -1 << -1 << false;
    QTest::newRow("at the end, focus by a key") << 90 << -1 << 11 << true;
    // Under the band that comes: clicked, it stays under the pointer; reached
    // by a key, it comes wholly back into sight.
    QTest::newRow("focus at the foot, clicked") << 90 << 0 << 4 << false;
    QTest::newRow("focus at the foot, by a key") << 90 << 0 << 4 << true;
}

// A lasting bar that comes, and one that goes, moves nothing the view shows:
// the cards stay under the pointer, and the one with the focus stays where it
// is, unless a key put the focus there and the band covers it: that one comes
// wholly back into sight.
void tst_ScrollArea::barMovesNothing()
{
    QFETCH(int, header);
    QFETCH(int, scroll);
    QFETCH(int, focused);
    QFETCH(bool, byKey);
    Page page(400, header);
    page.area.enableInfoBarArea();
    page.area.setFocusKeptInSight(true);
    QVERIFY(QTest::qWaitForWindowExposed(&page.area));
    QApplication::setActiveWindow(&page.area);
    QScrollBar *bar = page.area.verticalScrollBar();
    bar->setValue(scroll < 0 ? bar->maximum() : scroll);
    QPushButton *focus = focused >= 0 ? page.cards.at(focused) : nullptr;
    if (focus && byKey) {
        focus->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(focus->hasFocus());
    } else if (focus) {
        QTest::mouseClick(focus, Qt::LeftButton);
        QTRY_VERIFY(focus->hasFocus());
    }
    // Set again: a focus by a key scrolls the card into sight first.
    bar->setValue(scroll < 0 ? bar->maximum() : scroll);
    const auto places = [&] {
        QList<QPoint> at;
        for (const QPushButton *card : std::as_const(page.cards))
            at << card->mapTo(&page.area, QPoint(0, 0));
        return at;
    };
    const QList<QPoint> before = places();
    const bool covered = focus && byKey && page.area.viewport()->geometry().intersects(inArea(page.area, focus))
        && inArea(page.area, focus).bottom() >= page.area.height() - 120;

    QPointer<InfoBar> lasting = page.lasting(0);
    QVERIFY(page.area.infoBarArea()->height() > 0);
    if (covered) {
        const QRect rect = inArea(page.area, focus);
        QVERIFY2(page.area.viewport()->geometry().contains(rect), qPrintable(QDebug::toString(rect)));
    } else {
        QCOMPARE(places(), before);
    }
    if (focus)
        QCOMPARE(QApplication::focusWidget(), focus);
    // Scrolled to the end with the band there: its going would take the
    // content down, the view's range being shorter without it.
    if (scroll < 0)
        bar->setValue(bar->maximum());
    const QList<QPoint> shown = places();
    const int value = bar->value();
    lasting->close();
    QCOMPARE(page.area.infoBarArea()->height(), 0);
    QCOMPARE(places(), shown);
    QCOMPARE(bar->value(), value);
    // Scrolled back, the view takes the room the band left: at the top it
    // ends where the band stood.
    bar->setValue(0);
    QCOMPARE(page.area.viewport()->geometry().bottom() + 1 + page.area.frameWidth(), page.area.height());
}

void tst_ScrollArea::wheelOverBar_data()
{
    QTest::addColumn<QString>("over");
    QTest::newRow("a bar") << "bar";
    QTest::newRow("a bar's close button") << "close button";
    QTest::newRow("the header") << "header";
    QTest::newRow("the view") << "view";
}

// The wheel over what stands above the view scrolls the view, as over it.
void tst_ScrollArea::wheelOverBar()
{
    QFETCH(QString, over);
    Page page(400, 90);
    page.area.enableInfoBarArea();
    QVERIFY(QTest::qWaitForWindowExposed(&page.area));
    InfoBar *bar = page.lasting(0);
    QWidget *target = over == "bar" ? static_cast<QWidget *>(bar)
        : over == "close button"    ? static_cast<QWidget *>(bar->closeButton)
        : over == "header"          ? static_cast<QWidget *>(page.title)
                                    : page.area.viewport();
    const QPoint at = target->rect().center();
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    // As the window system's: only such a turn goes on to the parents (and
    // sendEvent would take that mark off).
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(target, &e);
    QVERIFY(e.isAccepted());
    QTRY_VERIFY(page.area.verticalScrollBar()->value() > 0);
    bar->close();
}

void tst_ScrollArea::controlReachedByTab_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("wide");
    // Qt brings a text control's cursor into sight, not the control.
    for (const char *control : {"line edit", "spin box", "text edit", "button"}) {
        QTest::addRow("%s at the foot", control) << QString::fromLatin1(control) << false;
        QTest::addRow("%s above the sideways scroll bar", control) << QString::fromLatin1(control) << true;
    }
}

// Tab into a control below the view: it comes whole into sight, clear of the
// overlay scroll bars.
void tst_ScrollArea::controlReachedByTab()
{
    QFETCH(QString, control);
    QFETCH(bool, wide);
    ScrollArea area;
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *first = new QPushButton(QStringLiteral("First"));
    layout->addWidget(first);
    layout->addSpacing(420);
    QWidget *target = nullptr;
    if (control == "line edit")
        target = new QLineEdit(QStringLiteral("Evening news"));
    else if (control == "spin box")
        target = new QSpinBox;
    else if (control == "text edit")
        target = new QPlainTextEdit(QStringLiteral("Cookie: a=1"));
    else
        target = new QPushButton(QStringLiteral("Last"));
    target->setFixedSize(140, control == "text edit" ? 60 : 32);
    // At the right end of content wider than the view, as a card's control:
    // reached by scrolling sideways.
    layout->addWidget(target, 0, wide ? Qt::AlignRight : Qt::AlignLeft);
    layout->addSpacing(200);
    if (wide) {
        content->setMinimumWidth(700);
        layout->setContentsMargins(24, 9, 24, 9);
    }
    area.setWidget(content);
    area.setWidgetResizable(true);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.setFocusKeptInSight(true);
    area.resize(400, 320);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QApplication::setActiveWindow(&area);
    first->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(target->hasFocus());
    const QStringList faults = coveredParts(area, target);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void tst_ScrollArea::focusKeptInSight_data()
{
    QTest::addColumn<QString>("change");
    // A layout that settles after the focus came: a row of the content asks
    // for more width, and what stood at its right moves right.
    QTest::newRow("content grows wider") << "wider";
    // A lasting bar comes above the view, which gets shorter.
    QTest::newRow("a bar comes") << "bar";
    // Reached from outside the area, as from the navigation.
    QTest::newRow("focus from outside") << "outside";
    // Tab pressed while the view still glides on from a wheel turn: the
    // control in sight as it comes, or scrolled back to from below.
    QTest::newRow("a glide under way, the control in sight") << "glide";
    QTest::newRow("a glide under way, the control above the view") << "glide from below";
    // The same while the scroll bar's own step (its arrow's) slides the view.
    QTest::newRow("a scroll bar step under way") << "bar step";
}

// The control with the focus stays wholly in sight, clear of the overlay
// scroll bars, whatever moves the view or the content under it.
void tst_ScrollArea::focusKeptInSight()
{
    QFETCH(QString, change);
    QWidget window;
    auto *outside = new QPushButton(QStringLiteral("Home"), &window);
    outside->setGeometry(0, 0, 80, 30);
    auto *areaPtr = new ScrollArea(&window);
    ScrollArea &area = *areaPtr;
    area.setGeometry(0, 40, 400, 320);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    // Clear of the overlay scroll bars at the ends, as a page's cards.
    layout->setContentsMargins(0, 0, 24, 24);
    auto *row = new QWidget;
    row->setMinimumWidth(600);
    layout->addWidget(row);
    layout->addSpacing(change == "bar" ? 230 : 20);
    // At the right of content wider than the view, as the home page's link:
    // in sight only with the view scrolled sideways to it.
    auto *link = new QPushButton(QStringLiteral("z3i8ze-project"));
    link->setFixedWidth(300);
    layout->addWidget(link, 0, Qt::AlignRight);
    // A scroll the user started that is still under way when the key comes.
    const bool moving = change.startsWith("glide") || change == "bar step";
    layout->addSpacing(change == "outside" || moving ? 600 : 20);
    auto *last = new QPushButton(QStringLiteral("Last"));
    last->setFixedWidth(100);
    layout->addWidget(last);
    area.setWidget(content);
    area.setWidgetResizable(true);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.enableInfoBarArea();
    area.setFocusKeptInSight(true);
    window.resize(400, 360);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    QWidget *focus = change == "outside" ? last : link;
    if (change == "outside")
        outside->setFocus(Qt::TabFocusReason);
    if (change == "glide from below")
        area.verticalScrollBar()->setValue(300);
    if (change.startsWith("glide")) {
        QWheelEvent turn = wheel(QPoint(0, -120));
        QApplication::sendEvent(area.viewport(), &turn);
    } else if (change == "bar step") {
        area.scrollDelagate->vScrollBar->setValue(300);
    }
    QCOMPARE(area.scrollDelagate->isScrolling(), moving);
    focus->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(focus->hasFocus());
    if (moving) {
        // Looked at once the view is at rest.
        QTRY_VERIFY_WITH_TIMEOUT(!area.scrollDelagate->isScrolling(), 3000);
    } else if (change == "wider") {
        QVERIFY(coveredParts(area, link).isEmpty());
        const int before = content->width();
        row->setMinimumWidth(640);
        // Laid out in a later turn, as a card whose text came late.
        QTRY_COMPARE(content->width(), before + 40);
    } else if (change == "bar") {
        QVERIFY(coveredParts(area, link).isEmpty());
        InfoBar::warning(QStringLiteral("Task database locked"), QStringLiteral("Another program is holding it."),
                         lumetta::InfoBarOptions().setOrient(Qt::Vertical).setDuration(-1).setParent(&area));
        QVERIFY(area.infoBarArea()->height() > 0);
    }
    const QStringList faults = coveredParts(area, focus);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void tst_ScrollArea::hiddenWithTheFocusKeepsPlace_data()
{
    QTest::addColumn<bool>("keptInSight");
    QTest::newRow("focus kept in sight") << true;
    QTest::newRow("plain") << false;
}

// A page left while a control of it has the focus (the user clicked a
// field, scrolled on and went to another page) is where the user left it
// when it comes back, and so is its focus: neither handing the focus on as
// it goes nor getting it back scrolls it to that field.
void tst_ScrollArea::hiddenWithTheFocusKeepsPlace()
{
    QFETCH(bool, keptInSight);
    // The window's navigation beside the pages.
    QWidget window;
    auto *navigation = new QPushButton(QStringLiteral("Home"), &window);
    navigation->setGeometry(0, 0, 80, 30);
    auto *pagesPtr = new QStackedWidget(&window);
    QStackedWidget &pages = *pagesPtr;
    pages.setGeometry(0, 40, 400, 300);
    auto *area = new ScrollArea;
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    QList<QLineEdit *> fields;
    for (int i = 0; i < 12; ++i) {
        fields << new QLineEdit;
        layout->addWidget(fields.last());
        layout->addSpacing(60);
    }
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFocusKeptInSight(keptInSight);
    auto *other = new QWidget;
    new QPushButton(QStringLiteral("Settings"), other);
    pages.addWidget(area);
    pages.addWidget(other);
    window.resize(400, 340);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    fields.first()->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(fields.first()->hasFocus());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
    const int place = area->verticalScrollBar()->value();
    QVERIFY(place > 0);

    pages.setCurrentWidget(other);
    QVERIFY(!fields.first()->hasFocus());
    QCOMPARE(area->verticalScrollBar()->value(), place);
    pages.setCurrentWidget(area);
    QVERIFY(fields.first()->hasFocus());
    QCOMPARE(area->verticalScrollBar()->value(), place);
    // Moved by the user from there on, the focus is brought into sight again.
    if (keptInSight) {
        QTest::keyClick(fields.first(), Qt::Key_Tab);
        QVERIFY(fields.at(1)->hasFocus());
        QTRY_VERIFY(area->viewport()->rect().contains(QRect(fields.at(1)->mapTo(area->viewport(), QPoint()),
                                                             fields.at(1)->size())));
    }
}

QTEST_MAIN(tst_ScrollArea)
#include "tst_scroll_area.moc"
