/*
 * Checks the minimise, maximise and close buttons through their states, the colours each state
 * selects, and the pixels and SVG strokes that result. Enter and leave events are sent straight to
 * the widget, so no real pointer is involved, and painting goes into a transparent image whose
 * alpha shows what was drawn. The recurring rule is that a pressed button stays pressed after
 * release, until the pointer leaves. The last test unregisters and re-registers the library's
 * resources, which the close glyph is loaded from.
 */
#include "window_frame/titlebar/title_bar_buttons.h"
#include "window_frame/utils/library_resources.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using State = bezelle::TitleBarButtonState;

namespace {

enum class Kind { Minimize, Maximize, Close };

// Reaches the colours a button paints with.
template <typename Button>
class Probe : public Button
{
public:
    using TitleBarButton::_getColors;
};

// Lets one test handle the three button types alike. The function holds a plain pointer to the
// button owned here, so it must not be called after the button is gone; moving the struct is fine,
// since the button stays where it is on the heap.
struct ProbedButton
{
    std::unique_ptr<TitleBarButton> button;
    std::function<QPair<QColor, QColor>()> colors;
};

template <typename Button>
ProbedButton probe()
{
    // The lambda captures the Probe type, where _getColors is public, before the pointer is stored
    // as a TitleBarButton.
    auto *b = new Probe<Button>;
    return {std::unique_ptr<TitleBarButton>(b), [b] { return b->_getColors(); }};
}

ProbedButton makeButton(Kind kind)
{
    switch (kind) {
    case Kind::Minimize:
        return probe<MinimizeButton>();
    case Kind::Maximize:
        return probe<MaximizeButton>();
    case Kind::Close:
        return probe<CloseButton>();
    }
    // Reached just for a value outside the enumeration; it returns a null button and an empty
    // function.
    return {};
}

void enter(QWidget *w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    // sendEvent() delivers directly, so the button's handler has run when this returns.
    QApplication::sendEvent(w, &e);
}

void leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// Renders only what the button paints, over a transparent image.
QImage paintToImage(QWidget *w)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Empty flags matter: the default ones also draw the window background, which would hide the
    // transparent pixels the tests look for.
    w->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

QStringList pathStrokes(const QDomDocument &dom)
{
    QStringList strokes;
    const QDomNodeList paths = dom.elementsByTagName(QStringLiteral("path"));
    // Strokes come in document order, and a path with no stroke attribute adds an empty string, so
    // the length equals the number of paths.
    for (int i = 0; i < paths.count(); ++i)
        strokes << paths.at(i).toElement().attribute(QStringLiteral("stroke"));
    return strokes;
}

} // namespace

// Lets Kind be stored in a test data column. The macro has to stand at global scope, after the
// type.
Q_DECLARE_METATYPE(Kind)

class tst_TitleBarButtons : public QObject
{
    Q_OBJECT

private slots:
    void colorsPerState_data();
    void colorsPerState();
    void paintedBackgroundAndGlyphStroke_data();
    void paintedBackgroundAndGlyphStroke();
    void pressKeepsPressedUntilLeave();
    void otherMouseButtonsAreSwallowed_data();
    void otherMouseButtonsAreSwallowed();
    void styleSheetSetsOneRole();
    void maximizeGlyphGeometry_data();
    void maximizeGlyphGeometry();
    void paintedGlyphPixels();
    void setMaxStateResetsStateOnlyOnChange();
    void svgIconLoading();
    void resourceRegistration();
};

void tst_TitleBarButtons::colorsPerState_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QColor>("glyph");
    QTest::addColumn<QColor>("background");

    const QColor black(0, 0, 0);
    // Minimise and maximise keep a black glyph and vary the alpha of a black background: 0, 26 on
    // hover, 51 when pressed. The close button changes both colours.
    QTest::newRow("minimize new") << Kind::Minimize << "none" << black << QColor(0, 0, 0, 0);
    QTest::newRow("minimize hover") << Kind::Minimize << "enter" << black << QColor(0, 0, 0, 26);
    QTest::newRow("minimize pressed") << Kind::Minimize << "press" << black << QColor(0, 0, 0, 51);
    QTest::newRow("minimize left again") << Kind::Minimize << "enter,leave" << black << QColor(0, 0, 0, 0);
    QTest::newRow("maximize hover") << Kind::Maximize << "enter" << black << QColor(0, 0, 0, 26);
    QTest::newRow("close new") << Kind::Close << "none" << black << QColor(0, 0, 0, 0);
    QTest::newRow("close hover") << Kind::Close << "enter" << QColor(Qt::white) << QColor(232, 17, 35);
    QTest::newRow("close pressed") << Kind::Close << "enter,press" << QColor(Qt::white) << QColor(241, 112, 122);
    // Same colours as the pressed row, because a release does not end the pressed state.
    QTest::newRow("close released") << Kind::Close << "enter,click" << QColor(Qt::white) << QColor(241, 112, 122);
}

