/*
 * Pins badges to buttons and checks where the first one lands on an X window. The data rows come
 * from a shared helper, which supplies the dark flag that the test passes on to prepare the page.
 * Buttons, badges and window are built first, then shown, and positions are read only once the
 * window is exposed. A picture is saved at the end.
 */
#include "x11_shot.h"

#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_badge.h"

#include <QtTest>

using lumetta::InfoBadgePosition;
using lumetta::InfoLevel;

// Badges pinned to buttons on a real X window: a text pill of every level,
// dots and icon badges at several positions.
class tst_X11InfoBadge : public QObject
{
    Q_OBJECT

private slots:
    void badges_data();
    void badges();
};

void tst_X11InfoBadge::badges_data()
{
    shot::themeRows();
}

void tst_X11InfoBadge::badges()
{
    QFETCH(bool, dark);
    QWidget window;
    window.setObjectName(QStringLiteral("page"));
    QVERIFY(shot::preparePage(&window, dark, QStringLiteral("QWidget#page")));
    window.resize(560, 200);

    const InfoLevel levels[] = {InfoLevel::INFOAMTION, InfoLevel::SUCCESS, InfoLevel::ATTENTION, InfoLevel::WARNING,
                                InfoLevel::ERROR};
    QList<InfoBadge *> badges;
    for (int i = 0; i < 5; ++i) {
        // Columns are 105 px apart and buttons 90 px wide, so the fifth runs from x 440 to 530
        // within the 560 px window.
        auto *button = new PushButton(lumetta::value(levels[i]), &window);
        button->setGeometry(20 + i * 105, 30, 90, 32);
        // The last pill gets 128 instead of 5, so a three-digit text is drawn too.
        badges << InfoBadge::make(i == 4 ? lumetta::InfoBadgeText(128) : lumetta::InfoBadgeText(i + 1), &window,
                                  levels[i], button);

        auto *second = new PushButton(QStringLiteral("Button"), &window);
        second->setGeometry(20 + i * 105, 110, 90, 32);
        badges << DotInfoBadge::make(&window, levels[i], second, InfoBadgePosition::TOP_LEFT);
        badges << IconInfoBadge::make(lumetta::SorvelIcon::ACCEPT_MEDIUM, &window, levels[i], second,
                                      InfoBadgePosition::RIGHT);
    }
    for (InfoBadge *badge : std::as_const(badges))
        badge->show();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Pinned on the corner, half over the button.
    InfoBadge *first = badges.first();
    // QRect's right edge is left + width - 1, here 20 + 89 = 109, and the badge is centred on the
    // point (109, 30).
    QCOMPARE(first->pos(), QPoint(20 + 89 - first->width() / 2, 30 - first->height() / 2));
    QVERIFY(first->isVisible());

    QVERIFY(!shot::grabSaved(&window, QStringLiteral("info_badge"), dark).isNull());
    lumetta::setTheme(lumetta::Theme::LIGHT);
}

QTEST_MAIN(tst_X11InfoBadge)
#include "tst_x11_info_badge.moc"
