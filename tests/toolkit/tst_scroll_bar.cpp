/*
 * Exercises an overlay scroll bar, its smooth-scrolling variant and its groove, arrow buttons and
 * handle inside real Qt scroll areas. Each native bar of an area acts as the partner of an
 * overlay: ranges and values set on the partner must reach the overlay, and values written to the
 * overlay must reach the partner. Signal spies count those exchanges, so an echo between the two
 * bars shows up as an extra signal. Geometry, colours and fades are compared with fixed numbers
 * that rest on the widget sizes chosen here. The theme is state shared by the whole process, so a
 * test that changes it goes through a scope guard.
 */
#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEnterEvent>
#include <QLayout>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// A bare scroll area: nothing but the test sets its native bars' ranges.
struct Area
{
    // The default size matters: the fixed rectangles in several tests, such as an x of 287 or a
    // height of 498, are worked out from 300 x 500.
    explicit Area(QSize size = QSize(300, 500))
    {
        area.resize(size);
    }
    QAbstractScrollArea area;
};

// One whose view keeps margins of its own: a header above it, a band below.
class MarginArea : public QAbstractScrollArea
{
public:
    using QAbstractScrollArea::setViewportMargins;
};

// Renders a widget, shown or not, onto a transparent image. The empty render flags leave out both
// the window background and the children, so a sampled pixel keeps the alpha of the widget's own
// painting.
QImage paintToImage(QWidget *w)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Alpha counts as much as the colour channels. The tolerance absorbs the rounding that painting
// translucent colours brings.
bool closeTo(const QColor &a, const QColor &b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

// Sets a theme for one scope. A failing QCOMPARE or QVERIFY returns from the test function early,
// and the destructor still runs then. It goes back to LIGHT, not to the theme found at
// construction, so nested guards would lose the outer theme.
class ThemeGuard
{
public:
    explicit ThemeGuard(lumetta::Theme theme) { lumetta::qconfig().setTheme(theme); }
    ~ThemeGuard() { lumetta::qconfig().setTheme(lumetta::Theme::LIGHT); }
};

} // namespace

class tst_ScrollBar : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first and then calls the slot of the same name once for
    // each row. The column names must match the QFETCH names, and the types must match too.
    void grooveConstruction_data();
    void grooveConstruction();
    void fades();
    void grooveAndHandleColours_data();
    void grooveAndHandleColours();
    void arrowGlyph();
    void construction_data();
    void construction();
    void partnerValueFollows();
    void writingVal_data();
    void writingVal();
    void paging_data();
    void paging();
    void handleGeometry();
    void besideTheView_data();
    void besideTheView();
    void forceHidden();
    void steps();
    void hoverExpandsAndCollapses();
    void wheelGoesToViewport();
    void smoothBarAnimatesPaging();
};

void tst_ScrollBar::grooveConstruction_data()
{
    QTest::addColumn<Qt::Orientation>("orient");
    QTest::addColumn<QString>("up");
    QTest::addColumn<QString>("down");
    QTest::newRow("vertical") << Qt::Vertical << "CareUpSolid" << "CareDownSolid";
    QTest::newRow("horizontal") << Qt::Horizontal << "CareLeftSolid" << "CareRightSolid";
}

void tst_ScrollBar::grooveConstruction()
{
    QFETCH(Qt::Orientation, orient);
    QFETCH(QString, up);
    QFETCH(QString, down);

    QWidget parent;
    ScrollBarGroove groove(orient, &parent);
    QCOMPARE(groove.getOpacity(), 0.0);
    QCOMPARE(groove.upButton->opacity(), 0.0);
    QCOMPARE(groove.upButton->icon().value(), up);
    QCOMPARE(groove.downButton->icon().value(), down);
    QCOMPARE(groove.upButton->size(), QSize(10, 10));

    // Expected places follow from this size: a 10 pixel button centred across 12 pixels starts at
    // 1, and with 3 pixels kept free at each end the second one starts at 200 - 3 - 10 = 187.
    groove.resize(orient == Qt::Vertical ? QSize(12, 200) : QSize(200, 12));
    groove.show();
    QCoreApplication::processEvents();
    // Layouts are applied lazily; activating this one makes sure the button geometry is final
    // before it is compared.
    groove.layout()->activate();
    if (orient == Qt::Vertical) {
        QCOMPARE(groove.upButton->geometry(), QRect(1, 3, 10, 10));
        QCOMPARE(groove.downButton->geometry(), QRect(1, 187, 10, 10));
    } else {
        QCOMPARE(groove.upButton->geometry(), QRect(3, 1, 10, 10));
        QCOMPARE(groove.downButton->geometry(), QRect(187, 1, 10, 10));
    }

    ScrollBarHandle handle(orient);
    QCOMPARE(orient == Qt::Vertical ? handle.width() : handle.height(), 3);
}

