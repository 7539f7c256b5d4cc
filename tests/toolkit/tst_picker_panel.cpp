/*
 * Tests a popup panel of scrolling columns and the coloured mask drawn over its selected row. The
 * panel tests build one with makePanel, mostly open it with exec, then drive its buttons, wheel or
 * slots and read its members directly. The mask tests either grab pixels or paint the mask onto a
 * device whose engine records texts and shapes, so that positions and colours can be compared as
 * numbers. A panel is destroyed once its closing fade ends, so the tests that click a button hold
 * it in a QPointer and wait for that to become null.
 */
#include "button_probe.h"
#include "picker_probe.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/screen.h"
#include "toolkit/common/style_sheet.h"

using namespace lumetta;

namespace {

QStringList numbers(int first, int last)
{
    return pickerTexts(pickerRange(first, last));
}

// A panel of columns of item width 80, built as a picker builds it.
PickerPanel *makePanel(int columns, QWidget *parent = nullptr)
{
    // Without a parent the caller owns the panel, and the tests then wrap it in a unique_ptr. With
    // a host widget as parent, the host deletes it unless it has already gone after a fade.
    auto *panel = new PickerPanel(parent);
    for (int i = 0; i < columns; ++i)
        panel->addColumn(numbers(1, 31), 80);
    return panel;
}

// Records the texts a painter draws, at their device positions, and the mask.
class RecordingEngine : public QPaintEngine
{
public:
    // Claiming all features keeps QPainter from emulating transforms, brushes or pens itself, so
    // they arrive through updateState as they were set.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // A state carries valid values just for the parts flagged dirty. The others must keep what an
    // earlier call stored, because drawPath and drawTextItem read the stored transform, brush and
    // pen.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            transform = state.transform();
        if (state.state() & QPaintEngine::DirtyBrush)
            brush = state.brush();
        if (state.state() & QPaintEngine::DirtyPen)
            pen = state.pen();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    // Keeps the bounding box of the path in device coordinates and the fill colour in force at
    // that moment. The exact outline is not recorded; maskShape looks at the rounded corners in
    // real pixels instead.
    void drawPath(const QPainterPath &path) override { masks.append(qMakePair(transform.map(path).boundingRect(), brush.color())); }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    // The point is the start of the text's baseline. Mapping it through the transform makes
    // entries of different columns comparable even if the painter was translated between them.
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        texts.append({item.text(), transform.map(p), pen.color()});
    }
    Type type() const override { return QPaintEngine::User; }

    struct Text
    {
        QString text;
        QPointF pos;
        QColor color;
    };
    QList<Text> texts;
    QList<QPair<QRectF, QColor>> masks;
    QTransform transform;
    QBrush brush;
    QPen pen;
};

class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const but has to hand out a pointer through which the
    // painter changes the engine.
    mutable RecordingEngine engine;

protected:
    // Describes a surface of 1000 x 1000 at 96 dpi with a pixel ratio of 1, so that logical and
    // device coordinates are the same and the recorded numbers need no scaling.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The scaled ratio is a fixed-point integer: a ratio of 1 is passed as 1 times Qt's
            // scale factor.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }
};

// Paints a mask onto the recording device.
class MaskProbe : public ItemMaskWidget
{
public:
    using ItemMaskWidget::ItemMaskWidget;
    // Drops the previous record, runs paintMask once and returns the engine with what was drawn.
    // The reference points into this probe and is overwritten by the next call.
    RecordingEngine &record()
    {
        device.engine.texts.clear();
        device.engine.masks.clear();
        QPainter painter(&device);
        // A painter on a bare device does not take over the widget's font. Without this line the
        // recorded text positions would not fit the widths that fontMetrics() gives.
        painter.setFont(font());
        paintMask(&painter);
        return device.engine;
    }
    RecordingDevice device;
};

} // namespace

