/*
 * Checks expandable setting cards against the config items they show: option radios, a folder list
 * and a custom colour. Each test first creates a cards::Settings, then builds a card on a shared
 * CardConfig item and acts on it through clicks, a setter or a dialog. The outcome is read back
 * from the widgets, the item's value and the count of saves, with signal spies for what the card
 * announced. Values put straight into an item do not count as saves, while those that go through
 * qconfig() or a card do. A slot ending in _data supplies the rows for the test of the same name.
 */
#include "setting_card_fixture.h"

#include "toolkit/common/style_sheet.h"
#include "toolkit/common/translator.h"
#include "toolkit/components/dialog_box/color_dialog.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/settings/custom_color_setting_card.h"
#include "toolkit/components/settings/folder_list_setting_card.h"
#include "toolkit/components/settings/options_setting_card.h"

#include <QtTest>

using namespace lumetta;
using cards::CardConfig;

namespace {

// Gives a variant that holds a QString; Latin-1 is enough, as the tests pass single letters.
QVariant var(const char *text)
{
    return QVariant(QString::fromLatin1(text));
}

// Lists the buttons in the order of the button group, which optionsBuilt() pins to the order in
// the layout. The group is expected to hold RadioButton objects: a failed cast would put a null
// into the list.
QList<RadioButton *> radios(OptionsSettingCard *card)
{
    QList<RadioButton *> list;
    for (QAbstractButton *b : card->buttonGroup->buttons())
        list << qobject_cast<RadioButton *>(b);
    return list;
}

// Finds the first checked button, or gives -1 when none is checked, as for a stored value that no
// button stands for.
int checkedIndex(OptionsSettingCard *card)
{
    const QList<RadioButton *> list = radios(card);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i)->isChecked())
            return int(i);
    }
    return -1;
}

// Reads the folders from the rows on screen, not from card->folders, so a test can tell when the
// two differ. Layout items that are not a FolderItem are skipped.
QStringList rowFolders(FolderListSettingCard *card)
{
    QStringList list;
    for (int i = 0; i < card->viewLayout->count(); ++i) {
        if (auto *item = qobject_cast<FolderItem *>(card->viewLayout->itemAt(i)->widget()))
            list << item->folder;
    }
    return list;
}

// The index is a position in the layout and must be below its count, since the item is
// dereferenced unchecked. The result is null if another kind of widget stands there.
FolderItem *row(FolderListSettingCard *card, int index)
{
    return qobject_cast<FolderItem *>(card->viewLayout->itemAt(index)->widget());
}

// The folders item is filled and compared as a list of variants, so a plain QStringList has to be
// converted first.
QVariantList folderList(const QStringList &folders)
{
    QVariantList list;
    for (const QString &f : folders)
        list << f;
    return list;
}

// A page hosting one expandable card, shown.
struct Page
{
    // Tests create cards with this window as parent and never delete them; they go when the window
    // does. Page is declared after cards::Settings in each test, so it is destroyed first and the
    // cards are gone before the settings.
    QWidget window;
    Page() { window.resize(700, 800); }
    // The card must already be a child of the window: Qt shows existing children along with their
    // parent, but a child added to a visible window stays hidden until it is shown itself. Gives
    // false if the window is not exposed in time, so callers wrap it in QVERIFY.
    bool show(QWidget *card)
    {
        card->setGeometry(0, 0, 700, card->height());
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

} // namespace

class tst_ExpandSettingCardBinding : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each data row, so a row starts in the light theme whatever ran
    // before it.
    void init() { setTheme(Theme::LIGHT); }

    void optionsBuilt_data();
    void optionsBuilt();
    void optionsClick_data();
    void optionsClick();
    void optionsFollowItem_data();
    void optionsFollowItem();
    void optionsRefusedValue();

    void folderListBuilt_data();
    void folderListBuilt();
    void folderAdd_data();
    void folderAdd();
    void folderRemove_data();
    void folderRemove();
    void folderListIgnoresItem();
    void folderCardDeletedDuringDialog();

    void customColorBuilt_data();
    void customColorBuilt();
    void customColorRadios();
    void customColorDialog_data();
    void customColorDialog();

    void translatedTexts_data();
    void translatedTexts();
};

