/*
 * Follows the check box from its flags to its state, from the state to border and fill colours,
 * and from there to painted pixels. The tables name colours as text, which resolve turns into a
 * QColor while the test runs, so accent shades are not fixed in the rows. Some tests write the
 * press and hover flags themselves to reach a state; others send mouse and key events and read the
 * flags back. The last two use the box as its owners do, at a fixed size and with a label.
 */
#include "button_probe.h"

#include "toolkit/base/color.h"
#include "toolkit/components/widgets/check_box.h"

#include <QSignalSpy>
#include <QtTest>

using lumetta::CheckBoxIcon;
using lumetta::CheckBoxState;
using lumetta::Theme;
using lumetta::ThemeColor;

// Lets QVariant, and with it addColumn and QFETCH, carry the enum. The macro has to stand outside
// any namespace and ahead of the first use of the type.
Q_DECLARE_METATYPE(CheckBoxState)
Q_DECLARE_METATYPE(Qt::CheckState)

namespace {

const QColor kHost(128, 128, 128);

// Colour rows name their source: a plain colour, or an accent shade read at run time.
QColor resolve(const QString &spec)
{
    // The accent names are tried before the text is split, and they are looked up when the test
    // runs, so the expected value follows the accent colour in force at that moment.
    if (spec == "primary")
        return lumetta::themeColor();
    if (spec == "light1")
        return lumetta::color(ThemeColor::LIGHT_1);
    if (spec == "light2")
        return lumetta::color(ThemeColor::LIGHT_2);
    if (spec == "dark1")
        return lumetta::color(ThemeColor::DARK_1);
    if (spec == "dark2")
        return lumetta::color(ThemeColor::DARK_2);
    // Everything else is read as red, green, blue and alpha, as in "0,0,0,122". All four parts
    // must be there, since they are indexed without a check, and a part that is no number counts
    // as 0.
    const QStringList parts = spec.split(',');
    return QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
}

// Scales the alpha that is already there instead of replacing it: 122 with a factor of 0.5 becomes
// 61.
QColor withAlpha(QColor c, double factor)
{
    c.setAlphaF(c.alphaF() * factor);
    return c;
}

} // namespace

class tst_CheckBox : public QObject
{
    Q_OBJECT

private slots:
    // The theme stays set after a test, and several tests here build boxes without choosing one,
    // so they rely on this reset.
    void init() { lumetta::setTheme(Theme::LIGHT); }

    void iconPath_data();
    void iconPath();
    void constructionForms();
    void state_data();
    void state();
    void colors_data();
    void colors();
    void pixels_data();
    void pixels();
    void flagsFollowMouseAndPointer();
    void spaceKeyNeverLooksPressed();
    void cardCheckBox();
    void labelText();
};

void tst_CheckBox::iconPath_data()
{
    QTest::addColumn<bool>("partial");
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<bool>("darkNow");
    QTest::addColumn<QString>("file");
    QTest::newRow("accept light") << false << Theme::LIGHT << false << "Accept_white.svg";
    QTest::newRow("accept dark") << false << Theme::DARK << false << "Accept_black.svg";
    // The theme asked for and the theme in force are opposites here and in the next row, which
    // shows that an explicit argument wins. Only the AUTO rows depend on darkNow. The light theme
    // takes the white glyph and the dark theme the black one.
    QTest::newRow("partial dark") << true << Theme::DARK << false << "PartialAccept_black.svg";
    QTest::newRow("partial light") << true << Theme::LIGHT << true << "PartialAccept_white.svg";
    QTest::newRow("auto, light now") << true << Theme::AUTO << false << "PartialAccept_white.svg";
    QTest::newRow("auto, dark now") << false << Theme::AUTO << true << "Accept_black.svg";
}

void tst_CheckBox::iconPath()
{
    QFETCH(bool, partial);
    QFETCH(Theme, theme);
    QFETCH(bool, darkNow);
    QFETCH(QString, file);

    probe::ThemeScope scope(darkNow);
    const CheckBoxIcon &icon = partial ? CheckBoxIcon::PARTIAL_ACCEPT : CheckBoxIcon::ACCEPT;
    QCOMPARE(icon.path(theme), QStringLiteral(":/lumetta/images/check_box/") + file);
    // Goes beyond the spelling of the path: the file must really be among the resources built into
    // the program, or the box would have no glyph to draw.
    QVERIFY(QFile::exists(icon.path(theme)));
}

