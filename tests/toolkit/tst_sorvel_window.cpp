/*
 * Checks SorvelWindowBase and its title bars: the animated background, the strip for the system's
 * window buttons, title bar replacement, page changes and the bar's layout. The base leaves page
 * registration to its styles, so the page tests use ProbeWindow, which connects currentChanged to
 * the base's handler and logs the selections and restyles that follow. Theme and page history are
 * global, so the theme is reset around each test, and history is looked up by stack or compared
 * with an earlier count. Colour animations are moved by setCurrentTime() instead of being waited
 * for.
 */
#include "toolkit/base/config.h"
#include "toolkit/common/router.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/window/sorvel_window.h"
#include "window_frame/platform/stand_in_window_buttons.h"
#include "window_fixture.h"

#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(QList<int>)

using lumetta::Theme;
using windowfixture::finishSlides;
using windowfixture::page;

namespace {

// The smallest window style: pages go straight into the stack, and the
// navigation is a log of what the base asked it to select. Each entry notes
// how long the history was at that moment, so the test sees the order.
class ProbeWindow : public SorvelWindowBase
{
public:
    ProbeWindow()
    {
        // A restyle of the stack arrives as a StyleChange event, so filtering the stack is enough
        // to log it in order with the selections.
        stackedWidget->installEventFilter(this);
        setTitleBar(new SorvelTitleBar(this));
    }

    void registerPage(QWidget *p)
    {
        stackedWidget->addWidget(p);
        // Connected after the first page is in, so a currentChanged caused by adding that page is
        // not handled. Later pages find the connection in place.
        if (stackedWidget->count() == 1)
            connect(stackedWidget, &StackedWidget::currentChanged, this, &ProbeWindow::_onCurrentInterfaceChanged);
        _updateStackedBackground();
    }

    // Reaches the handler with an index of the test's choice, such as -1.
    void emitCurrentChanged(int index) { _onCurrentInterfaceChanged(index); }
    QColor normalColor() const { return _normalBackgroundColor(); }

    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (obj == stackedWidget && e->type() == QEvent::StyleChange)
            log << QStringLiteral("restyle@%1").arg(historyLength());
        return SorvelWindowBase::eventFilter(obj, e);
    }

    QStringList log;

protected:
    void _setCurrentNavigationItem(const QString &routeKey) override
    {
        log << QStringLiteral("select %1@%2").arg(routeKey).arg(historyLength());
    }

private:
    int historyLength() const
    {
        const lumetta::StackedHistory *h = lumetta::qrouter().stackHistory(stackedWidget);
        // The router may hold no history for this stack yet, which counts as length 0.
        return h ? h->length() : 0;
    }
};

} // namespace

class tst_SorvelWindow : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() and cleanup() around each data row, so a row that ends or fails in the
    // dark theme does not affect the next.
    void init() { lumetta::setTheme(Theme::LIGHT); }
    void cleanup() { lumetta::setTheme(Theme::LIGHT); }

    void construction();
    void background_data();
    void background();
    void themeChangeAnimates();
    void micaStaysOff();
    void windowButtonStrip_data();
    void windowButtonStrip();
    void titleBarReplacement_data();
    void titleBarReplacement();
    void pageChangeSequence();
    void stackTransparency_data();
    void stackTransparency();
    void emptiedStack();
    void registrationBelongsToStyles();

    void titleBarLayout_data();
    void titleBarLayout();
    void titleBarFollowsLaterChanges();
};

void tst_SorvelWindow::construction()
{
    SorvelWindowBase window;
    QCOMPARE(window.metaObject()->className(), "SorvelWindowBase");
    QCOMPARE(window.layout(), window.hBoxLayout);
    QCOMPARE(window.hBoxLayout->spacing(), 0);
    QCOMPARE(window.hBoxLayout->contentsMargins(), QMargins());
    // The stack is a child of the window but not in its layout; filling the layout is left to the
    // window styles.
    QCOMPARE(window.hBoxLayout->count(), 0);
    QCOMPARE(window.stackedWidget->parentWidget(), &window);
    QCOMPARE(window.stackedWidget->count(), 0);
    QVERIFY(window.stackedWidget->styleSheet().contains(QStringLiteral("StackedWidget[isTransparent=true]")));
    QVERIFY(window.isSystemButtonVisible());
    QCOMPARE(window.size(), QSize(500, 500));
}

