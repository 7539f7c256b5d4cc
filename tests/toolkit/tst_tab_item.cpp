#include "button_probe.h"
#include "navigation_probe.h"
#include "paint_recorder.h"

#include "toolkit/common/font.h"
#include "toolkit/components/widgets/tab_view.h"
#include "toolkit/components/widgets/tool_tip.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QtTest>

using lumetta::IconValue;
using lumetta::SorvelIcon;
using lumetta::TabCloseButtonDisplayMode;
using Mode = lumetta::TabCloseButtonDisplayMode;

Q_DECLARE_METATYPE(lumetta::TabCloseButtonDisplayMode)

namespace {

// What a tab paints itself; the shadow effect would turn it into one picture.
struct Painted
{
    QList<paintrec::Shape> shapes;
    QList<paintrec::Text> texts;
};

Painted paint(TabItem *tab)
{
    tab->shadowEffect->setEnabled(false);
    paintrec::RecordingDevice device(tab->size());
    tab->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    tab->shadowEffect->setEnabled(true);
    return {device.shapes(), device.texts()};
}

// A parent that records the mouse events it receives, and when.
class Recorder : public QWidget
{
public:
    QStringList *log = nullptr;
    QList<QMouseEvent *> events;
    ~Recorder() override { qDeleteAll(events); }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove
            || e->type() == QEvent::MouseButtonRelease) {
            events << static_cast<QMouseEvent *>(e)->clone();
            if (log)
                *log << QStringLiteral("parent");
        }
        return QWidget::event(e);
    }
};

} // namespace

class tst_TabItem : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void toolButtonSize_data();
    void toolButtonSize();
    void toolButtonGlyph_data();
    void toolButtonGlyph();

    void newTab();
    void closeButtonPlacement_data();
    void closeButtonPlacement();
    void shadow_data();
    void shadow();
    void selectingRaises();
    void closeButtonModes_data();
    void closeButtonModes();
    void sameModeChangesNothing();

    void textRect_data();
    void textRect();
    void textFade_data();
    void textFade();
    void textColor_data();
    void textColor();
    void selectedCard_data();
    void selectedCard();
    void tintAndOpacity_data();
    void tintAndOpacity();
    void squareCorners();

    void closeClick();
    void forwarding_data();
    void forwarding();
    void slide();
};

// ---------------------------------------------------------------- tool button

void tst_TabItem::toolButtonSize_data()
{
    QTest::addColumn<IconValue>("icon");
    QTest::newRow("add") << IconValue(SorvelIcon::ADD);
    QTest::newRow("close") << IconValue(SorvelIcon::CLOSE);
    QTest::newRow("qicon") << IconValue(probe::plainIcon());
    QTest::newRow("none") << IconValue();
}

void tst_TabItem::toolButtonSize()
{
    QFETCH(IconValue, icon);
    std::unique_ptr<TabToolButton> built;
    switch (icon.kind()) {
    case IconValue::Kind::Themed:
        built = std::make_unique<TabToolButton>(*icon.sorvelIcon());
        break;
    case IconValue::Kind::QIcon:
        built = std::make_unique<TabToolButton>(icon.qicon());
        break;
    default:
        built = std::make_unique<TabToolButton>();
        break;
    }
    QCOMPARE(built->size(), QSize(32, 24));
    QCOMPARE(built->minimumSize(), QSize(32, 24));
    QCOMPARE(built->maximumSize(), QSize(32, 24));
    QCOMPARE(built->iconSize(), QSize(12, 12));
}

void tst_TabItem::toolButtonGlyph_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("themed");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("light, themed") << false << true << "engine:#484848";
    QTest::newRow("dark, themed") << true << true << "engine:#eaeaea";
    QTest::newRow("plain icon drawn as given") << true << false << "engine:plain";
}