void tst_CheckBox::constructionForms()
{
    QWidget parent;
    CheckBox *plain = new CheckBox(&parent);
    CheckBox *labelled = new CheckBox(QStringLiteral("Remove file"), &parent);
    QCOMPARE(plain->parentWidget(), &parent);
    QCOMPARE(labelled->parentWidget(), &parent);
    QVERIFY(plain->text().isEmpty());
    QCOMPARE(labelled->text(), QStringLiteral("Remove file"));
    // A type selector in a Qt style sheet matches this name. Inside a namespace the class would
    // report a qualified name, and the CheckBox::indicator rule checked below would no longer
    // apply to it.
    QCOMPARE(plain->metaObject()->className(), "CheckBox");
    QVERIFY(!plain->isChecked() && !plain->isTristate());
    QVERIFY(!plain->isPressed && !plain->isHover);
    QVERIFY(plain->styleSheet().contains(QStringLiteral("CheckBox::indicator")));
    // Under the sheet Qt's indicator box is 18 px plus its 1 px border.
    plain->adjustSize();
    QCOMPARE(plain->indicatorRect(), QRect(1, 1, 20, 20));
}

void tst_CheckBox::state_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<Qt::CheckState>("check");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<CheckBoxState>("expected");

    QTest::newRow("normal") << true << Qt::Unchecked << false << false << CheckBoxState::NORMAL;
    QTest::newRow("hover") << true << Qt::Unchecked << false << true << CheckBoxState::HOVER;
    QTest::newRow("pressed outranks hover") << true << Qt::Unchecked << true << true << CheckBoxState::PRESSED;
    QTest::newRow("checked") << true << Qt::Checked << false << false << CheckBoxState::CHECKED;
    QTest::newRow("checked hover") << true << Qt::Checked << false << true << CheckBoxState::CHECKED_HOVER;
    QTest::newRow("checked pressed") << true << Qt::Checked << true << true << CheckBoxState::CHECKED_PRESSED;
    QTest::newRow("partial counts as checked") << true << Qt::PartiallyChecked << false << false
                                               << CheckBoxState::CHECKED;
    // Both flags are set on purpose: a disabled box can still carry them, and they must not show
    // in its state.
    QTest::newRow("disabled ignores flags") << false << Qt::Unchecked << true << true << CheckBoxState::DISABLED;
    QTest::newRow("checked disabled") << false << Qt::Checked << true << false << CheckBoxState::CHECKED_DISABLED;
}

void tst_CheckBox::state()
{
    QFETCH(bool, enabled);
    QFETCH(Qt::CheckState, check);
    QFETCH(bool, pressed);
    QFETCH(bool, hover);
    QFETCH(CheckBoxState, expected);

    CheckBox box;
    box.setTristate(check == Qt::PartiallyChecked);
    box.setCheckState(check);
    box.setEnabled(enabled);
    // The flags are written last, straight into the members, so that nothing set off by the
    // setters above can change them before the state is read.
    box.isPressed = pressed;
    box.isHover = hover;
    QCOMPARE(box._state(), expected);
}

void tst_CheckBox::colors_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<CheckBoxState>("state");
    QTest::addColumn<QString>("border");
    QTest::addColumn<QString>("fill");

    // lb and lf hold border and fill for the light theme, db and df the same for the dark one. The
    // loop below makes two test rows of each entry, so eight states give sixteen rows.
    struct Row { CheckBoxState state; const char *name; const char *lb, *lf, *db, *df; };
    const Row rows[] = {
        {CheckBoxState::NORMAL, "normal", "0,0,0,122", "0,0,0,6", "255,255,255,141", "0,0,0,26"},
        {CheckBoxState::HOVER, "hover", "0,0,0,143", "0,0,0,13", "255,255,255,141", "255,255,255,11"},
        {CheckBoxState::PRESSED, "pressed", "0,0,0,69", "0,0,0,31", "255,255,255,40", "255,255,255,18"},
        {CheckBoxState::CHECKED, "checked", "primary", "primary", "primary", "primary"},
        {CheckBoxState::CHECKED_HOVER, "checked hover", "light1", "light1", "dark1", "dark1"},
        {CheckBoxState::CHECKED_PRESSED, "checked pressed", "light2", "light2", "dark2", "dark2"},
        {CheckBoxState::DISABLED, "disabled", "0,0,0,56", "0,0,0,0", "255,255,255,41", "0,0,0,0"},
        {CheckBoxState::CHECKED_DISABLED, "checked disabled", "0,0,0,0", "0,0,0,56", "0,0,0,0", "255,255,255,41"},
    };
    for (const Row &r : rows) {
        QTest::addRow("light %s", r.name) << false << r.state << r.lb << r.lf;
        QTest::addRow("dark %s", r.name) << true << r.state << r.db << r.df;
    }
}