void tst_SorvelWindow::background_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("darkColor");
    QTest::addColumn<QColor>("expected");

    // An invalid light colour means that no custom pair is set. A pair gives both colours and the
    // theme picks one, so the red must not appear in the light row.
    QTest::newRow("light default") << false << QColor() << QColor() << QColor(240, 244, 249);
    QTest::newRow("dark default") << true << QColor() << QColor() << QColor(32, 32, 32);
    QTest::newRow("light custom name") << false << QColor(QStringLiteral("#102030")) << QColor(Qt::red)
                                       << QColor(16, 32, 48);
    QTest::newRow("dark custom global") << true << QColor(QStringLiteral("#102030")) << QColor(Qt::red)
                                        << QColor(255, 0, 0);
}

// Before any page the window paints its normal background over its whole area.
void tst_SorvelWindow::background()
{
    QFETCH(bool, dark);
    QFETCH(QColor, light);
    QFETCH(QColor, darkColor);
    QFETCH(QColor, expected);

    QVERIFY(lumetta::setTheme(dark ? Theme::DARK : Theme::LIGHT));
    SorvelWindowBase window;
    if (light.isValid()) {
        window.setCustomBackgroundColor(light, darkColor);
        // Setting a pair starts the colour animation; this jumps to its final colour.
        window.backgroundColorAni->setCurrentTime(window.backgroundColorAni->duration());
    }
    // Hidden so that the grab shows the window's own painting. The points checked are the first
    // pixel, the middle and the last pixel of 300 by 200.
    window.stackedWidget->hide();
    window.resize(300, 200);

    QCOMPARE(window.backgroundColor(), expected);
    const QImage image = window.grab().toImage();
    for (const QPoint &p : {QPoint(0, 0), QPoint(150, 100), QPoint(299, 199)})
        QCOMPARE(image.pixelColor(p), expected);
}

void tst_SorvelWindow::themeChangeAnimates()
{
    SorvelWindowBase window;
    QCOMPARE(window.backgroundColor(), SorvelWindowBase::LIGHT_BACKGROUND);

    QVERIFY(lumetta::setTheme(Theme::DARK));
    QPropertyAnimation *ani = window.backgroundColorAni;
    QCOMPARE(ani->state(), QAbstractAnimation::Running);
    QCOMPARE(ani->duration(), 120);
    QCOMPARE(ani->endValue().value<QColor>(), SorvelWindowBase::DARK_BACKGROUND);
    // Setting the time by hand keeps the result independent of the machine's speed. The check
    // rules out just the two end colours, so it does not depend on the easing curve.
    ani->setCurrentTime(60);
    const QColor midway = window.backgroundColor();
    QVERIFY(midway != SorvelWindowBase::LIGHT_BACKGROUND && midway != SorvelWindowBase::DARK_BACKGROUND);
    ani->setCurrentTime(120);
    QCOMPARE(window.backgroundColor(), SorvelWindowBase::DARK_BACKGROUND);

    // A custom pair restarts the animation toward the custom colour of this theme.
    window.setCustomBackgroundColor(QColor(1, 2, 3), QColor(4, 5, 6));
    QCOMPARE(ani->state(), QAbstractAnimation::Running);
    QCOMPARE(ani->endValue().value<QColor>(), QColor(4, 5, 6));
}

void tst_SorvelWindow::micaStaysOff()
{
    SorvelWindowBase window;
    QVERIFY(!window.isMicaEffectEnabled());
    // The request must have no effect: the flag stays off and the normal colour stays in place.
    // The later theme change then animates as usual.
    window.setMicaEffectEnabled(true);
    QVERIFY(!window.isMicaEffectEnabled());
    QCOMPARE(window.backgroundColor(), SorvelWindowBase::LIGHT_BACKGROUND);
    // The theme's end of change has nothing to lay behind the window.
    QVERIFY(lumetta::setTheme(Theme::DARK));
    window.backgroundColorAni->setCurrentTime(120);
    QCOMPARE(window.backgroundColor(), SorvelWindowBase::DARK_BACKGROUND);
}

