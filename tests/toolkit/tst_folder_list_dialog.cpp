/*
 * Drives the folder-list dialog: the height of its card column, adding through a replaceable
 * chooser, removing after a confirmation, the change signal on completion, and deletion while a
 * confirmation or chooser is running. Folder paths, card objects and the layout's items are
 * compared side by side, since an edit has to keep them in step. The confirmation and exec() block
 * inside their own event loops, so whatever answers them has to be scheduled before the click or
 * call that opens them.
 */
#include "dialog_fixture.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/common/translator.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/dialog_box/folder_list_dialog.h"
#include "toolkit/components/widgets/scroll_area.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace lumetta;
using namespace dialogtest;

namespace {

// Answers the removal confirmation once it is open: its content goes to
// `content`, then `answer` runs on it.
void whenConfirmationOpens(QWidget *window, QString *content, std::function<void(Dialog *)> answer)
{
    // Call this before the click that asks the question, because that click returns only after the
    // answer. The timer is a child of window and goes with it if no question ever opens.
    auto *poll = new QTimer(window);
    poll->setInterval(10);
    // Captures by value, since the lambda outlives this call; the QString behind content has to
    // live until the answer.
    QObject::connect(poll, &QTimer::timeout, window, [=] {
        for (Dialog *d : window->findChildren<Dialog *>()) {
            if (!d->isVisible())
                continue;
            // Stopped before the answer runs, so a tick inside it cannot answer twice. deleteLater
            // is needed because the timer is the sender of the signal being handled.
            poll->stop();
            poll->deleteLater();
            if (content)
                *content = d->content;
            answer(d);
            // Leaves at once, as the answer may have destroyed dialogs still in this list.
            return;
        }
    });
    poll->start();
}

QStringList columnPaths(const FolderListDialog &dialog)
{
    QStringList paths;
    // Item 0 is the add card, so folders start at 1. Each later item must be a FolderCard, or the
    // cast gives null.
    for (int i = 1; i < dialog.scrollLayout->count(); ++i)
        paths << qobject_cast<FolderCard *>(dialog.scrollLayout->itemAt(i)->widget())->folderPath;
    return paths;
}

} // namespace

class tst_FolderListDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void scrollHeight_data();
    void scrollHeight();
    void wideLabelsWidenCard();
    void addFolder_data();
    void addFolder();
    void removeFolder_data();
    void removeFolder();
    void confirmationText_data();
    void confirmationText();
    void done_data();
    void done();
    void openerDeletedDuringConfirmation();
    void deletedWhileChoosing();
    void chooserFitsTheScreen_data();
    void chooserFitsTheScreen();
};

void tst_FolderListDialog::init()
{
    QVERIFY(setTheme(Theme::LIGHT));
}

void tst_FolderListDialog::scrollHeight_data()
{
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("height");

    // Cards are 72 high with 8 between them, so n folders need 72 * (n + 1) + 8 * n, capped at
    // 400: four give 392, five would need 472.
    QTest::newRow("none") << 0 << 72;
    QTest::newRow("one") << 1 << 152;
    QTest::newRow("four") << 4 << 392;
    QTest::newRow("five") << 5 << 400;
    QTest::newRow("eight") << 8 << 400;
}

void tst_FolderListDialog::scrollHeight()
{
    QFETCH(int, folders);
    QFETCH(int, height);

    QStringList paths;
    for (int i = 0; i < folders; ++i)
        paths << QStringLiteral("/media/folder%1").arg(i);
    // The window is declared before the dialog, so the dialog is destroyed first and leaves its
    // parent before the parent deletes its children.
    PlainWindow window(QSize(1000, 900));
    window.show();
    FolderListDialog dialog(paths, "Music library", "Show my music from these folders", &window);
    dialog.show();
    // Sizes are read only after the graphics effect that accompanies opening has gone.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.graphicsEffect(), 5000);

    QCOMPARE(dialog.scrollArea->height(), height);
    QCOMPARE(dialog.scrollArea->width(), 294);
    QCOMPARE(columnPaths(dialog), paths);
    QCOMPARE(dialog.scrollLayout->itemAt(0)->widget(), static_cast<QWidget *>(dialog.addFolderCard));
    QVERIFY(!dialog.scrollArea->hScrollBar->isVisible());
    // Taller than the area: the column scrolls.
    QCOMPARE(dialog.scrollArea->verticalScrollBar()->maximum() > 0, folders >= 5);
}

