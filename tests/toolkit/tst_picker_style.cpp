/*
 * Checks that the pickers' style sheets and translations reach the widgets. The sheet tests
 * compare class names with selectors, read the sheet of each theme from the resources and then
 * look at the colours that a real cell ends up with. The catalogue test loads one locale at a time
 * and looks up texts by context. The theme is shared by the whole program, so it is set before the
 * widgets are built and put back to light after each test.
 */
#include "picker_probe.h"

#include <QEnterEvent>
#include <QFile>
#include <QTranslator>

#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/common/translator.h"
#include "toolkit/components/date_time/date_picker.h"
#include "toolkit/components/date_time/time_picker.h"

using namespace lumetta;

class tst_PickerStyle : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setTheme(Theme::LIGHT); }

    void classNamesMatchSelectors();
    void sheetsPerTheme_data();
    void sheetsPerTheme();
    void cellColours_data();
    void cellColours();
    void themeSwitchRestyles();
    void catalogues_data();
    void catalogues();
};

// Type selectors in a style sheet match the name that metaObject() reports. A class without
// Q_OBJECT would report its base's name, and a class in a namespace a qualified one; either way
// its rules would silently stop applying.
void tst_PickerStyle::classNamesMatchSelectors()
{
    PickerBase picker;
    PickerPanel panel;
    panel.addColumn({"a"}, 80);
    QCOMPARE(picker.metaObject()->className(), "PickerBase");
    QCOMPARE(panel.metaObject()->className(), "PickerPanel");
    QCOMPARE(panel.hSeparatorWidget->metaObject()->className(), "SeparatorWidget");
    QCOMPARE(panel.itemMaskWidget->metaObject()->className(), "ItemMaskWidget");
    QCOMPARE(panel.column(0)->metaObject()->className(), "CycleListWidget");
    QCOMPARE(panel.column(0)->upButton->metaObject()->className(), "ScrollButton");
    // Type selectors also match the pickers built on the base.
    TimePicker time;
    QVERIFY(time.inherits("PickerBase"));
}

void tst_PickerStyle::sheetsPerTheme_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_PickerStyle::sheetsPerTheme()
{
    QFETCH(bool, dark);
    const QString path = SorvelStyleSheet::TIME_PICKER.path(dark ? Theme::DARK : Theme::LIGHT);
    QCOMPARE(path, QStringLiteral(":/lumetta/qss/%1/time_picker.qss").arg(dark ? "dark" : "light"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The text serves twice: it is searched for the selectors, and further down it must equal the
    // sheet each widget carries, character for character.
    const QString text = QString::fromUtf8(file.readAll());
    for (const char *selector : {"ScrollButton", "CycleListWidget::item:selected:active", "PickerPanel > #view",
                                 "SeparatorWidget", "ItemMaskWidget", "PickerBase:disabled",
                                 "#pickerButton[hasValue=true]:enabled", "#pickerButton[align=\"right\"]"})
        QVERIFY2(text.contains(QLatin1String(selector)), selector);
    // No accent placeholders: the accent only enters through the mask.
    QVERIFY(!text.contains(QLatin1String("--")));

    // Set before the widgets are created, so that they pick up the sheet of this theme when they
    // are built.
    QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));
    PickerBase picker;
    PickerPanel panel;
    SeparatorWidget line(Qt::Vertical);
    QList<CycleListWidget *> none;
    ItemMaskWidget mask(&none);
    for (QWidget *w : QList<QWidget *>{&picker, &panel, &line, &mask})
        QCOMPARE(w->styleSheet(), text);
    // A plain QWidget subclass does not paint a style sheet background without this attribute, and
    // the line would stay invisible.
    QVERIFY(line.testAttribute(Qt::WA_StyledBackground));
    QCOMPARE(line.maximumWidth(), 1);
}

void tst_PickerStyle::cellColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QColor>("colour");
    // The alpha values are fractions of 255: 0.6 gives 153, 0.786 gives 200 and, for hovering in
    // the light theme, 0.896 gives 228.
    const QColor lightRest(0, 0, 0, qRound(0.6 * 255));
    const QColor darkRest(255, 255, 255, qRound(0.786 * 255));
    QTest::newRow("light, never set") << false << "none" << lightRest;
    // Clearing a value must lead back to the colour of a cell that was never set.
    QTest::newRow("light, cleared") << false << "cleared" << lightRest;
    QTest::newRow("light, value") << false << "value" << QColor(0, 0, 0);
    QTest::newRow("light, hover") << false << "enter" << QColor(0, 0, 0, qRound(0.896 * 255));
    QTest::newRow("dark, never set") << true << "none" << darkRest;
    QTest::newRow("dark, value") << true << "value" << QColor(255, 255, 255);
    QTest::newRow("dark, hover") << true << "enter" << QColor(255, 255, 255);
}

