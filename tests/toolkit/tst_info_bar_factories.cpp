/*
 * Exercises InfoBar through its kind-named shortcuts, the general new_ form, the options object
 * and the shared desktop view, checking each bar's state, place and lifetime. Each test that needs
 * a host makes its own on-screen Window and raises bars on it; shortcut() turns a Kind into the
 * matching factory call and iconOf() gives the icon expected for it. Timed bars are followed with
 * a QPointer, which goes null on deletion, and a QSignalSpy on closedSignal. The timing checks
 * need a running event loop, so they wait with the QTRY macros or the spy rather than sleeping.
 */
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QtTest>

using lumetta::InfoBarIcon;
using lumetta::InfoBarManager;
using lumetta::InfoBarOptions;
using lumetta::InfoBarPosition;

namespace {

enum class Kind { Info, Success, Warning, Error };

// Maps a Kind to its factory so that data-driven tests can pick one at run time. A value outside
// the four enumerators falls through the switch and yields nullptr.
InfoBar *shortcut(Kind kind, const QString &title, const QString &content, const InfoBarOptions &options)
{
    switch (kind) {
    case Kind::Info: return InfoBar::info(title, content, options);
    case Kind::Success: return InfoBar::success(title, content, options);
    case Kind::Warning: return InfoBar::warning(title, content, options);
    case Kind::Error: return InfoBar::error(title, content, options);
    }
    return nullptr;
}

// Returns the address of the shared icon object, so callers compare identity, not appearance.
const InfoBarIcon *iconOf(Kind kind)
{
    // The order must match the enumerators of Kind, because the value is used as the index:
    // Kind::Warning is 2 and picks the third entry. Reordering one without the other makes the
    // icon check compare the wrong pair.
    const InfoBarIcon *icons[] = {&InfoBarIcon::INFORMATION, &InfoBarIcon::SUCCESS, &InfoBarIcon::WARNING,
                                  &InfoBarIcon::ERROR};
    return icons[int(kind)];
}

// Host for the bars of one test. The widget is held by value, so leaving the test destroys it
// along with any bars still parented to it, including those with duration -1.
struct Window
{
    Window()
    {
        // The fixed width feeds the expected positions: a bar 200 px wide at TOP_RIGHT must end at
        // x = 800 - 200 - 24 = 576.
        widget.resize(800, 600);
        widget.show();
    }
    QWidget widget;
};

} // namespace

// Lets Kind travel through QVariant, which addColumn and QFETCH rely on. It has to stand at global
// scope, after the enum is defined.
Q_DECLARE_METATYPE(Kind)

// The one-call constructors, the bars the application raises, and the desktop container.
class tst_InfoBarFactories : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so every bar is built under the same theme.
    void initTestCase() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void shortcuts_data();
    void shortcuts();
    void allArgumentsPassedOn();
    void optionsMatchPositional();
    void applicationBars();
    void desktopView();
};

void tst_InfoBarFactories::shortcuts_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("type");
    QTest::newRow("info") << Kind::Info << "Info";
    QTest::newRow("success") << Kind::Success << "Success";
    QTest::newRow("warning") << Kind::Warning << "Warning";
    QTest::newRow("error") << Kind::Error << "Error";
}

// Given only a parent: a shown, managed, horizontal, closable TOP_RIGHT bar
// that closes once after its second.
void tst_InfoBarFactories::shortcuts()
{
    QFETCH(Kind, kind);
    QFETCH(QString, type);
    Window window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
    QElapsedTimer clock;
    // Started before the bar exists, so the elapsed time can't come out shorter than the bar's own
    // life.
    clock.start();
    // The bare widget pointer converts implicitly to InfoBarOptions with only the parent set;
    // everything else checked below comes from the defaults.
    QPointer<InfoBar> bar = shortcut(kind, QStringLiteral("T"), QStringLiteral("C"), &window.widget);
    QVERIFY(bar->isVisible());
    QVERIFY(bar->icon.sorvelIcon() == iconOf(kind));
    QCOMPARE(bar->property("type").toString(), type);
    QCOMPARE(bar->orient, Qt::Horizontal);
    QVERIFY(bar->closeButton->isVisible());
    QCOMPARE(bar->closeButton->size(), QSize(36, 36));
    QCOMPARE(bar->closeButton->iconSize(), QSize(12, 12));
    QVERIFY(bar->position == InfoBarPosition::TOP_RIGHT);
    QCOMPARE(InfoBarManager::make(InfoBarPosition::TOP_RIGHT)->infoBars(&window.widget), QList<InfoBar *>{bar});
    // Polled because the bar need not be at its final place as soon as it is shown.
    QTRY_COMPARE(bar->pos(), QPoint(800 - bar->width() - 24, 24));

    // The spy only counts signals sent after this point, so the bar must reach its place before
    // its display time runs out.
    QSignalSpy closed(bar.data(), &InfoBar::closedSignal);
    QVERIFY(closed.wait(6000));
    // The default 1000 ms plus the 200 ms fade gives 1200 ms; 50 ms are allowed for timer slack.
    QVERIFY2(clock.elapsed() >= 1150, qPrintable(QString::number(clock.elapsed())));
    // Closing must also delete the bar. The spy outlives its sender, so the count can still be
    // read afterwards.
    QTRY_VERIFY(bar.isNull());
    QCOMPARE(closed.count(), 1);
}

