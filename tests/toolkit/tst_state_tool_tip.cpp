/*
 * Tests a progress toast with a title, a content line, a turning glyph and a close button. It can
 * go away in two ways: setState(true) leads after a delay to a fade and deletion, while the close
 * button hides it, sends closedSignal and leaves it alive. Sizes are derived from the real labels,
 * because they depend on the fonts. Looks are checked by painting a widget into an image and
 * reading its pixels. Placement is checked by filling the slots in a shown parent one after
 * another.
 */
#include "support/painted_only.h"
#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/font.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/state_tool_tip.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace lumetta;
using testsupport::paintedOnly;

namespace {

// Gives the highest alpha in the image, or 0 for an empty one. It measures how opaque something
// was painted without knowing which pixels it covers.
int maxAlpha(const QImage &image)
{
    int best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, qAlpha(image.pixel(x, y)));
    return best;
}

// Whether some pixel of the square is close to the colour.
bool inked(const QImage &image, const QRect &square, const QColor &color)
{
    // The bounds are inclusive, as QRect counts them, and the square must lie inside the image.
    for (int y = square.top(); y <= square.bottom(); ++y) {
        for (int x = square.left(); x <= square.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The margin lets in antialiased edges. For white, (220, 230, 216) differs by 35, 25
            // and 39 and passes, while a channel of 215 differs by 40 and does not.
            if (qAbs(c.red() - color.red()) < 40 && qAbs(c.green() - color.green()) < 40
                && qAbs(c.blue() - color.blue()) < 40)
                return true;
        }
    }
    return false;
}

// The tests of suitable positions calculate with this size of 800 by 800, and toasts are shown
// only if their parent is.
struct Parent
{
    Parent()
    {
        widget.resize(800, 800);
        widget.show();
    }
    QWidget widget;
};

} // namespace

class tst_StateToolTip : public QObject
{
    Q_OBJECT

private slots:
    // The fonts the program takes at its start, Han ones among them.
    void initTestCase() { QVERIFY(installFontStandIns()); }
    void init() { setTheme(Theme::LIGHT); }
    // init() covers the start of each case but not the end of the last one, so the global theme is
    // set back here.
    void cleanupTestCase() { setTheme(Theme::LIGHT); }

    void geometry_data();
    void geometry();
    void tallGlyphsKeepTheirLines_data();
    void tallGlyphsKeepTheirLines();
    void settersKeepTheSize();
    void spins();
    void doneFadesAndDeletes_data();
    void doneFadesAndDeletes();
    void closeHidesOnly();
    void closeButtonOpacity();
    void look_data();
    void look();
    void suitablePos_data();
    void suitablePos();
    void suitablePosFindsItself();
    void suitablePosWithoutParent();
};

void tst_StateToolTip::geometry_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");

    QTest::newRow("short title, no content") << "abc" << "";
    QTest::newRow("both empty") << "" << "";
    // Here the content is the wider label and in the next row the title, so both sides of the
    // maximum are used.
    QTest::newRow("long content") << "Saving" << QString(60, QLatin1Char('x'));
    QTest::newRow("long title") << QString(60, QLatin1Char('T')) << "working";
}

void tst_StateToolTip::geometry()
{
    QFETCH(QString, title);
    QFETCH(QString, content);

    Parent p;
    StateToolTip toast(title, content, &p.widget);
    QCOMPARE(toast.metaObject()->className(), "StateToolTip");
    QVERIFY(toast.testAttribute(Qt::WA_StyledBackground));
    QCOMPARE(toast.titleLabel->objectName(), QStringLiteral("titleLabel"));
    QCOMPARE(toast.contentLabel->objectName(), QStringLiteral("contentLabel"));
    QCOMPARE(toast.title, title);
    QCOMPARE(toast.content, content);

    // Label sizes follow whatever fonts are installed: derive from the real ones.
    QVERIFY(toast.contentLabel->width() >= StateToolTip::CONTENT_MIN_WIDTH);
    // The wider label plus 56. With an empty content and a short title the label is 200 wide,
    // which gives the least width, 200 + 56 = 256.
    const int expectedWidth = std::max(toast.titleLabel->width(), toast.contentLabel->width()) + 56;
    QCOMPARE(toast.size(), QSize(expectedWidth, 51));
    QVERIFY(toast.width() >= 256);
    if (content.isEmpty() && toast.titleLabel->width() < 200)
        QCOMPARE(toast.width(), 256);
    QCOMPARE(toast.titleLabel->pos(), QPoint(32, 9));
    QCOMPARE(toast.contentLabel->pos(), QPoint(12, 27));
    // Counted from the right edge: in a toast 256 wide the button begins at 232 and ends 12 pixels
    // before the edge.
    QCOMPARE(toast.closeButton->geometry(), QRect(toast.width() - 24, 19, 12, 12));
    QVERIFY(toast.rotateTimer->isActive());
    QCOMPARE(toast.rotateTimer->interval(), StateToolTip::ROTATE_INTERVAL);
    QCOMPARE(toast.graphicsEffect(), toast.opacityEffect);
    QCOMPARE(toast.opacityEffect->opacity(), 1.0);
}