void tst_CheckBox::colors()
{
    QFETCH(bool, dark);
    QFETCH(CheckBoxState, state);
    QFETCH(QString, border);
    QFETCH(QString, fill);

    probe::ThemeScope scope(dark);
    CheckBox box;
    // Works back from the state's number to the inputs that produce it: 3 to 5 and 7 are checked,
    // 6 and 7 disabled, 2 and 5 pressed, 1 and 4 hovered. For 4 the box is checked, enabled and
    // hovered, which is CHECKED_HOVER. The arithmetic depends on the order of the enum, and the
    // comparison with _state() fails if that order changes.
    const int s = int(state);
    box.setChecked(s >= 3 && s != 6);
    box.setEnabled(s < 6);
    box.isPressed = s == 2 || s == 5;
    box.isHover = s == 1 || s == 4;
    QCOMPARE(box._state(), state);
    QCOMPARE(box._borderColor(), resolve(border));
    QCOMPARE(box._backgroundColor(), resolve(fill));
}

void tst_CheckBox::pixels_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<Qt::CheckState>("check");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("border");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("glyph");

    QTest::newRow("light normal") << false << Qt::Unchecked << true << "0,0,0,122" << "0,0,0,6" << "none";
    QTest::newRow("light checked") << false << Qt::Checked << true << "primary" << "primary" << "white";
    QTest::newRow("light partial") << false << Qt::PartiallyChecked << true << "primary" << "primary" << "dash";
    // The border is fully transparent here, so the pixel beside the box is expected to show the
    // bare host colour.
    QTest::newRow("light disabled checked") << false << Qt::Checked << false << "0,0,0,0" << "0,0,0,56" << "white";
    QTest::newRow("light disabled") << false << Qt::Unchecked << false << "0,0,0,56" << "0,0,0,0" << "none";
    QTest::newRow("dark normal") << true << Qt::Unchecked << true << "255,255,255,141" << "0,0,0,26" << "none";
    QTest::newRow("dark checked") << true << Qt::Checked << true << "primary" << "primary" << "black";
}

void tst_CheckBox::pixels()
{
    QFETCH(bool, dark);
    QFETCH(Qt::CheckState, check);
    QFETCH(bool, enabled);
    QFETCH(QString, border);
    QFETCH(QString, fill);
    QFETCH(QString, glyph);

    probe::ThemeScope scope(dark);
    probe::Host host(kHost);
    host.resize(60, 30);
    auto *box = new CheckBox(&host);
    box->setTristate(check == Qt::PartiallyChecked);
    box->setCheckState(check);
    box->setEnabled(enabled);
    box->adjustSize();
    const QImage image = host.grab().toImage();
    // indicatorRect is in the box's own coordinates, while the image is that of the host, so the
    // rectangle is moved by the box's position.
    const QRect r = box->indicatorRect().translated(box->pos());

    // Fill clear of the glyph, and the outline's outer half-pixel left of the box.
    QVERIFY2(probe::near(image.pixelColor(r.center().x(), r.top() + 2), probe::over(resolve(fill), kHost), 3),
             qPrintable(image.pixelColor(r.center().x(), r.top() + 2).name()));
    QVERIFY2(probe::near(image.pixelColor(r.left() - 1, r.center().y()),
                         probe::over(withAlpha(resolve(border), 0.5), kHost), 4),
             qPrintable(image.pixelColor(r.left() - 1, r.center().y()).name()));

    // Drops 3 pixels on each side, which leaves 14 by 14 of the 20 by 20 box. The outline stays
    // out of the search, so an extreme value found there comes from the fill or the glyph.
    const QRect inside = r.adjusted(3, 3, -3, -3);
    int brightest = 0;
    int darkest = 255;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel is as bright as its weakest channel and as dark as its strongest, so a vivid
            // accent fill passes for neither white nor black. A pixel of 0, 150, 160 counts as 0
            // for brightest and 160 for darkest.
            brightest = qMax(brightest, qMin(c.red(), qMin(c.green(), c.blue())));
            darkest = qMin(darkest, qMax(c.red(), qMax(c.green(), c.blue())));
        }
    }
    const QColor fillPixel = probe::over(resolve(fill), kHost);
    if (glyph == "none") {
        // Without a glyph no pixel may stand out above the fill. Black at alpha 6 over 128 gives
        // about 125, so the limit is 127.
        QVERIFY(brightest <= qMin(fillPixel.red(), qMin(fillPixel.green(), fillPixel.blue())) + 2);
    } else if (glyph == "black") {
        QVERIFY2(darkest < 40, qPrintable(QString::number(darkest)));
    } else {
        // A disabled box is allowed a fainter glyph, hence the lower limit.
        QVERIFY2(brightest > (enabled ? 235 : 200), qPrintable(QString::number(brightest)));
        // The dash is a bar across the middle; the check mark reaches well above it.
        const QColor top = image.pixelColor(r.center().x() + 4, r.top() + 6);
        // One comparison serves both glyphs: the sampled pixel must match the fill for the dash
        // and must differ from it for the check mark.
        QCOMPARE(probe::near(top, fillPixel, 12), glyph == "dash");
    }
}