class tst_PickerPanel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row, also when a check has ended the test early, so a dark
    // row does not leak its theme into the next one.
    void cleanup() { setTheme(Theme::LIGHT); }

    void separatorsBetweenColumns_data();
    void separatorsBetweenColumns();
    void columnSignalsCarryFixedIndex();
    void setValue_data();
    void setValue();
    void indexOutOfRange();
    void emptyColumnGivesEmptyText();
    void execTwiceIsIgnored();
    void execWithoutAnimation();
    void placement_data();
    void placement();
    void tallPanelKeepsItsTop();
    void reveal_data();
    void reveal();
    void acceptFadesThenConfirms();
    void resetReportsThenFades();
    void cancelOnlyFades();
    void resetButtonFollowsVisibility();
    void shadowEffect();
    void toolButtonGlyphOpacity_data();
    void toolButtonGlyphOpacity();

    void maskShape_data();
    void maskShape();
    void maskTextRect_data();
    void maskTextRect();
    void maskColumnsSideBySide();
    void maskAtRestShowsOnlySelected();
};

void tst_PickerPanel::separatorsBetweenColumns_data()
{
    QTest::addColumn<int>("columns");
    // A single column must get no line at all: 1 * 2 - 1 = 1 entry in the layout.
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
}

void tst_PickerPanel::separatorsBetweenColumns()
{
    QFETCH(int, columns);
    std::unique_ptr<PickerPanel> panel(makePanel(columns));
    // Column, line, column, line, column.
    QCOMPARE(panel->listLayout->count(), columns * 2 - 1);
    // Even positions hold columns and odd ones hold lines. With three columns the layout has five
    // entries, and position 4 is column 4 / 2 = 2.
    for (int i = 0; i < panel->listLayout->count(); ++i) {
        QWidget *w = panel->listLayout->itemAt(i)->widget();
        if (i % 2 == 0)
            QCOMPARE(w, panel->column(i / 2));
        else
            QVERIFY(qobject_cast<SeparatorWidget *>(w) && w->maximumWidth() == 1 && w->parent() == panel->view);
    }
    QCOMPARE(panel->hSeparatorWidget->maximumHeight(), 1);
}

void tst_PickerPanel::columnSignalsCarryFixedIndex()
{
    QWidget host;
    PickerPanel *panel = makePanel(3, &host);
    QSignalSpy spy(panel, &PickerPanel::columnValueChanged);
    // Values set from code must stay silent, both through setValue and through setColumnValue; the
    // spy is checked right after. The signal is reserved here for the user's wheel steps.
    panel->setValue({"5", "6", "7"});
    panel->setColumnValue(1, QStringLiteral("9"));
    QCOMPARE(spy.count(), 0);

    panel->exec(QPoint(100, 100), false);
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    picker::wheel(panel->column(2), true);
    QCOMPARE(spy.count(), 1);
    // The signal is already there when the wheel step returns, before the glide ends. It carries
    // the column's index and the new text: column 2 goes from 7 to 8, and column 0 below goes from
    // 5 to 4.
    QCOMPARE(spy.at(0), QVariantList({2, QStringLiteral("8")}));
    picker::wheel(panel->column(0), false);
    QCOMPARE(spy.at(1), QVariantList({0, QStringLiteral("4")}));
    // The glides of both turned columns must end before the value of the whole panel is read.
    // Column 1 was not turned and still holds the 9 set from code.
    QTRY_VERIFY(picker::atRest(panel->column(0)) && picker::atRest(panel->column(2)));
    QCOMPARE(panel->value(), QStringList({"4", "9", "8"}));
}

void tst_PickerPanel::setValue_data()
{
    QTest::addColumn<QStringList>("value");
    QTest::addColumn<QStringList>("result");
    QTest::newRow("all known") << QStringList{"2", "3", "4"} << QStringList{"2", "3", "4"};
    // A list whose length differs from the number of columns is ignored as a whole, so even its
    // valid entries 2 and 3 are not applied.
    QTest::newRow("too short") << QStringList{"2", "3"} << QStringList{"1", "1", "1"};
    QTest::newRow("too long") << QStringList{"2", "3", "4", "5"} << QStringList{"1", "1", "1"};
    // With the right length, each entry stands for itself: 40 is not among 1 to 31, so that column
    // stays at 1 while its neighbours move to 2 and 4.
    QTest::newRow("one unknown") << QStringList{"2", "40", "4"} << QStringList{"2", "1", "4"};
    QTest::newRow("no value") << QStringList{QString(), "3", ""} << QStringList{"1", "3", "1"};
}

void tst_PickerPanel::setValue()
{
    QFETCH(QStringList, value);
    QFETCH(QStringList, result);
    std::unique_ptr<PickerPanel> panel(makePanel(3));
    panel->setValue(value);
    QCOMPARE(panel->value(), result);
    // columnValue wraps its text in an optional. Comparing with a filled optional also proves that
    // the index was accepted.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(panel->columnValue(i), std::optional<QString>(result[i]));
}