void tst_PickerStyle::cellColours()
{
    QFETCH(bool, dark);
    QFETCH(QString, state);
    QFETCH(QColor, colour);
    QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));
    QWidget window;
    auto *picker = new PickerBase(&window);
    picker->addColumn(QStringLiteral("a"), pickerRange(1, 3), 80);
    picker->addColumn(QStringLiteral("b"), pickerRange(1, 3), 80);
    // Away from the pointer, which would count as hovering.
    window.resize(400, 200);
    picker->move(150, 100);
    window.show();
    // Style sheet colours enter a widget's palette when it is polished, which happens at the
    // latest when it is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PickerColumnButton *cell = picker->columns[1];

    if (state == "cleared") {
        // Sets a value first, so that the invalid QVariant really has something to clear.
        picker->setColumnValue(1, 2);
        picker->setColumnValue(1, QVariant());
    } else if (state == "value") {
        picker->setColumnValue(1, 2);
    } else if (state == "enter") {
        // The event goes to the picker, not to the cell: hovering anywhere on the picker colours
        // all its cells alike. sendEvent delivers it at once, so the colour can be read without
        // waiting.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), picker->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(picker, &enter);
    }
    // Compared as 8-bit channels, because QColor's own equality uses 16 bits per channel and an
    // alpha read from the sheet may differ there.
    QCOMPARE(cell->palette().color(QPalette::ButtonText).rgba(), colour.rgba());
}

void tst_PickerStyle::themeSwitchRestyles()
{
    QWidget window;
    auto *picker = new PickerBase(&window);
    picker->addColumn(QStringLiteral("a"), pickerRange(1, 3), 80);
    picker->setColumnValue(0, 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(picker->columns[0]->palette().color(QPalette::ButtonText), QColor(0, 0, 0));
    QVERIFY(setTheme(Theme::DARK));
    // Polls, since the widget may be restyled only after setTheme has returned. The cell has a
    // value, so it goes from opaque black to opaque white.
    QTRY_COMPARE(picker->columns[0]->palette().color(QPalette::ButtonText), QColor(255, 255, 255));
}

void tst_PickerStyle::catalogues_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("expected"); // hour, minute, second, AM, PM
    QTest::newRow("en_US") << "en_US" << QStringList{"hour", "minute", "second", "AM", "PM"};
    QTest::newRow("zh_CN") << "zh_CN" << QStringList{"时", "分", "秒", "上午", "下午"};
    QTest::newRow("zh_HK") << "zh_HK" << QStringList{"時", "分", "秒", "上午", "下午"};
    QTest::newRow("zh_TW") << "zh_TW" << QStringList{"時", "分", "秒", "上午", "下午"};
    // Here and in the Russian row, AM and PM are expected in their English form.
    QTest::newRow("ar_AR") << "ar_AR" << QStringList{"ساعة", "دقائق", "ثانية", "AM", "PM"};
    QTest::newRow("ru_RU") << "ru_RU" << QStringList{"час", "минута", "секунда", "AM", "PM"};
}

void tst_PickerStyle::catalogues()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);
    // The braces matter: with round brackets the line would declare a function that takes a
    // QLocale.
    SorvelTranslator translator{QLocale(locale)};
    // Qt has no locale ar_AR: its catalogue is read by path.
    if (locale == "ar_AR")
        QVERIFY(translator.QTranslator::load(QStringLiteral(":/lumetta/i18n/lumetta.ar_AR.qm")));
    // Needed because of the fallback below: with nothing loaded, each lookup would return its
    // source text and the en_US row would still pass.
    QVERIFY(!translator.isEmpty());
    // Falls back to the source text when the catalogue has no entry, as tr() does in the widgets.
    auto t = [&](const char *context, const char *source) {
        const QString text = translator.translate(context, source);
        return text.isNull() ? QString::fromLatin1(source) : text;
    };
    for (const char *context : {"TimePicker", "AMTimePicker"}) {
        QCOMPARE(t(context, "hour"), expected[0]);
        QCOMPARE(t(context, "minute"), expected[1]);
        QCOMPARE(t(context, "second"), expected[2]);
    }
    // The panel matches AM/PM by text: both contexts must agree.
    for (const char *context : {"AMTimePicker", "AMPMFormatter"}) {
        QCOMPARE(t(context, "AM"), expected[3]);
        QCOMPARE(t(context, "PM"), expected[4]);
    }
    // Asks the translator directly, since the fallback in t would hide a missing entry. These two
    // texts must have no translation in any of the tested catalogues.
    QVERIFY(translator.translate("DatePicker", "month").isNull());
    QVERIFY(translator.translate("MonthFormatter", "January").isNull());
}

QTEST_MAIN(tst_PickerStyle)
#include "tst_picker_style.moc"
