/*
 * Checks MessageBoxBase through a subclass that fills in its own content and its own validate().
 * The subclass counts the validations and can refuse them, so the tests can tell which ways of
 * closing ask for one. Answers are queued with timers before exec(), as it blocks until the dialog
 * is finished. The rest covers the card's geometry, the row with one or both buttons hidden, the
 * button translations and reading an option after the dialog has closed.
 */
#include "dialog_fixture.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/common/translator.h"
#include "toolkit/components/dialog_box/message_box_base.h"
#include "toolkit/components/widgets/button.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace lumetta;
using namespace dialogtest;

namespace {

// Shaped like the application's task-deletion question: a box of title, body
// and a checked option added to the view layout, and a minimum card width.
class DeleteQuestion : public MessageBoxBase
{
public:
    // The widgets start as children of the dialog. Adding them to the view layout hands them over
    // to the card that owns the layout, which subclassContentFillsCard() checks through
    // parentWidget().
    explicit DeleteQuestion(QWidget *parent)
        : MessageBoxBase(parent)
        , titleLabel(new QLabel("Delete task", this))
        , bodyLabel(new QLabel("Are you sure to delete this task?", this))
        , removeFiles(new QCheckBox("Remove file", this))
    {
        titleLabel->setObjectName("titleLabel");
        bodyLabel->setObjectName("contentLabel");
        removeFiles->setChecked(true);
        auto *box = new QVBoxLayout;
        // Nested layouts add up, so margins and spacing are set to 0 here. The gaps are then
        // exactly the explicit 12 and 10 px, and the 24 px around them come from outside this box.
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        box->addWidget(titleLabel);
        box->addSpacing(12);
        box->addWidget(bodyLabel);
        box->addSpacing(10);
        box->addWidget(removeFiles);
        viewLayout->addLayout(box);
        widget->setMinimumWidth(330);
    }

    // Called when OK is clicked; returning false keeps the dialog open. The counter shows whether
    // the question was asked at all, and allow can be changed while the dialog is running.
    bool validate() override
    {
        ++validations;
        return allow;
    }

    QLabel *titleLabel;
    QLabel *bodyLabel;
    QCheckBox *removeFiles;
    bool allow = true;
    int validations = 0;
};

} // namespace

class tst_MessageBoxBase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void subclassContentFillsCard();
    void okCheckedByValidate();
    void cancelAndEscapeReject_data();
    void cancelAndEscapeReject();
    void callerReadsAfterExecThenDeletes();
    void hiddenButtons_data();
    void hiddenButtons();
    void buttonTexts_data();
    void buttonTexts();
};

void tst_MessageBoxBase::init()
{
    QVERIFY(setTheme(Theme::LIGHT));
}

void tst_MessageBoxBase::subclassContentFillsCard()
{
    PlainWindow window;
    window.show();
    DeleteQuestion dialog(&window);
    // The dialog style sheet selects the button row by this name.
    QCOMPARE(QString::fromLatin1(MessageBoxBase::staticMetaObject.className()), QStringLiteral("MessageBoxBase"));
    QVERIFY(dialog.inherits("MessageBoxBase"));
    QVERIFY(showAndSettle(dialog));

    // The layout moved the subclass's widgets into the card.
    QCOMPARE(dialog.titleLabel->parentWidget(), dialog.widget);
    QCOMPARE(dialog.removeFiles->parentWidget(), dialog.widget);
    QVERIFY(dialog.widget->width() >= 330);
    // The row spans the card inside its 1 px border, at the bottom.
    QCOMPARE(dialog.buttonGroup->geometry().width(), dialog.widget->contentsRect().width());
    QCOMPARE(dialog.buttonGroup->height(), MessageBoxBase::BUTTON_GROUP_HEIGHT);
    QCOMPARE(dialog.buttonGroup->geometry().bottom(), dialog.widget->contentsRect().bottom());
    QCOMPARE(dialog.widget->geometry().center(), dialog.rect().center());
    // Title, 12, body, 10, check box inside 24 px margins.
    QCOMPARE(dialog.titleLabel->geometry().topLeft(), dialog.widget->contentsRect().topLeft() + QPoint(24, 24));
    QCOMPARE(dialog.bodyLabel->y(), dialog.titleLabel->geometry().bottom() + 1 + 12);
    QCOMPARE(dialog.removeFiles->y(), dialog.bodyLabel->geometry().bottom() + 1 + 10);
    // OK on the left, the two sharing the row, 12 px apart inside 24 px margins.
    QCOMPARE(dialog.yesButton->x(), 24);
    // Wider than the size hint means that the buttons stretch to fill the row. Equal widths alone
    // would also hold for two buttons left at their natural size.
    QVERIFY(dialog.yesButton->width() > dialog.yesButton->sizeHint().width());
    QCOMPARE(dialog.yesButton->width(), dialog.cancelButton->width());
    QCOMPARE(dialog.cancelButton->x(), dialog.yesButton->geometry().right() + 1 + 12);
    QCOMPARE(dialog.cancelButton->geometry().right(), dialog.buttonGroup->width() - 1 - 24);
    // OK has the keyboard focus as soon as the dialog is open, without any click.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog.yesButton));
}

