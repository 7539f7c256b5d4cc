#include "x11_shot.h"

#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/components/date_time/calendar_view.h"
#include "toolkit/components/date_time/picker_base.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/material/acrylic_menu.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/flyout.h"
#include "toolkit/components/widgets/menu.h"
#include "toolkit/components/widgets/teaching_tip.h"
#include "toolkit/components/widgets/tool_tip.h"
#include "window_frame/linux/native_interfaces.h"

#include <QAbstractAnimation>
#include <QGraphicsDropShadowEffect>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace lumetta;

namespace {

// Levels a body's soft edge may be off when laid over the body's fill instead of the page.
constexpr int kSoftEdgeTolerance = 12;

// The seam: answers what the test sets, in place of the X server.
class FixedCompositing final : public bezelle::CompositingState
{
public:
    bool isCompositing() const override { return compositing; }
    bool compositing = true;
};

// One pop-up family as a user opens it over the page: the window, the body that
// carries the shadow, and how the family shows and hides it.
struct Popup
{
    std::function<void()> open;
    std::function<void()> close;
    std::function<QWidget *()> window;
    std::function<QWidget *()> body;
};

Popup makePopup(const QString &family, QWidget *page, PushButton *target)
{
    const QPoint at = page->mapToGlobal(QPoint(300, 200));
    if (family == "menu" || family == "acrylic menu") {
        std::shared_ptr<RoundMenu> menu = family == "menu" ? std::make_shared<RoundMenu>()
                                                            : std::make_shared<AcrylicMenu>();
        for (const char *text : {"Copy", "Cut", "Paste", "Select all"})
            menu->addAction(new QAction(QString::fromLatin1(text), menu.get()));
        return {[=] { menu->exec(at); }, [=] { menu->hide(); }, [=] { return menu.get(); },
                [=] { return menu->view; }};
    }
    if (family == "combo list") {
        // The box makes a new list at every click.
        auto *box = new ComboBox(page);
        box->addItems({"1920 x 1080", "1280 x 720", "854 x 480"});
        box->setFixedWidth(220);
        box->move(300, 150);
        box->show();
        return {[=] { QTest::mouseClick(box, Qt::LeftButton); }, [=] { box->dropMenu->close(); },
                [=] { return static_cast<QWidget *>(box->dropMenu.data()); },
                [=] { return box->dropMenu ? box->dropMenu->view : nullptr; }};
    }
    if (family == "flyout") {
        auto *view = new FlyoutView(QStringLiteral("Downloads"), QStringLiteral("Three tasks are running."),
                                    SorvelIcon::INFO, {}, true);
        auto flyout = std::make_shared<Flyout>(view, nullptr, false);
        return {[=] { flyout->exec(at, FlyoutAnimationType::DROP_DOWN); }, [=] { flyout->hide(); },
                [=] { return flyout.get(); }, [=] { return flyout->view; }};
    }
    if (family == "tooltip") {
        auto tip = std::make_shared<ToolTip>(QStringLiteral("Open the save folder"));
        tip->setDuration(-1);
        return {[=] {
                    tip->show();
                    tip->adjustPos(target, ToolTipPosition::BOTTOM);
                },
                [=] { tip->hide(); }, [=] { return tip.get(); }, [=] { return tip->container; }};
    }
    if (family == "teaching tip") {
        auto holder = std::make_shared<QPointer<TeachingTip>>();
        return {[=] {
                    if (!*holder)
                        *holder = TeachingTip::create(target, QStringLiteral("New"),
                                                      QStringLiteral("Tasks can be dropped here"), SorvelIcon::INFO,
                                                      {}, true, -1, TeachingTipTailPosition::BOTTOM, page, false);
                    else
                        (*holder)->show();
                },
                [=] { (*holder)->hide(); }, [=] { return holder->data(); },
                [=] { return *holder ? (*holder)->bubble : nullptr; }};
    }
    if (family == "picker") {
        auto panel = std::make_shared<PickerPanel>();
        panel->addColumn({"00", "15", "30", "45"}, 80);
        panel->addColumn({"AM", "PM"}, 80);
        return {[=] { panel->exec(at); }, [=] { panel->hide(); }, [=] { return panel.get(); },
                [=] { return panel->view; }};
    }
    // The calendar closes for good: each show is a new one.
    auto calendar = std::make_shared<QPointer<CalendarView>>();
    return {[=] {
                *calendar = new CalendarView;
                (*calendar)->exec(at);
            },
            [=] { (*calendar)->close(); }, [=] { return calendar->data(); },
            [=] { return *calendar ? (*calendar)->stackedWidget : nullptr; }};
}

// Shown, faded in and at the end of every animation it runs.
bool atRest(QWidget *window)
{
    if (!window || !window->isVisible() || window->windowOpacity() < 1.0)
        return false;
    const auto animations = window->findChildren<QAbstractAnimation *>();
    return std::none_of(animations.begin(), animations.end(),
                        [](QAbstractAnimation *a) { return a->state() == QAbstractAnimation::Running; });
}

// Why a window is not at rest, for the failure's message.
QString unrest(QWidget *window)
{
    if (!window)
        return QStringLiteral("no window");
    QStringList running;
    for (QAbstractAnimation *a : window->findChildren<QAbstractAnimation *>()) {
        if (a->state() == QAbstractAnimation::Running)
            running << QString::fromLatin1(a->metaObject()->className());
    }
    return QStringLiteral("visible %1, opacity %2, running: %3")
        .arg(window->isVisible())
        .arg(window->windowOpacity())
        .arg(running.join(QStringLiteral(", ")));
}

QGraphicsDropShadowEffect *shadowOf(QWidget *body)
{
    return qobject_cast<QGraphicsDropShadowEffect *>(body->graphicsEffect());
}

QRect globalRect(QWidget *widget)
{
    return {widget->mapToGlobal(QPoint()), widget->size()};
}

QImage grabScreen(const QRect &area)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// The body's paint, laid over a colour as a compositing manager would.
QColor over(QRgb premultiplied, const QColor &beneath)
{
    const int a = qAlpha(premultiplied);
    auto channel = [a](int own, int under) { return own + under * (255 - a) / 255; };
    return QColor(channel(qRed(premultiplied), beneath.red()), channel(qGreen(premultiplied), beneath.green()),
                  channel(qBlue(premultiplied), beneath.blue()));
}

// The first pixel of the window's area on the screen that differs from what the
// screen showed there before (the page, in global coordinates from pageAt) with
// the body's paint laid over it; empty when there is none. The body's inside is
// left out (its rows may show hovered or current), and its soft edge may differ
// by the few levels between the page and the body's fill.
QString strayPixel(QWidget *window, QWidget *body, const QImage &page, const QPoint &pageAt)
{
    const QRect area = globalRect(window);
    const QImage screen = grabScreen(area);
    QImage paint(body->size(), QImage::Format_ARGB32_Premultiplied);
    paint.fill(Qt::transparent);
    body->render(&paint, QPoint(), QRegion(), QWidget::DrawChildren);
    const QPoint bodyAt = body->mapTo(window, QPoint());
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const QPoint inBody = QPoint(x, y) - bodyAt;
            const QRgb own = paint.rect().contains(inBody) ? paint.pixel(inBody) : 0;
            if (qAlpha(own) == 255)
                continue;
            const QColor expected = over(own, page.pixelColor(area.topLeft() + QPoint(x, y) - pageAt));
            const QColor seen = screen.pixelColor(x, y);
            if (!shot::closeTo(seen, expected, qAlpha(own) == 0 ? 2 : kSoftEdgeTolerance))
                return QStringLiteral("(%1, %2) of the window is %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(seen.name(), expected.name());
        }
    }
    return QString();
}

} // namespace