void tst_TitleBarButtons::colorsPerState()
{
    QFETCH(Kind, kind);
    QFETCH(QString, action);
    QFETCH(QColor, glyph);
    QFETCH(QColor, background);

    ProbedButton probed = makeButton(kind);
    TitleBarButton *button = probed.button.get();
    QCOMPARE(button->size(), QSize(46, 32));
    QCOMPARE(button->cursor().shape(), Qt::ArrowCursor);
    // The action is a list of steps run in order, so "enter,leave" must end in the normal state.
    // "none" matches no branch and leaves the button as built.
    for (const QString &step : action.split(',')) {
        if (step == "enter")
            enter(button);
        else if (step == "leave")
            leave(button);
        else if (step == "press")
            QTest::mousePress(button, Qt::LeftButton);
        else if (step == "click")
            QTest::mouseClick(button, Qt::LeftButton);
    }
    const auto colors = probed.colors();
    QCOMPARE(colors.first, glyph);
    QCOMPARE(colors.second, background);
}

void tst_TitleBarButtons::paintedBackgroundAndGlyphStroke_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QColor>("glyph");
    QTest::addColumn<QColor>("pixel");
    QTest::addColumn<QString>("stroke");

    QTest::newRow("normal") << "none" << QColor() << QColor(0, 0, 0, 0) << "#000000";
    QTest::newRow("hover") << "enter" << QColor() << QColor(232, 17, 35) << "#ffffff";
    QTest::newRow("pressed") << "press" << QColor() << QColor(241, 112, 122) << "#ffffff";
    // The stroke is written as #rrggbb, which has no room for alpha, so a glyph colour with alpha
    // 128 still gives #000000.
    QTest::newRow("translucent glyph is written opaque") << "none" << QColor(0, 0, 0, 128) << QColor(0, 0, 0, 0)
                                                         << "#000000";
}

void tst_TitleBarButtons::paintedBackgroundAndGlyphStroke()
{
    QFETCH(QString, action);
    QFETCH(QColor, glyph);
    QFETCH(QColor, pixel);
    QFETCH(QString, stroke);

    CloseButton button;
    if (glyph.isValid())
        button.setNormalColor(glyph);
    if (action == "enter")
        enter(&button);
    else if (action == "press")
        QTest::mousePress(&button, Qt::LeftButton);

    // Painting comes first, so the document below is read after a paint pass in the state under
    // test. Pixel (1, 1) lies in the corner, clear of the glyph, and shows the background alone.
    const QImage image = paintToImage(&button);
    QCOMPARE(image.pixelColor(1, 1), pixel);
    QCOMPARE(pathStrokes(button.svgDom()), QStringList({stroke, stroke}));
    // The group's own stroke is never rewritten.
    QCOMPARE(button.svgDom().elementsByTagName("g").at(0).toElement().attribute("stroke"), QString("#000"));
}

void tst_TitleBarButtons::pressKeepsPressedUntilLeave()
{
    MinimizeButton button;
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    // A full click, press and release, with no enter event before it. The button must emit clicked
    // once and still report itself as pressed afterwards.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(button.isPressed());
    leave(&button);
    QVERIFY(!button.isPressed());
    QCOMPARE(button.state(), State::NORMAL);
}