// The item's options are X, Y and Z, and the card makes one button per text and option pair. Four
// texts therefore give 3 buttons, and two texts give 2. With two texts Z has no button, so nothing
// is checked (-1) and the label stays empty.
void tst_ExpandSettingCardBinding::optionsBuilt_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("checked");
    QTest::addColumn<QString>("label");
    QTest::newRow("third of three") << QStringList{"A", "B", "C"} << var("Z") << 3 << 2 << "C";
    QTest::newRow("value without a button") << QStringList{"A", "B"} << var("Z") << 2 << -1 << "";
    QTest::newRow("more texts than options") << QStringList{"A", "B", "C", "D"} << var("X") << 3 << 0 << "A";
    QTest::newRow("no texts") << QStringList() << var("X") << 0 << -1 << "";
}

void tst_ExpandSettingCardBinding::optionsBuilt()
{
    QFETCH(QStringList, texts);
    QFETCH(QVariant, stored);
    QFETCH(int, buttons);
    QFETCH(int, checked);
    QFETCH(QString, label);

    cards::Settings settings;
    // Stored before the card exists, so the card has to pick up its check and label while it is
    // being built.
    CardConfig::letter().setValue(stored);
    OptionsSettingCard card(&CardConfig::letter(), SorvelIcon::BRUSH, QStringLiteral("Letter"), QString(), texts);
    QSignalSpy optionSpy(&card, &OptionsSettingCard::optionChanged);

    const QList<RadioButton *> list = radios(&card);
    QCOMPARE(list.size(), buttons);
    for (qsizetype i = 0; i < list.size(); ++i) {
        // The item is named "text": the option rides in a property of its own.
        QCOMPARE(list.at(i)->text(), texts.at(i));
        QCOMPARE(list.at(i)->property(card.optionProperty().constData()), CardConfig::letter().options().at(i));
        QCOMPARE(list.at(i)->parentWidget(), card.view);
        QCOMPARE(card.viewLayout->itemAt(int(i))->widget(), list.at(i));
    }
    QCOMPARE(checkedIndex(&card), checked);
    QCOMPARE(card.choiceLabel->text(), label);
    QCOMPARE(card.choiceLabel->objectName(), QStringLiteral("titleLabel"));
    QCOMPARE(card.choiceLabel->parentWidget(), card.card);
    QCOMPARE(card.viewLayout->spacing(), 19);
    QCOMPARE(card.viewLayout->contentsMargins(), QMargins(48, 18, 0, 18));
    // The spacer has to be sized after the buttons are in the layout, or its height would lag
    // behind the hint.
    QCOMPARE(card.spaceWidget->height(), card.viewLayout->sizeHint().height());
    QCOMPARE(optionSpy.count(), 0);
    // Neither the direct setValue() above nor building a card may write the settings.
    QCOMPARE(settings.saves(), 0);
}

// Held and label are the state after the click. A click that changes nothing must neither save nor
// emit, so both counts are 0 for the option already chosen.
void tst_ExpandSettingCardBinding::optionsClick_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("click");
    QTest::addColumn<QVariant>("held");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("emitted");
    // The item starts at X, the first option.
    QTest::newRow("another option") << QStringList{"A", "B", "C"} << 1 << var("Y") << "B" << 1 << 1;
    QTest::newRow("the checked option") << QStringList{"A", "B", "C"} << 0 << var("X") << "A" << 0 << 0;
    // Compared by text: a second "A" counts as the current choice.
    QTest::newRow("same text as the choice") << QStringList{"A", "A", "C"} << 1 << var("X") << "A" << 0 << 0;
}

void tst_ExpandSettingCardBinding::optionsClick()
{
    QFETCH(QStringList, texts);
    QFETCH(int, click);
    QFETCH(QVariant, held);
    QFETCH(QString, label);
    QFETCH(int, saves);
    QFETCH(int, emitted);

    // The test stores no start value and counts on a new Settings putting the shared item back to
    // X. The first row leaves it at Y, yet the next row expects X again.
    cards::Settings settings;
    Page page;
    auto *card = new OptionsSettingCard(&CardConfig::letter(), SorvelIcon::BRUSH, QStringLiteral("Letter"), QString(),
                                        texts, &page.window);
    QVERIFY(page.show(card));
    card->setExpand(true);
    // Let the expansion finish, so the click meets an open card that no longer moves.
    QTRY_COMPARE(card->expandAni->state(), QAbstractAnimation::Stopped);

    QSignalSpy optionSpy(card, &OptionsSettingCard::optionChanged);
    RadioButton *button = radios(card).at(click);
    // Without a point QTest clicks the centre of the widget. A Qt radio button reacts on its
    // indicator and text, so a wide one with a one-letter text is best hit near its left edge.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, button->height() / 2));
    QCOMPARE(CardConfig::letter().value(), held);
    QCOMPARE(card->choiceLabel->text(), label);
    // True for the row with two "A" texts as well: the second button is checked although the item
    // still holds X.
    QVERIFY(button->isChecked());
    QCOMPARE(settings.saves(), saves);
    QCOMPARE(optionSpy.count(), emitted);
    // The signal carries the item, not the chosen option, so a listener reads the new value from
    // the item.
    if (emitted)
        QCOMPARE(optionSpy.at(0).at(0).value<OptionsConfigItem *>(), &CardConfig::letter());
}