void tst_MessageBoxBase::okCheckedByValidate()
{
    PlainWindow window;
    window.show();
    DeleteQuestion dialog(&window);
    dialog.allow = false;
    QSignalSpy finished(&dialog, &QDialog::finished);

    QTimer::singleShot(0, &dialog, [&] {
        dialog.yesButton->click();
        // Refused: still open, OK still enabled for the next attempt.
        QTimer::singleShot(MaskDialogBase::FADE_OUT_DURATION * 2, &dialog, [&] {
            QVERIFY(dialog.isVisible());
            QCOMPARE(finished.count(), 0);
            QVERIFY(dialog.yesButton->isEnabled());
            dialog.allow = true;
            dialog.yesButton->click();
            // The buttons stay enabled during the fade-out.
            QVERIFY(dialog.yesButton->isEnabled() && dialog.cancelButton->isEnabled());
        });
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // One refused and one accepted attempt. validate() is asked again on each click, so its answer
    // may change between them.
    QCOMPARE(dialog.validations, 2);
    QCOMPARE(finished.count(), 1);
}

void tst_MessageBoxBase::cancelAndEscapeReject_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("cancel") << false;
    QTest::newRow("escape") << true;
}

void tst_MessageBoxBase::cancelAndEscapeReject()
{
    QFETCH(bool, escape);
    PlainWindow window;
    window.show();
    DeleteQuestion dialog(&window);
    QTimer::singleShot(0, &dialog, [&] {
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.cancelButton->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // allow is still true here, so the zero shows that rejecting skips validate() altogether and
    // not that validation passed.
    QCOMPARE(dialog.validations, 0);
}

void tst_MessageBoxBase::callerReadsAfterExecThenDeletes()
{
    PlainWindow window;
    window.show();
    QPointer<DeleteQuestion> dialog = new DeleteQuestion(&window);
    // The constructor checks the box, so it is cleared first. The checked state read after exec()
    // can then come only from the change made while the dialog was open.
    dialog->removeFiles->setChecked(false);
    QTimer::singleShot(0, dialog, [&] {
        dialog->removeFiles->setChecked(true);
        dialog->yesButton->click();
    });
    QCOMPARE(dialog->exec(), int(QDialog::Accepted));
    // Still there after exec(): the caller reads the option, then lets it go.
    QVERIFY(dialog);
    QVERIFY(dialog->removeFiles->isChecked());
    dialog->deleteLater();
    // deleteLater() takes effect only when events are processed, which the retrying macro does
    // while it waits.
    QTRY_VERIFY(!dialog);
}

void tst_MessageBoxBase::hiddenButtons_data()
{
    QTest::addColumn<QString>("hide");
    QTest::addColumn<int>("calls");

    // calls is the number of times the hide method is called on the same dialog.
    QTest::newRow("OK hidden") << "yes" << 1;
    QTest::newRow("Cancel hidden") << "cancel" << 1;
    QTest::newRow("OK hidden twice") << "yes" << 2;
    QTest::newRow("both hidden") << "both" << 1;
}

void tst_MessageBoxBase::hiddenButtons()
{
    QFETCH(QString, hide);
    QFETCH(int, calls);

    PlainWindow window;
    window.show();
    DeleteQuestion dialog(&window);
    // The two conditions are written as exclusions so that "both" passes each of them. A repeated
    // call is not without effect: it adds another stretch to the row, which changes the width
    // expected below.
    for (int i = 0; i < calls; ++i) {
        if (hide != "cancel")
            dialog.hideYesButton();
        if (hide != "yes")
            dialog.hideCancelButton();
    }
    QVERIFY(showAndSettle(dialog));
    QCOMPARE(dialog.buttonGroup->height(), MessageBoxBase::BUTTON_GROUP_HEIGHT);
    // The row keeps its height even with nothing in it. There is no remaining button to measure,
    // so the test ends here.
    if (hide == "both") {
        QVERIFY(!dialog.yesButton->isVisible() && !dialog.cancelButton->isVisible());
        return;
    }

    // The two buttons have different classes, so one branch is cast to QPushButton to give the
    // conditional expression a single type.
    QPushButton *shown = hide == "yes" ? static_cast<QPushButton *>(dialog.cancelButton) : dialog.yesButton;
    QPushButton *gone = hide == "yes" ? static_cast<QPushButton *>(dialog.yesButton) : dialog.cancelButton;
    QVERIFY(!gone->isVisible());
    // The remaining button and the stretches share the row, a half, then a third, at
    // the right end; a layout puts no spacing beside a stretch.
    const int row = dialog.buttonGroup->width() - 2 * 24;
    // There is one stretch per call plus the button itself. A bar 330 px wide leaves 282 px inside
    // its margins, so the button gets 141 px after one call and 94 px after two, give or take 1 px
    // for rounding.
    const int share = row / (calls + 1);
    QVERIFY2(qAbs(shown->width() - share) <= 1, qPrintable(QString::number(shown->width())));
    QCOMPARE(shown->geometry().right(), dialog.buttonGroup->width() - 1 - 24);
}

void tst_MessageBoxBase::buttonTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");

    QTest::newRow("zh_CN") << "zh_CN" << "确认" << "取消";
    QTest::newRow("zh_HK") << "zh_HK" << "確認" << "取消";
    // Only Cancel differs from the source text here, so a catalogue may show "OK" unchanged.
    QTest::newRow("ru_RU") << "ru_RU" << "OK" << "Отмена";
    // This catalogue holds nothing for the class: the source texts show.
    QTest::newRow("en_US") << "en_US" << "OK" << "Cancel";
}

void tst_MessageBoxBase::buttonTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, ok);
    QFETCH(QString, cancel);

    // The braces matter: with parentheses this line would declare a function that takes a QLocale
    // parameter named locale, and no translator would be created.
    SorvelTranslator translator{QLocale(locale)};
    QVERIFY(!translator.isEmpty());
    QVERIFY(QCoreApplication::installTranslator(&translator));
    PlainWindow window;
    DeleteQuestion dialog(&window);
    // The texts were set during construction, so the comparison after the removal shows that the
    // buttons keep them.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(dialog.yesButton->text(), ok);
    QCOMPARE(dialog.cancelButton->text(), cancel);
}

QTEST_MAIN(tst_MessageBoxBase)
#include "tst_message_box_base.moc"
