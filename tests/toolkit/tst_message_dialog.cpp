/*
 * Checks the message dialog from outside: how the message is broken into lines, how the card's
 * fixed size follows from the label, and in what order signals, fades and result codes come. Every
 * case builds its own 1200 by 800 parent window and a dialog on the stack, so just the theme and a
 * briefly installed translator reach beyond a test. Cases that need a result queue their input
 * with a zero timer before exec(), because exec() blocks and the queued lambda has to run inside
 * its event loop.
 */
#include "dialog_fixture.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/common/translator.h"
#include "toolkit/components/dialog_box/message_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace lumetta;
using namespace dialogtest;

class tst_MessageDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void wrapsFirstLongLineOnce_data();
    void wrapsFirstLongLineOnce();
    void fixedGeometry_data();
    void fixedGeometry();
    void buttonGapFollowsParity();
    void okOnceThenDisabled();
    void cancelBeforeRejecting();
    void escapeRejectsSilently();
    void buttonTexts();
};

void tst_MessageDialog::init()
{
    QVERIFY(setTheme(Theme::LIGHT));
}

void tst_MessageDialog::wrapsFirstLongLineOnce_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("shown");

    const QString fits(71, 'a');
    QTest::newRow("71 columns stay") << fits << fits;
    // With the b's the first line would take 40 + 1 + 40 = 81 columns, over the 71 that fit, so it
    // ends after the a's; the other 81 columns stay on one line.
    const QString words = QString(40, 'a') + " " + QString(40, 'b') + " " + QString(40, 'c');
    // Broken once: the first greedy line, then all the rest of that line unbroken.
    QTest::newRow("first long line broken once") << words << QString(40, 'a') + "\n" + QString(40, 'b') + " " + QString(40, 'c');
    const QString later = "short\n" + words + "\n" + words;
    QTest::newRow("only the first long line")
        << later << "short\n" + QString(40, 'a') + "\n" + QString(40, 'b') + " " + QString(40, 'c') + "\n" + words;
    // 36 of these characters count 72 columns, one too many; 35 take 70, and with no space to
    // break at, the last one moves down alone.
    QTest::newRow("wide characters count two") << QString(36, QChar(0x4E2D)) << QString(35, QChar(0x4E2D)) + "\n" + QString(QChar(0x4E2D));
}

void tst_MessageDialog::wrapsFirstLongLineOnce()
{
    QFETCH(QString, content);
    QFETCH(QString, shown);
    PlainWindow window(QSize(1200, 800));
    MessageDialog dialog("Title", content, &window);
    QCOMPARE(dialog.contentLabel->text(), shown);
    // The stored message stays as given; the added break exists in the label's text alone.
    QCOMPARE(dialog.content, content);
}

void tst_MessageDialog::fixedGeometry_data()
{
    QTest::addColumn<QString>("content");
    QTest::newRow("one line") << "Are you sure you want to quit?";
    QTest::newRow("several lines") << "one\ntwo\nthree\nfour\nfive";
    QTest::newRow("long paragraph") << QString(200, 'x');
    QTest::newRow("empty") << "";
}

void tst_MessageDialog::fixedGeometry()
{
    QFETCH(QString, content);
    PlainWindow window(QSize(1200, 800));
    window.show();
    MessageDialog dialog("A title that is much wider than the short message it comes with", content, &window);
    dialog.show();
    // The effect is present while the dialog fades in; its absence marks the end of the opening.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.graphicsEffect(), 5000);

    QFrame *card = dialog.widget;
    QLabel *label = dialog.contentLabel;
    // The title plays no part in the card's size; nothing limits its height.
    QCOMPARE(card->width(), label->width() + 48);
    // 148 is 56 above the label, 36 between label and buttons, 32 for the buttons and 24 below
    // them.
    QCOMPARE(card->height(), label->height() + 148);
    QCOMPARE(card->minimumSize(), card->maximumSize());
    QCOMPARE(dialog.titleLabel->pos(), QPoint(24, 24));
    QCOMPARE(label->pos(), QPoint(24, 56));
    QCOMPARE(card->geometry().center(), dialog.rect().center());

    // 54 is two side margins of 24 plus a gap of 6. A card 48 wide would give -3, hence the floor
    // of zero.
    const int buttonWidth = qMax(0, (card->width() - 54) / 2);
    QCOMPARE(dialog.yesButton->geometry(), QRect(24, card->height() - 56, buttonWidth, 32));
    QCOMPARE(dialog.cancelButton->geometry(), QRect(card->width() - 24 - buttonWidth, card->height() - 56, buttonWidth, 32));
    // QRect::bottom() is the last row inside the rectangle, so one more comes off to count the
    // free rows.
    QCOMPARE(dialog.yesButton->y() - label->geometry().bottom() - 1, 36);
}