void tst_FolderListDialog::wideLabelsWidenCard()
{
    PlainWindow window(QSize(1000, 900));
    const QString longText(120, 'w');
    FolderListDialog dialog({}, "Title", longText, &window);
    // The width must cover both the label plus 48 and the column's 294 + 8 + 48 = 350, so the
    // second dialog is at least 350 wide although its texts are short.
    QVERIFY(dialog.widget->width() >= dialog.contentLabel->width() + 48);
    FolderListDialog narrow({}, "T", "C", &window);
    QVERIFY(narrow.widget->width() >= 294 + 8 + 48);
}

void tst_FolderListDialog::addFolder_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("added");

    // An empty result means the user cancelled. Duplicates are recognised despite extra slashes,
    // while a difference in letter case makes another folder.
    QTest::newRow("cancelled") << "" << false;
    QTest::newRow("already listed") << "/home/u/Music" << false;
    QTest::newRow("listed, with a trailing slash") << "/home/u/Music/" << false;
    QTest::newRow("listed, with a doubled slash") << "/home//u/Music" << false;
    QTest::newRow("other letter case") << "/home/u/music" << true;
    QTest::newRow("new") << "/home/u/Videos" << true;
}

void tst_FolderListDialog::addFolder()
{
    QFETCH(QString, chosen);
    QFETCH(bool, added);

    PlainWindow window(QSize(1000, 900));
    window.show();
    const QStringList initial{"/home/u/Music", "/srv/share"};
    FolderListDialog dialog(initial, "Title", "Content", &window);
    QWidget *chooserParent = nullptr;
    QString caption, start;
    dialog.setFolderChooser([&](QWidget *parent, const QString &c, const QString &dir) {
        chooserParent = parent;
        caption = c;
        start = dir;
        return chosen;
    });
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.graphicsEffect(), 5000);
    QTest::mouseClick(dialog.addFolderCard, Qt::LeftButton);

    QCOMPARE(chooserParent, static_cast<QWidget *>(&dialog));
    QCOMPARE(caption, QStringLiteral("Choose folder"));
    QCOMPARE(start, QStringLiteral("./"));
    const QStringList expected = added ? initial + QStringList{chosen} : initial;
    QCOMPARE(dialog.folderPaths, expected);
    QCOMPARE(columnPaths(dialog), expected);
    QCOMPARE(dialog.folderCards.size(), expected.size());
    // Three folders take 72 * 4 + 8 * 3 = 312, two take 72 * 3 + 8 * 2 = 232.
    QCOMPARE(dialog.scrollArea->height(), added ? 312 : 232);
    if (added)
        QTRY_VERIFY(dialog.folderCards.last()->isVisible());
}

void tst_FolderListDialog::removeFolder_data()
{
    QTest::addColumn<QStringList>("initial");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("left");

    const QStringList three{"/a/Music", "/b/Videos", "/c/Books"};
    QTest::newRow("cancelled") << three << 1 << false << three;
    QTest::newRow("confirmed") << three << 1 << true << QStringList{"/a/Music", "/c/Books"};
    // The paths left are the same whichever card goes; the comparison of card pointers in the test
    // shows that it was the clicked one.
    QTest::newRow("same path twice, second clicked") << QStringList{"/a/Music", "/a/Music"} << 1 << true
                                                     << QStringList{"/a/Music"};
}