void tst_ExpandSettingCardBinding::optionsFollowItem_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("held");
    QTest::addColumn<int>("checked");
    QTest::addColumn<int>("saves");
    // The item starts at Y.
    QTest::newRow("set elsewhere") << "elsewhere" << var("Z") << var("Z") << 2 << 1;
    QTest::newRow("setValue, held option") << "setValue" << var("Y") << var("Y") << 1 << 0;
    QTest::newRow("setValue, another option") << "setValue" << var("X") << var("X") << 0 << 1;
    // Outside the options: the item corrects it to the first option, and the card shows that.
    QTest::newRow("setValue, no such option") << "setValue" << var("W") << var("X") << 0 << 1;
}

// A value can reach the item past the card, through qconfig(), or through the card's own
// setValue(). Either way the check and the label must end up on what the item holds.
void tst_ExpandSettingCardBinding::optionsFollowItem()
{
    QFETCH(QString, cause);
    QFETCH(QVariant, value);
    QFETCH(QVariant, held);
    QFETCH(int, checked);
    QFETCH(int, saves);

    cards::Settings settings;
    // Starting at Y makes the fallback visible: W is corrected to X, and the check moves from
    // index 1 to 0.
    CardConfig::letter().setValue(var("Y"));
    OptionsSettingCard card(&CardConfig::letter(), SorvelIcon::BRUSH, QStringLiteral("Letter"), QString(),
                            {"A", "B", "C"});
    QSignalSpy optionSpy(&card, &OptionsSettingCard::optionChanged);
    if (cause == "elsewhere")
        QVERIFY(qconfig().set(CardConfig::letter(), value));
    else
        card.setValue(value);
    QCOMPARE(CardConfig::letter().value(), held);
    QCOMPARE(checkedIndex(&card), checked);
    // QList::at() needs a valid index, so unlike in optionsBuilt() a row here cannot expect -1.
    QCOMPARE(card.choiceLabel->text(), QStringList({"A", "B", "C"}).at(checked));
    // Values set from code stay silent here, whether they change the item or not; optionsClick()
    // covers the click that does emit.
    QCOMPARE(optionSpy.count(), 0);
    QCOMPARE(settings.saves(), saves);
}

// Clicks an option that the item declines to hold. The click itself checks the button, so the card
// has to undo that and put the check back on index 0, without announcing or saving anything.
void tst_ExpandSettingCardBinding::optionsRefusedValue()
{
    cards::Settings settings;
    Page page;
    auto *card = new OptionsSettingCard(&CardConfig::picky(), SorvelIcon::BRUSH, QStringLiteral("Picky"), QString(),
                                        {"A", "B", "C"}, &page.window);
    QVERIFY(page.show(card));
    card->setExpand(true);
    QTRY_COMPARE(card->expandAni->state(), QAbstractAnimation::Stopped);
    QSignalSpy optionSpy(card, &OptionsSettingCard::optionChanged);
    RadioButton *third = radios(card).at(2);
    // Must be registered before the click that causes the warning. QtTest also fails the test if
    // no matching message arrives, so this line checks that the warning is given.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
    QTest::mouseClick(third, Qt::LeftButton, Qt::NoModifier, QPoint(10, third->height() / 2));
    QCOMPARE(CardConfig::picky().value(), var("X"));
    QCOMPARE(checkedIndex(card), 0); // the check goes back to what the item holds
    QCOMPARE(card->choiceLabel->text(), QStringLiteral("A"));
    QCOMPARE(optionSpy.count(), 0);
    QCOMPARE(settings.saves(), 0);
}