void tst_PickerPanel::indexOutOfRange()
{
    std::unique_ptr<PickerPanel> panel(makePanel(2));
    // With two columns the valid indices are 0 and 1, so -1 and 2 are the nearest invalid ones on
    // either side. Reading gives an empty optional or a null pointer, and writing changes nothing.
    for (int index : {-1, 2}) {
        QVERIFY(!panel->columnValue(index));
        QVERIFY(!panel->column(index));
        panel->setColumnValue(index, QStringLiteral("3"));
    }
    QCOMPARE(panel->value(), QStringList({"1", "1"}));
}

void tst_PickerPanel::emptyColumnGivesEmptyText()
{
    std::unique_ptr<PickerPanel> panel(new PickerPanel);
    panel->addColumn({}, 80);
    QCOMPARE(panel->value(), QStringList({QString()}));
    // A column without entries still exists, so the optional is filled and holds an empty text. An
    // empty optional is the answer for a bad index, as in indexOutOfRange.
    QCOMPARE(panel->columnValue(0), std::optional<QString>(QString()));
}

void tst_PickerPanel::execTwiceIsIgnored()
{
    QWidget host;
    PickerPanel *panel = makePanel(2, &host);
    panel->exec(QPoint(100, 200));
    QVERIFY(panel->isVisible());
    const QPoint pos = panel->pos();
    QPropertyAnimation *opening = panel->ani;
    // The opening animates the view inside the panel, whereas the closing fade targets the panel
    // itself, as acceptFadesThenConfirms checks.
    QVERIFY(opening && opening->targetObject() == panel->view);
    QCOMPARE(opening->duration(), 150);
    QCOMPARE(opening->easingCurve().type(), QEasingCurve::OutQuad);
    // The reveal starts from a thin strip, not from the whole panel.
    QVERIFY(!panel->mask().isEmpty());
    QVERIFY(panel->mask().boundingRect().height() < panel->height() / 2);

    // Called straight after the first exec, while the panel is still opening. Neither the position
    // nor the running animation object may be replaced.
    panel->exec(QPoint(300, 300));
    QCOMPARE(panel->pos(), pos);
    QCOMPARE(panel->ani, opening);
}

void tst_PickerPanel::execWithoutAnimation()
{
    QWidget host;
    PickerPanel *panel = makePanel(2, &host);
    // Set by hand to a value that exec could overwrite, so the check below shows that opening
    // without animation leaves the flag alone.
    panel->isExpanded = true;
    panel->exec(QPoint(100, 200), false);
    QVERIFY(panel->isVisible());
    QVERIFY(!panel->ani);
    QVERIFY(panel->mask().isEmpty());
    QVERIFY(panel->isExpanded);
    // The panel sits 12 px left of and 4 px above the requested point: 100 - 12 = 88 and 200 - 4 =
    // 196.
    QCOMPARE(panel->pos(), QPoint(88, 196));
}

void tst_PickerPanel::placement_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QString>("expect"); // "free", "right", "top", "bottom"
    QTest::newRow("inside") << QPoint(100, 200) << "free";
    // There is no clamp on the left: x = -300 - 12 = -312 is kept.
    QTest::newRow("left of the screen stays") << QPoint(-300, 200) << "free";
    // This row and the one for the bottom edge need a screen small enough for a panel opened at
    // 790 or 780 to run past its edge.
    QTest::newRow("past the right edge") << QPoint(790, 200) << "right";
    QTest::newRow("above the top") << QPoint(100, -60) << "top";
    QTest::newRow("below the bottom") << QPoint(100, 780) << "bottom";
}

void tst_PickerPanel::placement()
{
    QFETCH(QPoint, pos);
    QFETCH(QString, expect);
    QWidget host;
    PickerPanel *panel = makePanel(3, &host);
    panel->exec(pos, false);
    const QRect rect = getCurrentScreenGeometry();
    const int w = panel->width();
    const int h = panel->height();
    // Starts from the unclamped position and replaces just the coordinate that the row expects to
    // be clamped. With a screen whose right() is 799 and a panel 300 px wide, the largest x is 799
    // - 305 = 494.
    QPoint at(pos.x() - 12, pos.y() - 4);
    if (expect == "right")
        at.setX(rect.right() - (w + 5));
    else if (expect == "top")
        at.setY(rect.top());
    else if (expect == "bottom")
        at.setY(rect.bottom() - h + 5);
    QCOMPARE(panel->pos(), at);
    // Holds for each row, also for those whose expected position does not name the right edge.
    QVERIFY(panel->x() <= rect.right() - (w + 5));
}