void tst_FolderListDialog::removeFolder()
{
    QFETCH(QStringList, initial);
    QFETCH(int, clicked);
    QFETCH(bool, confirm);
    QFETCH(QStringList, left);

    PlainWindow window(QSize(1000, 900));
    window.show();
    FolderListDialog dialog(initial, "Title", "Content", &window);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.graphicsEffect(), 5000);
    QList<FolderCard *> before = dialog.folderCards;
    QPointer<FolderCard> target = before.at(clicked);

    QPointer<Dialog> confirmation;
    whenConfirmationOpens(&window, nullptr, [&](Dialog *d) {
        confirmation = d;
        (confirm ? static_cast<QPushButton *>(d->yesButton) : d->cancelButton)->click();
    });
    // The click runs the confirmation inside the card's release handler.
    QTest::mouseClick(target, Qt::LeftButton);

    QCOMPARE(dialog.folderPaths, left);
    QCOMPARE(columnPaths(dialog), left);
    QCOMPARE(dialog.scrollArea->height(), 72 * (int(left.size()) + 1) + 8 * int(left.size()));
    if (confirm) {
        before.removeAt(clicked);
        QCOMPARE(dialog.folderCards, before);
        // The card is still handling its release when it is removed, so it is deleted later from
        // the event loop.
        QTRY_VERIFY(!target);
    } else {
        QCOMPARE(dialog.folderCards, before);
        QVERIFY(target);
    }
    // The confirmation is not left behind.
    QTRY_VERIFY(!confirmation);
}

void tst_FolderListDialog::confirmationText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    QTest::newRow("en_US") << "en_US"
                           << "If you delete the \"Music\" folder and remove it from the list, the folder will no "
                              "longer appear in the list, but will not be deleted.";
    QTest::newRow("zh_CN") << "zh_CN"
                           << QString::fromUtf8("如果将 \"Music\" 文件夹从列表中移除，则该文件夹不会再出现在列表中，但不会被删除。");
}

void tst_FolderListDialog::confirmationText()
{
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    SorvelTranslator translator{QLocale(locale)};
    QVERIFY(QCoreApplication::installTranslator(&translator));
    PlainWindow window(QSize(1000, 900));
    window.show();
    FolderListDialog dialog({"/home/u/Music"}, "Title", "Content", &window);
    dialog.show();
    QString content;
    whenConfirmationOpens(&window, &content, [](Dialog *d) { d->cancelButton->click(); });
    QTest::mouseClick(dialog.folderCards.first(), Qt::LeftButton);
    // Taken out before the comparison, which returns from the test when it fails.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(content, expected);
}

void tst_FolderListDialog::done_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("emits");
    QTest::addColumn<QStringList>("reported");

    const QStringList initial{"/a/Music", "/b/Videos"};
    QTest::newRow("no change") << "none" << false << QStringList();
    // The final list is what counts against the starting one, so edits that cancel out emit
    // nothing.
    QTest::newRow("added then removed") << "add-remove" << false << QStringList();
    QTest::newRow("added") << "add" << true << QStringList{"/a/Music", "/b/Videos", "/c/New"};
    QTest::newRow("removed first") << "remove" << true << QStringList{"/b/Videos"};
}

void tst_FolderListDialog::done()
{
    QFETCH(QString, edit);
    QFETCH(bool, emits);
    QFETCH(QStringList, reported);

    PlainWindow window(QSize(1000, 900));
    window.show();
    FolderListDialog dialog({"/a/Music", "/b/Videos"}, "Title", "Content", &window);
    dialog.setFolderChooser([](QWidget *, const QString &, const QString &) { return QStringLiteral("/c/New"); });
    QSignalSpy changed(&dialog, &FolderListDialog::folderChanged);
    bool disabledAtSignal = false;
    connect(&dialog, &FolderListDialog::folderChanged, this, [&] { disabledAtSignal = !dialog.isEnabled(); });

    // exec() does not return until the dialog ends, so the edits are queued first and run within
    // its loop.
    QTimer::singleShot(0, &dialog, [&] {
        // Both conditions hold for "add-remove": it adds /c/New, then removes the last card, which
        // is the new one. For "remove" only the second holds, and the first card goes.
        if (edit.startsWith("add"))
            QTest::mouseClick(dialog.addFolderCard, Qt::LeftButton);
        if (edit.contains("remove")) {
            FolderCard *card = edit == "remove" ? dialog.folderCards.first() : dialog.folderCards.last();
            whenConfirmationOpens(&window, nullptr, [](Dialog *d) { d->yesButton->click(); });
            QTest::mouseClick(card, Qt::LeftButton);
        }
        dialog.completeButton->click();
    });
    // "Done" ends the dialog through its rejection path.
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(changed.count(), emits ? 1 : 0);
    if (emits) {
        QCOMPARE(changed.at(0).at(0).toStringList(), reported);
        // The dialog is already disabled while receivers of the signal run, so the user cannot
        // edit the list in the meantime.
        QVERIFY(disabledAtSignal);
    }
}