void tst_ScrollBar::fades()
{
    QWidget parent;
    ScrollBarGroove groove(Qt::Vertical, &parent);
    // Starting part-way shows that a fade sets out from the present opacity and not from 0.
    groove.setOpacity(0.4);
    groove.fadeIn();
    QCOMPARE(groove.opacityAni->startValue().toDouble(), 0.4);
    QCOMPARE(groove.opacityAni->endValue().toDouble(), 1.0);
    QCOMPARE(groove.opacityAni->duration(), 150);

    QTRY_VERIFY(groove.getOpacity() > 0.4);
    // No event is processed between this reading and fadeOut(), so the animation can't move on and
    // an exact comparison with its start value holds.
    const double reached = groove.getOpacity();
    groove.fadeOut();
    QCOMPARE(groove.opacityAni->startValue().toDouble(), reached);
    QCOMPARE(groove.opacityAni->endValue().toDouble(), 0.0);
    QCOMPARE(groove.opacityAni->duration(), 150);
    QTRY_COMPARE(groove.getOpacity(), 0.0);
    QCOMPARE(groove.downButton->opacity(), 0.0);

    // Faded out, yet still shown and still clickable.
    QSignalSpy clicked(groove.upButton, &QAbstractButton::clicked);
    QTest::mouseClick(groove.upButton, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

void tst_ScrollBar::grooveAndHandleColours_data()
{
    QTest::addColumn<lumetta::Theme>("theme");
    QTest::addColumn<QColor>("groove");
    QTest::addColumn<QColor>("handle");
    QTest::newRow("light") << lumetta::Theme::LIGHT << QColor(252, 252, 252, 217) << QColor(0, 0, 0, 114);
    QTest::newRow("dark") << lumetta::Theme::DARK << QColor(44, 44, 44, 245) << QColor(255, 255, 255, 139);
}

void tst_ScrollBar::grooveAndHandleColours()
{
    QFETCH(lumetta::Theme, theme);
    QFETCH(QColor, groove);
    QFETCH(QColor, handle);
    ThemeGuard guard(theme);

    QWidget parent;
    ScrollBarGroove g(Qt::Vertical, &parent);
    g.resize(12, 100);
    // A new groove has opacity 0 and would leave the image empty.
    g.setOpacity(1);
    // The sample is taken near the middle, away from blended edges.
    QVERIFY(closeTo(paintToImage(&g).pixelColor(6, 50), groove));

    ScrollBarHandle h(Qt::Horizontal);
    h.resize(60, 3);
    QCOMPARE(h.height(), 3);
    QVERIFY(closeTo(paintToImage(&h).pixelColor(30, 1), handle));
}

void tst_ScrollBar::arrowGlyph()
{
    ArrowButton button(lumetta::SorvelIcon::CARE_DOWN_SOLID);
    QCOMPARE(button.glyphRect(), QRectF(1, 1, 8, 8));
    // Pressing shrinks the glyph from 8 to 7 pixels and shifts it by half a pixel, so its centre
    // stays at (5, 5).
    button.setDown(true);
    QCOMPARE(button.glyphRect(), QRectF(1.5, 1.5, 7, 7));
    button.setDown(false);

    for (lumetta::Theme theme : {lumetta::Theme::LIGHT, lumetta::Theme::DARK}) {
        ThemeGuard guard(theme);
        const QImage image = paintToImage(&button);
        // Somewhere inside the caret the grey shows, in either theme.
        bool grey = false;
        // One matching pixel is enough, so the search doesn't depend on the exact outline of the
        // caret; both loops stop at the first hit.
        for (int y = 2; y < 8 && !grey; ++y)
            for (int x = 2; x < 8 && !grey; ++x)
                grey = closeTo(image.pixelColor(x, y), QColor(0x85, 0x87, 0x89), 2);
        QVERIFY(grey);
    }
}

void tst_ScrollBar::construction_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<bool>("visible");
    QTest::newRow("empty range") << 0 << 0 << false;
    QTest::newRow("content overflows") << 0 << 500 << true;
    // Visibility hangs on the maximum alone: -100 to 0 leaves room to scroll, yet the bar stays
    // hidden because its maximum isn't above 0.
    QTest::newRow("negative range") << -100 << 0 << false;
}

void tst_ScrollBar::construction()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(bool, visible);

    Area a;
    a.area.verticalScrollBar()->setRange(min, max);
    // A child only counts as visible while its ancestors are, so the area has to be shown before
    // isVisible() says anything about the bar.
    a.area.show();
    auto *bar = new ScrollBar(Qt::Vertical, &a.area);
    QCOMPARE(bar->partnerBar, a.area.verticalScrollBar());
    // The native bar is switched off for display but goes on holding the range and value that the
    // overlay works with.
    QCOMPARE(a.area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(bar->minimum(), min);
    QCOMPARE(bar->maximum(), max);
    QCOMPARE(bar->isVisible(), visible);
    // The bar is 12 thick and keeps 1 pixel from the area's edge: x is 300 - 12 - 1 = 287 and the
    // height is 500 - 2 = 498.
    QCOMPARE(bar->geometry(), QRect(287, 1, 12, 498));
    QCOMPARE(bar->pageStep(), 50);

    QSignalSpy ranges(bar, &ScrollBar::rangeChanged);
    a.area.verticalScrollBar()->setRange(min, max + 10);
    // One change on the partner is announced twice by the bar. Only the last signal is checked for
    // its content, which is a single pair and not two integers.
    QCOMPARE(ranges.count(), 2);
    using Range = QPair<int, int>;
    QCOMPARE(ranges.last().first().value<Range>(), Range(min, max + 10));
    QCOMPARE(bar->isVisible(), max + 10 > 0);

    // The bar follows the area's size.
    a.area.resize(400, 250);
    QCOMPARE(bar->geometry(), QRect(387, 1, 12, 248));
    auto *hbar = new ScrollBar(Qt::Horizontal, &a.area);
    QCOMPARE(hbar->geometry(), QRect(1, 237, 398, 12));
}

void tst_ScrollBar::partnerValueFollows()
{
    Area a;
    QScrollBar *partner = a.area.verticalScrollBar();
    partner->setRange(0, 500);
    partner->setValue(120);
    auto *bar = new ScrollBar(Qt::Vertical, &a.area);
    // Construction doesn't copy the partner's value, nor does it reset the partner: the two differ
    // until the next change. Tests that need a common start therefore set the value after creating
    // the bar.
    QCOMPARE(bar->value(), 0);
    QCOMPARE(partner->value(), 120);

    QSignalSpy barChanged(bar, &ScrollBar::valueChanged);
    QSignalSpy partnerChanged(partner, &QAbstractSlider::valueChanged);
    partner->setValue(300);
    QCOMPARE(bar->value(), 300);
    QCOMPARE(bar->val(), 300);
    // One signal on each side shows that following the partner isn't echoed back as a second
    // change.
    QCOMPARE(barChanged.count(), 1);
    QCOMPARE(partnerChanged.count(), 1);

    // A shrinking range clamps the partner, and the bar follows it.
    partner->setRange(0, 200);
    QCOMPARE(bar->value(), 200);
    QCOMPARE(bar->maximum(), 200);
}

void tst_ScrollBar::writingVal_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("barSignals");
    QTest::addColumn<int>("partnerSignals");
    QTest::newRow("current value") << 200 << 200 << 200 << 0 << 0;
    // The written 600 differs from the current 500, so the bar signals once although clamping
    // brings it back to 500. The partner already stands at 500 and stays silent.
    QTest::newRow("beyond the end at the end") << 500 << 600 << 500 << 1 << 0;
    QTest::newRow("below the start") << 100 << -20 << 0 << 1 << 1;
    QTest::newRow("inside") << 100 << 250 << 250 << 1 << 1;
}