void tst_TabItem::toolButtonGlyph()
{
    QFETCH(bool, dark);
    QFETCH(bool, themed);
    QFETCH(QString, drawn);

    std::unique_ptr<TabToolButton> b = themed ? std::make_unique<TabToolButton>(probe::icon())
                                              : std::make_unique<TabToolButton>(probe::plainIcon());
    // The colour is chosen at paint time: switching the theme needs no notification.
    lumetta::setTheme(dark ? lumetta::Theme::LIGHT : lumetta::Theme::DARK);
    probe::render(b.get());
    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    probe::render(b.get());
    bool ok = false;
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(d.tag, drawn);
    QCOMPARE(d.rect, QRect(10, 6, 12, 12));
}

// ---------------------------------------------------------------- tab

void tst_TabItem::newTab()
{
    QWidget parent;
    TabItem tab(QStringLiteral("Tab"), &parent);
    QVERIFY(!tab.isSelected);
    QVERIFY(tab.isShadowEnabled);
    QCOMPARE(tab.closeButtonDisplayMode, Mode::ALWAYS);
    QVERIFY(!tab.closeButton->isHidden());
    QCOMPARE(tab.closeButton->parentWidget(), &tab);
    QCOMPARE(tab.closeButton->size(), QSize(32, 24));
    QCOMPARE(tab.closeButton->iconSize(), QSize(10, 10));
    QCOMPARE(tab.closeButton->storedIcon().sorvelIcon(), &SorvelIcon::CLOSE);
    QCOMPARE(tab.shadowEffect->color().alpha(), 0);
    QCOMPARE(tab.shadowEffect->blurRadius(), 5.0);
    QCOMPARE(tab.shadowEffect->offset(), QPointF(0, 1));
    QCOMPARE(tab.graphicsEffect(), tab.shadowEffect);
    QVERIFY(tab.routeKey().isNull());
    QCOMPARE(tab.font().pixelSize(), 12);
    QCOMPARE(tab.font().families(), lumetta::getFont(12).families());
    QCOMPARE(tab.minimumHeight(), 36);
    QCOMPARE(tab.maximumHeight(), 36);
    QCOMPARE(tab.minimumWidth(), 64);
    QCOMPARE(tab.maximumWidth(), 240);
    QCOMPARE(tab.sizeHint(), QSize(240, 36));
    QCOMPARE(tab.borderRadius, 5);
    QVERIFY(tab.testAttribute(Qt::WA_LayoutUsesWidgetRect));
    QCOMPARE(tab.text(), QStringLiteral("Tab"));

    auto *filter = tab.findChild<lumetta::ToolTipFilter *>();
    QVERIFY(filter);
    QCOMPARE(filter->toolTipDelay(), 1000);
    QCOMPARE(filter->position, lumetta::ToolTipPosition::TOP);

    tab.setMaximumWidth(180);
    QCOMPARE(tab.sizeHint(), QSize(180, 36));
}

void tst_TabItem::closeButtonPlacement_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrowest") << 74;
    QTest::newRow("middle") << 151;
    QTest::newRow("widest") << 240;
}

void tst_TabItem::closeButtonPlacement()
{
    QFETCH(int, width);
    TabItem tab(QStringLiteral("Tab"));
    tab.resize(width, 36);
    tab.show();   // an unshown widget gets its resize event only when shown
    QCOMPARE(tab.closeButton->pos(), QPoint(width - 38, 6));
    tab.resize(width - 10, 36);
    QCOMPARE(tab.closeButton->pos(), QPoint(width - 48, 6));
}

void tst_TabItem::shadow_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("alpha");
    QTest::newRow("selected") << QStringList{"select"} << 50;
    QTest::newRow("selected, shadow off") << QStringList{"select", "off"} << 0;
    QTest::newRow("off twice") << QStringList{"select", "off", "off"} << 0;
    QTest::newRow("on while unselected") << QStringList{"off", "on"} << 0;
    QTest::newRow("on, then selected") << QStringList{"off", "on", "select"} << 50;
    QTest::newRow("deselected") << QStringList{"select", "deselect"} << 0;
    QTest::newRow("off, selected") << QStringList{"off", "select"} << 0;
}