void tst_FolderListDialog::openerDeletedDuringConfirmation()
{
    PlainWindow window(QSize(1000, 900));
    window.show();
    // Made on the heap because it is deleted during the test; the QPointer turns null at that
    // moment.
    QPointer<FolderListDialog> dialog = new FolderListDialog({"/a/Music"}, "Title", "Content", &window);
    dialog->show();
    QPointer<FolderCard> card = dialog->folderCards.first();
    QPointer<Dialog> confirmation;
    whenConfirmationOpens(&window, nullptr, [&](Dialog *d) {
        confirmation = d;
        // Something deletes the folder-list dialog while the question is open ...
        dialog->deleteLater();
        // The delay lets the dialog's deferred deletion happen before the answer. With d as
        // context, the click is dropped if the confirmation goes first.
        QTimer::singleShot(50, d, [d] { d->yesButton->click(); });
    });
    QTest::mouseClick(card, Qt::LeftButton);
    // ... and the answer then reaches nothing that is gone.
    QTRY_VERIFY(!dialog);
    QVERIFY(!card);
    QTRY_VERIFY(!confirmation);
}

void tst_FolderListDialog::deletedWhileChoosing()
{
    PlainWindow window(QSize(1000, 900));
    window.show();
    QPointer<FolderListDialog> dialog = new FolderListDialog({"/a/Music"}, "Title", "Content", &window);
    dialog->show();
    // The chooser carries a token that tells when the chooser itself is destroyed;
    // the flags are statics, so reading them touches nothing of the chooser.
    static bool chooserAlive;
    static bool aliveAfterDelete;
    chooserAlive = true;
    aliveAfterDelete = false;
    int asked = 0;
    // A shared_ptr built from null with a deleter still calls that deleter when its last copy
    // goes, so chooserAlive turns false only once no copy of the chooser is left.
    dialog->setFolderChooser([&dialog, &asked, token = std::shared_ptr<void>(nullptr, [](void *) {
                                  chooserAlive = false;
                              })](QWidget *, const QString &, const QString &) {
        // Counted before the delete, because asked is reached through the chooser's own captures.
        ++asked;
        // The dialog was handed the chooser, so deleting it here could destroy the running
        // function too unless a copy is kept alive for the call.
        delete dialog.data();
        aliveAfterDelete = chooserAlive;
        return QStringLiteral("/c/New");
    });
    QTest::mouseClick(dialog->addFolderCard, Qt::LeftButton);
    QCOMPARE(asked, 1);
    QVERIFY(!dialog);
    // The chooser still ran in one piece when the dialog was gone.
    QVERIFY(aliveAfterDelete);
    // The path returned after the deletion must not produce a card anywhere in the window.
    QVERIFY(window.findChildren<FolderCard *>().isEmpty());
}

void tst_FolderListDialog::chooserFitsTheScreen_data()
{
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("size");
    // A 1280 x 800 screen at 200 %, with and without a window system's frame.
    QTest::newRow("200 %, no frame") << QSize(780, 460) << QSize(640, 400) << QMargins() << QSize(640, 400);
    // The frame is taken off the available space first, then the smaller value wins: 640 - 1 - 1 =
    // 638 and 400 - 30 - 1 = 369.
    QTest::newRow("200 %, a title bar") << QSize(780, 460) << QSize(640, 400) << QMargins(1, 30, 1, 1)
                                        << QSize(638, 369);
    QTest::newRow("100 %, a title bar") << QSize(780, 460) << QSize(1280, 770) << QMargins(1, 30, 1, 1)
                                        << QSize(780, 460);
}

// A chooser's frame, title bar too, stays within the screen at any zoom.
void tst_FolderListDialog::chooserFitsTheScreen()
{
    QFETCH(QSize, wanted);
    QFETCH(QSize, available);
    QFETCH(QMargins, frame);
    QFETCH(QSize, size);
    QCOMPARE(lumetta::chooserSize(wanted, available, frame), size);
}

QTEST_MAIN(tst_FolderListDialog)
#include "tst_folder_list_dialog.moc"
