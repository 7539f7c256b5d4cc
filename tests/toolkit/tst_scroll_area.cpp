#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/scroll_area.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QScrollBar>
#include <QtTest>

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
    void viewClearOfInfoBars_data();
    void viewClearOfInfoBars();
    void controlReachedByTab_data();
    void controlReachedByTab();
    void shortViewScrollsHeader_data();
    void shortViewScrollsHeader();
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

Q_DECLARE_METATYPE(lumetta::InfoBarPosition)

void tst_ScrollArea::viewClearOfInfoBars_data()
{
    QTest::addColumn<lumetta::InfoBarPosition>("position");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<int>("ownTop");
    QTest::addColumn<bool>("held");
    using P = lumetta::InfoBarPosition;
    QTest::newRow("at the foot") << P::BOTTOM << true << 0 << false;
    QTest::newRow("at the bottom right") << P::BOTTOM_RIGHT << true << 0 << false;
    QTest::newRow("at the top right") << P::TOP_RIGHT << true << 0 << false;
    // A band of the area's own (a header) already above the bar: no more room.
    QTest::newRow("in the area's own band") << P::TOP_RIGHT << true << 120 << false;
    // The owner's bars over the area, placed by it.
    QTest::newRow("held room") << P::NONE << true << 20 << true;
    QTest::newRow("not asked") << P::BOTTOM << false << 0 << false;
}

