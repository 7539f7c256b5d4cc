/*
 * Shows two modal-style dialogs over a plain coloured window and compares pixels of real screen
 * grabs with the colours expected for each theme. Both tests follow the same path: set the theme,
 * expose the window, show the dialog, wait until its graphics effect is gone, then grab until a
 * chosen pixel has the right colour. The folder test also paints the hovered and pressed looks of
 * two cards by sending them events directly.
 */
#include "dialog_fixture.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/dialog_box/folder_list_dialog.h"
#include "toolkit/components/dialog_box/message_dialog.h"

#include <QEnterEvent>
#include <QPainter>
#include <QScreen>
#include <QtTest>

using namespace lumetta;
using namespace dialogtest;

// The folder-list dialog and the fixed-layout message dialog on a real X
// window, in both themes.
class tst_X11FolderListDialog : public QObject
{
    Q_OBJECT

private slots:
    void folderList_data();
    void folderList();
    void messageDialog_data();
    void messageDialog();
};

void tst_X11FolderListDialog::folderList_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<QColor>("face");
    // A single grey level, used for red, green and blue alike: 204 becomes the colour (204, 204,
    // 204).
    QTest::addColumn<int>("card");

    QTest::newRow("light") << Theme::LIGHT << QColor(255, 255, 255) << 204;
    QTest::newRow("dark") << Theme::DARK << QColor(23, 23, 23) << 51;
}

void tst_X11FolderListDialog::folderList()
{
    QFETCH(Theme, theme);
    QFETCH(QColor, face);
    QFETCH(int, card);

    QVERIFY(setTheme(theme));
    PlainWindow window(QColor(200, 220, 240), QSize(760, 640));
    window.move(30, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    FolderListDialog dialog({"/home/user/Music", "/srv/media/a-folder-with-a-rather-long-name-that-must-be-elided",
                             "/"},
                            "Build your collection from your local music files",
                            "Right now we're watching these folders:", &window);
    dialog.show();
    // While an effect is set, the dialog's pixels may be blended with what lies behind, so colours
    // are compared only after it has been removed.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.graphicsEffect(), 5000);
    // The third card, for "/", whose short text leaves the sampled point 3 px in and 60 px down on
    // bare card colour.
    const QPoint cardOrigin = dialog.folderCards.at(2)->mapTo(&window, QPoint(0, 0));
    QImage shot;
    // The comma takes a new grab on every try and then judges it, so the image saved below is the
    // very one that passed.
    QTRY_VERIFY_WITH_TIMEOUT((shot = screenShot(window), near(shot.pixelColor(cardOrigin + QPoint(3, 60)), QColor(card, card, card))),
                             5000);
    QVERIFY(shot.save(QStringLiteral("folder_list_dialog_%1.png").arg(QTest::currentDataTag())));
    const QPoint frame = dialog.widget->mapTo(&window, QPoint(0, 0));
    QVERIFY(near(shot.pixelColor(frame + QPoint(10, 10)), face));

    // The hovered and the held-down looks, as the cards paint them.
    for (ClickableWindow *card : {static_cast<ClickableWindow *>(dialog.addFolderCard),
                                  static_cast<ClickableWindow *>(dialog.folderCards.at(0))}) {
        // Sent straight to the card, so the hovered look doesn't depend on where the real pointer
        // is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), card->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(card, &enter);
        // Room for two looks with 4 px between them: a card 70 px high gives an image of 144 px,
        // with the second look starting at 74.
        QImage looks(card->width(), card->height() * 2 + 4, QImage::Format_ARGB32);
        looks.fill(face);
        QPainter painter(&looks);
        // Grabbed from the widget around the cards, cut to the card's rectangle, so the
        // surroundings that show through the card are in the picture too.
        painter.drawPixmap(0, 0, dialog.scrollWidget->grab(card->geometry()));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), card->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(card, &press);
        painter.drawPixmap(0, card->height() + 4, dialog.scrollWidget->grab(card->geometry()));
        painter.end();
        // The class name keeps the two cards' pictures apart; with the theme alone the second
        // would overwrite the first.
        QVERIFY(looks.save(QStringLiteral("folder_card_looks_%1_%2.png")
                               .arg(QTest::currentDataTag(), QLatin1String(card->metaObject()->className()))));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), card->mapToGlobal(QPointF(5, 5)),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(card, &release);
    }
}

void tst_X11FolderListDialog::messageDialog_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<QColor>("face");
    // The colour expected on the accept button, sampled below at 6 px from its top left corner.
    QTest::addColumn<QColor>("button");

    QTest::newRow("light") << Theme::LIGHT << QColor(255, 255, 255) << QColor(204, 204, 204);
    QTest::newRow("dark") << Theme::DARK << QColor(23, 23, 23) << QColor(51, 51, 51);
}

void tst_X11FolderListDialog::messageDialog()
{
    QFETCH(Theme, theme);
    QFETCH(QColor, face);
    QFETCH(QColor, button);

    QVERIFY(setTheme(theme));
    PlainWindow window(QColor(200, 220, 240), QSize(760, 640));
    window.move(30, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageDialog dialog("Delete the playlist?",
                         "The playlist and its order will be gone for good, while the files it lists stay where they are on disk.",
                         &window);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.graphicsEffect(), 5000);
    const QPoint buttonAt = dialog.yesButton->mapTo(&window, QPoint(6, 6));
    QImage shot;
    // A fresh grab on each try, until the button shows its colour or five seconds have passed.
    QTRY_VERIFY_WITH_TIMEOUT((shot = screenShot(window), near(shot.pixelColor(buttonAt), button)), 5000);
    QVERIFY(shot.save(QStringLiteral("message_dialog_%1.png").arg(QTest::currentDataTag())));
    const QPoint frame = dialog.widget->mapTo(&window, QPoint(0, 0));
    // Read near the top right corner, 6 px in from both edges, where neither the title nor a
    // button lies.
    QVERIFY(near(shot.pixelColor(frame + QPoint(dialog.widget->width() - 6, 6)), face));
    // A square card: its very corner is the card's own border, not the mask.
    QVERIFY(!near(shot.pixelColor(5, 5), shot.pixelColor(frame), 6));
}

QTEST_MAIN(tst_X11FolderListDialog)
#include "tst_x11_folder_list_dialog.moc"