void tst_TitleBarButtons::otherMouseButtonsAreSwallowed_data()
{
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void tst_TitleBarButtons::otherMouseButtonsAreSwallowed()
{
    QFETCH(Qt::MouseButton, mouseButton);

    // A parent that counts the presses reaching it.
    class Parent : public QWidget
    {
    public:
        int presses = 0;

    protected:
        void mousePressEvent(QMouseEvent *) override { ++presses; }
    } parent;
    auto *button = new CloseButton(&parent);
    QSignalSpy pressed(button, &QAbstractButton::pressed);
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    // The press must end at the button: its state and signals stay untouched, and the parent does
    // not see it either, which it would if the button ignored the event.
    QTest::mouseClick(button, mouseButton);
    QCOMPARE(button->state(), State::NORMAL);
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(parent.presses, 0);
}

void tst_TitleBarButtons::styleSheetSetsOneRole()
{
    QWidget host;
    auto *button = new CloseButton(&host);
    host.setStyleSheet("CloseButton{qproperty-hoverBackgroundColor: rgb(1, 2, 3);}");
    // Style sheet properties are applied when a widget is polished, which normally happens on
    // showing it. This one is never shown, so polishing is forced.
    button->ensurePolished();
    QCOMPARE(button->getHoverBackgroundColor(), QColor(1, 2, 3));
    // The roles the sheet does not name must keep their defaults.
    QCOMPARE(button->getPressedBackgroundColor(), QColor(241, 112, 122));
    QCOMPARE(button->getHoverColor(), QColor(Qt::white));
    QCOMPARE(button->state(), State::NORMAL);
}

void tst_TitleBarButtons::maximizeGlyphGeometry_data()
{
    QTest::addColumn<bool>("isMax");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("front");
    QTest::addColumn<QList<QPointF>>("outline");

    // Positions and sizes scale with the ratio and are cut to whole pixels: at 1.5 the square
    // starts at x = 18 * 1.5 = 27 and y = 11 * 1.5 = 16.5, cut to 16, with a side of 15. Without
    // the restore form there is no back outline.
    QTest::newRow("maximize r1") << false << 1.0 << QRect(18, 11, 10, 10) << QList<QPointF>();
    QTest::newRow("maximize r1.5") << false << 1.5 << QRect(27, 16, 15, 15) << QList<QPointF>();
    QTest::newRow("maximize r2") << false << 2.0 << QRect(36, 22, 20, 20) << QList<QPointF>();
    QTest::newRow("restore r1") << true << 1.0 << QRect(18, 13, 8, 8)
                                << QList<QPointF>{{20, 13}, {20, 11}, {28, 11}, {28, 19}, {26, 19}};
    // The back outline is offset by twice the ratio, cut to a whole number: 2.5 becomes 2, so x is
    // 22 + 2 = 24. Its y keeps the fraction, 13 * 1.25 = 16.25, while the front square uses 16.
    // The far corner adds the side of 10, giving 34 and 24.25.
    QTest::newRow("restore r1.25") << true << 1.25 << QRect(22, 16, 10, 10)
                                   << QList<QPointF>{{24, 16.25}, {24, 14.25}, {34, 14.25}, {34, 24.25}, {32, 24.25}};
    QTest::newRow("restore r1.5") << true << 1.5 << QRect(27, 19, 12, 12)
                                  << QList<QPointF>{{30, 19.5}, {30, 16.5}, {42, 16.5}, {42, 28.5}, {39, 28.5}};
    QTest::newRow("restore r2") << true << 2.0 << QRect(36, 26, 16, 16)
                                << QList<QPointF>{{40, 26}, {40, 22}, {56, 22}, {56, 38}, {52, 38}};
}

void tst_TitleBarButtons::maximizeGlyphGeometry()
{
    QFETCH(bool, isMax);
    QFETCH(qreal, ratio);
    QFETCH(QRect, front);
    QFETCH(QList<QPointF>, outline);

    // Called without a button or a paint pass, so ratios can be tested that the screen in use does
    // not have.
    const MaximizeButton::Glyph glyph = MaximizeButton::glyphGeometry(isMax, ratio);
    QCOMPARE(glyph.front, front);
    QCOMPARE(glyph.backOutline, outline);
}

void tst_TitleBarButtons::paintedGlyphPixels()
{
    MinimizeButton minimize;
    const QImage line = paintToImage(&minimize);
    // The line covers x = 18 to 28 in row 16 and is one pixel thick, so row 17 beneath it must be
    // empty.
    QCOMPARE(line.pixelColor(18, 16), QColor(0, 0, 0));
    QCOMPARE(line.pixelColor(28, 16), QColor(0, 0, 0));
    QCOMPARE(line.pixelColor(23, 17).alpha(), 0);

    MaximizeButton maximize;
    const QImage square = paintToImage(&maximize);
    QCOMPARE(square.pixelColor(18, 11), QColor(0, 0, 0));
    // An outline around a rectangle 10 wide covers 11 pixels, since the pen also draws at 18 + 10
    // = 28 and 11 + 10 = 21. The middle stays empty.
    QCOMPARE(square.pixelColor(28, 21), QColor(0, 0, 0));
    QCOMPARE(square.pixelColor(17, 11).alpha(), 0);
    QCOMPARE(square.pixelColor(23, 16).alpha(), 0);

    // Restore: front square (18, 13)-(26, 21) and the open back outline
    // (20, 13) -> (20, 11) -> (28, 11) -> (28, 19) -> (26, 19).
    maximize.setMaxState(true);
    const QImage restore = paintToImage(&maximize);
    for (const QPoint &p : {QPoint(18, 13), QPoint(26, 21), QPoint(20, 12), QPoint(24, 11), QPoint(28, 11),
                            QPoint(28, 19), QPoint(27, 19)})
        QCOMPARE(restore.pixelColor(p), QColor(0, 0, 0));
    // These points must stay clear: the two corners where the shapes do not meet, the pixels just
    // before the outline's start and just past its end, and the inside of the front square.
    for (const QPoint &p : {QPoint(28, 21), QPoint(18, 11), QPoint(19, 11), QPoint(28, 20), QPoint(22, 17)})
        QCOMPARE(restore.pixelColor(p).alpha(), 0);
}

void tst_TitleBarButtons::setMaxStateResetsStateOnlyOnChange()
{
    MaximizeButton button;
    enter(&button);
    QCOMPARE(button.state(), State::HOVER);
    // A real change of the maximised flag also drops the hover state, although no leave event was
    // sent.
    button.setMaxState(true);
    QVERIFY(button.isMax());
    QCOMPARE(button.state(), State::NORMAL);

    enter(&button);
    // The flag is already true, so this call must leave the hover state alone. Resetting here
    // would lose the highlight whenever the same value is set again.
    button.setMaxState(true);
    QCOMPARE(button.state(), State::HOVER);
}

void tst_TitleBarButtons::svgIconLoading()
{
    SvgTitleBarButton button(":/bezelle/close.svg");
    QCOMPARE(button.svgDom().elementsByTagName("path").count(), 2);

    // A file that cannot be read empties the document; the glyph loaded before must not survive.
    button.setIcon("/nonexistent/glyph.svg");
    QCOMPARE(button.svgDom().elementsByTagName("path").count(), 0);
    // Paints its background and no glyph.
    enter(&button);
    // The close glyph's strokes cross near this point, so the plain hover background here shows
    // that no old glyph is drawn.
    QCOMPARE(paintToImage(&button).pixelColor(23, 16), QColor(0, 0, 0, 26));
}

void tst_TitleBarButtons::resourceRegistration()
{
    QFile glyph(":/bezelle/close.svg");
    QVERIFY(glyph.open(QIODevice::ReadOnly));
    QDomDocument dom;
    // The explicit conversion works whether setContent() returns a bool or, as in later Qt 6
    // releases, a result object.
    QVERIFY(bool(dom.setContent(glyph.readAll())));
    // Closed before the resource data is unregistered below.
    glyph.close();
    const QDomElement root = dom.documentElement();
    QCOMPARE(root.attribute("viewBox"), QString("0 0 15.875 10.583"));
    QCOMPARE(root.attribute("width"), QString("45pt"));
    const QDomNodeList paths = dom.elementsByTagName("path");
    // The two paths are the diagonals of the cross. The text is compared exactly, so any edit to
    // the glyph file, even one that looks the same, has to be repeated here.
    QCOMPARE(paths.at(0).toElement().attribute("d"), QString("m6.1295 3.6601 3.2632 3.2632z"));
    QCOMPARE(paths.at(1).toElement().attribute("d"), QString("m9.3927 3.6601-3.2632 3.2632z"));

    bezelle::qCleanupResources();
    QVERIFY(!QFile::exists(":/bezelle/close.svg"));
    // Puts the registration back, since buttons created after this would otherwise find no glyph.
    bezelle::qInitResources();
    QVERIFY(QFile::exists(":/bezelle/close.svg"));
}

QTEST_MAIN(tst_TitleBarButtons)
#include "tst_title_bar_buttons.moc"