void tst_PickerPanel::tallPanelKeepsItsTop()
{
    QWidget host;
    auto *panel = new PickerPanel(&host);
    panel->itemHeight = 100; // nine rows taller than the screen
    panel->addColumn(numbers(1, 31), 80);
    panel->exec(QPoint(100, 400), false);
    const QRect rect = getCurrentScreenGeometry();
    QVERIFY(panel->height() > rect.height());
    // The bottom rule alone would lift the top out of sight. With a bottom() of 799 and a height
    // of 1000 it gives 799 - 1000 + 5 = -196, so the top edge of the screen has to win.
    QCOMPARE(panel->y(), rect.top());
}

void tst_PickerPanel::reveal_data()
{
    QTest::addColumn<bool>("closing");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<int>("y");
    // The y values belong to a total height of 413. Opening cuts half the height, scaled by 1 -
    // opacity, from top and bottom: 206.5 * 0.5 = 103.25, truncated to 103.
    QTest::newRow("opening at 0.5") << false << 0.5 << 103;
    QTest::newRow("opening at 0") << false << 0.0 << 206;
    QTest::newRow("opening at 1") << false << 1.0 << 0;
    // Closing cuts at most a third instead of a half: 413 / 3 = 137.67 gives 137 at opacity 0, and
    // half of that gives 68 at 0.5. The mask therefore never shrinks to a strip while closing.
    QTest::newRow("closing at 0") << true << 0.0 << 137;
    QTest::newRow("closing at 0.5") << true << 0.5 << 68;
}

// Calls the animation's value handler directly with a chosen opacity, so the result does not
// depend on timing. The cut is the same above and below, hence a mask height of H - 2 * y; opening
// at 0 leaves 413 - 412 = 1 px.
void tst_PickerPanel::reveal()
{
    QFETCH(bool, closing);
    QFETCH(double, opacity);
    QFETCH(int, y);
    QWidget host;
    PickerPanel *panel = makePanel(2, &host);
    panel->exec(QPoint(100, 200));
    // The reveal spans the view and the panel's margins, and 12 px more.
    panel->view->setFixedHeight(373);
    const int H = 373 + 8 + 20 + 12;
    // Across, the margins are 12 px on each side and the extra is 120 px. The reveal never narrows
    // the mask, so its x is 0 and its width W in each row.
    const int W = panel->view->width() + 12 + 12 + 120;
    // The fade has to be started first, because it switches the handler from the opening to the
    // closing formula.
    if (closing)
        panel->_fadeOut();
    panel->_onAniValueChanged(opacity);
    QCOMPARE(panel->mask().boundingRect(), QRect(0, y, W, H - 2 * y));
}

void tst_PickerPanel::acceptFadesThenConfirms()
{
    QWidget host;
    QPointer<PickerPanel> panel = makePanel(2, &host);
    panel->setValue({"3", "4"});
    panel->exec(QPoint(100, 200));
    bool fadingWhenConfirmed = false;
    QStringList confirmed;
    // Samples the panel's state at the moment of the signal. Looking after the click could not
    // tell whether the fade began before or after confirmed was emitted.
    connect(panel, &PickerPanel::confirmed, this, [&](const QStringList &value) {
        fadingWhenConfirmed = panel && panel->isExpanded && panel->ani->targetObject() == panel;
        confirmed = value;
    });
    QElapsedTimer clock;
    clock.start();
    panel->yesButton->click();
    QVERIFY(fadingWhenConfirmed);
    QCOMPARE(confirmed, QStringList({"3", "4"}));
    QVERIFY(panel);
    QCOMPARE(panel->ani->duration(), 150);
    QTRY_VERIFY_WITH_TIMEOUT(!panel, 5000);
    // The clock started before the click, so it covers the whole fade of 150 ms. The 10 ms of
    // slack allow for coarse timers.
    QVERIFY(clock.elapsed() >= 140);
}