void tst_TabItem::shadow()
{
    QFETCH(QStringList, steps);
    QFETCH(int, alpha);
    TabItem tab(QStringLiteral("Tab"));
    for (const QString &step : steps) {
        if (step == "select")
            tab.setSelected(true);
        else if (step == "deselect")
            tab.setSelected(false);
        else
            tab.setShadowEnabled(step == "on");
    }
    QCOMPARE(tab.shadowEffect->color(), QColor(0, 0, 0, alpha));
}

void tst_TabItem::selectingRaises()
{
    QWidget parent;
    auto *first = new TabItem(QStringLiteral("A"), &parent);
    auto *second = new TabItem(QStringLiteral("B"), &parent);
    QCOMPARE(parent.children().last(), second);
    first->setSelected(true);
    QCOMPARE(parent.children().last(), first);
    second->setSelected(false);
    QCOMPARE(parent.children().last(), first);
}

void tst_TabItem::closeButtonModes_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("shown");

    QTest::newRow("on hover, at rest") << Mode::ON_HOVER << QStringList{} << false;
    QTest::newRow("on hover, entered") << Mode::ON_HOVER << QStringList{"enter"} << true;
    QTest::newRow("on hover, left") << Mode::ON_HOVER << QStringList{"enter", "leave"} << false;
    QTest::newRow("on hover, selected") << Mode::ON_HOVER << QStringList{"select"} << true;
    QTest::newRow("on hover, selected keeps it on leave") << Mode::ON_HOVER << QStringList{"select", "enter", "leave"}
                                                         << true;
    QTest::newRow("on hover, deselected under the pointer") << Mode::ON_HOVER
                                                           << QStringList{"enter", "select", "deselect"} << false;
    QTest::newRow("on hover, shows at the next entry") << Mode::ON_HOVER
                                                      << QStringList{"enter", "select", "deselect", "leave", "enter"}
                                                      << true;
    QTest::newRow("on hover, set while hovered") << Mode::ON_HOVER << QStringList{"enter!"} << true;
    QTest::newRow("on hover, set while selected") << Mode::ON_HOVER << QStringList{"select!"} << true;
    QTest::newRow("always, left") << Mode::ALWAYS << QStringList{"enter", "leave", "deselect"} << true;
    QTest::newRow("never, entered") << Mode::NEVER << QStringList{"enter", "select"} << false;
}

void tst_TabItem::closeButtonModes()
{
    QFETCH(Mode, mode);
    QFETCH(QStringList, steps);
    QFETCH(bool, shown);

    TabItem tab(QStringLiteral("Tab"));
    // A step ending in "!" happens before the mode is set.
    for (const QString &step : steps) {
        if (!step.endsWith('!'))
            continue;
        if (step == "enter!")
            navprobe::enter(&tab);
        else
            tab.setSelected(true);
    }
    tab.setCloseButtonDisplayMode(mode);
    QCOMPARE(tab.closeButtonDisplayMode, mode);
    for (const QString &step : steps) {
        if (step == "enter")
            navprobe::enter(&tab);
        else if (step == "leave")
            navprobe::leave(&tab);
        else if (step == "select")
            tab.setSelected(true);
        else if (step == "deselect")
            tab.setSelected(false);
    }
    QCOMPARE(!tab.closeButton->isHidden(), shown);
}

void tst_TabItem::sameModeChangesNothing()
{
    TabItem tab(QStringLiteral("Tab"));
    tab.closeButton->hide();
    tab.setCloseButtonDisplayMode(Mode::ALWAYS);
    QVERIFY(tab.closeButton->isHidden());
}

// ---------------------------------------------------------------- text

void tst_TabItem::textRect_data()
{
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<bool>("closeShown");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("width");
    QTest::newRow("close button") << false << true << 10 << 193;
    QTest::newRow("no close button") << false << false << 10 << 220;
    QTest::newRow("icon, close button") << true << true << 33 << 170;
    QTest::newRow("icon, no close button") << true << false << 33 << 195;
}

