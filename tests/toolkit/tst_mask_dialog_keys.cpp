#include "dialog_fixture.h"
#include "support/focus_probe.h"

#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/dialog_box/mask_dialog_base.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtTest>

using namespace dialogtest;

namespace {

// A question with fields above its two buttons; with more than a few fields
// they sit in a scroll area that shows only some of them at once.
class FieldDialog : public MaskDialogBase
{
public:
    explicit FieldDialog(QWidget *parent, int rows = 1) : MaskDialogBase(parent)
    {
        widget->setFixedWidth(300);
        auto *layout = new QVBoxLayout(widget);
        auto *content = new QWidget(widget);
        auto *contentLayout = new QVBoxLayout(content);
        for (int i = 0; i < rows; ++i) {
            auto *field = new QLineEdit(content);
            field->setObjectName(QStringLiteral("field %1").arg(i));
            contentLayout->addWidget(field);
            fields << field;
        }
        if (rows > 3) {
            area = new QScrollArea(widget);
            // The fields take the focus, not the area around them.
            area->setFocusPolicy(Qt::NoFocus);
            area->setWidgetResizable(true);
            area->setWidget(content);
            area->setFixedHeight(90);
            layout->addWidget(area);
        } else {
            layout->addWidget(content);
        }
        yes = new QPushButton(QStringLiteral("OK"), widget);
        no = new QPushButton(QStringLiteral("Cancel"), widget);
        layout->addWidget(yes);
        layout->addWidget(no);
        connect(yes, &QPushButton::clicked, this, &QDialog::accept);
        connect(no, &QPushButton::clicked, this, &QDialog::reject);
        setDefaultButton(yes);
    }