void tst_PickerPanel::resetReportsThenFades()
{
    QWidget host;
    QPointer<PickerPanel> panel = makePanel(1, &host);
    panel->setResetEnabled(true);
    panel->exec(QPoint(100, 200));
    QSignalSpy confirmed(panel, &PickerPanel::confirmed);
    // Starts as true so that the check below fails if the slot is never called. On reset the order
    // is the reverse of accepting: the signal comes first and the fade follows.
    bool fadingWhenReset = true;
    connect(panel, &PickerPanel::resetted, this, [&] { fadingWhenReset = panel->isExpanded; });
    QSignalSpy resetted(panel, &PickerPanel::resetted);
    panel->resetButton->click();
    QCOMPARE(resetted.count(), 1);
    QVERIFY(!fadingWhenReset);
    QVERIFY(panel->isExpanded);
    QTRY_VERIFY_WITH_TIMEOUT(!panel, 5000);
    // A QSignalSpy keeps its records after the sender is destroyed, so it can still be read here.
    QCOMPARE(confirmed.count(), 0);
}

void tst_PickerPanel::cancelOnlyFades()
{
    QWidget host;
    QPointer<PickerPanel> panel = makePanel(1, &host);
    panel->exec(QPoint(100, 200));
    QSignalSpy confirmed(panel, &PickerPanel::confirmed);
    QSignalSpy resetted(panel, &PickerPanel::resetted);
    panel->cancelButton->click();
    QVERIFY(panel->isExpanded);
    QTRY_VERIFY_WITH_TIMEOUT(!panel, 5000);
    // Counts cannot be negative, so a sum of 0 means that neither signal was emitted, up to the
    // destruction of the panel.
    QCOMPARE(confirmed.count() + resetted.count(), 0);
}

void tst_PickerPanel::resetButtonFollowsVisibility()
{
    QWidget host;
    PickerPanel *panel = makePanel(1, &host);
    panel->setResetEnabled(true);
    // The getter reports whether the button is visible, and a child is not visible before its
    // window is shown. Enabling reset beforehand therefore reads as false until exec.
    QVERIFY(!panel->isResetEnabled());
    panel->exec(QPoint(100, 200), false);
    QVERIFY(panel->isResetEnabled());
    panel->setResetEnabled(false);
    QVERIFY(!panel->isResetEnabled());
}

void tst_PickerPanel::shadowEffect()
{
    std::unique_ptr<PickerPanel> panel(new PickerPanel);
    QGraphicsDropShadowEffect *first = panel->shadowEffect;
    QCOMPARE(panel->view->graphicsEffect(), first);
    QCOMPARE(first->blurRadius(), 30.0);
    QCOMPARE(first->offset(), QPointF(0, 8));
    QCOMPARE(first->color(), QColor(0, 0, 0, 30));
    QVERIFY(panel->windowFlags() & Qt::Popup);
    QVERIFY(panel->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(panel->testAttribute(Qt::WA_TranslucentBackground));

    // Setting a new graphics effect on a widget deletes the old one, which leaves first dangling.
    // The QPointer turns null instead and proves that the old effect was released.
    QPointer<QGraphicsDropShadowEffect> old = first;
    panel->setShadowEffect(12, QPoint(1, 2), QColor(255, 0, 0, 40));
    QVERIFY(!old);
    QCOMPARE(panel->view->graphicsEffect(), panel->shadowEffect);
    QCOMPARE(panel->shadowEffect->blurRadius(), 12.0);
    QCOMPARE(panel->shadowEffect->offset(), QPointF(1, 2));
}

void tst_PickerPanel::toolButtonGlyphOpacity_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<double>("opacity");
    QTest::newRow("at rest") << false << true << 1.0;
    // Pressing must not dim the glyph; of the three rows, just the disabled one expects less than
    // the resting opacity.
    QTest::newRow("pressed stays opaque") << true << true << 1.0;
    QTest::newRow("disabled stays dimmed") << false << false << kToolDisabledOpacity;
}