void tst_ScrollBar::writingVal()
{
    QFETCH(int, start);
    QFETCH(int, written);
    QFETCH(int, value);
    QFETCH(int, barSignals);
    QFETCH(int, partnerSignals);

    Area a;
    a.area.verticalScrollBar()->setRange(0, 500);
    auto *bar = new ScrollBar(Qt::Vertical, &a.area);
    bar->setValue(start);
    QCOMPARE(a.area.verticalScrollBar()->value(), start);

    // The spies come after the starting value is set, so that its signals aren't counted.
    QSignalSpy barChanged(bar, &ScrollBar::valueChanged);
    QSignalSpy partnerChanged(a.area.verticalScrollBar(), &QAbstractSlider::valueChanged);
    // Goes through the meta-object system, as a property animation would; setProperty() returns
    // true only for a declared property that accepts the value.
    QVERIFY(bar->setProperty("val", written));
    QCOMPARE(bar->value(), value);
    QCOMPARE(barChanged.count(), barSignals);
    if (barSignals)
        QCOMPARE(barChanged.first().first().toInt(), value);
    QCOMPARE(partnerChanged.count(), partnerSignals);
    QCOMPARE(a.area.verticalScrollBar()->value(), value);
}

void tst_ScrollBar::paging_data()
{
    QTest::addColumn<Qt::Orientation>("orient");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("value");
    QTest::newRow("vertical up clamps") << Qt::Vertical << 20 << true << 0;
    QTest::newRow("vertical down") << Qt::Vertical << 20 << false << 70;
    QTest::newRow("horizontal right") << Qt::Horizontal << 100 << false << 150;
    QTest::newRow("horizontal left") << Qt::Horizontal << 100 << true << 50;
    QTest::newRow("down clamps at the end") << Qt::Vertical << 480 << false << 500;
}