    QList<QLineEdit *> fields;
    QScrollArea *area = nullptr;
    QPushButton *yes = nullptr;
    QPushButton *no = nullptr;
};

// Counts the hide and show events Qt sends on its own, as at a minimise.
class SpontaneousCount : public QObject
{
public:
    explicit SpontaneousCount(QWidget *watched) { watched->installEventFilter(this); }
    int hides = 0;
    int shows = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->spontaneous() && e->type() == QEvent::Hide)
            ++hides;
        if (e->spontaneous() && e->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

// Whether the child stands wholly inside the area's viewport.
bool inSight(const QScrollArea *area, const QWidget *child)
{
    const QRect at(child->mapTo(area->viewport(), QPoint(0, 0)), child->size());
    return area->viewport()->rect().contains(at);
}

} // namespace

// The keyboard in a dialog drawn over its window, where it differs from a
// dialog window of its own: what a minimise does, Tab into what is scrolled
// away, the window's shortcuts, and Enter on Qt's own controls.
class tst_MaskDialogKeys : public QObject
{
    Q_OBJECT

private slots:
    void minimiseKeepsFocus();
    void tabScrollsToFocus_data();
    void tabScrollsToFocus();
    void shortcutsOfOtherWindows_data();
    void shortcutsOfOtherWindows();
    void enterOnQtControls_data();
    void enterOnQtControls();
};

// Minimised and restored, the window comes back as it was left: the focus
// in the dialog's field, not on the control behind the mask nor on the
// default button that Enter would then press; the window's shortcuts still
// swallowed.
void tst_MaskDialogKeys::minimiseKeepsFocus()
{
    PlainWindow window;
    auto *opener = new QPushButton(QStringLiteral("Open"), &window);
    int shortcuts = 0;
    auto *shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+W")), &window);
    connect(shortcut, &QShortcut::activated, &window, [&] { ++shortcuts; });
    QVERIFY(focusprobe::showUp(&window));
    opener->setFocus(Qt::TabFocusReason);
    FieldDialog dialog(&window);
    QVERIFY(showAndSettle(dialog));
    QLineEdit *field = dialog.fields.first();
    field->setFocus(Qt::TabFocusReason);
    SpontaneousCount events(&dialog);

    window.showMinimized();
    QTRY_COMPARE(events.hides, 1);
    QCOMPARE(window.focusWidget(), field);

    window.showNormal();
    QTRY_COMPARE(events.shows, 1);
    QVERIFY(focusprobe::showUp(&window));
    QCOMPARE(window.focusWidget(), field);
    QVERIFY(dialog.isVisible());
    // No fade again: the dialog never went.
    QCOMPARE(dialog.graphicsEffect(), nullptr);
    focusprobe::press(&window, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(shortcuts, 0);
    // Enter in the field still answers the question.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    focusprobe::press(&window, Qt::Key_Return);
    QVERIFY(accepted.wait(5000));
}

void tst_MaskDialogKeys::tabScrollsToFocus_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("scrolledDown");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("field");

    QTest::newRow("Tab round from Cancel to the first field") << QStringLiteral("Cancel") << true << Qt::Key_Tab << 0;
    QTest::newRow("Backtab from OK to the last field") << QStringLiteral("OK") << false << Qt::Key_Backtab << -1;
    QTest::newRow("Tab to the field below") << QStringLiteral("field 2") << false << Qt::Key_Tab << 3;
}

// Wherever Tab takes the focus inside the dialog, the focused field is
// scrolled into sight, also when the walk goes round from the last stop to
// the first.
void tst_MaskDialogKeys::tabScrollsToFocus()
{
    QFETCH(QString, from);
    QFETCH(bool, scrolledDown);
    QFETCH(Qt::Key, key);
    QFETCH(int, field);

    PlainWindow window;
    QVERIFY(focusprobe::showUp(&window));
    FieldDialog dialog(&window, 12);
    QVERIFY(showAndSettle(dialog));
    QVERIFY(dialog.area);
    QWidget *start = from == QLatin1String("OK")       ? static_cast<QWidget *>(dialog.yes)
                     : from == QLatin1String("Cancel") ? static_cast<QWidget *>(dialog.no)
                                                       : dialog.findChild<QLineEdit *>(from);
    QVERIFY(start);
    start->setFocus(Qt::TabFocusReason);
    QScrollBar *bar = dialog.area->verticalScrollBar();
    bar->setValue(scrolledDown ? bar->maximum() : bar->minimum());

    QLineEdit *target = dialog.fields.at(field < 0 ? dialog.fields.size() + field : field);
    QVERIFY(!inSight(dialog.area, target));
    focusprobe::press(&window, key);
    QCOMPARE(QApplication::focusWidget(), target);
    QTRY_VERIFY(inSight(dialog.area, target));
}

void tst_MaskDialogKeys::shortcutsOfOtherWindows_data()
{
    QTest::addColumn<bool>("otherWindow");
    // A QShortcut, an action of the window, an action in its menu bar's menu.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("fired");

    for (const char *kind : {"shortcut", "action", "menu action"}) {
        QTest::addRow("%s of the dialog's window", kind) << false << QString::fromLatin1(kind) << 0;
        QTest::addRow("%s of another window", kind) << true << QString::fromLatin1(kind) << 1;
    }
}

// An open dialog holds back the shortcuts of the window it covers only:
// another window of the program goes on answering its own.
void tst_MaskDialogKeys::shortcutsOfOtherWindows()
{
    QFETCH(bool, otherWindow);
    QFETCH(QString, kind);
    QFETCH(int, fired);

    PlainWindow covered;
    PlainWindow other(QSize(400, 300));
    QWidget *owner = otherWindow ? &other : &covered;
    int count = 0;
    const QKeySequence keys(QStringLiteral("Ctrl+W"));
    if (kind == QLatin1String("shortcut")) {
        auto *shortcut = new QShortcut(keys, owner);
        connect(shortcut, &QShortcut::activated, owner, [&] { ++count; });
    } else {
        auto *close = new QAction(QStringLiteral("Close"), owner);
        close->setShortcut(keys);
        connect(close, &QAction::triggered, owner, [&] { ++count; });
        if (kind == QLatin1String("action"))
            owner->addAction(close);
        else
            (new QMenuBar(owner))->addMenu(QStringLiteral("File"))->addAction(close);
    }
    QVERIFY(focusprobe::showUp(&other));
    QVERIFY(focusprobe::showUp(&covered));
    FieldDialog dialog(&covered);
    QVERIFY(showAndSettle(dialog));

    QVERIFY(focusprobe::showUp(owner));
    focusprobe::press(owner, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(count, fired);
}

void tst_MaskDialogKeys::enterOnQtControls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("result");

    // Qt's own push button takes Enter as the toolkit's do: it presses itself.
    QTest::newRow("Qt push button") << QStringLiteral("Cancel") << int(QDialog::Rejected);
    // Qt's check box and radio button keep Enter for the default button.
    QTest::newRow("Qt check box") << QStringLiteral("check") << int(QDialog::Accepted);
    QTest::newRow("Qt radio button") << QStringLiteral("radio") << int(QDialog::Accepted);
}

// Enter on one of Qt's own controls in the dialog does what it does in a
// dialog window of its own.
void tst_MaskDialogKeys::enterOnQtControls()
{
    QFETCH(QString, control);
    QFETCH(int, result);

    PlainWindow window;
    QVERIFY(focusprobe::showUp(&window));
    FieldDialog dialog(&window);
    auto *check = new QCheckBox(QStringLiteral("Remember"), dialog.widget);
    auto *radio = new QRadioButton(QStringLiteral("Ask every time"), dialog.widget);
    dialog.widget->layout()->addWidget(check);
    dialog.widget->layout()->addWidget(radio);
    QVERIFY(showAndSettle(dialog));
    QAbstractButton *focused = control == QLatin1String("check")   ? static_cast<QAbstractButton *>(check)
                               : control == QLatin1String("radio") ? static_cast<QAbstractButton *>(radio)
                                                                   : dialog.no;
    focused->setFocus(Qt::TabFocusReason);

    QSignalSpy finished(&dialog, &QDialog::finished);
    focusprobe::press(&window, Qt::Key_Return);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().first().toInt(), result);
    // Nothing toggled on the way.
    QVERIFY(!check->isChecked() && !radio->isChecked());
}

QTEST_MAIN(tst_MaskDialogKeys)
#include "tst_mask_dialog_keys.moc"