void tst_ExpandSettingCardBinding::folderListBuilt_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("no folders") << QStringList();
    QTest::newRow("three folders") << QStringList{"/data/a", "/data/b", "/data/c"};
    QTest::newRow("one folder twice") << QStringList{"/data/a", "/data/a"};
}

// Builds the card from a stored list and compares list and rows with it. A folder stored twice
// gets two rows: duplicates are kept on loading and turned away only on adding.
void tst_ExpandSettingCardBinding::folderListBuilt()
{
    QFETCH(QStringList, stored);
    cards::Settings settings;
    CardConfig::folders().setValue(folderList(stored));
    FolderListSettingCard card(&CardConfig::folders(), QStringLiteral("Local music library"));

    QCOMPARE(card.folders, stored);
    QCOMPARE(rowFolders(&card), stored);
    // Rows are 53 high with no gaps or margins between or around them, so three folders give 159
    // and none gives 0.
    QCOMPARE(card.viewLayout->sizeHint().height(), 53 * int(stored.size()));
    // For an empty list only the layout's hint is pinned, not the height of the spacer.
    if (!stored.isEmpty())
        QCOMPARE(card.spaceWidget->height(), 53 * int(stored.size()));
    QCOMPARE(card.addFolderButton->parentWidget(), card.card);
    QCOMPARE(card.addFolderButton->text(), QStringLiteral("Add folder"));
    for (int i = 0; i < int(stored.size()); ++i) {
        FolderItem *item = row(&card, i);
        QCOMPARE(item->folderLabel->text(), stored.at(i));
        QCOMPARE(item->height(), 53);
        QCOMPARE(item->removeButton->size(), QSize(39, 29));
        QCOMPARE(item->removeButton->iconSize(), QSize(12, 12));
    }
    QCOMPARE(settings.saves(), 0);
}

// An empty string stands for a cancelled chooser. Other paths are compared in cleaned form:
// "/data/b/" and "/data/./a" come down to "/data/b" and "/data/a", both listed already. Letter
// case counts, so "/DATA/a" is added as a third folder.
void tst_ExpandSettingCardBinding::folderAdd_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("after");
    const QStringList start{"/data/a", "/data/b"};
    QTest::newRow("new folder") << "/data/c" << (start + QStringList{"/data/c"});
    QTest::newRow("cancelled") << "" << start;
    QTest::newRow("listed already") << "/data/b" << start;
    QTest::newRow("listed, with a trailing separator") << "/data/b/" << start;
    QTest::newRow("listed, spelled another way") << "/data/./a" << start;
    QTest::newRow("other letter case") << "/DATA/a" << (start + QStringList{"/DATA/a"});
}

void tst_ExpandSettingCardBinding::folderAdd()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, after);

    cards::Settings settings;
    CardConfig::folders().setValue(folderList({"/data/a", "/data/b"}));
    FolderListSettingCard card(&CardConfig::folders(), QStringLiteral("Folders"), QString(), QStringLiteral("/start"));
    QStringList asked;
    QWidget *owner = nullptr;
    // Replaces the folder chooser with a function that answers at once and notes how it was asked,
    // so no dialog opens.
    card.setFolderChooser([&](QWidget *parent, const QString &caption, const QString &dir) {
        asked << caption << dir;
        owner = parent;
        return chosen;
    });
    QVariant storedWhenHeard;
    // A spy records only the signal's arguments. This direct connection reads the item at the
    // moment of the signal, which shows whether the new list was stored by then.
    connect(&card, &FolderListSettingCard::folderChanged, this,
            [&] { storedWhenHeard = CardConfig::folders().value(); });
    QSignalSpy spy(&card, &FolderListSettingCard::folderChanged);

    card.addFolderButton->click();
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(asked, (QStringList{"Choose folder", "/start"}));
    QCOMPARE(owner, &card);
    // The card starts with two folders, so an expected list longer than that means the choice was
    // accepted.
    const bool added = after.size() > 2;
    QCOMPARE(card.folders, after);
    QCOMPARE(rowFolders(&card), after);
    QCOMPARE(spy.count(), added ? 1 : 0);
    QCOMPARE(settings.saves(), added ? 1 : 0);
    if (added) {
        QCOMPARE(spy.at(0).at(0).toStringList(), after);
        QVERIFY(sameValue(storedWhenHeard, folderList(after))); // stored before it is announced
        QVERIFY(sameValue(CardConfig::folders().value(), folderList(after)));
    }
}