void tst_CheckBox::flagsFollowMouseAndPointer()
{
    probe::Host host;
    host.resize(200, 60);
    auto *box = new CheckBox(QStringLiteral("Option"), &host);
    box->move(20, 20);
    box->adjustSize();
    QVERIFY(probe::hover(box));
    QVERIFY(box->isHover);
    QCOMPARE(box->_state(), CheckBoxState::HOVER);

    QSignalSpy toggled(box, &QCheckBox::toggled);
    // The button goes down while the pointer is inside, so both flags are set and the state has to
    // be PRESSED, not HOVER.
    QTest::mousePress(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(box->isPressed);
    QCOMPARE(box->_state(), CheckBoxState::PRESSED);
    QTest::mouseRelease(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(!box->isPressed);
    QCOMPARE(toggled.count(), 1);
    // Checked by the click, pointer still inside.
    QCOMPARE(box->_state(), CheckBoxState::CHECKED_HOVER);

    // The pressed flag follows any button tried here, but Qt toggles only on the left one. The
    // right button therefore changes the look while it is held and leaves the toggle count at 1.
    QTest::mousePress(box, Qt::RightButton, {}, box->rect().center());
    QVERIFY(box->isPressed);
    QTest::mouseRelease(box, Qt::RightButton, {}, box->rect().center());
    QVERIFY(!box->isPressed);
    QCOMPARE(toggled.count(), 1);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box, &leave);
    QVERIFY(!box->isHover);
    QCOMPARE(box->_state(), CheckBoxState::CHECKED);
}

void tst_CheckBox::spaceKeyNeverLooksPressed()
{
    CheckBox box(QStringLiteral("Option"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Qt also treats the space key as pressing the button, yet isPressed is expected to follow the
    // mouse alone. The check itself changes on the key's release, so it is read only after that.
    QTest::keyPress(&box, Qt::Key_Space);
    QVERIFY(!box.isPressed);
    QTest::keyRelease(&box, Qt::Key_Space);
    QVERIFY(box.isChecked());
    QCOMPARE(box._state(), CheckBoxState::CHECKED);
}

// As a task card carries it: fixed 23 x 23, checked and read by the card.
void tst_CheckBox::cardCheckBox()
{
    QWidget card;
    auto *box = new CheckBox(&card);
    box->setFixedSize(23, 23);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QCOMPARE(box->size(), QSize(23, 23));
    lumetta::setTheme(Theme::DARK); // restyled: still its owner's size
    QCOMPARE(box->size(), QSize(23, 23));
    lumetta::setTheme(Theme::LIGHT);

    QSignalSpy changed(box, &QCheckBox::stateChanged);
    box->setChecked(true);
    box->setChecked(true);
    // The second setChecked(true) changes nothing and must not signal, so a card that sets the
    // same value repeatedly gets one notice.
    QCOMPARE(changed.count(), 1);
    // The point (11, 11) is the middle of the 23 by 23 box. The click unchecks it and gives the
    // second signal; the setChecked(false) further down then adds none.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(11, 11));
    QCOMPARE(changed.count(), 2);
    QVERIFY(!box->isChecked());
    box->setChecked(false);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toInt(), int(Qt::Checked));
    QCOMPARE(changed.at(1).at(0).toInt(), int(Qt::Unchecked));
}

// As the delete-task dialog carries it: the text shows beside the indicator.
void tst_CheckBox::labelText()
{
    // White behind the box, so that dark label pixels can be told apart by lightness alone.
    probe::Host dialog(QColor(255, 255, 255));
    dialog.resize(240, 40);
    auto *box = new CheckBox(QStringLiteral("Remove file"), &dialog);
    box->adjustSize();
    // The width must exceed 28 pixels plus the word "Remove", so a box sized for its indicator
    // only, or cut off after the first word, fails.
    QVERIFY(box->width() > 28 + box->fontMetrics().horizontalAdvance(QStringLiteral("Remove")));
    const QImage image = dialog.grab().toImage();
    const QRect r = box->indicatorRect();
    int inked = 0;
    for (int y = 0; y < box->height(); ++y) {
        // Starts 8 pixels right of the indicator so that its outline is not counted as text. The
        // box sits at the dialog's origin, which is why its coordinates serve for the image
        // without a shift.
        for (int x = r.right() + 8; x < box->width(); ++x)
            inked += image.pixelColor(x, y).lightness() < 128;
    }
    // Asks for a fair number of dark pixels and not an exact count, since glyph shapes and
    // smoothing differ between fonts and platforms.
    QVERIFY2(inked > 20, qPrintable(QString::number(inked)));
}

QTEST_MAIN(tst_CheckBox)
#include "tst_check_box.moc"