void tst_MessageDialog::buttonGapFollowsParity()
{
    // Messages of growing length until cards of both parities were seen.
    PlainWindow window(QSize(1200, 800));
    QSet<int> gaps;
    for (int n = 20; n < 40 && gaps.size() < 2; ++n) {
        MessageDialog dialog("T", QString(n, 'm'), &window);
        const int w = dialog.widget->width();
        const int gap = dialog.cancelButton->x() - dialog.yesButton->geometry().right() - 1;
        QCOMPARE(dialog.yesButton->width(), (w - 54) / 2);
        // Button widths round down while the buttons keep to opposite edges, so an odd pixel lands
        // in the gap: a card of 101 leaves 47, so 23 per button and 7 between; 100 leaves 46, so
        // 23 and 6.
        QCOMPARE(gap, (w - 54) % 2 ? 7 : 6);
        gaps << gap;
    }
    QCOMPARE(gaps, (QSet<int>{6, 7}));
}

void tst_MessageDialog::okOnceThenDisabled()
{
    PlainWindow window(QSize(1200, 800));
    window.show();
    MessageDialog dialog("T", "Question?", &window);
    QSignalSpy yes(&dialog, &MessageDialog::yesSignal);
    QSignalSpy cancel(&dialog, &MessageDialog::cancelSignal);
    QTimer::singleShot(0, &dialog, [&] {
        QTest::mouseClick(dialog.yesButton, Qt::LeftButton);
        // A second click during the fade-out finds the dialog disabled.
        QTest::mouseClick(dialog.yesButton, Qt::LeftButton);
        QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(yes.count(), 1);
    QCOMPARE(cancel.count(), 0);
    QVERIFY(!dialog.isEnabled());
}

void tst_MessageDialog::cancelBeforeRejecting()
{
    PlainWindow window(QSize(1200, 800));
    window.show();
    MessageDialog dialog("T", "Question?", &window);
    bool openAtSignal = false;
    // Runs during the emission, so it records the dialog's state before the rejection closes it.
    connect(&dialog, &MessageDialog::cancelSignal, this, [&] { openAtSignal = dialog.isVisible() && !dialog.graphicsEffect(); });
    QTimer::singleShot(0, &dialog, [&] {
        // Without this wait the opening effect could still be set at the click, and openAtSignal
        // would be false for a reason that has nothing to do with the order under test.
        QVERIFY(QTest::qWaitFor([&] { return !dialog.graphicsEffect(); }, 5000));
        dialog.cancelButton->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(openAtSignal);
    QVERIFY(dialog.isEnabled());
}

void tst_MessageDialog::escapeRejectsSilently()
{
    PlainWindow window(QSize(1200, 800));
    window.show();
    MessageDialog dialog("T", "Question?", &window);
    QSignalSpy cancel(&dialog, &MessageDialog::cancelSignal);
    // Escape gives the same result code as the cancel button but no cancelSignal, so a listener to
    // that signal alone does not hear of it.
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(cancel.count(), 0);
}

void tst_MessageDialog::buttonTexts()
{
    SorvelTranslator translator{QLocale(QStringLiteral("zh_CN"))};
    QVERIFY(QCoreApplication::installTranslator(&translator));
    PlainWindow window(QSize(1200, 800));
    MessageDialog dialog("T", "C", &window);
    // Removed before the comparisons, since a failing one returns at once and would leave the
    // translator installed for later tests. The texts were already set during construction.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(dialog.yesButton->text(), QStringLiteral("确认"));
    QCOMPARE(dialog.cancelButton->text(), QStringLiteral("取消"));
    QCOMPARE(dialog.windowMask->objectName(), QStringLiteral("windowMask"));
}

QTEST_MAIN(tst_MessageDialog)
#include "tst_message_dialog.moc"