void tst_ScrollBar::paging()
{
    QFETCH(Qt::Orientation, orient);
    QFETCH(int, start);
    QFETCH(bool, up);
    QFETCH(int, value);

    Area a;
    QScrollBar *partner = orient == Qt::Vertical ? a.area.verticalScrollBar() : a.area.horizontalScrollBar();
    partner->setRange(0, 500);
    // Differs from the bar's own page step of 50 on purpose of the check: the expected 20 to 70
    // shows that the arrows page by the bar's step and not by the partner's.
    partner->setPageStep(10);
    a.area.show();
    auto *bar = new ScrollBar(orient, &a.area);
    partner->setValue(start);
    QCOMPARE(bar->value(), start);

    QTest::mouseClick(up ? bar->groove->upButton : bar->groove->downButton, Qt::LeftButton);
    QCOMPARE(bar->value(), value);
    QCOMPARE(partner->value(), value);
}

void tst_ScrollBar::handleGeometry()
{
    Area a(QSize(300, 500));
    a.area.show();
    auto *bar = new ScrollBar(Qt::Vertical, &a.area);
    a.area.verticalScrollBar()->setRange(0, 1000);
    QCOMPARE(bar->height(), 498);
    // The track is 498 - 2 * 14 = 470 long. The handle takes the view's share of view plus range,
    // about a third here, which truncates to 156.
    QCOMPARE(bar->handle->height(), 156);
    a.area.verticalScrollBar()->setValue(500);
    // The handle can travel 470 - 156 = 314 pixels; half the range gives 157, plus 14 of padding
    // makes 171.
    QCOMPARE(bar->handle->geometry(), QRect(6, 171, 3, 156));
    a.area.verticalScrollBar()->setValue(1000);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1.
    QCOMPARE(bar->handle->geometry().bottom(), 498 - 14 - 1);

    a.area.verticalScrollBar()->setRange(0, 100000);
    // The proportional length would be about 2 pixels, so the lower limit of 30 applies.
    QCOMPARE(bar->handle->height(), 30);
}

