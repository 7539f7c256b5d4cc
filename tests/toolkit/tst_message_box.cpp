/*
 * Drives the in-window MessageBox and the separate-window Dialog through clicks, keys, resizes and
 * theme changes, then checks signals, wrapped text, geometry and grabbed pixels. Slots ending in
 * _data fill a table, and Qt Test runs the slot of the same name without that ending once per row.
 * As exec() blocks, a test queues its answer with a zero-delay timer first, so the answer runs
 * inside the loop that exec() starts. Geometry and pixel checks first go through showAndSettle().
 * The theme is application-wide state, so init() puts it back to light before each run.
 */
#include "dialog_fixture.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/common/translator.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/lumetta.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace lumetta;
using namespace dialogtest;

namespace {

// Empty lines are kept by split(), so "first\n\nthird" gives 5, 0, 5 and an empty text gives a
// single 0.
QList<int> lineLengths(const QString &text)
{
    QList<int> lengths;
    for (const QString &line : text.split(QLatin1Char('\n')))
        lengths << line.size();
    return lengths;
}

// Lines of `budget` characters (halved for wide characters) and the rest.
QList<int> expectedLengths(int total, int perLine)
{
    QList<int> lengths;
    // The comparison is strict, so a total that divides evenly ends in a full line and not in an
    // extra 0. 150 at 66 gives 66, 66, 18, while 150 at 50 gives 50, 50, 50.
    for (; total > perLine; total -= perLine)
        lengths << perLine;
    lengths << total;
    return lengths;
}

// What the main window does for a notice without a yes button.
void makeCloseOnly(MessageBox &box)
{
    box.cancelButton->setText(QStringLiteral("Close"));
    box.yesButton->hide();
    // The stretch goes in front of the remaining button and takes the left share of the row.
    // Without it Close would spread over the whole bar, and closeOnlyNotice() expects it to start
    // at the middle.
    box.buttonLayout->insertStretch(0, 1);
}

// Adds nothing but the inherited constructors. Having no Q_OBJECT, it still reports MessageBox as
// its meta-object class, and buttonTexts() checks that its buttons are translated like those of
// the base.
class MessageBoxSubclass : public MessageBox
{
public:
    using MessageBox::MessageBox;
};

} // namespace

class tst_MessageBox : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void answers_data();
    void answers();
    void secondOkDuringFadeReEmits();
    void wrapsToWindow_data();
    void wrapsToWindow();
    void rewrapsOnResize();
    void lineRules_data();
    void lineRules();
    void shownCardFromLayout();
    void closeOnlyNotice_data();
    void closeOnlyNotice();
    void deleteOnCloseAndGuardedOpener_data();
    void deleteOnCloseAndGuardedOpener();
    void buttonTexts_data();
    void buttonTexts();
    void copyableContent();
    void looksPerTheme_data();
    void looksPerTheme();

    void dialogBudget_data();
    void dialogBudget();
    void dialogAnswers_data();
    void dialogAnswers();
    void dialogWindow();
    void packageNames();
};

void tst_MessageBox::init()
{
    // Runs before every data row. The last row of looksPerTheme() leaves the dark theme on, and
    // this keeps it from reaching the tests that follow.
    QVERIFY(setTheme(Theme::LIGHT));
}

void tst_MessageBox::answers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("yes");
    QTest::addColumn<int>("cancel");

    // The yes and cancel columns count the button signals expected. Escape, close() and a click on
    // the mask all reject, yet none of them emits cancelSignal, so their rows have 0 in both
    // columns.
    QTest::newRow("OK") << "ok" << int(QDialog::Accepted) << 1 << 0;
    QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected) << 0 << 1;
    QTest::newRow("Escape") << "escape" << int(QDialog::Rejected) << 0 << 0;
    QTest::newRow("close()") << "close" << int(QDialog::Rejected) << 0 << 0;
    QTest::newRow("mask click, closable") << "mask" << int(QDialog::Rejected) << 0 << 0;
}

