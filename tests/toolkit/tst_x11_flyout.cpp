/*
 * Tests command bars and flyouts in real X windows, with pictures saved for the light and the dark
 * theme. One test shows the selection bar beside a narrow bar with its overflow menu open, one
 * closes a flyout by a press outside it, and one checks how a long text wraps in a flyout view.
 * Each test makes its own windows and waits for them to be exposed before it acts or grabs. The
 * helper types build the bar and the coloured page behind it.
 */
#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/command_bar.h"
#include "toolkit/components/widgets/flyout.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using lumetta::FlyoutAnimationType;
using lumetta::SorvelIcon;

namespace {

// The task page's selection bar as the application builds it.
struct SelectionBar
{
    // The size is fitted last, when the separator and all four actions are in the bar; called
    // earlier, it couldn't count what is added afterwards.
    explicit SelectionBar(QWidget *parent)
    {
        view = new CommandBarView(parent);
        view->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        view->setIconSize(QSize(18, 18));
        add(SorvelIcon::PLAY, "Restart");
        add(SorvelIcon::DELETE, "Delete");
        view->addSeparator();
        add(SorvelIcon::CHECKBOX, "Select All");
        add(SorvelIcon::CANCEL, "Cancel");
        view->resizeToSuitableWidth();
    }
    // The action is stored first and handed to the view as a plain pointer, so this struct stays
    // its owner.
    void add(const lumetta::SorvelIconBase &icon, const char *text)
    {
        actions.push_back(std::make_unique<lumetta::Action>(icon, QString::fromLatin1(text)));
        view->addAction(actions.back().get());
    }

    // Created as a child of the parent widget, which deletes it; this struct must therefore not be
    // used after the parent is gone.
    CommandBarView *view;
    // Owns the actions shown in the view. Growth of the vector moves only the smart pointers, so
    // the addresses given to the view stay valid.
    std::vector<std::unique_ptr<lumetta::Action>> actions;
};

// A plain page behind the widgets, in the theme's page colour.
class Page : public QWidget
{
public:
    // Filling the background automatically is what makes the palette's window colour, set in
    // setDark, appear behind the widgets.
    Page()
    {
        setWindowFlag(Qt::FramelessWindowHint);
        setAutoFillBackground(true);
    }
    void setDark(bool dark)
    {
        // A changed copy is set back as a whole, so the other palette roles keep their values.
        QPalette p = palette();
        p.setColor(QPalette::Window, dark ? QColor(39, 39, 39) : QColor(243, 243, 243));
        setPalette(p);
    }
};

} // namespace

class tst_X11Flyout : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void selectionBarScreenshot_data();
    void selectionBarScreenshot();
    void outsideClickCloses();
    void flyoutViewScreenshot_data();
    void flyoutViewScreenshot();
};

void tst_X11Flyout::selectionBarScreenshot_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_X11Flyout::selectionBarScreenshot()
{
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));

    Page page;
    page.setDark(dark);
    page.setGeometry(100, 100, 400, 300);
    // Declared after the page, so it is destroyed before it: its actions go while the view, a
    // child of the page, still exists.
    SelectionBar bar(&page);
    bar.view->move(20, 20);

    // A narrow bar of the same kind with the overflow menu open below it.
    auto *narrow = new CommandBarView(&page);
    narrow->move(20, 110);
    std::vector<std::unique_ptr<lumetta::Action>> actions;
    // The first entry spells out std::pair and so fixes the element type for the plain braces that
    // follow. Icons are held by address and need no copy.
    for (auto [icon, text] : {std::pair{&SorvelIcon::COPY, "Copy"}, {&SorvelIcon::CUT, "Cut"},
                              {&SorvelIcon::PASTE, "Paste"}, {&SorvelIcon::SHARE, "Share"},
                              {&SorvelIcon::SAVE, "Save"}, {&SorvelIcon::DELETE, "Delete"}}) {
        actions.push_back(std::make_unique<lumetta::Action>(*icon, QString::fromLatin1(text)));
        narrow->addAction(actions.back().get());
    }
    actions.push_back(std::make_unique<lumetta::Action>(SorvelIcon::SETTING, QStringLiteral("Settings")));
    // This action goes straight to the hidden ones, so it belongs to the overflow menu whatever
    // the bar's width.
    narrow->addHiddenAction(actions.back().get());
    // Three buttons keep their place; the more button ends at the bar's end.
    narrow->bar->setFixedWidth(160);

    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(bar.view->height(), 62);
    // The first bar was sized to hold all its actions and needs no overflow button; the one cut to
    // 160 px does.
    QVERIFY(bar.view->bar->moreButton->isHidden());
    QVERIFY(narrow->bar->moreButton->isVisible());

    // The menu exists only after this click, so it is looked up among the bar's children
    // afterwards.
    narrow->bar->moreButton->click();
    auto *menu = narrow->bar->findChild<CommandViewMenu *>();
    QVERIFY(menu);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTRY_COMPARE(menu->windowOpacity(), 1.0);

    // Without a compositor translucent margins are black on screen: compose
    // the screenshot from the widgets' own pictures over the page.
    QImage shot = page.grab().toImage();
    {
        // The inner block ends the painter before the image is saved and read.
        QPainter p(&shot);
        // The menu is a window of its own, so its place is found by way of global coordinates and
        // not through a parent chain.
        const QPoint listAt = page.mapFromGlobal(menu->view->mapToGlobal(QPoint()));
        p.drawPixmap(listAt, menu->view->grab());
    }
    const QString name = QStringLiteral("command_bar_%1.png").arg(dark ? "dark" : "light");
    QVERIFY(shot.save(name));

    // The panel's fill, read from the page picture.
    const QPoint fillAt = bar.view->mapTo(&page, QPoint(3, 31));
    QCOMPARE(shot.pixelColor(fillAt), dark ? QColor(40, 40, 40) : QColor(248, 248, 248));
    menu->close();
}

