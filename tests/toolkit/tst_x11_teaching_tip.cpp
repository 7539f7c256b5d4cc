#include "x11_shot.h"

#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/teaching_tip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QtTest>

using lumetta::SorvelIcon;
using lumetta::TeachingTipTailPosition;

namespace {

// A wide banner: a gradient with a disc, so scaling and rounded corners show.
QImage picture()
{
    return shot::picture(QSize(300, 110), QColor(0, 159, 170), QColor(40, 60, 160), QPointF(220, 55), 32, 160);
}

} // namespace

// Teaching tips around targets on a page, as a user sees them: one with the
// image above, one below, one beside the text, and corner and side tails.
// Xvfb runs no compositor: each tip shows its bubble without shadow or margin.
class tst_X11TeachingTip : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    void screenshot_data() { shot::themeRows(); }
    void screenshot();
};

void tst_X11TeachingTip::screenshot()
{
    QFETCH(bool, dark);

    QWidget page(nullptr, Qt::FramelessWindowHint);
    page.resize(1160, 860);
    QVERIFY(shot::preparePage(&page, dark));
    struct Spot
    {
        QPoint at;
        TeachingTipTailPosition tail;
        const char *title;
        bool image;
        bool closable;
    };
    const Spot spots[] = {
        {{170, 300}, TeachingTipTailPosition::BOTTOM, "Image above", true, true},
        {{170, 380}, TeachingTipTailPosition::TOP, "Image below", true, false},
        {{30, 760}, TeachingTipTailPosition::LEFT, "Image beside", true, true},
        {{820, 40}, TeachingTipTailPosition::TOP_RIGHT, "Corner tail", false, true},
        {{1000, 330}, TeachingTipTailPosition::RIGHT_BOTTOM, "Side tail", false, false},
        {{640, 700}, TeachingTipTailPosition::BOTTOM_LEFT, "Corner below", false, true},
    };
    QList<PushButton *> targets;
    for (const Spot &spot : spots) {
        auto *button = new PushButton(QString::fromLatin1(spot.title), &page);
        button->move(spot.at);
        targets << button;
    }
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QList<QPointer<TeachingTip>> tips;
    for (int i = 0; i < int(std::size(spots)); ++i) {
        const Spot &spot = spots[i];
        tips << TeachingTip::create(targets.at(i), QString::fromLatin1(spot.title),
                                    QStringLiteral("Teaching tips point at what they explain"), SorvelIcon::INFO,
                                    spot.image ? lumetta::FlyoutImage(picture()) : lumetta::FlyoutImage(),
                                    spot.closable, -1, spot.tail, &page);
    }
    for (const auto &tip : std::as_const(tips)) {
        QVERIFY(tip);
        QVERIFY(QTest::qWaitForWindowExposed(tip));
        QTRY_COMPARE(tip->windowOpacity(), 1.0);
        // The bubble fills in the theme's colour right inside its outline.
        const QImage bubble = tip->bubble->grab().toImage();
        auto *view = static_cast<TeachingTipView *>(tip->view());
        const QPoint inside = view->mapTo(tip->bubble, QPoint(3, view->viewLayout->geometry().center().y()));
        QCOMPARE(bubble.pixelColor(inside), dark ? QColor(40, 40, 40) : QColor(248, 248, 248));
    }

    const QImage image = shot::grabSaved(&page, QStringLiteral("teaching_tips"), dark,
                                         QRect(page.mapToGlobal(QPoint()), page.size()));
    QVERIFY(!image.isNull());
    for (const auto &tip : std::as_const(tips))
        delete tip.data();
}

QTEST_MAIN(tst_X11TeachingTip)
#include "tst_x11_teaching_tip.moc"