void tst_MessageBox::answers()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    QFETCH(int, yes);
    QFETCH(int, cancel);

    PlainWindow window;
    window.show();
    // The mask click below is sent to the native window handle, so the window has to be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBox box("T", "C", &window);
    box.setClosableOnMaskClicked(true);
    // One list collects the signals of all the connections, so their relative order is checked and
    // not just their number.
    QStringList order;
    connect(&box, &MessageBox::yesSignal, this, [&] { order << "yes"; });
    connect(&box, &MessageBox::cancelSignal, this, [&] { order << "cancel"; });
    connect(&box, &QDialog::accepted, this, [&] { order << "accepted"; });
    connect(&box, &QDialog::rejected, this, [&] { order << "rejected"; });
    QElapsedTimer clock;
    qint64 finishedAfter = -1;
    connect(&box, &QDialog::finished, this, [&](int code) {
        order << QStringLiteral("finished(%1)").arg(code);
        finishedAfter = clock.elapsed();
    });

    // A copy of the list taken right after the click returns. It separates what is emitted
    // synchronously from what comes once the box has faded out.
    QStringList atOnce;
    QTimer::singleShot(0, &box, [&] {
        // Waits until the box has no graphics effect any more, so that the time measured from here
        // covers the closing alone and not what is left of the opening.
        QVERIFY(QTest::qWaitFor([&] { return box.graphicsEffect() == nullptr; }, 5000));
        clock.start();
        // The mask case clicks at (5, 5) of the window, a corner well away from the centred card.
        // It goes through the window handle, so Qt itself finds the widget under that point.
        if (how == "ok")
            box.yesButton->click();
        else if (how == "cancel")
            box.cancelButton->click();
        else if (how == "escape")
            QTest::keyClick(&box, Qt::Key_Escape);
        else if (how == "close")
            box.close();
        else
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        atOnce = order;
    });
    QCOMPARE(box.exec(), result);

    // The button's signal comes at the click; the result after the fade-out.
    QStringList signal;
    if (yes)
        signal << "yes";
    if (cancel)
        signal << "cancel";
    // For OK this is just "yes", and for Escape it is empty: neither accepted, rejected nor
    // finished may come during the click itself.
    QCOMPARE(atOnce, signal);
    // The result may arrive up to 5 ms before the nominal fade time, which leaves room for timer
    // granularity.
    QVERIFY2(finishedAfter >= MaskDialogBase::FADE_OUT_DURATION - 5, qPrintable(QString::number(finishedAfter)));
    const QStringList delivered{result ? "accepted" : "rejected", QStringLiteral("finished(%1)").arg(result)};
    // The whole sequence for OK is yes, accepted, finished(1); for Escape it is rejected,
    // finished(0).
    QCOMPARE(order, signal + delivered);
}

void tst_MessageBox::secondOkDuringFadeReEmits()
{
    PlainWindow window;
    window.show();
    MessageBox box("T", "C", &window);
    QSignalSpy yes(&box, &MessageBox::yesSignal);
    QSignalSpy finished(&box, &QDialog::finished);
    QTimer::singleShot(0, &box, [&] {
        box.yesButton->click();
        // The second click has to land while the box is still fading, so this delay must stay
        // shorter than the fade-out. The box is the timer's context object, so the timer is
        // dropped if the box is destroyed first.
        QTimer::singleShot(30, &box, [&] { box.yesButton->click(); });
    });
    QCOMPARE(box.exec(), int(QDialog::Accepted));
    // The button stays live during the fade and each click emits yesSignal, but the dialog
    // finishes once. Code connected to yesSignal must therefore cope with being called twice for
    // one box.
    QCOMPARE(yes.count(), 2);
    QCOMPARE(finished.count(), 1);
}