void tst_InfoBarFactories::allArgumentsPassedOn()
{
    Window window;
    InfoBar *bar = InfoBar::warning(QStringLiteral("T"), QStringLiteral("C"), Qt::Vertical, false, -1,
                                    InfoBarPosition::BOTTOM, &window.widget);
    QVERIFY(bar->icon.sorvelIcon() == &InfoBarIcon::WARNING);
    QCOMPARE(bar->orient, Qt::Vertical);
    QVERIFY(!bar->isClosable);
    QVERIFY(!bar->closeButton->isVisible());
    QCOMPARE(bar->duration, -1);
    QVERIFY(bar->position == InfoBarPosition::BOTTOM);
    QCOMPARE(bar->parentWidget(), &window.widget);
    QCOMPARE(bar->textLayout->direction(), QBoxLayout::TopToBottom);
    QCOMPARE(InfoBarManager::make(InfoBarPosition::BOTTOM)->infoBars(&window.widget), QList<InfoBar *>{bar});

    // The general form, with an icon of any kind.
    InfoBar *plain = InfoBar::new_(QIcon(), QStringLiteral("T"), QStringLiteral("C"), Qt::Horizontal, true, -1,
                                   InfoBarPosition::NONE, &window.widget);
    QVERIFY(plain->isVisible());
    // A plain QIcon belongs to no kind, so the property must be absent, not merely empty.
    QVERIFY(!plain->property("type").isValid());
}

void tst_InfoBarFactories::optionsMatchPositional()
{
    Window window;
    const auto options =
        InfoBarOptions().setOrient(Qt::Vertical).setClosable(false).setDuration(-1).setPosition(InfoBarPosition::TOP_LEFT).setParent(&window.widget);
    InfoBar *viaOptions = InfoBar::new_(InfoBarIcon::ERROR, QStringLiteral("T"), QStringLiteral("C"), options);
    // This bar lives on the stack yet has window.widget as parent. Being declared after window, it
    // is destroyed first and leaves the parent's child list; in the reverse order the parent would
    // try to delete a stack object.
    InfoBar viaConstructor(InfoBarIcon::ERROR, QStringLiteral("T"), QStringLiteral("C"), options);
    for (const InfoBar *bar : {static_cast<const InfoBar *>(viaOptions), static_cast<const InfoBar *>(&viaConstructor)}) {
        QCOMPARE(bar->orient, Qt::Vertical);
        QVERIFY(!bar->isClosable);
        QCOMPARE(bar->duration, -1);
        QVERIFY(bar->position == InfoBarPosition::TOP_LEFT);
        QCOMPARE(bar->parentWidget(), &window.widget);
    }
    // Unset options keep the listed defaults.
    const InfoBarOptions defaults;
    QCOMPARE(defaults.orient, Qt::Horizontal);
    QVERIFY(defaults.isClosable);
    QCOMPARE(defaults.duration, 1000);
    QVERIFY(defaults.position == InfoBarPosition::TOP_RIGHT);
    QVERIFY(!defaults.parent);
}