void tst_PickerPanel::toolButtonGlyphOpacity()
{
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QFETCH(double, opacity);
    PickerToolButton button(probe::icon());
    button.resize(40, 33);
    button.isPressed = pressed;
    button.setEnabled(enabled);
    probe::render(&button);
    // Starts as false, so the recorded draw is judged only after takeOnly has confirmed it.
    bool one = false;
    const probe::Draw draw = probe::takeOnly(&one);
    QVERIFY(one);
    QCOMPARE(draw.opacity, opacity);

    // The panel's buttons: glyph sizes and one row height.
    PickerPanel panel;
    QCOMPARE(panel.yesButton->iconSize(), QSize(16, 16));
    QCOMPARE(panel.resetButton->iconSize(), QSize(16, 16));
    QCOMPARE(panel.cancelButton->iconSize(), QSize(13, 13));
    for (PickerToolButton *b : {panel.yesButton, panel.resetButton, panel.cancelButton})
        QCOMPARE(b->maximumHeight(), 33);
}

void tst_PickerPanel::maskShape_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("accent");
    QTest::newRow("light") << false << QColor();
    QTest::newRow("dark") << true << QColor();
    QTest::newRow("accent changed") << false << QColor(200, 30, 90);
}

void tst_PickerPanel::maskShape()
{
    QFETCH(bool, dark);
    QFETCH(QColor, accent);
    QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));
    // Kept for the end of the test, since cleanup() restores the theme but not the accent colour.
    const QColor before = themeColor();
    if (accent.isValid())
        setThemeColor(accent);
    // The mask is given the address of this list, so the list is declared first and outlives it.
    // Having no columns, the mask paints its fill without text over the sampled pixels.
    QList<CycleListWidget *> none;
    ItemMaskWidget mask(&none);
    mask.resize(200, 37);
    QCOMPARE(mask.height(), 37);

    const QImage image = mask.grab().toImage();
    // Read after the theme and accent are set, because this is the colour the mask must have used.
    // Row 18 is the middle of 37, where the fill must cover x = 5 to 196 but not reach 2 or 198.
    const QRgb fill = themeColor().rgba();
    QCOMPARE(image.pixel(100, 18), fill);
    QCOMPARE(image.pixel(5, 18), fill);
    QCOMPARE(image.pixel(196, 18), fill);
    QCOMPARE_NE(image.pixel(2, 18), fill);
    QCOMPARE_NE(image.pixel(198, 18), fill);
    // Rounded corners.
    QCOMPARE_NE(image.pixel(4, 0), fill);
    QCOMPARE_NE(image.pixel(196, 36), fill);
    if (accent.isValid())
        setThemeColor(before);
}

void tst_PickerPanel::maskTextRect_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<QRectF>("rect"); // null: nothing drawn
    // The text is indented by 15 px on the aligned side. On the right the width shrinks instead: 4
    // + 65 = 69, which is 15 short of 4 + 80 = 84.
    QTest::newRow("left") << int(Qt::AlignLeft | Qt::AlignVCenter) << QRectF(15, 3, 80, 37);
    QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignVCenter) << QRectF(4, 3, 65, 37);
    QTest::newRow("centre") << int(Qt::AlignCenter) << QRectF(4, 3, 80, 37);
    // When both flags are set, left wins over centre.
    QTest::newRow("left and centre") << int(Qt::AlignLeft | Qt::AlignHCenter) << QRectF(15, 3, 80, 37);
    // Without a horizontal flag there is no rectangle and the text is not drawn. The null QRectF
    // stands for the empty optional.
    QTest::newRow("top only") << int(Qt::AlignTop) << QRectF();
}

void tst_PickerPanel::maskTextRect()
{
    QFETCH(int, align);
    QFETCH(QRectF, rect);
    QListWidgetItem item(QStringLiteral("May"));
    // The size hint supplies the width and height of the result, as the item belongs to no list
    // that could lay it out. The second argument of textRect becomes its y.
    item.setSizeHint(QSize(80, 37));
    item.setTextAlignment(Qt::Alignment(align));
    const std::optional<QRectF> got = ItemMaskWidget::textRect(&item, 3);
    QCOMPARE(got.has_value(), !rect.isNull());
    if (got)
        QCOMPARE(*got, rect);
}