// The rectangle shows where a text too long for it fades: from its colour 10 px
// before the right edge to nothing at the edge.
void tst_TabItem::textRect()
{
    QFETCH(bool, withIcon);
    QFETCH(bool, closeShown);
    QFETCH(int, x);
    QFETCH(int, width);

    const QString text(60, QLatin1Char('W'));
    TabItem tab(text, nullptr, withIcon ? IconValue(SorvelIcon::ADD) : IconValue());
    tab.resize(240, 36);
    if (!closeShown)
        tab.setCloseButtonDisplayMode(Mode::NEVER);

    const Painted painted = paint(&tab);
    QCOMPARE(painted.texts.size(), 1);
    const paintrec::Text drawn = painted.texts.first();
    QCOMPARE(drawn.text, text);
    QVERIFY2(qAbs(drawn.pos.x() - x) < 1.5, qPrintable(QString::number(drawn.pos.x())));

    const int tw = tab.fontMetrics().boundingRect(text).width();
    QVERIFY(tw > width);
    const QBrush brush = drawn.brush;
    QCOMPARE(brush.style(), Qt::LinearGradientPattern);
    const auto *gradient = static_cast<const QLinearGradient *>(brush.gradient());
    QCOMPARE(gradient->start(), QPointF(x, 0));
    QCOMPARE(gradient->finalStop(), QPointF(x + tw, 0));
    const QGradientStops stops = gradient->stops();
    QCOMPARE(stops.size(), 4);
    QCOMPARE(stops.at(1).first * tw, double(width - 10));
    QCOMPARE(stops.at(1).second, QColor(Qt::black));
    QCOMPARE(stops.at(2).first * tw, double(width));
    QCOMPARE(stops.at(2).second.alpha(), 0);
}

void tst_TabItem::textFade_data()
{
    // The rectangle's width relative to the text's; text rectangle = width - 47.
    QTest::addColumn<int>("slack");
    QTest::addColumn<bool>("fades");
    QTest::newRow("exactly as wide") << 0 << false;
    QTest::newRow("one pixel too narrow") << -1 << true;
}

void tst_TabItem::textFade()
{
    QFETCH(int, slack);
    QFETCH(bool, fades);

    const QString text = QStringLiteral("Downloads of today");
    TabItem tab(text);
    const int tw = tab.fontMetrics().boundingRect(text).width();
    const int w = tw + 47 + slack;
    QVERIFY(w >= 64 && w <= 240);
    tab.resize(w, 36);

    const paintrec::Text drawn = paint(&tab).texts.value(0);
    QCOMPARE(drawn.brush.style() == Qt::LinearGradientPattern, fades);
    if (!fades) {
        QCOMPARE(drawn.pen, QColor(Qt::black));
        return;
    }
    const QGradientStops stops = drawn.brush.gradient()->stops();
    const int rw = w - 47;
    QCOMPARE(stops.at(1).first, double(rw - 10) / tw);
    QCOMPARE(stops.at(2).first, double(rw) / tw);
}

void tst_TabItem::textColor_data()
{
    QTest::addColumn<int>("width");   // of the tab, icon and close button shown: text rect = width - 70
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("custom");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QGradientStops>("stops"); // empty: one plain colour

    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor none(Qt::transparent);
    QTest::newRow("theme colour, light") << 240 << "A" << false << QColor() << black << QGradientStops{};
    QTest::newRow("theme colour, dark") << 240 << "A" << true << QColor() << white << QGradientStops{};
    QTest::newRow("own colour") << 240 << "A" << true << QColor(255, 0, 0) << QColor(255, 0, 0) << QGradientStops{};
    // 64 - 70 = -6: nothing of the text may show.
    QTest::newRow("no room") << 64 << "Tab" << false << QColor() << black
                             << QGradientStops{{0, none}, {1, none}};
    QTest::newRow("empty text never fades") << 64 << "" << false << QColor() << black << QGradientStops{};
}