// Two results are kept apart: "after" is the card's list and the stored value, "rowsAfter" is what
// the page shows. They differ for equal rows: with /data/a, /x, /data/a and a click on row 2, the
// list becomes /x, /data/a while the rows read /data/a, /x. The name is the last part of the path,
// so it is empty for the root, and a trailing separator does not count.
void tst_ExpandSettingCardBinding::folderRemove_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("rowIndex");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("rowsAfter");
    QTest::newRow("confirmed") << QStringList{"/data/a", "/data/b"} << 1 << true << "b" << QStringList{"/data/a"}
                               << QStringList{"/data/a"};
    QTest::newRow("declined") << QStringList{"/data/a", "/data/b"} << 0 << false << "a"
                              << QStringList{"/data/a", "/data/b"} << QStringList{"/data/a", "/data/b"};
    // The list loses its first equal entry, the page the row clicked.
    QTest::newRow("one of two equal rows") << QStringList{"/data/a", "/x", "/data/a"} << 2 << true << "a"
                                           << QStringList{"/x", "/data/a"} << QStringList{"/data/a", "/x"};
    QTest::newRow("root folder") << QStringList{"/", "/data/a"} << 0 << true << "" << QStringList{"/data/a"}
                                 << QStringList{"/data/a"};
    QTest::newRow("trailing separator") << QStringList{"/data/b/"} << 0 << true << "b" << QStringList()
                                        << QStringList();
}

void tst_ExpandSettingCardBinding::folderRemove()
{
    QFETCH(QStringList, stored);
    QFETCH(int, rowIndex);
    QFETCH(bool, confirm);
    QFETCH(QString, name);
    QFETCH(QStringList, after);
    QFETCH(QStringList, rowsAfter);

    cards::Settings settings;
    CardConfig::folders().setValue(folderList(stored));
    Page page;
    auto *card = new FolderListSettingCard(&CardConfig::folders(), QStringLiteral("Folders"), QString(),
                                           QStringLiteral("./"), &page.window);
    QVERIFY(page.show(card));
    // The guarded pointer turns null when the row is deleted, which is how the end of the test
    // tells a removed row from a kept one.
    QPointer<FolderItem> item = row(card, rowIndex);

    QString title, content;
    QVariant storedWhenHeard;
    // On removal a listener that reads the item still finds the old list, the reverse of what
    // folderAdd() expects. The order of storing and announcing is part of what is pinned here.
    connect(card, &FolderListSettingCard::folderChanged, this, [&] { storedWhenHeard = CardConfig::folders().value(); });
    QSignalSpy spy(card, &FolderListSettingCard::folderChanged);
    // Has to be set up before the click: the dialog is opened and answered within it, and the
    // checks below run as soon as the click returns.
    cards::whenOpen<Dialog>(&page.window, [&](Dialog *dialog) {
        title = dialog->titleLabel->text();
        content = dialog->content;
        QVERIFY(item && rowFolders(card).size() == stored.size()); // nothing leaves before the answer
        (confirm ? static_cast<QAbstractButton *>(dialog->yesButton) : dialog->cancelButton)->click();
    });
    QTest::mouseClick(item->removeButton, Qt::LeftButton);

    QCOMPARE(title, QStringLiteral("Are you sure you want to delete the folder?"));
    QCOMPARE(content, QStringLiteral("If you delete the \"") + name
                          + QStringLiteral("\" folder and remove it from the list, the folder will no longer appear "
                                           "in the list, but will not be deleted."));
    QCOMPARE(card->folders, after);
    QCOMPARE(rowFolders(card), rowsAfter);
    QCOMPARE(spy.count(), confirm ? 1 : 0);
    QCOMPARE(settings.saves(), confirm ? 1 : 0);
    QVERIFY(sameValue(CardConfig::folders().value(), folderList(after)));
    if (confirm) {
        QVERIFY(sameValue(storedWhenHeard, folderList(stored))); // announced before it is stored
        QCOMPARE(card->spaceWidget->height(), 53 * int(after.size()));
        // The row leaves the layout at once but may be deleted later from the event loop, which
        // QTRY_VERIFY keeps running while it waits.
        QTRY_VERIFY(!item);
    } else {
        QVERIFY(item);
    }
    // The dialog is looked for among the window's children, and it too may go only after the click
    // has returned.
    QTRY_VERIFY(page.window.findChildren<Dialog *>().isEmpty());
}