void tst_SorvelWindow::windowButtonStrip_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QRect>("strip");
    // The strip is 75 px wide and ends at the right edge: 960 - 75 = 885.
    QTest::newRow("normal") << false << QRect(885, 9, 75, 28);
    QTest::newRow("full screen") << true << QRect(885, 0, 75, 28);
}

void tst_SorvelWindow::windowButtonStrip()
{
    QFETCH(bool, fullScreen);
    QFETCH(QRect, strip);

    SorvelWindowBase window;
    window.resize(960, 773);
    if (fullScreen)
        window.setWindowState(Qt::WindowFullScreen);
    QCOMPARE(window.systemTitleBarRect(QSize(960, 28)), strip);

    // The rest needs a shown window, and its positions are worked out for the normal strip.
    if (fullScreen)
        return;
    // The stand-in buttons follow the strip: the minimise button centred in it.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *buttons = window.findChild<StandInButtonStrip *>();
    QVERIFY(buttons);
    using Kind = StandInWindowButton::Kind;
    // QRect::center() of the strip is (922, 22). Half of 14 by 16 off that puts the minimise
    // button at (915, 14), with its neighbours 20 px to either side.
    const QList<QPair<Kind, int>> expected{{Kind::CLOSE, 895}, {Kind::MINIATURIZE, 915}, {Kind::ZOOM, 935}};
    for (const auto &[kind, x] : expected) {
        StandInWindowButton *button = buttons->button(kind);
        QTRY_COMPARE(button->mapTo(&window, QPoint(0, 0)), QPoint(x, 14));
        QCOMPARE(button->size(), QSize(14, 16));
        QVERIFY(button->isVisible());
    }
}

void tst_SorvelWindow::titleBarReplacement_data()
{
    QTest::addColumn<bool>("systemButtons");
    QTest::newRow("window buttons shown") << true;
    QTest::newRow("window buttons off") << false;
}

void tst_SorvelWindow::titleBarReplacement()
{
    QFETCH(bool, systemButtons);

    SorvelWindowBase window;
    if (!systemButtons)
        window.setSystemTitleBarButtonVisible(false);
    QPointer<TitleBar> old = window.titleBar;
    auto *bar = new SorvelTitleBar(&window);
    window.setTitleBar(bar);
    QCOMPARE(window.titleBar.data(), bar);
    // The old bar must be hidden at once but still exist here. Its deletion comes later through
    // the event loop, which the last check waits for; the QPointer makes that visible.
    QVERIFY(old && old->isHidden());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // isVisible() also depends on the window being shown, so this has to follow show(). The drawn
    // buttons appear just when the system's are off.
    for (QWidget *button : {static_cast<QWidget *>(bar->minBtn), static_cast<QWidget *>(bar->maxBtn),
                            static_cast<QWidget *>(bar->closeBtn)})
        QCOMPARE(button->isVisible(), !systemButtons);
    if (!systemButtons) {
        // The drawn buttons stand at the bar's top-right corner, 32 px high.
        QCOMPARE(bar->closeBtn->geometry(), QRect(500 - 46, 0, 46, 32));
        // Three buttons of 46 px fill the right end of the 500 px window, starting at 362, 408 and
        // 454.
        QCOMPARE(bar->minBtn->geometry().topLeft(), QPoint(500 - 3 * 46, 0));
    }
    QTRY_VERIFY(!old);
}

// Every page change selects the item, then records it, then restyles the stack;
// switching to the page shown does nothing at all.
void tst_SorvelWindow::pageChangeSequence()
{
    ProbeWindow window;
    window.registerPage(page(QStringLiteral("home"), false));
    QWidget *tasks = page(QStringLiteral("tasks"), true);
    window.registerPage(tasks);
    // Leaves one entry in the history, so the selection is logged at length 1 and the restyle,
    // after the page is recorded, at length 2.
    lumetta::qrouter().setDefaultRouteKey(window.stackedWidget, QStringLiteral("home"));
    window.log.clear();

    window.switchTo(tasks);
    QCOMPARE(window.log, QStringList({QStringLiteral("select tasks@1"), QStringLiteral("restyle@2")}));
    QCOMPARE(window.stackedWidget->property("isTransparent"), QVariant(true));

    finishSlides(window.stackedWidget);
    window.log.clear();
    QSignalSpy changed(window.stackedWidget, &StackedWidget::currentChanged);
    window.switchTo(tasks);
    QCOMPARE(changed.count(), 0);
    QVERIFY(window.log.isEmpty());
    // Still the default entry and tasks: switching to the page shown must not add a duplicate.
    QCOMPARE(lumetta::qrouter().stackHistory(window.stackedWidget)->length(), 2);
}