void tst_StateToolTip::tallGlyphsKeepTheirLines_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::newRow("Latin") << "Saving recordings" << "Still being saved: 12. Cadmora closes once they are.";
    QTest::newRow("Han") << QString::fromUtf8("正在保存录制")
                         << QString::fromUtf8("仍在保存：12。保存完成后 Cadmora 将关闭。");
    QTest::newRow("Han title, Latin content") << QString::fromUtf8("正在保存录制") << "Still being saved: 12.";
}

// Glyphs taller than the Latin ones the toast's places are measured for
// (Han) keep the title above the content, both inside the toast with the
// room below that a Latin one has.
void tst_StateToolTip::tallGlyphsKeepTheirLines()
{
    QFETCH(QString, title);
    QFETCH(QString, content);
    Parent p;
    // A Latin toast serves as the reference, since the room below its text depends on the
    // installed font.
    const StateToolTip latin(QStringLiteral("Saving"), QStringLiteral("working"), &p.widget);
    // QRect::bottom() is one less than top plus height, so this is one more than the free rows.
    // The other toast is measured in the same way, so the difference cancels out.
    const int latinRoom = latin.height() - latin.contentLabel->geometry().bottom();
    StateToolTip toast(title, content, &p.widget);
    const QRect titleAt = toast.titleLabel->geometry();
    const QRect contentAt = toast.contentLabel->geometry();
    QVERIFY2(!titleAt.intersects(contentAt), qPrintable(QDebug::toString(titleAt) + QDebug::toString(contentAt)));
    QVERIFY(toast.rect().contains(titleAt));
    QVERIFY(toast.rect().contains(contentAt));
    QVERIFY2(toast.height() - contentAt.bottom() >= latinRoom,
             qPrintable(QStringLiteral("%1 px below the content, %2 in a Latin toast")
                            .arg(toast.height() - contentAt.bottom())
                            .arg(latinRoom)));
    // Taller glyphs may make the toast grow, but it never drops below its usual height. The x
    // positions checked next stay fixed.
    QVERIFY(toast.height() >= StateToolTip::TOAST_HEIGHT);
    QCOMPARE(toast.titleLabel->pos().x(), StateToolTip::TITLE_POS.x());
    QCOMPARE(toast.contentLabel->pos().x(), StateToolTip::CONTENT_POS.x());
}

// New texts resize only the labels. The toast and its close button keep the layout made at
// construction, even when the title becomes wider than the toast.
void tst_StateToolTip::settersKeepTheSize()
{
    StateToolTip toast(QStringLiteral("abc"), QString());
    const QSize size = toast.size();
    const QPoint closeAt = toast.closeButton->pos();
    const int titleWidth = toast.titleLabel->width();
    toast.setTitle(QString(80, QLatin1Char('W')));
    toast.setContent(QStringLiteral("new content"));
    QCOMPARE(toast.title, QString(80, QLatin1Char('W')));
    QCOMPARE(toast.contentLabel->text(), QStringLiteral("new content"));
    // Proves that the label really grew, without which the unchanged size of the toast would say
    // little.
    QVERIFY(toast.titleLabel->width() > titleWidth);
    QCOMPARE(toast.size(), size);
    QCOMPARE(toast.closeButton->pos(), closeAt);
}

void tst_StateToolTip::spins()
{
    StateToolTip toast(QStringLiteral("abc"), QString());
    QCOMPARE(toast.rotateAngle, 0);
    QList<int> angles;
    // Slots run in the order of connection and the toast connected its own first, so each entry is
    // the angle after that tick's step.
    connect(toast.rotateTimer, &QTimer::timeout, &toast, [&] { angles << toast.rotateAngle; });
    QTRY_VERIFY_WITH_TIMEOUT(angles.size() >= 18, 5000);
    QList<int> expected;
    // Eighteen steps of 20 make a full turn: the first gives 20, the last 360 % 360 = 0.
    for (int i = 1; i <= 18; ++i)
        expected << (i * 20) % 360;
    // More ticks may have arrived by now, so only the first 18 are compared.
    QCOMPARE(angles.mid(0, 18), expected);

    // A step backwards stays inside 0..359.
    toast.deltaAngle = -50;
    // In C++ a remainder takes the sign of the dividend, so -50 % 360 is -50. A step back from 0
    // has to be wrapped to 310.
    angles.clear();
    QTRY_VERIFY(!angles.isEmpty());
    QVERIFY(angles.first() >= 0 && angles.first() < 360);
}