// The card reads the item when it is built and does not follow it afterwards, unlike the options
// card. Here /elsewhere is stored behind its back, the row still shows /data/a, and adding /data/b
// stores /data/a and /data/b, so /elsewhere is lost.
void tst_ExpandSettingCardBinding::folderListIgnoresItem()
{
    cards::Settings settings;
    CardConfig::folders().setValue(folderList({"/data/a"}));
    FolderListSettingCard card(&CardConfig::folders(), QStringLiteral("Folders"));
    QVERIFY(qconfig().set(CardConfig::folders(), folderList({"/elsewhere"})));
    QCOMPARE(rowFolders(&card), QStringList{"/data/a"});

    // The card's next change writes its own list over the other one.
    card.setFolderChooser([](QWidget *, const QString &, const QString &) { return QStringLiteral("/data/b"); });
    card.addFolderButton->click();
    QVERIFY(sameValue(CardConfig::folders().value(), folderList({"/data/a", "/data/b"})));
}

// Deletes the card while its own click handler is still waiting for an answer. When the dialog or
// chooser returns, the handler must notice that the card is gone before it touches a member.
void tst_ExpandSettingCardBinding::folderCardDeletedDuringDialog()
{
    cards::Settings settings;
    CardConfig::folders().setValue(folderList({"/data/a"}));
    Page page;
    QPointer<FolderListSettingCard> card(new FolderListSettingCard(&CardConfig::folders(), QStringLiteral("Folders"),
                                                                   QString(), QStringLiteral("./"), &page.window));
    QVERIFY(page.show(card));

    // Gone while the confirmation is open: OK removes nothing and stores nothing.
    cards::whenOpen<Dialog>(&page.window, [&](Dialog *dialog) {
        // Deleted on the spot, not later, so the card is gone when its handler resumes. The dialog
        // must outlive it, since its button is clicked next; as a child of the card it would be
        // destroyed along with it.
        delete card.data();
        dialog->yesButton->click();
    });
    row(card, 0)->removeButton->click();
    QVERIFY(!card);
    QVERIFY(sameValue(CardConfig::folders().value(), folderList({"/data/a"})));
    QCOMPARE(settings.saves(), 0);
    QTRY_VERIFY(page.window.findChildren<Dialog *>().isEmpty());

    // Gone while the folder chooser is open.
    card = new FolderListSettingCard(&CardConfig::folders(), QStringLiteral("Folders"));
    card->setFolderChooser([&](QWidget *, const QString &, const QString &) {
        // The delete may take the stored chooser with it, so nothing captured is used after this
        // line.
        delete card.data();
        return QStringLiteral("/data/b");
    });
    card->addFolderButton->click();
    QVERIFY(!card);
    QCOMPARE(settings.saves(), 0);
}

// Custom or default is decided by comparing the whole colour, alpha included: the default's red,
// green and blue with alpha 128 count as custom.
void tst_ExpandSettingCardBinding::customColorBuilt_data()
{
    QTest::addColumn<QColor>("stored");
    QTest::addColumn<bool>("custom");
    QTest::newRow("default colour") << QColor(0, 159, 170) << false;
    QTest::newRow("another colour") << QColor(200, 40, 40) << true;
    QTest::newRow("default but for alpha") << QColor(0, 159, 170, 128) << true;
}

void tst_ExpandSettingCardBinding::customColorBuilt()
{
    QFETCH(QColor, stored);
    QFETCH(bool, custom);

    cards::Settings settings;
    CardConfig::color().setValue(stored);
    CustomColorSettingCard card(&CardConfig::color(), SorvelIcon::PALETTE, QStringLiteral("Theme color"));
    QCOMPARE(card.customRadioButton->isChecked(), custom);
    QCOMPARE(card.defaultRadioButton->isChecked(), !custom);
    QCOMPARE(card.choiceLabel->text(), custom ? QStringLiteral("Custom color") : QStringLiteral("Default color"));
    QCOMPARE(card.chooseColorButton->isEnabled(), custom);
    QCOMPARE(card.defaultColor, QColor(0, 159, 170));
    // The card remembers the stored colour as its custom one even if that is the default, so both
    // choices can stand for the same colour.
    QCOMPARE(card.customColor, stored);

    // Two groups with a rule between; "Custom color" stands above "Default color".
    QCOMPARE(card.widgets, (QList<QWidget *>{card.radioWidget, card.customColorWidget}));
    // The three layout entries are the two groups and the rule between them.
    QCOMPARE(card.viewLayout->count(), 3);
    QCOMPARE(card.radioLayout->itemAt(0)->widget(), card.customRadioButton);
    QCOMPARE(card.radioLayout->itemAt(1)->widget(), card.defaultRadioButton);
    QCOMPARE(card.chooseColorButton->objectName(), QStringLiteral("chooseColorButton"));
    QCOMPARE(card.customLabel->objectName(), QStringLiteral("titleLabel"));
    QCOMPARE(settings.saves(), 0);
}