void tst_TabItem::textColor()
{
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(bool, dark);
    QFETCH(QColor, custom);
    QFETCH(QColor, colour);
    QFETCH(QGradientStops, stops);

    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    TabItem tab(text, nullptr, SorvelIcon::ADD);
    tab.resize(width, 36);
    if (custom.isValid())
        tab.setTextColor(custom);

    const QList<paintrec::Text> texts = paint(&tab).texts;
    if (text.isEmpty()) {
        QVERIFY(texts.isEmpty() || texts.first().brush.style() == Qt::SolidPattern);
        return;
    }
    QCOMPARE(texts.size(), 1);
    const paintrec::Text drawn = texts.first();
    if (stops.isEmpty()) {
        QCOMPARE(drawn.brush.style(), Qt::SolidPattern);
        QCOMPARE(drawn.pen, colour);
    } else {
        QCOMPARE(drawn.brush.style(), Qt::LinearGradientPattern);
        QCOMPARE(drawn.brush.gradient()->stops(), stops);
    }
}

// ---------------------------------------------------------------- backgrounds

void tst_TabItem::selectedCard_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QColor>("upper");
    QTest::addColumn<QColor>("lower");
    QTest::addColumn<QColor>("fill");

    QTest::newRow("light, rest") << false << "rest" << QColor(0, 0, 0, 16) << QColor(0, 0, 0, 63)
                                 << QColor(249, 249, 249);
    QTest::newRow("light, hovered") << false << "hover" << QColor(0, 0, 0, 16) << QColor(0, 0, 0, 63)
                                    << QColor(249, 249, 249);
    QTest::newRow("light, pressed") << false << "press" << QColor(0, 0, 0, 16) << QColor(0, 0, 0, 63)
                                    << QColor(249, 249, 249);
    QTest::newRow("dark, rest") << true << "rest" << QColor(0, 0, 0, 20) << QColor(0, 0, 0, 20) << QColor(40, 40, 40);
    QTest::newRow("dark, hovered") << true << "hover" << QColor(255, 255, 255, 13) << QColor(255, 255, 255, 13)
                                   << QColor(40, 40, 40);
    QTest::newRow("dark, pressed") << true << "press" << QColor(255, 255, 255, 18) << QColor(255, 255, 255, 18)
                                   << QColor(40, 40, 40);
    QTest::newRow("own fill") << true << "own" << QColor(0, 0, 0, 20) << QColor(0, 0, 0, 20) << QColor(10, 20, 30);
}

void tst_TabItem::selectedCard()
{
    QFETCH(bool, dark);
    QFETCH(QString, state);
    QFETCH(QColor, upper);
    QFETCH(QColor, lower);
    QFETCH(QColor, fill);

    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    TabItem tab(QStringLiteral("Tab"));
    tab.resize(120, 36);
    tab.setSelected(true);
    tab.isHover = state == "hover" || state == "press";
    tab.isPressed = state == "press";
    if (state == "own")
        tab.setSelectedBackgroundColor(QColor(1, 2, 3), QColor(10, 20, 30));

    const QList<paintrec::Shape> shapes = paint(&tab).shapes;
    QCOMPARE(shapes.size(), 3);
    const paintrec::Shape &top = shapes.at(0);
    const paintrec::Shape &bottom = shapes.at(1);
    const paintrec::Shape &card = shapes.at(2);

    QCOMPARE(top.penColor(), upper);
    QCOMPARE(top.pen.widthF(), 1.0);
    QCOMPARE(top.brush.style(), Qt::NoBrush);
    QCOMPARE(bottom.penColor(), lower);
    QCOMPARE(card.brushColor(), fill);
    QCOMPARE(card.pen.style(), Qt::NoPen);
    QCOMPARE(card.path, paintrec::roundedRect(QRectF(1, 1, 118, 34), 5));

    // Together the strokes run round x 1..119, y 1..35 and meet half-way
    // round each bottom corner.
    const QRectF outline = top.path.boundingRect().united(bottom.path.boundingRect());
    QVERIFY2(qAbs(outline.left() - 1) < 0.01 && qAbs(outline.right() - 119) < 0.01
                 && qAbs(outline.top() - 1) < 0.01 && qAbs(outline.bottom() - 35) < 0.01,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(outline.left()).arg(outline.top()).arg(outline.right()).arg(outline.bottom())));
    const QPointF leftMeet(1 + 5 - 5 * M_SQRT1_2, 35 - 5 + 5 * M_SQRT1_2);
    const QPointF rightMeet(119 - 5 + 5 * M_SQRT1_2, 35 - 5 + 5 * M_SQRT1_2);
    for (const QPainterPath &path : {top.path, bottom.path}) {
        QVERIFY(QLineF(path.pointAtPercent(0), leftMeet).length() < 0.01);
        QVERIFY(QLineF(path.pointAtPercent(1), rightMeet).length() < 0.01);
    }
    QVERIFY(top.path.boundingRect().top() < 2);
    QVERIFY(bottom.path.boundingRect().top() > 30);
}