void tst_X11Flyout::outsideClickCloses()
{
    Page page;
    page.setDark(false);
    page.setGeometry(100, 100, 400, 300);
    auto *button = new QPushButton(QStringLiteral("target"), &page);
    button->setGeometry(150, 200, 100, 30);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    auto *view = new FlyoutViewBase;
    view->setFixedSize(170, 92);
    // Watches the flyout without owning it and turns null when it is deleted, which the last wait
    // depends on.
    QPointer<Flyout> flyout(Flyout::make(view, button, &page, FlyoutAnimationType::PULL_UP));
    QVERIFY(flyout);
    QVERIFY(QTest::qWaitForWindowExposed(flyout));
    // No animation manager counts as finished too; testing it first keeps the state query from
    // going through a null pointer.
    QTRY_VERIFY(!flyout->aniManager || flyout->aniManager->aniGroup->state() == QAbstractAnimation::Stopped);
    QCOMPARE(QApplication::activePopupWidget(), flyout.data());
    QSignalSpy closed(flyout.data(), &Flyout::closed);

    // A press on the page, outside the pop-up, closes it; the flyout then goes.
    // Through the window, so Qt's pop-up routing sees it as a user's click.
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, QPoint(20, 280));
    // The signal and the deletion are waited for one after the other, since closing and destroying
    // the flyout are separate steps. The spy keeps its count when the flyout is gone.
    QTRY_COMPARE(closed.count(), 1);
    QTRY_VERIFY(!flyout);
}

void tst_X11Flyout::flyoutViewScreenshot_data()
{
    selectionBarScreenshot_data();
}

void tst_X11Flyout::flyoutViewScreenshot()
{
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT));
    QCursor::setPos(300, 300);

    // A picture with a soft gradient, so scaling and the rounded top show.
    QImage picture(320, 120, QImage::Format_RGB32);
    {
        QPainter p(&picture);
        QLinearGradient g(0, 0, 320, 120);
        g.setColorAt(0, QColor(0, 120, 212));
        g.setColorAt(1, QColor(0, 180, 150));
        p.fillRect(picture.rect(), g);
    }

    const QString content = QStringLiteral(
        "Downloads keep running in the background while this window is hidden. Open the task page to follow "
        "their progress, and reveal finished videos in the file manager.");
    QPointer<Flyout> flyout(Flyout::create(QStringLiteral("Downloads continue in the background"), content,
                                           SorvelIcon::INFO, picture, true, QPoint(200, 200), nullptr,
                                           FlyoutAnimationType::NONE));
    QVERIFY(flyout);
    QVERIFY(QTest::qWaitForWindowExposed(flyout));
    auto *view = qobject_cast<FlyoutView *>(flyout->view);
    QVERIFY(view);

    // The 1280-wide screen gives limits of 90 and 100 columns.
    for (const QString &line : view->contentLabel->text().split(QLatin1Char('\n')))
        QVERIFY(line.size() <= 100);
    QVERIFY(view->contentLabel->text().contains(QLatin1Char('\n')));

    const QString name = QStringLiteral("flyout_view_%1.png").arg(dark ? "dark" : "light");
    QVERIFY(view->grab().save(name));
    flyout->close();
    QTRY_VERIFY(!flyout);
}

QTEST_MAIN(tst_X11Flyout)
#include "tst_x11_flyout.moc"