void tst_StateToolTip::doneFadesAndDeletes_data()
{
    QTest::addColumn<bool>("undoneAfterwards");

    QTest::newRow("done") << false;
    QTest::newRow("done, then running again: still fades") << true;
}

void tst_StateToolTip::doneFadesAndDeletes()
{
    QFETCH(bool, undoneAfterwards);

    Parent p;
    // Made on the heap because the toast deletes itself after the fade. The guarded pointer turns
    // null when that happens.
    QPointer<StateToolTip> toast = new StateToolTip(QStringLiteral("abc"), QStringLiteral("def"), &p.widget);
    toast->show();
    QSignalSpy closed(toast.data(), &StateToolTip::closedSignal);
    QSignalSpy fading(toast->animation, &QAbstractAnimation::stateChanged);
    // Painted before the state changes, so that the glyph for done can be told from the turning
    // one.
    const QImage spinning = paintedOnly(toast);
    QElapsedTimer clock;
    // Started before setState(), so the measured time cannot come out shorter than the toast's own
    // delay.
    clock.start();
    toast->setState(true);
    QVERIFY(toast->isDone);
    const QRect glyph(11, 10, 16, 16);
    QVERIFY(paintedOnly(toast).copy(glyph) != spinning.copy(glyph));
    if (undoneAfterwards) {
        // Going back to running clears the flag but does not call off the fade that is already
        // planned.
        toast->setState(false);
        QVERIFY(!toast->isDone);
    }

    // The first change of state is the start of the fade. The 3000 is an upper limit, and the next
    // check gives the lower one.
    QVERIFY(fading.wait(3000));
    QVERIFY(clock.elapsed() >= StateToolTip::FADE_DELAY);
    QCOMPARE(toast->animation->duration(), StateToolTip::FADE_DURATION);
    QCOMPARE(toast->animation->startValue().toDouble(), 1.0);
    QCOMPARE(toast->animation->endValue().toDouble(), 0.0);
    QVERIFY(!toast->rotateTimer->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), 3000);
    QVERIFY(clock.elapsed() >= StateToolTip::FADE_DELAY + StateToolTip::FADE_DURATION);
    // Fading out does not send closedSignal, which comes from the close button.
    QCOMPARE(closed.count(), 0);
}

// Closing leaves the toast alive, fully opaque and with its timer running. Its parent still owns
// it and deletes it at the end of this test.
void tst_StateToolTip::closeHidesOnly()
{
    Parent p;
    QPointer<StateToolTip> toast = new StateToolTip(QStringLiteral("abc"), QStringLiteral("def"), &p.widget);
    toast->show();
    QSignalSpy closed(toast.data(), &StateToolTip::closedSignal);
    QTest::mouseClick(toast->closeButton, Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!toast->isVisible());
    QVERIFY(!toast.isNull());
    QCOMPARE(toast->opacityEffect->opacity(), 1.0);
    QVERIFY(toast->rotateTimer->isActive());
}

void tst_StateToolTip::closeButtonOpacity()
{
    StateCloseButton button;
    QCOMPARE(button.size(), QSize(12, 12));
    // Alpha of the button at rest, against which the hover and pressed opacities are measured.
    const int full = maxAlpha(paintedOnly(&button));
    // A thin cross: its strongest pixel is what the opacities scale.
    QVERIFY(full > 50);

    // The events are made by hand and sent directly, so the result does not depend on where the
    // real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    QVERIFY(button.isEnter);
    // The product is cut to a whole number while painting rounds in its own way, hence the
    // tolerance of 2.
    QVERIFY(qAbs(maxAlpha(paintedOnly(&button)) - int(full * StateCloseButton::HOVER_OPACITY)) <= 2);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&button, &press);
    QVERIFY(button.isPressed);
    // The enter event came before the press, so the pressed opacity has to win over the hover one.
    QVERIFY(qAbs(maxAlpha(paintedOnly(&button)) - int(full * StateCloseButton::PRESSED_OPACITY)) <= 2);

    // Leaving while held clears both.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    QVERIFY(!button.isPressed);
    QVERIFY(!button.isEnter);
    // No release was sent, yet the button is back at full strength.
    QCOMPARE(maxAlpha(paintedOnly(&button)), full);
}