void tst_MessageBox::wrapsToWindow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<int>("perLine");

    // The figures fit a column of 9 px with a floor of 30 and a ceiling of 100: 600 / 9 gives 66,
    // 1000 / 9 gives 111 and is cut to 100, 200 / 9 gives 22 and is raised to 30. Chinese text
    // gets half as many characters, 33 and 50.
    QTest::newRow("600 px") << 600 << false << 66;
    QTest::newRow("1000 px") << 1000 << false << 100;
    QTest::newRow("1400 px, still 100") << 1400 << false << 100;
    QTest::newRow("200 px") << 200 << false << 30;
    QTest::newRow("600 px, Chinese") << 600 << true << 33;
    QTest::newRow("1000 px, Chinese") << 1000 << true << 50;
}

void tst_MessageBox::wrapsToWindow()
{
    QFETCH(int, width);
    QFETCH(bool, wide);
    QFETCH(int, perLine);

    // The window is never shown, so the text must already be wrapped to the parent's width when
    // the constructor returns.
    PlainWindow window(QSize(width, 500));
    const QString content(150, wide ? QChar(0x4E2D) : QLatin1Char('a'));
    MessageBox box("T", content, &window);
    QCOMPARE(lineLengths(box.contentLabel->text()), expectedLengths(150, perLine));
    // The box keeps the text as it was given, without the line breaks put into the label. Wrapping
    // again for another width has to start from this copy.
    QCOMPARE(box.content, content);
}

void tst_MessageBox::rewrapsOnResize()
{
    PlainWindow window(QSize(600, 500));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBox box("T", QString(150, QLatin1Char('a')), &window);
    QVERIFY(showAndSettle(box));
    QCOMPARE(lineLengths(box.contentLabel->text()), expectedLengths(150, 66));
    window.resize(1000, 500);
    // The lines go from 66, 66, 18 to 100, 50. That works only if the original text is wrapped
    // anew: line breaks in the input are kept, so wrapping the label's text would leave the old
    // breaks in place. The check is retried because the resize may reach the box later, through
    // the event loop.
    QTRY_COMPARE(lineLengths(box.contentLabel->text()), expectedLengths(150, 100));
}

void tst_MessageBox::lineRules_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("shown");

    // The window is 600 px wide: 66 columns.
    const QString exact(66, QLatin1Char('x'));
    QTest::newRow("exactly the budget") << exact << exact;
    QTest::newRow("one over") << exact + "y" << exact + "\ny";
    QTest::newRow("blank line kept") << "first\n\nthird" << "first\n\nthird";
    // Each line is cleaned on its own: blanks at its ends go and runs of blanks become one, while
    // the line break between the two lines stays.
    QTest::newRow("blanks squeezed and trimmed") << "  two   words  \n x " << "two words\nx";
    // 40 + 1 + 40 is 81 columns, over the budget of 66. The break replaces the blank, so neither
    // line begins or ends with one.
    QTest::newRow("words broken at blanks") << QString(40, 'a') + " " + QString(40, 'b') << QString(40, 'a') + "\n" + QString(40, 'b');
    QTest::newRow("empty") << "" << "";
}

void tst_MessageBox::lineRules()
{
    QFETCH(QString, content);
    QFETCH(QString, shown);
    PlainWindow window(QSize(600, 500));
    MessageBox box("T", content, &window);
    QCOMPARE(box.contentLabel->text(), shown);
}