// Pop-ups without a compositing manager show their opaque rounded body only:
// no shadow, nothing of the translucent margin that would show black. With one
// they keep the margin and the shadow. Each pop-up follows the state of the
// moment it is shown.
class tst_X11PopupCompositing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { setTheme(Theme::LIGHT); }

    void followsCompositingWhenShown_data();
    void followsCompositingWhenShown();
    void maskedDialogKeepsItsShadow_data();
    void maskedDialogKeepsItsShadow();

private:
    FixedCompositing m_compositing;
    std::unique_ptr<bezelle::ScopedPlatformOverride> m_override;
};

void tst_X11PopupCompositing::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_override = std::make_unique<bezelle::ScopedPlatformOverride>(
        bezelle::PlatformFacilities{nullptr, nullptr, nullptr, &m_compositing});
    // Away from every pop-up, so that no row shows hovered.
    QCursor::setPos(0, 0);
}

void tst_X11PopupCompositing::followsCompositingWhenShown_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("dark");
    for (const char *family :
         {"menu", "acrylic menu", "combo list", "flyout", "tooltip", "teaching tip", "picker", "calendar"}) {
        QTest::addRow("%s, light", family) << QString::fromLatin1(family) << false;
        QTest::addRow("%s, dark", family) << QString::fromLatin1(family) << true;
    }
}

