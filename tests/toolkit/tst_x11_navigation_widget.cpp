/*
 * Builds the same set of navigation items twice in one window, saves a picture and looks for the
 * accent colour on both selected entries. The first pass of the loop takes its items out of the
 * compacted form and opens the tree; the second leaves them as constructed. Two things go from the
 * loop to the checks: `homes`, with one entry from each pass, and `openTree`, whose arrow tells
 * when the picture may be taken.
 */
#include "x11_shot.h"

#include "toolkit/base/color.h"
#include "toolkit/base/icon.h"
#include "toolkit/components/navigation/navigation_widget.h"
#include "toolkit/components/widgets/info_badge.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QtTest>

using lumetta::SorvelIcon;

// The navigation items as a panel shows them, expanded and compacted side by
// side: a selected entry, a tree with its arrow, a separator, a badge and
// the avatar.
class tst_X11NavigationWidget : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void panelScreenshot_data() { shot::themeRows(); }
    void panelScreenshot();
};

void tst_X11NavigationWidget::panelScreenshot()
{
    QFETCH(bool, dark);
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    QVERIFY(shot::preparePage(&window, dark));
    window.resize(420, 420);
    auto *row = new QHBoxLayout(&window);

    NavigationTreeWidget *openTree = nullptr;
    QList<NavigationPushButton *> homes;
    for (bool compacted : {false, true}) {
        // Made without a parent: row->addLayout() below takes ownership of it, while the widgets
        // belong to the window or to the tree.
        auto *column = new QVBoxLayout;
        column->setSpacing(4);
        auto *menu = new NavigationToolButton(SorvelIcon::MENU, &window);
        auto *home = new NavigationPushButton(SorvelIcon::HOME, QStringLiteral("Home"), true, &window);
        auto *library = new NavigationTreeWidget(SorvelIcon::LIBRARY, QStringLiteral("Library"), true, &window);
        column->addWidget(menu);
        column->addWidget(home);
        column->addWidget(library);
        // The element type comes from the first pair, and the second braces convert to it. The
        // pairs hold the icons' addresses, hence the dereference below.
        for (auto [icon, text] : {std::pair{&SorvelIcon::MUSIC, "Music"}, {&SorvelIcon::VIDEO, "Videos"}})
            library->addChild(new NavigationTreeWidget(*icon, QString::fromLatin1(text), true, library));
        auto *separator = new NavigationSeparator(&window);
        auto *settings = new NavigationPushButton(SorvelIcon::SETTING, QStringLiteral("Settings"), true, &window);
        auto *avatar = new NavigationAvatarWidget(QStringLiteral("zoe"), {}, &window);
        column->addWidget(separator);
        column->addWidget(settings);
        column->addWidget(avatar);
        column->addStretch(1);
        row->addLayout(column);
        home->setSelected(true);
        homes << home;
        if (!compacted) {
            QList<NavigationWidget *> items{menu, home, library, separator, settings, avatar};
            for (NavigationTreeWidget *child : library->treeChildren)
                items << child;
            for (NavigationWidget *item : items)
                item->setCompacted(false);
            library->setExpanded(true);
            openTree = library;
        }
        InfoBadge::make(QStringLiteral("5"), &window, lumetta::InfoLevel::ATTENTION, settings,
                        lumetta::InfoBadgePosition::NAVIGATION_ITEM);
    }
    row->addStretch(1);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Polled until the arrow has turned all the way to 180, so that the picture is not taken while
    // the tree is still opening.
    QTRY_COMPARE(openTree->itemWidget->getArrowAngle(), 180.0);
    const QImage image = shot::grabSaved(&window, QStringLiteral("navigation_widget"), dark);
    QVERIFY(!image.isNull());

    // The selected entries carry the accent bar at their left edge.
    for (NavigationPushButton *home : homes) {
        // Widget positions are in logical pixels, the image's in device pixels: at a ratio of 2,
        // the point (10, 60) of the window is read at (20, 120).
        const QPoint bar = home->mapTo(&window, QPoint(1, 18)) * image.devicePixelRatio();
        const QColor accent = lumetta::themeColor();
        const QColor seen = image.pixelColor(bar);
        // Red and blue may each be up to 39 levels off: for an accent red of 0, a seen red of 39
        // passes and 40 fails.
        QVERIFY2(qAbs(seen.red() - accent.red()) < 40 && qAbs(seen.blue() - accent.blue()) < 40,
                 qPrintable(seen.name()));
    }
}

QTEST_MAIN(tst_X11NavigationWidget)
#include "tst_x11_navigation_widget.moc"