void tst_MessageBox::shownCardFromLayout()
{
    PlainWindow window(QSize(900, 700));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBox box("Stop recording", "Are you sure to stop recording the live stream?", &window);
    QVERIFY(showAndSettle(box));

    QFrame *card = box.widget;
    // The contents rectangle leaves out the frame's border, and the layout places its items inside
    // it. Measuring from the card's outer edge would be off by the border width.
    const QRect inner = card->contentsRect();
    QCOMPARE(card->geometry().center(), box.rect().center());
    QVERIFY(box.buttonGroup->width() >= MessageBox::BUTTON_GROUP_MIN_WIDTH);
    QCOMPARE(box.buttonGroup->width(), inner.width());
    // 24, title, 12, content, 24, then the 81 px bar; 24 px at the sides.
    QCOMPARE(inner.height(), 24 + box.titleLabel->height() + 12 + box.contentLabel->height() + 24 + 81);
    QCOMPARE(box.titleLabel->pos(), inner.topLeft() + QPoint(24, 24));
    // QRect::bottom() is the last row inside the rectangle, y + height - 1, so 1 is added to reach
    // the first free row before the 12 px gap. The same goes for right() below.
    QCOMPARE(box.contentLabel->y(), box.titleLabel->geometry().bottom() + 1 + 12);
    // A label narrower than its size hint would cut off text that was wrapped beforehand.
    QVERIFY(box.contentLabel->width() >= box.contentLabel->sizeHint().width());
    QCOMPARE(box.buttonGroup->height(), 81);
    QCOMPARE(box.yesButton->x(), 24);
    QCOMPARE(box.yesButton->width(), box.cancelButton->width());
    QCOMPARE(box.cancelButton->x(), box.yesButton->geometry().right() + 1 + 12);
}

void tst_MessageBox::closeOnlyNotice_data()
{
    QTest::addColumn<bool>("showYesButton");
    QTest::addColumn<bool>("clickYes");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("slotCalls");

    // slotCalls counts how often the caller's follow-up action runs: only when OK was offered and
    // clicked.
    QTest::newRow("report prompt, OK") << true << true << 1 << 1;
    QTest::newRow("report prompt, Cancel") << true << false << 0 << 0;
    QTest::newRow("notice, Close") << false << false << 0 << 0;
}

void tst_MessageBox::closeOnlyNotice()
{
    QFETCH(bool, showYesButton);
    QFETCH(bool, clickYes);
    QFETCH(int, result);
    QFETCH(int, slotCalls);

    PlainWindow window(QSize(900, 700));
    window.show();
    MessageBox box("Unhandled exception occurred",
                   "The error message has been written to the paste board and log. Do you want to report?", &window);
    if (!showYesButton)
        makeCloseOnly(box);
    QVERIFY(showAndSettle(box));

    if (!showYesButton) {
        QVERIFY(!box.yesButton->isVisible());
        QCOMPARE(box.cancelButton->text(), QStringLiteral("Close"));
        // Only Close, filling the bar's right half.
        const int bar = box.buttonGroup->width();
        // With 24 px margins the middle of the row lies at 24 + (bar - 48) / 2, which is bar / 2.
        // The 2 px allow for rounding when the layout splits an odd width.
        QVERIFY2(qAbs(box.cancelButton->x() - bar / 2) <= 2, qPrintable(QString::number(box.cancelButton->x())));
        QCOMPARE(box.cancelButton->geometry().right(), bar - 1 - 24);
    }

    int calls = 0;
    // The box is already visible after showAndSettle(), so this also covers exec() on a box that
    // has been shown before.
    QTimer::singleShot(0, &box, [&] { (clickYes ? box.yesButton : box.cancelButton)->click(); });
    const int answer = box.exec();
    // Stands for the caller's side: the action depends on the result of exec() and on the yes
    // button having been offered.
    if (answer && showYesButton)
        ++calls;
    QCOMPARE(answer, result);
    QCOMPARE(calls, slotCalls);
}

