/*
 * Shows check boxes in several states side by side, toggles the first with a real click and saves
 * a picture in each theme. The gallery keeps its boxes in creation order, and the test relies on
 * that: the first is the one clicked, the last the one without text. Click, pointer leave and
 * screen grab come in this order because hovering changes the shade being compared.
 */
#include "toolkit/components/widgets/check_box.h"
#include "x11_gallery.h"

#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <QtTest>

namespace {

// Every look side by side on a window of the theme's background colour.
class Gallery : public gallery::ThemedWindow
{
public:
    explicit Gallery(bool dark) : ThemedWindow(dark)
    {
        auto *grid = new QGridLayout(this);
        grid->setContentsMargins(16, 16, 16, 16);
        grid->setSpacing(12);
        const struct { const char *text; Qt::CheckState state; bool enabled; } looks[] = {
            {"Clicked", Qt::Unchecked, true},       {"Checked", Qt::Checked, true},
            {"Partial", Qt::PartiallyChecked, true},  {"Disabled", Qt::Unchecked, false},
            {"Disabled checked", Qt::Checked, false}, {"Remove file", Qt::Unchecked, true},
        };
        int i = 0;
        for (const auto &look : looks) {
            auto *box = new CheckBox(QString::fromLatin1(look.text), this);
            box->setTristate(look.state == Qt::PartiallyChecked);
            box->setCheckState(look.state);
            box->setEnabled(look.enabled);
            // Two per row: entry 3, the first disabled one, goes to row 1, column 1. The six
            // entries fill rows 0 to 2, which leaves row 3 for the box below.
            grid->addWidget(box, i / 2, i % 2);
            boxes << box;
            ++i;
        }
        auto *card = new CheckBox(this);
        card->setFixedSize(23, 23);
        grid->addWidget(card, 3, 0);
        boxes << card;
    }
    QList<CheckBox *> boxes;
};

} // namespace

class tst_X11CheckBox : public QObject
{
    Q_OBJECT

private slots:
    void screenshot_data();
    void screenshot();
};

void tst_X11CheckBox::screenshot_data()
{
    gallery::addThemeRows();
}

void tst_X11CheckBox::screenshot()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    Gallery window(dark);
    window.move(40, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A real click toggles, as the user does.
    CheckBox *first = window.boxes.first();
    QTest::mouseClick(first, Qt::LeftButton, {}, first->indicatorRect().center());
    QTRY_VERIFY(first->isChecked());

    // The pointer leaves: the box shows the plain accent, not the hovered shade.
    QTest::mouseMove(&window, QPoint(window.width() - 2, window.height() - 2));
    QTRY_VERIFY(!first->isHover);

    QImage shot;
    const QPoint fill = first->mapTo(&window, first->indicatorRect().topLeft() + QPoint(10, 3));
    // The comma expression takes a new grab on each poll, since the screen may lag behind the
    // widget's state. shot keeps the last grab, so the saved picture is the one that passed.
    QTRY_VERIFY_WITH_TIMEOUT((shot = window.screen()->grabWindow(window.winId()).toImage(),
                              !shot.isNull() && shot.pixelColor(fill).rgb() == lumetta::themeColor().rgb()),
                             5000);
    QVERIFY(shot.save(dark ? QStringLiteral("check_box_dark.png") : QStringLiteral("check_box_light.png")));
    QCOMPARE(window.boxes.last()->size(), QSize(23, 23));
}

QTEST_MAIN(tst_X11CheckBox)
#include "tst_x11_check_box.moc"