void tst_SorvelWindow::stackTransparency_data()
{
    QTest::addColumn<QVariantList>("pages");
    QTest::addColumn<QList<int>>("restyles");
    QTest::addColumn<QVariant>("last");

    // Restyles counted at each switch after the first page.
    QTest::newRow("two transparent in a row") << QVariantList{true, true, true} << QList<int>{0, 0} << QVariant(true);
    QTest::newRow("opaque to transparent") << QVariantList{false, true, false} << QList<int>{1, 1} << QVariant(false);
    QTest::newRow("without the property")
        << QVariantList{QVariant(), QVariant(), QVariant()} << QList<int>{1, 1} << QVariant();
    // A page's non-bool value counts by its truth, not by QVariant's loose ==.
    QTest::newRow("string true") << QVariantList{true, QStringLiteral("true")} << QList<int>{0} << QVariant(true);
    // Both pages match the stack's initial false, so no value is written and the property is still
    // unset at the end.
    QTest::newRow("int zero") << QVariantList{false, 0} << QList<int>{0} << QVariant();
}

void tst_SorvelWindow::stackTransparency()
{
    QFETCH(QVariantList, pages);
    QFETCH(QList<int>, restyles);
    QFETCH(QVariant, last);

    ProbeWindow window;
    QList<QWidget *> made;
    for (int i = 0; i < pages.size(); ++i) {
        made << page(QStringLiteral("page%1").arg(i), pages[i]);
        window.registerPage(made.last());
    }
    for (int i = 1; i < made.size(); ++i) {
        // Drops the restyles caused by registration and by the switch before.
        window.log.clear();
        window.switchTo(made[i]);
        finishSlides(window.stackedWidget);
        QCOMPARE(window.log.filter(QStringLiteral("restyle")).size(), restyles[i - 1]);
    }
    QCOMPARE(window.stackedWidget->property("isTransparent"), last);
}

// A stack that loses its last page reports index -1: the window has no page to show.
void tst_SorvelWindow::emptiedStack()
{
    ProbeWindow window;
    QWidget *only = page(QStringLiteral("only"), true);
    window.registerPage(only);
    // The history is shared by the whole process and may hold entries of earlier tests, so the
    // count is compared, not fixed.
    const int entries = lumetta::qrouter().history().size();
    window.log.clear();

    window.stackedWidget->removeWidget(only);
    delete only;
    // There is no widget at -1, so the handler must return before it selects, records or restyles
    // anything.
    window.emitCurrentChanged(-1);
    QVERIFY(window.log.isEmpty());
    QCOMPARE(lumetta::qrouter().history().size(), entries);
}

void tst_SorvelWindow::registrationBelongsToStyles()
{
    SorvelWindowBase window;
    QWidget p;
    p.setObjectName(QStringLiteral("p"));
    // The call has to throw before it takes the page: the stack is still empty at the end, and p
    // remains a local of the test.
    QVERIFY_THROWS_EXCEPTION(lumetta::NotImplementedError,
                             window.addSubInterface(&p, lumetta::IconValue(), QStringLiteral("P")));
    QVERIFY_THROWS_EXCEPTION(lumetta::NotImplementedError, window.removeInterface(&p, true));
    try {
        // Catching std::logic_error relies on the thrown type deriving from it; any other type
        // would escape the test.
        window.removeInterface(&p);
    } catch (const std::logic_error &e) {
        QCOMPARE(QByteArray(e.what()), QByteArray());
    }
    QCOMPARE(window.stackedWidget->count(), 0);
}

void tst_SorvelWindow::titleBarLayout_data()
{
    QTest::addColumn<bool>("store");
    QTest::newRow("main window") << false;
    QTest::newRow("store style") << true;
}