void tst_PickerPanel::maskColumnsSideBySide()
{
    // Two left-aligned columns of 80 and a right one, resting in a shown panel.
    QWidget host;
    auto *panel = new PickerPanel(&host);
    panel->addColumn(numbers(1, 12), 80, Qt::AlignLeft);
    panel->addColumn(numbers(1, 31), 80, Qt::AlignLeft);
    panel->addColumn(numbers(2000, 2005), 80, Qt::AlignRight);
    panel->setValue({"5", "17", "2003"});
    panel->exec(QPoint(100, 200), false);
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    // The mask lies over the selected row: that row's top at 148, as checked in
    // maskAtRestShowsOnlySelected, plus 8 px gives 156.
    QCOMPARE(panel->itemMaskWidget->pos(), QPoint(14, 156));
    QCOMPARE(panel->itemMaskWidget->size(), QSize(panel->view->width() - 3, 37));
    for (CycleListWidget *list : panel->listWidgets)
        QTRY_VERIFY(picker::atRest(list));

    // Shares the panel's lists and the geometry of the real mask, so it maps the rows in the same
    // way. Being a later local than host, it is destroyed first and leaves the panel's children
    // before the panel is deleted.
    MaskProbe probe(&panel->listWidgets, panel);
    probe.setGeometry(panel->itemMaskWidget->geometry());
    const RecordingEngine &r = probe.record();
    // Each column draws its selected entry and the one below it.
    QCOMPARE(r.texts.size(), 6);
    QList<qreal> lefts;
    QStringList shown;
    // Steps by two to pick the selected entry of each column and skip the one below it.
    for (int i = 0; i < r.texts.size(); i += 2) {
        shown << r.texts[i].text;
        lefts << r.texts[i].pos.x();
    }
    QCOMPARE(shown, QStringList({"5", "17", "2003"}));
    QCOMPARE(lefts[0], 15.0);
    // Columns are 88 px apart, the item width of 80 plus 8, so the second text starts at 103.
    QCOMPARE(lefts[1], 80 + 8 + 15.0);
    // Right-aligned: the text ends 15 px inside the third column's rows.
    const qreal end = lefts[2] + probe.fontMetrics().horizontalAdvance(QStringLiteral("2003"));
    // The third column starts at 2 * 88 = 176 and its text area ends at 176 + 4 + 65 = 245. One
    // pixel of tolerance covers rounding in the text width.
    QVERIFY(qAbs(end - (2 * 88 + 4 + 65)) <= 1);
}

void tst_PickerPanel::maskAtRestShowsOnlySelected()
{
    QWidget host;
    PickerPanel *panel = makePanel(1, &host);
    panel->setValue({"9"});
    panel->exec(QPoint(100, 200), false);
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    CycleListWidget *list = panel->column(0);
    QTRY_VERIFY(picker::atRest(list));
    // Four rows of 37 px lie above the selected one: 4 * 37 = 148.
    QCOMPARE(list->visualItemRect(list->currentItem()).top(), 148);

    for (bool dark : {false, true}) {
        QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));
        MaskProbe probe(&panel->listWidgets, panel);
        probe.setGeometry(panel->itemMaskWidget->geometry());
        const RecordingEngine &r = probe.record();
        // The selected row's text in the mask, the next one on its bottom edge, out of sight.
        QCOMPARE(r.texts.size(), 2);
        QCOMPARE(r.texts[0].text, QStringLiteral("9"));
        QCOMPARE(r.texts[1].text, QStringLiteral("10"));
        QVERIFY(r.texts[1].pos.y() - r.texts[0].pos.y() == 37);
        // The text has to contrast with the accent fill, so it is white in the light theme and
        // black in the dark one.
        QCOMPARE(r.texts[0].color, dark ? QColor(Qt::black) : QColor(Qt::white));
        QCOMPARE(r.masks.size(), 1);
        QCOMPARE(r.masks[0].second, themeColor());
    }

    // One wheel step: the mask repaints at each step of the glide.
    int paints = 0;
    struct Counter : QObject
    {
        int *n;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++*n;
            // Returning false lets the event through, so the mask still paints while it is being
            // counted.
            return false;
        }
    } counter;
    counter.n = &paints;
    panel->itemMaskWidget->installEventFilter(&counter);
    picker::wheel(list, true);
    QTRY_VERIFY(picker::atRest(list));
    // A single repaint would mean a jump to the new row. The exact number depends on timing, so
    // just a lower bound is checked.
    QVERIFY(paints >= 2);
    QCOMPARE(picker::current(list), QStringLiteral("10"));
}

// Creates the QApplication that widgets need and runs the slots. The test class is declared in a
// .cpp file, so its moc output has to be included after it.
QTEST_MAIN(tst_PickerPanel)
#include "tst_picker_panel.moc"