void tst_StateToolTip::look_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<QColor>("ink");

    QTest::newRow("light: white on the dark accent") << Theme::LIGHT << QColor(Qt::white);
    QTest::newRow("dark: black") << Theme::DARK << QColor(Qt::black);
}

void tst_StateToolTip::look()
{
    QFETCH(Theme, theme);
    QFETCH(QColor, ink);

    Parent p;
    StateToolTip toast(QStringLiteral("abc"), QStringLiteral("def"), &p.widget);
    toast.show();
    // Set after the toast is built and shown, so its colours have to follow a later change of
    // theme.
    QVERIFY(setTheme(theme));

    const QImage image = toast.grab().toImage();
    // This point is clear of the rounded corner, the labels and the close button, so it shows the
    // plain background.
    QCOMPARE(image.pixelColor(toast.width() - 6, 5).rgb(), color(ThemeColor::DARK_1).rgb());
    // Rounded corners leave the very corner unpainted.
    QVERIFY(image.pixelColor(0, 0) != color(ThemeColor::DARK_1));
    QVERIFY(inked(image, QRect(11, 10, 16, 16), ink));

    for (QLabel *label : {toast.titleLabel, toast.contentLabel}) {
        // Polishing applies the style sheet. Without it the palette could still hold colours from
        // before the change.
        label->ensurePolished();
        QCOMPARE(label->palette().color(QPalette::WindowText), ink);
    }
    QVERIFY(inked(paintedOnly(toast.closeButton), QRect(0, 0, 12, 12), ink));
}

void tst_StateToolTip::suitablePos_data()
{
    QTest::addColumn<int>("occupied");
    QTest::addColumn<int>("y");

    // Slots begin at 50 and lie 67 apart, the toast height of 51 plus a gap of 16. Slot n is thus
    // at 50 + n * 67.
    QTest::newRow("nothing shown") << 0 << 50;
    QTest::newRow("first slot taken") << 1 << 117;
    QTest::newRow("three taken") << 3 << 50 + 3 * 67;
    // The ten slots end with 50 + 9 * 67 = 653. With none free the result is 720, one step below
    // the last.
    QTest::newRow("all ten taken") << 10 << 720;
}

void tst_StateToolTip::suitablePos()
{
    QFETCH(int, occupied);
    QFETCH(int, y);

    Parent p;
    for (int i = 0; i < occupied; ++i) {
        auto *shown = new StateToolTip(QStringLiteral("abc"), QString(), &p.widget);
        // Asks for the place before showing, while the earlier toasts are already visible, so each
        // one takes the next free slot.
        shown->move(shown->getSuitablePos());
        shown->show();
    }
    // A hidden toast in a slot does not count.
    auto *hidden = new StateToolTip(QStringLiteral("abc"), QString(), &p.widget);
    // Gets the same slot that the toast below is expected to get, because it is never shown.
    hidden->move(hidden->getSuitablePos());

    StateToolTip toast(QStringLiteral("abc"), QString(), &p.widget);
    // The expected y values rest on this height; another one would change the step between slots.
    QCOMPARE(toast.height(), 51);
    // The right edge of the toast keeps 24 pixels from the parent's: a width of 256 gives x = 800
    // - 256 - 24 = 520.
    QCOMPARE(toast.getSuitablePos(), QPoint(800 - toast.width() - 24, y));
}

// A visible toast counts as taking its own slot, so asking again once it is shown gives the next
// one down. A caller should ask before showing it.
void tst_StateToolTip::suitablePosFindsItself()
{
    Parent p;
    StateToolTip toast(QStringLiteral("abc"), QString(), &p.widget);
    toast.move(toast.getSuitablePos());
    toast.show();
    QCOMPARE(toast.pos().y(), 50);
    QCOMPARE(toast.getSuitablePos().y(), 117);
}

void tst_StateToolTip::suitablePosWithoutParent()
{
    StateToolTip toast(QStringLiteral("abc"), QString());
    // Has to stand before the call. The test fails if no warning matching the pattern is printed.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no parent"));
    QCOMPARE(toast.getSuitablePos(), QPoint());
}

QTEST_MAIN(tst_StateToolTip)
#include "tst_state_tool_tip.moc"