void tst_SorvelWindow::titleBarLayout()
{
    QFETCH(bool, store);

    QWidget window;
    SorvelTitleBar *bar = store ? new MSSorvelTitleBar(&window) : new SorvelTitleBar(&window);
    QCOMPARE(bar->metaObject()->className(), store ? "MSSorvelTitleBar" : "SorvelTitleBar");
    QCOMPARE(bar->height(), 48);
    QCOMPARE(bar->minimumHeight(), 48);
    QCOMPARE(bar->maximumHeight(), 48);
    QCOMPARE(bar->iconLabel->size(), QSize(18, 18));
    QCOMPARE(bar->titleLabel->objectName(), QStringLiteral("titleLabel"));

    // Left to right: [20 px], icon, [2 px], title, stretch, the button column.
    QHBoxLayout *row = bar->hBoxLayout;
    // The store style puts one spacer before the icon and one after it, so the icon's index moves
    // by 1 and those behind it by 2: title 1 to 3, stretch 2 to 4, button column 3 to 5.
    const int offset = store ? 1 : 0;
    QCOMPARE(row->count(), 4 + 2 * offset);
    if (store) {
        QCOMPARE(row->itemAt(0)->spacerItem()->sizeHint().width(), 20);
        QCOMPARE(row->itemAt(2)->spacerItem()->sizeHint().width(), 2);
    }
    QCOMPARE(row->itemAt(offset)->widget(), bar->iconLabel);
    QCOMPARE(row->itemAt(offset)->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(row->itemAt(1 + 2 * offset)->widget(), bar->titleLabel);
    QCOMPARE(row->stretch(2 + 2 * offset), 1);
    QCOMPARE(row->itemAt(3 + 2 * offset)->layout(), bar->vBoxLayout);

    QCOMPARE(bar->vBoxLayout->itemAt(0)->layout(), bar->buttonLayout);
    // The stretch below the buttons takes the spare height, which keeps the 32 px buttons at the
    // top of the 48 px bar.
    QCOMPARE(bar->vBoxLayout->stretch(1), 1);
    QCOMPARE(bar->buttonLayout->alignment(), Qt::AlignTop);
    QCOMPARE(bar->buttonLayout->itemAt(0)->widget(), bar->minBtn);
    QCOMPARE(bar->buttonLayout->itemAt(1)->widget(), bar->maxBtn);
    QCOMPARE(bar->buttonLayout->itemAt(2)->widget(), bar->closeBtn);

    window.resize(600, 400);
    bar->resize(600, 48);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Positions are final once the window is shown. The icon is centred at (48 - 18) / 2 = 15; the
    // title starts at 20 + 18 + 2 = 40 in the store style and directly after the icon at 18
    // otherwise.
    QCOMPARE(bar->iconLabel->x(), store ? 20 : 0);
    QCOMPARE(bar->iconLabel->y(), 15);
    QCOMPARE(bar->titleLabel->x(), store ? 40 : 18);
    QCOMPARE(bar->closeBtn->geometry(), QRect(600 - 46, 0, 46, 32));
    QVERIFY(bar->styleSheet().contains(QStringLiteral("MSSorvelTitleBar>QLabel#titleLabel")));
}

// The bar shows only what the window changes after the bar exists.
void tst_SorvelWindow::titleBarFollowsLaterChanges()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Before"));
    QPixmap red(32, 32);
    red.fill(Qt::red);
    window.setWindowIcon(QIcon(red));

    // Declared after its parent window, so it is destroyed first and the window does not try to
    // delete a local object.
    SorvelTitleBar bar(&window);
    QVERIFY(bar.titleLabel->text().isEmpty());
    QVERIFY(bar.iconLabel->pixmap().isNull());

    window.setWindowTitle(QStringLiteral("A longer window title"));
    QCOMPARE(bar.titleLabel->text(), QStringLiteral("A longer window title"));
    // The label has to resize itself with the text, or a longer title would be cut off at the
    // former width.
    QCOMPARE(bar.titleLabel->size(), bar.titleLabel->sizeHint());

    QPixmap blue(32, 32);
    blue.fill(Qt::blue);
    window.setWindowIcon(QIcon(blue));
    const QPixmap shown = bar.iconLabel->pixmap();
    // Compared in device-independent pixels, because on a scaled screen the pixmap can hold more
    // than 18 by 18 real ones.
    QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(18, 18));
    QCOMPARE(shown.toImage().pixelColor(9, 9), QColor(Qt::blue));
}

QTEST_MAIN(tst_SorvelWindow)
#include "tst_sorvel_window.moc"