void tst_MessageBox::deleteOnCloseAndGuardedOpener_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void tst_MessageBox::deleteOnCloseAndGuardedOpener()
{
    QFETCH(bool, ok);

    PlainWindow window(QSize(900, 700));
    window.show();
    // The live card that asks; something deletes it while the question is open.
    auto *card = new QWidget(&window);
    QPointer<QWidget> cardGuard(card);
    // The parent is the card's window and not the card itself. Deleting the card thus does not
    // take the open box with it, as it would if the box were its child.
    QPointer<MessageBox> box = new MessageBox("Stop recording", "Are you sure to stop recording the live stream?",
                                              card->window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, box, [&] {
        // The deletion is deferred, so the card goes away in the event loop that exec() is
        // running, while the question is still closing.
        card->deleteLater();
        (ok ? static_cast<QPushButton *>(box->yesButton) : box->cancelButton)->click();
    });
    const int result = box->exec();
    // The result must come through intact although the box no longer exists. After exec() only the
    // copied value may be used, never the box.
    QCOMPARE(result, ok ? 1 : 0);
    // Both guards are already null here, with no further event processing: the box and the card
    // were destroyed before exec() returned.
    QVERIFY(!box);
    QVERIFY(!cardGuard);
}

void tst_MessageBox::buttonTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");

    QTest::newRow("zh_CN") << "zh_CN" << "确认" << "取消";
    QTest::newRow("zh_TW") << "zh_TW" << "確認" << "取消";
    QTest::newRow("ar_AR") << "ar_AR" << "حسنا" << "إلغاء";
    QTest::newRow("en_US") << "en_US" << "OK" << "Cancel";
}

void tst_MessageBox::buttonTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, ok);
    QFETCH(QString, cancel);

    // Qt has no locale ar_AR: its catalogue is read by path.
    SorvelTranslator translator;
    // The qualified call takes QTranslator's own load() with a file path, while the other branch
    // hands over a locale.
    if (locale == "ar_AR")
        QVERIFY(translator.QTranslator::load(QStringLiteral(":/lumetta/i18n/lumetta.ar_AR.qm")));
    else
        translator.load(QLocale(locale));
    QVERIFY(!translator.isEmpty());
    QVERIFY(QCoreApplication::installTranslator(&translator));
    PlainWindow window;
    MessageBox box("T", "C", &window);
    MessageBoxSubclass derived("T", "C", &window);
    Dialog dialog("T", "C");
    // The buttons received their texts while the catalogue was installed. They are compared after
    // its removal, so they must hold the texts and not look them up again.
    QCoreApplication::removeTranslator(&translator);

    // All three share the base Ui_MessageBox, so one loop covers the plain box, a subclass of it
    // and the separate-window Dialog.
    for (Ui_MessageBox *content : std::initializer_list<Ui_MessageBox *>{&box, &derived, &dialog}) {
        QCOMPARE(content->yesButton->text(), ok);
        QCOMPARE(content->cancelButton->text(), cancel);
    }
}

void tst_MessageBox::copyableContent()
{
    PlainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBox box("T", "Some text that can be selected", &window);
    QVERIFY(showAndSettle(box));
    QCOMPARE(box.contentLabel->contextMenuPolicy(), Qt::CustomContextMenu);

    // Presses near the left edge of the text, moves in two steps and releases near the right edge.
    // The events go to the window handle at mapped coordinates, so they take Qt's normal path to
    // the widget below, and the mask or the card would get them if it covered the label.
    auto drag = [&] {
        QLabel *label = box.contentLabel;
        const int y = label->height() / 2;
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, label->mapTo(&window, QPoint(1, y)));
        QTest::mouseMove(window.windowHandle(), label->mapTo(&window, QPoint(label->width() / 2, y)));
        QTest::mouseMove(window.windowHandle(), label->mapTo(&window, QPoint(label->width() - 1, y)));
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, label->mapTo(&window, QPoint(label->width() - 1, y)));
    };
    box.setContentCopyable(true);
    drag();
    QVERIFY(box.contentLabel->hasSelectedText());

    box.setContentCopyable(false);
    // Turning copying off must drop the existing selection at once, before any new mouse event.
    // The second drag then shows that no new one can be made.
    QVERIFY(!box.contentLabel->hasSelectedText());
    drag();
    QVERIFY(!box.contentLabel->hasSelectedText());
}