void tst_TabItem::tintAndOpacity_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QColor>("tint");   // invalid: none
    QTest::addColumn<double>("opacity");

    QTest::newRow("light, rest") << false << false << "rest" << QColor() << 0.61;
    QTest::newRow("light, hovered") << false << false << "hover" << QColor(0, 0, 0, 10) << 0.61;
    QTest::newRow("light, pressed") << false << false << "press" << QColor(0, 0, 0, 7) << 0.61;
    QTest::newRow("dark, rest") << true << false << "rest" << QColor() << 0.79;
    QTest::newRow("dark, hovered") << true << false << "hover" << QColor(255, 255, 255, 15) << 0.79;
    QTest::newRow("dark, pressed") << true << false << "press" << QColor(255, 255, 255, 12) << 0.79;
    QTest::newRow("selected, full opacity") << false << true << "rest" << QColor() << 1.0;
}

void tst_TabItem::tintAndOpacity()
{
    QFETCH(bool, dark);
    QFETCH(bool, selected);
    QFETCH(QString, state);
    QFETCH(QColor, tint);
    QFETCH(double, opacity);

    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    TabItem tab(QStringLiteral("Tab"), nullptr, probe::icon());
    tab.resize(160, 36);
    tab.setSelected(selected);
    tab.isHover = state != "rest";
    tab.isPressed = state == "press";

    probe::draws().clear();
    const Painted painted = paint(&tab);
    if (!selected) {
        const QList<paintrec::Shape> fills = paintrec::withBrush(painted.shapes, tint);
        if (tint.isValid()) {
            QCOMPARE(painted.shapes.size(), 1);
            QCOMPARE(fills.size(), 1);
            QCOMPARE(fills.first().path, paintrec::roundedRect(QRectF(1, 1, 158, 34), 5));
            QCOMPARE(fills.first().pen.style(), Qt::NoPen);
        } else {
            QVERIFY(painted.shapes.isEmpty());
        }
    }
    QCOMPARE(painted.texts.size(), 1);
    QCOMPARE(painted.texts.first().opacity, opacity);

    // The icon at the left, the same size whatever the tab's.
    bool ok = false;
    const probe::Draw icon = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(icon.rect, QRectF(10, 10, 16, 16));
    QCOMPARE(icon.opacity, opacity);
}

void tst_TabItem::squareCorners()
{
    TabItem tab(QStringLiteral("Tab"));
    tab.resize(100, 36);
    tab.setBorderRadius(0);
    QCOMPARE(tab.borderRadius, 0);
    tab.isHover = true;
    QCOMPARE(paint(&tab).shapes.value(0).path, paintrec::roundedRect(QRectF(1, 1, 98, 34), 0));
    tab.setSelected(true);
    QCOMPARE(paint(&tab).shapes.value(2).path, paintrec::roundedRect(QRectF(1, 1, 98, 34), 0));
}