void tst_ScrollBar::besideTheView_data()
{
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QRect>("vertical");
    QTest::addColumn<QRect>("horizontal");
    // A 300 x 500 area without a frame.
    QTest::newRow("no margins") << QMargins() << QRect(287, 1, 12, 498) << QRect(1, 487, 298, 12);
    // The 1 pixel gap is kept only where the view meets the area's edge. Here the view spans 140
    // to 500, so the bar starts flush at 140 and ends at 499, which gives a height of 359.
    QTest::newRow("a header above") << QMargins(0, 140, 0, 0) << QRect(287, 140, 12, 359) << QRect(1, 487, 298, 12);
    QTest::newRow("a header and a band below") << QMargins(0, 60, 0, 20) << QRect(287, 60, 12, 420)
                                               << QRect(1, 468, 298, 12);
    // With margins on all sides no gap remains: the view ends at x 280 and y 490, so the bars
    // start at 280 - 12 = 268 and 490 - 12 = 478.
    QTest::newRow("margins all round") << QMargins(30, 40, 20, 10) << QRect(268, 40, 12, 450)
                                       << QRect(30, 478, 250, 12);
}

// The bars stand along the view alone, never over what the area shows
// beside it, and follow the view when its margins change while the area
// keeps its size; the thumb is the view's share of the whole.
void tst_ScrollBar::besideTheView()
{
    QFETCH(QMargins, margins);
    QFETCH(QRect, vertical);
    QFETCH(QRect, horizontal);
    MarginArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.resize(300, 500);
    area.verticalScrollBar()->setRange(0, 1000);
    area.horizontalScrollBar()->setRange(0, 1000);
    area.show();
    auto *v = new ScrollBar(Qt::Vertical, &area);
    auto *h = new ScrollBar(Qt::Horizontal, &area);

    area.setViewportMargins(margins);
    QCOMPARE(v->geometry(), vertical);
    QCOMPARE(h->geometry(), horizontal);
    const int view = area.viewport()->height();
    // For the header row this is (359 - 28) * 360 / 1360, truncated to 87.
    QCOMPARE(v->handle->height(),
             std::max(ScrollBar::MIN_HANDLE_LENGTH, int((v->height() - 2 * ScrollBar::PADDING) * double(view) / (1000 + view))));

    area.setViewportMargins(QMargins());
    QCOMPARE(v->geometry(), QRect(287, 1, 12, 498));
    QCOMPARE(h->geometry(), QRect(1, 487, 298, 12));
}

void tst_ScrollBar::forceHidden()
{
    Area a;
    a.area.show();
    auto *bar = new ScrollBar(Qt::Vertical, &a.area);
    QVERIFY(!bar->isVisible());
    a.area.verticalScrollBar()->setRange(0, 1);
    QVERIFY(bar->isVisible());
    bar->setForceHidden(true);
    QVERIFY(!bar->isVisible());
    a.area.verticalScrollBar()->setRange(0, 400);
    QVERIFY(!bar->isVisible());
    bar->setForceHidden(false);
    QVERIFY(bar->isVisible());
    a.area.verticalScrollBar()->setRange(0, 0);
    // Lifting the force only hands the decision back to the range; with a maximum of 0 the bar
    // stays hidden.
    bar->setForceHidden(false);
    QVERIFY(!bar->isVisible());
}

void tst_ScrollBar::steps()
{
    Area a;
    auto *bar = new ScrollBar(Qt::Horizontal, &a.area);
    // A page step of 0 and a negative single step are ignored, and the former values remain.
    bar->setPageStep(0);
    QCOMPARE(bar->pageStep(), 50);
    bar->setPageStep(80);
    QCOMPARE(bar->pageStep(), 80);
    bar->setSingleStep(-1);
    QCOMPARE(bar->singleStep(), 1);

    QSignalSpy ranges(bar, &ScrollBar::rangeChanged);
    // A reversed range is rejected and 0 to 0 is already in force, so neither call may signal.
    bar->setRange(5, 3);
    bar->setRange(0, 0);
    QCOMPARE(ranges.count(), 0);

    QSignalSpy released(bar, &ScrollBar::sliderReleased);
    bar->setSliderDown(true);
    QVERIFY(bar->isSliderDown());
    bar->setSliderDown(false);
    QVERIFY(!bar->isSliderDown());
    QCOMPARE(released.count(), 1);
}