// While bars stand over the area, its view draws back from them: nothing it
// shows lies under a bar, and the control with the focus stays in sight.
// Once the bars are gone the view has its own margins back.
void tst_ScrollArea::viewClearOfInfoBars()
{
    QFETCH(lumetta::InfoBarPosition, position);
    QFETCH(bool, clear);
    QFETCH(int, ownTop);
    QFETCH(bool, held);
    ScrollArea area;
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->addSpacing(380);
    auto *last = new QPushButton(QStringLiteral("Last"));
    layout->addWidget(last);
    area.setWidget(content);
    area.setWidgetResizable(true);
    area.setViewportMargins(0, ownTop, 0, 0);
    area.setViewClearOfInfoBars(clear);
    area.resize(400, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QApplication::setActiveWindow(&area);
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    last->setFocus();
    QTRY_VERIFY(last->hasFocus());

    QPointer<InfoBar> bar = InfoBar::warning(
        QStringLiteral("Task database locked"), QStringLiteral("Another program is holding the task database."),
        lumetta::InfoBarOptions().setDuration(-1).setPosition(position).setParent(&area));
    // The owner holds as much room as its bar takes, whatever the bar's
    // wrap on this narrow area makes of its height.
    int heldTop = 0;
    if (held) {
        QCoreApplication::processEvents();
        bar->move(200, ownTop);
        heldTop = bar->height();
        area.setHeldInfoBarRoom(heldTop, 0);
    }
    // In the frame's inside, where the margins count from.
    const auto viewInArea = [&] { return area.viewport()->geometry().translated(0, -area.frameWidth()); };
    const auto barRest = [&] {
        lumetta::InfoBarManager *manager = lumetta::InfoBarManager::find(position);
        const QRect rest = manager ? QRect(manager->pos(bar), bar->size()) : bar->geometry();
        return rest.translated(0, -area.frameWidth());
    };
    if (!clear) {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(area.infoBarRoom(), QMargins());
        QVERIFY(viewInArea().intersects(barRest()));
        return;
    }
    if (held)
        QTRY_COMPARE(viewInArea().top(), ownTop + heldTop);
    else if (ownTop > 0)
        QTRY_COMPARE(viewInArea().top(), ownTop);
    QTRY_VERIFY2(!viewInArea().intersects(barRest()),
                 qPrintable(QDebug::toString(viewInArea()) + QDebug::toString(barRest())));
    QCOMPARE(area.ownViewportMargins(), QMargins(0, ownTop, 0, 0));
    // The control with the focus, wholly in the smaller view.
    const auto lastInView = [&] {
        return QRect(last->mapTo(area.viewport(), QPoint(0, 0)), last->size());
    };
    QTRY_VERIFY2(area.viewport()->rect().contains(lastInView()), qPrintable(QDebug::toString(lastInView())));

    bar->close();
    if (held)
        area.setHeldInfoBarRoom(0, 0);
    QTRY_VERIFY(!bar);
    QTRY_COMPARE(area.infoBarRoom(), QMargins());
    QCOMPARE(viewInArea().top(), ownTop);
    QCOMPARE(viewInArea().bottom(), area.height() - 2 * area.frameWidth() - 1);
}

namespace {

QRect inArea(const ScrollArea &area, const QWidget *widget)
{
    return QRect(widget->mapTo(&area, QPoint(0, 0)), widget->size());
}

// Why the control is not seen whole: outside `sight` (the view, or for the
// header what is above the bars at the foot), under an overlay scroll bar
// or under a bar.
QStringList coveredParts(const ScrollArea &area, const QWidget *control, const QRect &sight)
{
    QStringList found;
    const QRect rect = inArea(area, control);
    if (!sight.contains(rect))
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

} // namespace

void tst_ScrollArea::controlReachedByTab_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("footBar");
    QTest::addColumn<bool>("wide");
    // Qt brings a text control's cursor into sight, not the control.
    for (const char *control : {"line edit", "spin box", "text edit", "button"}) {
        QTest::addRow("%s above a bar", control) << QString::fromLatin1(control) << true << false;
        QTest::addRow("%s above the sideways scroll bar", control) << QString::fromLatin1(control) << false << true;
    }
}

// Tab into a control below the view: it comes whole into sight, clear of the
// bar at the foot and of the overlay scroll bars.
void tst_ScrollArea::controlReachedByTab()
{
    QFETCH(QString, control);
    QFETCH(bool, footBar);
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
    area.setViewClearOfInfoBars(true);
    area.resize(400, 320);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QApplication::setActiveWindow(&area);
    if (footBar) {
        InfoBar::error(QStringLiteral("Task failed"), QStringLiteral("Please check the error log"),
                       lumetta::InfoBarOptions().setDuration(-1).setPosition(lumetta::InfoBarPosition::BOTTOM).setParent(&area));
        QTRY_VERIFY(area.infoBarRoom().bottom() > 0);
    }
    first->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(target->hasFocus());
    const QStringList faults = coveredParts(area, target, area.viewport()->geometry());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void tst_ScrollArea::shortViewScrollsHeader_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("topBar");
    QTest::addColumn<bool>("footBar");
    QTest::addColumn<bool>("scrolls");
    // A header of 140 over the view.
    QTest::newRow("tall, with both bars") << 600 << true << true << false;
    QTest::newRow("short, no bars") << 330 << false << false << false;
    QTest::newRow("short, a bar at the foot") << 330 << false << true << true;
    QTest::newRow("short, a bar below the header") << 330 << true << false << true;
    QTest::newRow("short, both bars") << 330 << true << true << true;
    // The header and the top bar taller than what the foot bar leaves: the
    // top bar is cut where the view ends, from the first.
    QTest::newRow("very short, both bars") << 280 << true << true << true;
}

// Where the header and the bars would leave the view too little, the header
// and the bars at the top scroll with the content, above it, seen above the
// bars at the foot: nothing lies over anything else at any scroll, and a
// control of the header reached by Tab is scrolled back to. Once the bars
// are gone the header stands again where it was.
void tst_ScrollArea::shortViewScrollsHeader()
{
    QFETCH(int, height);
    QFETCH(bool, topBar);
    QFETCH(bool, footBar);
    QFETCH(bool, scrolls);
    constexpr int kHeader = 140;
    // The area fills a host, on which its owner stands a bar over it.
    QWidget host;
    host.resize(500, height);
    ScrollArea &area = *new ScrollArea(&host);
    area.setGeometry(host.rect());
    auto *title = new QLabel(QStringLiteral("Task"), &area);
    title->setGeometry(30, 33, 200, 30);
    auto *headerButton = new QPushButton(QStringLiteral("Finished"), &area);
    headerButton->setGeometry(30, 86, 120, 32);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    QList<QPushButton *> cards;
    for (int i = 0; i < 6; ++i) {
        cards << new QPushButton(QStringLiteral("Card %1").arg(i));
        cards.last()->setFixedHeight(80);
        layout->addWidget(cards.last());
    }
    area.setWidget(content);
    area.setWidgetResizable(true);
    area.setViewportMargins(0, kHeader, 0, 0);
    area.setViewClearOfInfoBars(true);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QApplication::setActiveWindow(&host);
    QPointer<InfoBar> top;
    QPointer<InfoBar> foot;
    if (topBar) {
        // Placed by its owner below the header, the room asked for, and
        // placed again as the header moves.
        top = InfoBar::warning(QStringLiteral("Task database locked"),
                               QStringLiteral("Another program is holding the task database."),
                               lumetta::InfoBarOptions().setOrient(Qt::Vertical).setDuration(-1).setPosition(
                                   lumetta::InfoBarPosition::NONE).setParent(&host));
        const QPoint rest(30, kHeader + 12);
        top->move(rest);
        connect(&area, &ScrollArea::headerMoved, top, [&area, top, rest] { area.placeWithHeader(top, rest); });
        area.setHeldInfoBarRoom(top->height() + 24, 0);
    }
    if (footBar)
        foot = InfoBar::error(QStringLiteral("Open failed"), QStringLiteral("No program to open it was found."),
                              lumetta::InfoBarOptions().setOrient(Qt::Vertical).setDuration(-1).setPosition(
                                  lumetta::InfoBarPosition::BOTTOM).setParent(&area));
    // The bar at the foot at rest, and the room made for it.
    lumetta::InfoBarManager *footManager = lumetta::InfoBarManager::find(lumetta::InfoBarPosition::BOTTOM);
    QTRY_VERIFY(!foot || foot->pos() == footManager->pos(foot));
    QTRY_VERIFY(!footBar || area.infoBarRoom().bottom() > 0);
    QTRY_COMPARE(area.isHeaderScrolling(), scrolls);
    const QRect titleRest = title->geometry();
    const QRect topRest = top ? top->geometry() : QRect();
    const QRect footRest = foot ? foot->geometry() : QRect();

    const QRect view = area.viewport()->geometry();
    QStringList faults;
    const auto check = [&](int scroll) {
        area.verticalScrollBar()->setValue(scroll);
        const int gone = area.headerScroll();
        const QString at = QStringLiteral(" at scroll %1: ").arg(scroll);
        if (gone != (scrolls ? std::min(area.verticalScrollBar()->value(), area.isHeaderScrolling() ? kHeader : 0)
                             : 0)
            && !(scrolls && gone <= area.verticalScrollBar()->value()))
            faults << at + QStringLiteral("the header went %1").arg(gone);
        if (title->geometry() != titleRest.translated(0, -gone))
            faults << at + QStringLiteral("the title is at ") + QDebug::toString(title->geometry());
        if (top && top->geometry() != topRest.translated(0, -gone))
            faults << at + QStringLiteral("the top bar is at ") + QDebug::toString(top->geometry());
        if (foot && foot->geometry() != footRest)
            faults << at + QStringLiteral("the foot bar moved to ") + QDebug::toString(foot->geometry());
        // What is seen of the header and the top bar stays above the view's foot.
        const QRect sight = area.headerSight();
        for (QWidget *part : {static_cast<QWidget *>(title), static_cast<QWidget *>(headerButton),
                              static_cast<QWidget *>(top.data())}) {
            if (!part)
                continue;
            QRect seen = part->geometry();
            if (!part->mask().isEmpty())
                seen = part->mask().boundingRect().translated(seen.topLeft());
            seen &= area.rect();
            if (seen.isEmpty())
                continue;
            if (foot && seen.intersects(foot->geometry()))
                faults << at + QStringLiteral("a part of the header lies over the foot bar");
            if (!sight.contains(seen))
                faults << at + QStringLiteral("a part of the header is seen beyond ") + QDebug::toString(sight);
            // Over the content only where the content is not.
            for (QPushButton *card : cards) {
                const QRect shown = inArea(area, card).intersected(area.viewport()->geometry());
                if (!shown.isEmpty() && shown.intersects(seen))
                    faults << at + QStringLiteral("a part of the header lies over ") + card->text();
            }
        }
    };
    for (int scroll = 0; scroll <= area.verticalScrollBar()->maximum(); scroll += 37)
        check(scroll);
    check(area.verticalScrollBar()->maximum());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
    if (!scrolls) {
        QCOMPARE(area.viewport()->geometry().top(), view.top());
        QVERIFY(view.top() >= kHeader);
        return;
    }

    // Scrolled to the end, the header has gone; Tab to its control brings it back.
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    QVERIFY(area.headerScroll() > 0);
    cards.last()->setFocus(Qt::TabFocusReason);
    headerButton->setFocus(Qt::TabFocusReason);
    const QStringList covered = coveredParts(area, headerButton, area.headerSight());
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QStringLiteral("; "))));

    // Without bars the header stands again, over a view below it.
    if (top) {
        top->close();
        area.setHeldInfoBarRoom(0, 0);
    }
    if (foot)
        foot->close();
    QTRY_VERIFY(!top && !foot);
    QTRY_COMPARE(area.infoBarRoom(), QMargins());
    if (height - kHeader < ScrollArea::kMinimumClearViewHeight) {
        QVERIFY(area.isHeaderScrolling());
        return;
    }
    QTRY_VERIFY(!area.isHeaderScrolling());
    QCOMPARE(title->geometry(), titleRest);
    QCOMPARE(area.viewport()->geometry().top() - area.frameWidth(), kHeader);
    QCOMPARE(content->contentsMargins(), QMargins());
}

QTEST_MAIN(tst_ScrollArea)
#include "tst_scroll_area.moc"