// ---------------------------------------------------------------- pointer

void tst_TabItem::closeClick()
{
    Recorder parent;
    auto *tab = new TabItem(QStringLiteral("Tab"), &parent);
    tab->resize(120, 36);
    parent.resize(200, 50);
    QSignalSpy closed(tab, &TabItem::closed);
    QSignalSpy pressed(tab, &TabItem::pressed);

    QTest::mouseClick(tab->closeButton, Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(pressed.count(), 0);
    QVERIFY(!tab->isPressed);
    QVERIFY(parent.events.isEmpty());
}

void tst_TabItem::forwarding_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier)
                          << QStringList{"pressed", "parent"};
    QTest::newRow("right, no pressed") << Qt::RightButton << Qt::KeyboardModifiers() << QStringList{"parent"};
}

void tst_TabItem::forwarding()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, order);

    QStringList log;
    Recorder parent;
    parent.log = &log;
    parent.resize(400, 60);
    auto *tab = new TabItem(QStringLiteral("Tab"), &parent);
    tab->setGeometry(40, 10, 120, 36);
    connect(tab, &TabItem::pressed, this, [&log] { log << QStringLiteral("pressed"); });

    QTest::mousePress(tab, button, modifiers, QPoint(20, 15));
    // An unaccepted press travels on to the parent by itself: the copy is the first.
    QCOMPARE(log.mid(0, order.size()), order);
    QVERIFY(!parent.events.isEmpty());
    const QMouseEvent *copy = parent.events.first();
    QCOMPARE(copy->type(), QEvent::MouseButtonPress);
    QCOMPARE(copy->position(), QPointF(60, 25));
    QCOMPARE(copy->globalPosition(), QPointF(tab->mapToGlobal(QPoint(20, 15))));
    QCOMPARE(copy->button(), button);
    QCOMPARE(copy->buttons(), Qt::MouseButtons(button));
    QCOMPARE(copy->modifiers(), modifiers);

    qDeleteAll(parent.events);
    parent.events.clear();
    QTest::mouseRelease(tab, button, modifiers, QPoint(22, 15));
    QVERIFY(!parent.events.isEmpty());
    QCOMPARE(parent.events.first()->type(), QEvent::MouseButtonRelease);
    QCOMPARE(parent.events.first()->position(), QPointF(62, 25));

    TabItem orphan(QStringLiteral("Alone"));
    QTest::mouseClick(&orphan, Qt::LeftButton);   // nothing to forward to
}

void tst_TabItem::slide()
{
    QWidget parent;
    auto *tab = new TabItem(QStringLiteral("Tab"), &parent);
    tab->move(40, 7);
    tab->slideTo(100);
    QCOMPARE(tab->slideAni->targetObject(), tab);
    QCOMPARE(tab->slideAni->propertyName(), QByteArray("pos"));
    QCOMPARE(tab->slideAni->duration(), 250);
    QCOMPARE(tab->slideAni->easingCurve().type(), QEasingCurve::InOutQuad);
    QCOMPARE(tab->slideAni->startValue().toPoint(), QPoint(40, 7));
    QCOMPARE(tab->slideAni->endValue().toPoint(), QPoint(100, 7));
    QTRY_COMPARE_WITH_TIMEOUT(tab->pos(), QPoint(100, 7), 5000);

    // A slide asked for mid-way starts over from where the tab is.
    tab->slideTo(0, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(tab->x() < 95, 5000);
    tab->slideTo(300, 120);
    QCOMPARE(tab->slideAni->startValue().toPoint().x(), tab->x());
    QCOMPARE(tab->slideAni->currentTime(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(tab->pos(), QPoint(300, 7), 5000);
}

QTEST_MAIN(tst_TabItem)
#include "tst_tab_item.moc"