void tst_MessageBox::looksPerTheme_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<int>("bar");
    QTest::addColumn<int>("card");

    // The columns hold the grey levels expected for the button bar and for the card.
    QTest::newRow("light") << Theme::LIGHT << 243 << 255;
    QTest::newRow("dark") << Theme::DARK << 32 << 43;
}

void tst_MessageBox::looksPerTheme()
{
    QFETCH(Theme, theme);
    QFETCH(int, bar);
    QFETCH(int, card);

    // Starting from the opposite theme means the expected colours can come only from the switch
    // made while the box is open.
    const Theme other = theme == Theme::LIGHT ? Theme::DARK : Theme::LIGHT;
    QVERIFY(setTheme(other));
    PlainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBox box("Title", "Content of the box", &window);
    QVERIFY(showAndSettle(box));
    // Switched while open: the box takes the other theme's sheet; the mask stays.
    QVERIFY(setTheme(theme));

    // The point (10, 40) of the bar lies left of the yes button, which starts at x = 24, so bare
    // background is sampled. The check is retried because the repaint with the new sheet may come
    // later.
    QTRY_VERIFY_WITH_TIMEOUT(nearGrey(window.grab().toImage().pixelColor(box.buttonGroup->mapTo(&window, QPoint(10, 40))), bar),
                             5000);
    const QImage image = window.grab().toImage();
    // 10 px in from the top right corner is inside the card's 24 px margin, clear of the title and
    // the text.
    QVERIFY(nearGrey(image.pixelColor(box.widget->mapTo(&window, QPoint(box.widget->width() - 10, 10))), card));
    const QColor mask = image.pixelColor(5, 5);
    // Both rows expect the same grey, as the mask does not follow the theme.
    QVERIFY2(nearGrey(mask, 179), qPrintable(mask.name()));
}

void tst_MessageBox::dialogBudget_data()
{
    QTest::addColumn<int>("parentWidth");
    QTest::addColumn<int>("budget");

    // The same 9 px column and floor of 30 fit here, but the ceiling is 140: 1000 / 9 gives 111
    // uncut, and 1400 / 9 gives 155, cut to 140.
    QTest::newRow("parent 1000 px") << 1000 << 111;
    QTest::newRow("parent 1400 px") << 1400 << 140;
    QTest::newRow("parent 600 px") << 600 << 66;
    QTest::newRow("parent 200 px") << 200 << 30;
    // -1: the screen's width in columns, at most 100.
    QTest::newRow("no parent") << 0 << -1;
}

void tst_MessageBox::dialogBudget()
{
    QFETCH(int, parentWidth);
    QFETCH(int, budget);
    // This value depends on the screen the test runs on, so it is worked out here instead of
    // standing in the table.
    if (budget < 0)
        budget = qMin(Dialog::NO_PARENT_BUDGET,
                      QGuiApplication::primaryScreen()->availableGeometry().width() / Dialog::COLUMN_WIDTH);

    // Row "no parent" has width 0. The window is still built, at 100 px, but is not passed to the
    // dialog.
    PlainWindow window(QSize(qMax(parentWidth, 100), 500));
    const QString content(300, QLatin1Char('a'));
    Dialog dialog("T", content, parentWidth ? &window : nullptr);
    QVERIFY(dialog.isWindow());
    QCOMPARE(dialog.characterBudget(), budget);
    // With a budget of 140, the 300 characters give 140, 140, 20; with 111 they give 111, 111, 78.
    QCOMPARE(lineLengths(dialog.contentLabel->text()), expectedLengths(300, budget));
}

void tst_MessageBox::dialogAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("order");

    // The order differs from MessageBox: Dialog reports accepted or rejected before the button's
    // own signal. Escape rejects without cancelSignal here too.
    QTest::newRow("OK") << "ok" << 1 << QStringList{"accepted", "yes", "exec"};
    QTest::newRow("Cancel") << "cancel" << 0 << QStringList{"rejected", "cancel", "exec"};
    QTest::newRow("Escape") << "escape" << 0 << QStringList{"rejected", "exec"};
}