// The bars the application's pages raise, all at once on one page; each goes
// duration + 200 ms after it was shown, and the lasting ones stay.
void tst_InfoBarFactories::applicationBars()
{
    struct Case
    {
        Kind kind;
        const char *title;
        const char *content;
        // In milliseconds; a negative value means the bar stays until it is closed.
        int duration;
        InfoBarPosition position;
        // Whether the bar also gets a "Check" button through addWidget.
        bool check;
    };
    const Case cases[] = {
        {Kind::Error, "Task failed", "Please choose N_z3i8ZE-RE binary file in setting interface", -1,
         InfoBarPosition::BOTTOM, false},
        {Kind::Warning, "Task failed", "No available tasks found, please check the format of txt", -1,
         InfoBarPosition::BOTTOM, false},
        {Kind::Success, "Task created", "Please check the download task", 5000, InfoBarPosition::BOTTOM, true},
        {Kind::Success, "Task created", "Please check the download task", 3000, InfoBarPosition::BOTTOM, true},
        {Kind::Error, "Task failed", "Please check the error log", -1, InfoBarPosition::BOTTOM, true},
        {Kind::Error, "Open failed", "Video file have been deleted", 2000, InfoBarPosition::TOP_RIGHT, false},
        {Kind::Success, "Updated successfully", "Configuration takes effect after restart", 1500,
         InfoBarPosition::TOP_RIGHT, false},
    };

    Window window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
    QList<QPointer<InfoBar>> bars;
    // QSignalSpy can't be copied, so the list holds shared pointers to the spies.
    QList<std::shared_ptr<QSignalSpy>> spies;
    QList<qint64> closedAt;
    QElapsedTimer clock;
    clock.start();
    for (const Case &c : cases) {
        InfoBar *bar = shortcut(c.kind, QString::fromUtf8(c.title), QString::fromUtf8(c.content),
                                InfoBarOptions().setDuration(c.duration).setPosition(c.position).setParent(&window.widget));
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->titleLabel->text(), QString::fromUtf8(c.title));
        if (c.check) {
            bar->widgetLayout->insertSpacing(0, 10);
            auto *button = new PushButton(QStringLiteral("Check"));
            bar->addWidget(button);
            // This runs the event loop, so bars raised earlier are already counting down while
            // later ones are added. All close times are taken from the one clock started before
            // the loop, which can only make them larger, and the lower bound below still holds.
            QTRY_VERIFY(button->isVisible());
            QCOMPARE(button->parentWidget(), bar);
        }
        bars.append(bar);
        spies.append(std::make_shared<QSignalSpy>(bar, &InfoBar::closedSignal));
        // Taken before the append, so it equals the slot about to be added and matches the bar's
        // index in cases, bars and spies.
        const auto index = closedAt.size();
        closedAt.append(-1);
        connect(bar, &InfoBar::closedSignal, this, [&closedAt, &clock, index] { closedAt[index] = clock.elapsed(); });
    }

    // The longest display time is the clock; the bars are gone in order.
    QTRY_VERIFY_WITH_TIMEOUT(bars.at(2).isNull(), 9000);
    // Index 2 is the 5000 ms bar. Once it is gone, the 3000, 2000 and 1500 ms bars must be gone
    // too, while the three with -1 remain.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const bool lasting = cases[i].duration < 0;
        QCOMPARE(bars.at(i).isNull(), !lasting);
        // Exactly one signal for a timed bar, none for a lasting one. For the time check that
        // follows, the 1500 ms bar must not have closed before 1650 ms.
        QCOMPARE(spies.at(i)->count(), lasting ? 0 : 1);
        // Not before the display time and the 200-ms fade (timers have some slack).
        if (!lasting)
            QVERIFY2(closedAt.at(i) >= cases[i].duration + 150, qPrintable(QString::number(closedAt.at(i))));
    }
}

void tst_InfoBarFactories::desktopView()
{
    DesktopInfoBarView *view = InfoBar::desktopView();
    QVERIFY(view);
    // Repeated calls share one view rather than building another.
    QCOMPARE(InfoBar::desktopView(), view);
    QVERIFY(view->isVisible());
    // With no parent, no other widget deletes the view, and the test may delete it directly
    // further down.
    QVERIFY(!view->parent());
    QCOMPARE(view->windowFlags(), Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool
                                      | Qt::WindowTransparentForInput);
    QVERIFY(view->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(view->testAttribute(Qt::WA_TranslucentBackground));
    // The available geometry leaves out areas reserved by the system, such as a task bar.
    QCOMPARE(view->geometry(), QApplication::primaryScreen()->availableGeometry());

    // A bar on it is placed within it by its manager.
    InfoBar *bar = InfoBar::info(QStringLiteral("Desktop"), QStringLiteral("C"), Qt::Horizontal, true, -1,
                                 InfoBarPosition::TOP_RIGHT, view);
    QTRY_COMPARE(bar->pos(), QPoint(view->width() - bar->width() - 24, 24));
    bar->close();

    // Hidden by someone else, it is answered as it is.
    view->hide();
    // A hidden view still counts as existing, so the call returns it without showing it again.
    QCOMPARE(InfoBar::desktopView(), view);
    QVERIFY(!view->isVisible());

    // Destroyed by someone else, the next call builds and shows a new one.
    QPointer<DesktopInfoBarView> old(view);
    delete view;
    DesktopInfoBarView *fresh = InfoBar::desktopView();
    // The QPointer proves the old view is gone. Comparing addresses would not, since a new object
    // may be allocated where the old one was.
    QVERIFY(old.isNull());
    QVERIFY(fresh);
    QVERIFY(fresh->isVisible());
    QCOMPARE(InfoBar::desktopView(), fresh);
}

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_InfoBarFactories)
#include "tst_info_bar_factories.moc"