void tst_X11PopupCompositing::followsCompositingWhenShown()
{
    QFETCH(QString, family);
    QFETCH(bool, dark);

    QWidget page(nullptr, Qt::FramelessWindowHint);
    page.resize(900, 700);
    QVERIFY(shot::preparePage(&page, dark));
    auto *target = new PushButton(QStringLiteral("Save folder"), &page);
    target->move(120, 560);
    const Popup popup = makePopup(family, &page, target);
    const QString name = QString(family).replace(' ', '_');
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // What a pop-up without its margin leaves to be seen.
    const QRect pageArea = globalRect(&page);
    const QImage before = grabScreen(pageArea);

    QRect bodyWithCompositing;
    for (const bool compositing : {true, false, true}) {
        m_compositing.compositing = compositing;
        // Opened from the active page, as by a user, once the focus the last
        // pop-up took has come back to it: the application's losing the focus
        // that late would close the new one.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        popup.open();
        // A loaded machine (the whole suite at once) may take its time to show it.
        QTRY_VERIFY2_WITH_TIMEOUT(atRest(popup.window()), qPrintable(unrest(popup.window())), 15000);
        QWidget *window = popup.window();
        QWidget *body = popup.body();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(shadowOf(body));
        const QRect around = globalRect(window).adjusted(-20, -20, 20, 20);

        if (compositing) {
            // As ever: the window is the body grown by the shadow's margin.
            const QMargins margins = window->layout()->contentsMargins();
            QVERIFY(margins.left() > 0 && margins.right() > 0 && margins.bottom() > 0);
            QCOMPARE(body->geometry(), window->rect().marginsRemoved(margins));
            // A menu's or a picker's reveal ends on a mask of its own that holds the whole window.
            QVERIFY(window->mask().isEmpty() || (QRegion(window->rect()) - window->mask()).isEmpty());
            QVERIFY(shadowOf(body)->isEnabled());
            if (bodyWithCompositing.isNull()) {
                bodyWithCompositing = globalRect(body);
                QVERIFY(!shot::grabSaved(window, name + "_compositing", dark, around).isNull());
            }
            // In the same place whatever the state it was last shown in.
            QCOMPARE(globalRect(body), bodyWithCompositing);
        } else {
            // Only the body shows, where it shows with compositing; the page shows
            // through the margin and the body's corners.
            QCOMPARE(globalRect(body), bodyWithCompositing);
            QTRY_COMPARE(strayPixel(window, body, before, pageArea.topLeft()), QString());
            QVERIFY(!shot::grabSaved(window, name + "_opaque", dark, around).isNull());
            QVERIFY(!shadowOf(body)->isEnabled());
            QCOMPARE(window->mask().boundingRect(), body->geometry());
        }
        popup.close();
        QTRY_VERIFY(!popup.window() || !popup.window()->isVisible());
        // The page has painted again where the pop-up was.
        QTRY_COMPARE(grabScreen(pageArea), before);
    }
}

void tst_X11PopupCompositing::maskedDialogKeepsItsShadow_data()
{
    QTest::addColumn<bool>("compositing");
    QTest::addColumn<bool>("dark");
    QTest::newRow("compositing, light") << true << false;
    QTest::newRow("compositing, dark") << true << true;
    QTest::newRow("no compositing, light") << false << false;
    QTest::newRow("no compositing, dark") << false << true;
}

// A masked dialog draws inside its parent's window, which Qt composes itself:
// its shadow needs no compositing manager and stays.
void tst_X11PopupCompositing::maskedDialogKeepsItsShadow()
{
    QFETCH(bool, compositing);
    QFETCH(bool, dark);
    m_compositing.compositing = compositing;

    QWidget page(nullptr, Qt::FramelessWindowHint);
    page.resize(720, 480);
    QVERIFY(shot::preparePage(&page, dark));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    MessageBox box(QStringLiteral("Stop recording"), QStringLiteral("Are you sure to stop recording?"), &page);
    box.show();
    QTRY_VERIFY_WITH_TIMEOUT(!box.graphicsEffect(), 5000);
    QVERIFY(shadowOf(box.widget) && shadowOf(box.widget)->isEnabled());
    QVERIFY(page.mask().isEmpty());

    const QImage image = shot::grabSaved(&page, compositing ? "masked_dialog_compositing" : "masked_dialog_opaque",
                                         dark, globalRect(&page));
    QVERIFY(!image.isNull());
    // Far from the card the page shows through the mask, nowhere black; under the
    // card the shadow darkens it.
    const QColor mask = MaskDialogBase::FIXED_MASK_COLOR;
    const QColor dim = over(qPremultiply(mask.rgba()), shot::pageColor(dark));
    const QRect card = box.widget->geometry();
    for (const QPoint &far : {QPoint(5, 5), QPoint(card.center().x(), image.height() - 5)})
        QVERIFY2(shot::closeTo(image.pixelColor(far), dim, 2), qPrintable(image.pixelColor(far).name()));
    const QColor shadow = image.pixelColor(card.center().x(), card.bottom() + 6);
    QVERIFY2(shadow.lightness() < dim.lightness(), qPrintable(shadow.name() + " / " + dim.name()));
}

QTEST_MAIN(tst_X11PopupCompositing)
#include "tst_x11_popup_compositing.moc"