void tst_MessageBox::dialogAnswers()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    QFETCH(QStringList, order);

    PlainWindow window;
    Dialog dialog("Are you sure you want to delete the folder?", "Content", &window);
    QStringList seen;
    connect(&dialog, &Dialog::yesSignal, this, [&] { seen << "yes"; });
    connect(&dialog, &Dialog::cancelSignal, this, [&] { seen << "cancel"; });
    connect(&dialog, &QDialog::accepted, this, [&] { seen << "accepted"; });
    connect(&dialog, &QDialog::rejected, this, [&] { seen << "rejected"; });
    QTimer::singleShot(0, &dialog, [&] {
        if (how == "ok")
            dialog.yesButton->click();
        else if (how == "cancel")
            dialog.cancelButton->click();
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QCOMPARE(dialog.exec(), result);
    // Marks the moment exec() returned, which shows that the button signals were delivered before
    // the caller went on.
    seen << "exec";
    QCOMPARE(seen, order);
}

void tst_MessageBox::dialogWindow()
{
    Dialog dialog("Title", "A short question?");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!dialog.titleBar->isVisible());
    QVERIFY(dialog.windowTitleLabel->isVisible());
    QCOMPARE(dialog.vBoxLayout->indexOf(dialog.windowTitleLabel), 0);
    // Its first size is its largest; the content's minimum size still wins over it.
    QCOMPARE(dialog.maximumWidth(), Dialog::INITIAL_SIZE.width());
    QCOMPARE(dialog.width(), Dialog::INITIAL_SIZE.width());
    // A widget in a layout cannot shrink below the layout's minimum, so the height is the larger
    // of the two values.
    QCOMPARE(dialog.height(), qMax(Dialog::INITIAL_SIZE.height(), dialog.vBoxLayout->totalMinimumSize().height()));
    QCOMPARE(dialog.buttonGroup->geometry().bottom(), dialog.height() - 1);
    QCOMPARE(dialog.windowTitleLabel->y(), 0);
    QCOMPARE(dialog.windowTitleLabel->width(), dialog.width());

    // The switch acts on the label with the window title. The title inside the content stays
    // visible either way.
    dialog.setTitleBarVisible(false);
    QVERIFY(!dialog.windowTitleLabel->isVisible());
    QVERIFY(dialog.titleLabel->isVisible());
    dialog.setTitleBarVisible(true);
    QVERIFY(dialog.windowTitleLabel->isVisible());
}

void tst_MessageBox::packageNames()
{
    // The application takes the dialogs from the toolkit's namespaces.
    static_assert(std::is_same_v<lumetta::components::MessageBox, ::MessageBox>);
    static_assert(std::is_same_v<lumetta::components::MessageBoxBase, ::MessageBoxBase>);
    static_assert(std::is_same_v<lumetta::components::Dialog, ::Dialog>);
    static_assert(std::is_same_v<lumetta::components::MaskDialogBase, ::MaskDialogBase>);
    static_assert(std::is_same_v<lumetta::components::MessageDialog, ::MessageDialog>);
    static_assert(std::is_same_v<lumetta::components::FolderListDialog, ::FolderListDialog>);
    static_assert(std::is_same_v<lumetta::components::dialog_box::MessageBox, ::MessageBox>);
    // The style sheets select these classes by the names Qt reports.
    QCOMPARE(QString::fromLatin1(MessageBox::staticMetaObject.className()), QStringLiteral("MessageBox"));
    QCOMPARE(QString::fromLatin1(Dialog::staticMetaObject.className()), QStringLiteral("Dialog"));
}

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_MessageBox)
#include "tst_message_box.moc"