// Walks through both radio buttons from a stored red. Choosing the default writes teal to the
// item, which then no longer knows red; the card's own memory brings it back on the next click.
// The first click changes nothing, so three clicks make two signals and two saves.
void tst_ExpandSettingCardBinding::customColorRadios()
{
    cards::Settings settings;
    const QColor teal(0, 159, 170), red(200, 40, 40);
    CardConfig::color().setValue(red);
    Page page;
    auto *card = new CustomColorSettingCard(&CardConfig::color(), SorvelIcon::PALETTE, QStringLiteral("Theme color"),
                                            QString(), &page.window);
    QVERIFY(page.show(card));
    card->setExpand(true);
    QTRY_COMPARE(card->expandAni->state(), QAbstractAnimation::Stopped);
    QSignalSpy spy(card, &CustomColorSettingCard::colorChanged);
    auto click = [](RadioButton *b) { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(10, b->height() / 2)); };

    click(card->customRadioButton); // already the choice
    QCOMPARE(spy.count(), 0);
    QCOMPARE(settings.saves(), 0);

    click(card->defaultRadioButton);
    QCOMPARE(CardConfig::color().value().value<QColor>(), teal);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QColor>(), teal);
    QVERIFY(!card->chooseColorButton->isEnabled());
    QCOMPARE(card->choiceLabel->text(), QStringLiteral("Default color"));

    click(card->customRadioButton); // the remembered colour comes back
    QCOMPARE(CardConfig::color().value().value<QColor>(), red);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<QColor>(), red);
    QVERIFY(card->chooseColorButton->isEnabled());
    QCOMPARE(settings.saves(), 2);
}

// An invalid QColor() in "elsewhere" means that nobody else changes the item. The "emitted" number
// is used for the signals and for the saves, as an accepted choice makes one of each.
void tst_ExpandSettingCardBinding::customColorDialog_data()
{
    QTest::addColumn<QColor>("stored");
    QTest::addColumn<QColor>("elsewhere");
    QTest::addColumn<QColor>("chosen");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("emitted");
    const QColor teal(0, 159, 170), red(200, 40, 40), blue(20, 40, 200);
    // Starting from the default: the custom button is picked first, which writes the same colour.
    QTest::newRow("from the default") << teal << QColor() << red << true << 1;
    QTest::newRow("cancelled") << teal << QColor() << red << false << 0;
    QTest::newRow("the default colour chosen") << red << QColor() << teal << true << 1;
    QTest::newRow("opens on a colour set elsewhere") << red << blue << teal << true << 1;
}