void tst_ScrollBar::hoverExpandsAndCollapses()
{
    Area a;
    a.area.verticalScrollBar()->setRange(0, 1000);
    a.area.show();
    auto *bar = new ScrollBar(Qt::Vertical, &a.area);
    QVERIFY(QTest::qWaitForWindowExposed(&a.area));

    QEnterEvent enter(QPointF(5, 50), QPointF(5, 50), bar->mapToGlobal(QPointF(5, 50)));
    QApplication::sendEvent(bar, &enter);
    // Entering doesn't expand the bar at once; expansion comes later from the event loop, which
    // QTRY_VERIFY keeps running.
    QVERIFY(!bar->isExpanded());
    QTRY_VERIFY(bar->isExpanded());
    QTRY_COMPARE(bar->groove->getOpacity(), 1.0);
    QCOMPARE(bar->handle->width(), 6);
    // The handle grows inwards: its 3 pixel distance from the far edge stays, so x goes from 6 to
    // 3 as the width goes from 3 to 6.
    QCOMPARE(bar->handle->x(), 12 - 6 - 3);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar, &leave);
    QTRY_VERIFY(!bar->isExpanded());
    QTRY_COMPARE(bar->groove->getOpacity(), 0.0);
    QCOMPARE(bar->handle->width(), 3);
}

void tst_ScrollBar::wheelGoesToViewport()
{
    // Counts wheel events and returns false, so that the viewport still handles them. It is
    // declared before the area and therefore outlives the viewport it watches.
    class Recorder : public QObject
    {
    public:
        int wheels = 0;

    protected:
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Wheel)
                ++wheels;
            return false;
        }
    } recorder;
    Area a;
    a.area.verticalScrollBar()->setRange(0, 1000);
    auto *bar = new ScrollBar(Qt::Vertical, &a.area);
    a.area.viewport()->installEventFilter(&recorder);

    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &e);
    QCOMPARE(recorder.wheels, 1);
    // Closes the loop: the viewport's scrolling moves the partner, and the bar follows it.
    QVERIFY(bar->value() > 0);
}

void tst_ScrollBar::smoothBarAnimatesPaging()
{
    Area a;
    QScrollBar *partner = a.area.verticalScrollBar();
    partner->setRange(0, 1000);
    a.area.show();
    auto *bar = new SmoothScrollBar(Qt::Vertical, &a.area);
    QCOMPARE(bar->ani->duration(), 500);
    QCOMPARE(bar->ani->easingCurve().type(), QEasingCurve::OutCubic);

    QList<int> seen;
    connect(partner, &QAbstractSlider::valueChanged, bar, [&seen](int v) { seen << v; });
    QTest::mouseClick(bar->groove->downButton, Qt::LeftButton);
    // The click only starts the animation, so the value is still at its start here and reaches 50
    // through the event loop.
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->ani->duration(), 500);
    QTRY_COMPARE(bar->value(), 50);
    QCOMPARE(partner->value(), 50);
    // The partner must pass through rising values, without jumping back on the way.
    QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));
    QCOMPARE(seen.last(), 50);

    // Short moves are faster; relative scrolls add up on the target.
    bar->setValue(60);
    // Below a distance of 70 the duration shrinks in proportion: 10 units give 500 * 10 / 70,
    // truncated to 71 ms. The page click above kept the full 500 for its 50 units.
    QCOMPARE(bar->ani->duration(), int(500 * 10 / 70.0));
    QTRY_COMPARE(bar->value(), 60);
    // Moves the scroll target along with the value; from the old target of 60 the next relative
    // scroll would end at 160 and not at 400.
    bar->resetValue(300);
    bar->scrollValue(100, false);
    QCOMPARE(bar->value(), 400);
    bar->scrollTo(5000, false);
    QCOMPARE(bar->value(), 1000);
    // The target is clamped as well, so a later relative scroll starts from 1000 and not from
    // 5000.
    QCOMPARE(bar->targetValue(), 1000);
}

// Supplies main() with the QApplication that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_ScrollBar)
#include "tst_scroll_bar.moc"