// Opens the colour dialog from the card, picks a colour and accepts or cancels. The dialog has to
// start from the item's current value, so with red remembered and blue set elsewhere it opens on
// blue.
void tst_ExpandSettingCardBinding::customColorDialog()
{
    QFETCH(QColor, stored);
    QFETCH(QColor, elsewhere);
    QFETCH(QColor, chosen);
    QFETCH(bool, accept);
    QFETCH(int, emitted);

    cards::Settings settings;
    CardConfig::color().setValue(stored);
    Page page;
    auto *card = new CustomColorSettingCard(&CardConfig::color(), SorvelIcon::PALETTE, QStringLiteral("Theme color"),
                                            QString(), &page.window);
    QVERIFY(page.show(card));
    card->setExpand(true);
    QTRY_COMPARE(card->expandAni->state(), QAbstractAnimation::Stopped);
    QSignalSpy spy(card, &CustomColorSettingCard::colorChanged);
    // The choose button is enabled only for a custom colour, so a card that starts on the default
    // must be switched first. That click writes teal over teal and counts as no change.
    if (!card->customRadioButton->isChecked()) {
        QTest::mouseClick(card->customRadioButton, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(spy.count(), 0); // custom and default are the same colour yet
        QCOMPARE(settings.saves(), 0);
        QVERIFY(card->chooseColorButton->isEnabled());
    }
    if (elsewhere.isValid())
        QVERIFY(qconfig().set(CardConfig::color(), elsewhere));
    // The set from elsewhere is a save of its own. Clearing the count leaves just what the dialog
    // causes.
    settings.resetSaves();

    QColor started;
    QString title;
    // Must be in place before the click below, which returns after the dialog has been answered.
    cards::whenOpen<ColorDialog>(&page.window, [&](ColorDialog *dialog) {
        started = dialog->color;
        title = dialog->titleLabel->text();
        dialog->setColor(chosen);
        (accept ? static_cast<QAbstractButton *>(dialog->yesButton) : dialog->cancelButton)->click();
    });
    QTest::mouseClick(card->chooseColorButton, Qt::LeftButton);

    QCOMPARE(title, QStringLiteral("Choose color"));
    QCOMPARE(started, elsewhere.isValid() ? elsewhere : stored); // the item's value, not the remembered one
    // The spy was not cleared, so this also shows that the colour set elsewhere raised no signal
    // from the card.
    QCOMPARE(spy.count(), emitted);
    QCOMPARE(settings.saves(), emitted);
    if (accept) {
        QCOMPARE(CardConfig::color().value().value<QColor>(), chosen);
        QCOMPARE(card->customColor, chosen);
        // Accepting teal, the default colour, leaves the custom button checked on this card. A
        // card newly built on the same value would show the default choice, as customColorBuilt()
        // expects.
        QVERIFY(card->customRadioButton->isChecked());
    }
    QTRY_VERIFY(page.window.findChildren<ColorDialog *>().isEmpty());
}

// The texts stand in the order in which translatedTexts() gathers them: switch off, switch on, add
// folder, default colour, custom colour, choose colour.
void tst_ExpandSettingCardBinding::translatedTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("zh_CN") << "zh_CN"
                           << QStringList{QString::fromUtf8("关"), QString::fromUtf8("开"),
                                          QString::fromUtf8("添加文件夹"), QString::fromUtf8("默认颜色"),
                                          QString::fromUtf8("自定义颜色"), QString::fromUtf8("选择颜色")};
    QTest::newRow("ru_RU") << "ru_RU"
                           << QStringList{QString::fromUtf8("Выкл"), QString::fromUtf8("Вкл"),
                                          QString::fromUtf8("Добавить папку"), QString::fromUtf8("Цвет по умолчанию"),
                                          QString::fromUtf8("Пользовательский цвет"), QString::fromUtf8("Выбрать цвет")};
}

void tst_ExpandSettingCardBinding::translatedTexts()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, texts);

    cards::Settings settings;
    SorvelTranslator translator{QLocale(locale)};
    // The translator goes in before any card is built, since the cards get their texts during
    // construction.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    SwitchSettingCard off(SorvelIcon::CANCEL, QStringLiteral("Off"));
    // Set before the second switch is built, so that one starts on and shows the other text; the
    // first switch has no item and starts off.
    CardConfig::flag().setValue(true);
    SwitchSettingCard on(SorvelIcon::CANCEL, QStringLiteral("On"), QString(), &CardConfig::flag());
    FolderListSettingCard folders(&CardConfig::folders(), QStringLiteral("Folders"));
    // No colour is stored here, so the expected label relies on the item starting at its default.
    CustomColorSettingCard color(&CardConfig::color(), SorvelIcon::PALETTE, QStringLiteral("Color"));
    // Removed before the comparison: the finished cards must keep their translated texts, and
    // later code gets the English ones again.
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE((QStringList{off.switchButton->getText(), on.switchButton->getText(), folders.addFolderButton->text(),
                          color.choiceLabel->text(), color.customRadioButton->text(),
                          color.chooseColorButton->text()}),
             texts);
}

// QTEST_MAIN supplies the application object that widgets need. The test class is declared in this
// source file, so its moc file is included below, or its meta-object would be undefined.
QTEST_MAIN(tst_ExpandSettingCardBinding)
#include "tst_expand_setting_card_binding.moc"
