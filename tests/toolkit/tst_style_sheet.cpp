/*
 * Exercises the toolkit's style sheet layer with Qt Test: loading and filling sheets, joining
 * several sources into one text, and restyling registered widgets when the theme or the accent
 * colour changes. Data rows come from the slot named after the test plus _data; the test then
 * builds widgets, calls the toolkit and compares the text or palette the widgets end up with. The
 * settings object and the widget registry are shared by the whole process, so init() restores
 * theme and accent before a row runs and cleanup() requires an empty registry afterwards. Sheets
 * needed on disk go into one temporary folder that lives as long as the test object.
 */
#include <QtTest>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"

using namespace lumetta;

// Lets test rows carry pointers to built-in sheets through addColumn and QFETCH. The macro
// specialises a Qt template, so it has to stand at global scope and spell the type with its
// namespace.
Q_DECLARE_METATYPE(const lumetta::SorvelStyleSheet *)

// Style sheet sources, placeholder substitution, the registry and restyling.
class tst_StyleSheet : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these two slots by name and runs them around each data row, not just once per
    // test function.
    void init();
    void cleanup();

    // A test and its rows are paired by name alone: renaming a slot without its _data partner
    // leaves the test running without its rows.
    void builtinSheets_data();
    void builtinSheets();
    void builtinRules_data();
    void builtinRules();
    void ruleOrder_data();
    void ruleOrder();
    void builtinPaths_data();
    void builtinPaths();
    void templateGrammar_data();
    void templateGrammar();
    void placeholdersTakeCurrentShades_data();
    void placeholdersTakeCurrentShades();
    void themeChoosesFileNotColours();
    void readingFiles_data();
    void readingFiles();
    void customSheets();
    void customSheetOfDestroyedWidget();
    void composition();
    void compositionAddRemove_data();
    void compositionAddRemove();

    void registeringTwiceKeepsOneEntry();
    void destroyedWidgetLeavesRegistry();
    void customSheetFollowsRegisteredWidget();
    void addStyleSheet_data();
    void addStyleSheet();
    void setThemeOrderOfSignals_data();
    void setThemeOrderOfSignals();
    void toggleThemeFromAuto();
    void setThemeColor_data();
    void setThemeColor();
    void lazyRestyleOfHiddenWidget();
    void sheetHeldByAnAncestor();
    void failingSheetStopsUpdate();
    void unsavedSettingsStopTheChange_data();
    void unsavedSettingsStopTheChange();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    // Shared by all tests of the run and removed with its contents when the object is destroyed.
    // Files stay behind between rows, so a test that cares whether a file exists has to delete it
    // first.
    QTemporaryDir m_dir;
};

namespace {

// The accent that init() sets. The "unchanged colour" row of setThemeColor_data() repeats this
// value as text and has to follow if it changes.
constexpr const char *kDefaultAccent = "#009faa";
// Holds one placeholder, so the rendered text reveals which accent was in force when a widget was
// last styled.
constexpr const char *kSheet = "QWidget { color: --ThemeColorPrimary; }";

// Made-up shades that make the grammar rows independent of theme and accent. The keys are bare
// names, without the hyphens that introduce a placeholder.
QHash<QString, QString> fixedShades()
{
    return {{QStringLiteral("ThemeColorPrimary"), QStringLiteral("#111111")},
            {QStringLiteral("ThemeColorDark1"), QStringLiteral("#222222")}};
}

// Fills the sheet with the shades current at the moment of the call. Expected values must
// therefore be built after the theme or accent switch they describe, not before it.
QString rendered(const char *qss)
{
    return applyThemeColor(QString::fromLatin1(qss));
}

} // namespace

// Writes the bytes exactly as given, with no text mode, so line ends and invalid UTF-8 survive.
// Returns the full path, or an empty string when the file can't be opened or is written short. An
// older file of the same name is replaced, and the file is closed before the caller sees the path.
QString tst_StyleSheet::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void tst_StyleSheet::init()
{
    // A failure here keeps Qt Test from running the row at all, so tests needn't check the folder
    // themselves.
    QVERIFY(m_dir.isValid());
    // builtinPaths() and toggleThemeFromAuto() set this variable, and a process keeps its
    // environment between rows. It has to go before the theme is set again.
    qunsetenv("CADMORA_SYSTEM_APPEARANCE");
    setTheme(Theme::LIGHT);
    // builtinPaths() is such a test: its DARK rows change the effective theme while the stored
    // mode stays LIGHT.
    qconfig().setTheme(Theme::LIGHT); // a test may have set the effective theme alone
    // The namespace is spelled out because the test slot setThemeColor() hides the toolkit
    // function inside this class. The same holds for addStyleSheet().
    lumetta::setThemeColor(QColor(QLatin1String(kDefaultAccent)));
    QCOMPARE(qconfig().theme(), Theme::LIGHT);
}

// A failure reported here means that the row just finished left a registered widget alive, or that
// an entry outlived its widget.
void tst_StyleSheet::cleanup()
{
    // Every test's widgets are gone by now, and with them their entries.
    QCOMPARE(styleSheetManager().items().size(), 0);
}

// ------------------------------------------------------------------ sources

void tst_StyleSheet::builtinSheets_data()
{
    QTest::addColumn<const SorvelStyleSheet *>("member");
    QTest::addColumn<Theme>("theme");
    // The rows are taken from the toolkit's own list of members, so a newly added sheet is tested
    // in both themes without touching this function.
    for (const SorvelStyleSheet *member : SorvelStyleSheet::members()) {
        QTest::addRow("light/%s", qPrintable(member->value())) << member << Theme::LIGHT;
        QTest::addRow("dark/%s", qPrintable(member->value())) << member << Theme::DARK;
    }
}

// Renders a built-in sheet and checks it in two ways: as text against its unfilled source, and by
// handing it to Qt's parser.
void tst_StyleSheet::builtinSheets()
{
    QFETCH(const SorvelStyleSheet *, member);
    QFETCH(Theme, theme);

    const QString content = member->content(theme);
    QVERIFY(!content.isEmpty());
    const QString sheet = getStyleSheet(*member, theme);
    // A leftover means a placeholder that names no known shade. The check looks for this prefix
    // and not for bare hyphens, because some sheets rightly keep others, such as --slider-hue,
    // after rendering.
    QVERIFY2(!sheet.contains(QLatin1String("--ThemeColor")), qPrintable(sheet));
    // Templating changes the placeholders and nothing else.
    if (!content.contains(QLatin1String("--")))
        QCOMPARE(sheet, content);

    // Qt's own parser accepts the rendered sheet.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Could not parse")));
    QWidget widget;
    widget.setStyleSheet(sheet);
    // The widget is not shown, so polishing is forced here to have Qt apply the sheet; otherwise a
    // parse warning might not come up while the test is watching for it.
    widget.ensurePolished();
}

namespace {

// The rules of a sheet: selector list (blanks collapsed) -> declarations.
QList<QPair<QString, QStringList>> parseRules(const QString &sheet)
{
    // A list of pairs rather than a hash, because ruleOrder() depends on the order in the file and
    // a repeated selector list has to stay visible. For example, "A,\n B { x: 1; y: 2; }" becomes
    // the pair "A, B" and [x: 1, y: 2].
    QList<QPair<QString, QStringList>> rules;
    // Expects flat rules: the selector part is whatever stands before the opening brace and the
    // body ends at the first closing one. A comment ahead of a rule would thus count as part of
    // its selectors.
    static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
    auto it = rule.globalMatch(sheet);
    while (it.hasNext()) {
        const auto match = it.next();
        // Splitting, trimming and joining again gives one spelling whatever the line breaks in the
        // file, so the rows can write a list on one line with a comma and a blank.
        QStringList selectors = match.captured(1).split(QLatin1Char(','));
        for (QString &selector : selectors)
            selector = selector.simplified();
        QStringList declarations;
        // The semicolon after the last declaration leaves an empty piece, which is dropped below.
        for (const QString &d : match.captured(2).split(QLatin1Char(';'))) {
            if (!d.trimmed().isEmpty())
                declarations.append(d.simplified());
        }
        rules.append({selectors.join(QStringLiteral(", ")), declarations});
    }
    return rules;
}

} // namespace

// Each row names a file, a complete selector list and one declaration the matching rule has to
// contain. With present set to false the rule itself must be missing and the declaration is
// ignored.
void tst_StyleSheet::builtinRules_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("selectors");
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<bool>("present");

    QTest::newRow("push button with icon") << "light/button" << "PushButton[hasIcon=true]"
                                           << "padding: 5px 12px 6px 36px" << true;
    QTest::newRow("checked toggle dark text")
        << "dark/button" << "PrimaryPushButton, PrimaryToolButton, ToggleButton:checked, ToggleToolButton:checked"
        << "color: black" << true;
    // Absence refers to the whole selector list: a rule that names this selector among others has
    // a different list and would not count as a match.
    QTest::newRow("no dark primary split pressed") << "dark/button" << "PrimarySplitDropButton:pressed" << "" << false;
    QTest::newRow("compact spin boxes")
        << "light/spin_box" << "CompactSpinBox, CompactDoubleSpinBox, CompactDateEdit, CompactDateTimeEdit, CompactTimeEdit"
        << "padding: 0px 26px 0 10px" << true;
    // The adjacent literals form a single selector list. Its order matters, since the list is
    // compared as one string.
    QTest::newRow("dark spin box cell editor")
        << "dark/spin_box"
        << "SpinBox[transparent=false]:focus, DoubleSpinBox[transparent=false]:focus, DateEdit[transparent=false]:focus, "
           "DateTimeEdit[transparent=false]:focus, TimeEdit[transparent=false]:focus, "
           "CompactSpinBox[transparent=false]:focus, CompactDoubleSpinBox[transparent=false]:focus, "
           "CompactDateEdit[transparent=false]:focus, CompactDateTimeEdit[transparent=false]:focus, "
           "CompactTimeEdit[transparent=false]:focus"
        << "background: rgb(31, 31, 31)" << true;
    QTest::newRow("disabled slider handle") << "light/slider" << "QSlider::handle:horizontal:disabled"
                                            << "border: 5px solid #cccccc" << true;
    QTest::newRow("no dark disabled slider") << "dark/slider" << "QSlider::handle:horizontal:disabled" << "" << false;
    QTest::newRow("picker columns, dark") << "dark/time_picker"
                                          << "#pickerButton[enter=true]:enabled, #pickerButton[hasValue=true]:enabled"
                                          << "color: rgba(255, 255, 255, 1)" << true;
    QTest::newRow("picker columns with value, light") << "light/time_picker" << "#pickerButton[hasValue=true]:enabled"
                                                      << "color: rgb(0, 0, 0)" << true;
    QTest::newRow("acrylic tool tip frame, dark") << "dark/tool_tip" << "ToolTip>#container[transparent=true]"
                                                  << "border: 1px solid rgba(0, 0, 0, 50)" << true;
    QTest::newRow("switch spacing") << "dark/switch_button" << "SwitchButton" << "qproperty-spacing: 12" << true;
    // The placeholders stand here unfilled because the test reads the raw file. The commas of the
    // gradient do no harm: the parser splits only the selector part at commas.
    QTest::newRow("radio indicator gradient")
        << "light/button" << "RadioButton::indicator:checked"
        << "background-color: qradialgradient(spread:pad, cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 "
           "rgb(255, 255, 255), stop:0.5 rgb(255, 255, 255), stop:0.6 --ThemeColorPrimary, stop:1 --ThemeColorPrimary)"
        << true;
    QTest::newRow("command list frame, light") << "light/menu" << "#commandListWidget"
                                               << "border-color: rgb(233, 233, 233)" << true;
    QTest::newRow("no command list frame, dark") << "dark/menu" << "#commandListWidget" << "" << false;
    QTest::newRow("tree branch glyph, dark")
        << "dark/tree_view"
        << "QTreeView::branch:has-children:!has-siblings:closed, QTreeView::branch:closed:has-children:has-siblings"
        << "image: url(:/lumetta/images/tree_view/TreeViewClose_white.svg)" << true;
    QTest::newRow("dark complete button") << "dark/folder_list_dialog" << "QPushButton#completeButton"
                                          << "width: 55px" << true;
    QTest::newRow("brightness groove") << "light/color_dialog" << "QSlider::groove:horizontal"
                                       << "background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, x3:2, "
                                          "y3:0, stop:0 hsv(--slider-hue, --slider-saturation, 0), stop:1 "
                                          "hsv(--slider-hue, --slider-saturation, 255))"
                                       << true;
    QTest::newRow("selected segment, dark") << "dark/pivot" << "SegmentedItem[isSelected=true]:hover, "
                                               "SegmentedItem[isSelected=true]:pressed, "
                                               "SegmentedToolItem[isSelected=true]:hover, "
                                               "SegmentedToolItem[isSelected=true]:pressed"
                                            << "" << false;
    QTest::newRow("tab bar, light") << "light/tab_view" << "TabBar" << "border: none" << true;
    QTest::newRow("tab bar, dark") << "dark/tab_view" << "TabBar" << "background-color: transparent" << true;
    QTest::newRow("tab strip, dark") << "dark/tab_view" << "#view" << "background-color: transparent" << true;
    QTest::newRow("no tab item rule") << "light/tab_view" << "TabItem" << "" << false;
    QTest::newRow("pips pager, light") << "light/pips_pager" << "PipsPager" << "background-color: transparent"
                                       << true;
    QTest::newRow("pips pager, dark") << "dark/pips_pager" << "PipsPager" << "border: none" << true;
    QTest::newRow("flip view, light") << "light/flip_view" << "FlipView" << "border: none" << true;
    QTest::newRow("flip view, dark") << "dark/flip_view" << "FlipView" << "background-color: transparent" << true;
}

void tst_StyleSheet::builtinRules()
{
    QFETCH(QString, file);
    QFETCH(QString, selectors);
    QFETCH(QString, declaration);
    QFETCH(bool, present);

    // Reads the file without filling placeholders, so the expected declarations don't depend on
    // the current accent.
    const auto rules = parseRules(getStyleSheetFromFile(QStringLiteral(":/lumetta/qss/%1.qss").arg(file)));
    // A path that names nothing reads as empty text without an error. Without this check the rows
    // that expect a missing rule would pass on a misspelt file name.
    QVERIFY(!rules.isEmpty());
    // Takes the first rule with this exact list; a later rule repeating the list is not looked at.
    const auto it = std::find_if(rules.cbegin(), rules.cend(), [&](const auto &r) { return r.first == selectors; });
    QCOMPARE(it != rules.cend(), present);
    // The comparison above returns on a mismatch, so at this point present also means that the
    // iterator points at a rule and may be followed.
    if (present)
        QVERIFY2(it->second.contains(declaration), qPrintable(it->second.join(QStringLiteral("; "))));
}

// In Qt style sheets the later of two equally specific rules wins, so moving a rule can change the
// look without changing its text. The rows fix only how a file begins; the rules after that prefix
// are free.
void tst_StyleSheet::ruleOrder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("firstSelectors");

    QTest::newRow("light window") << "light/sorvel_window"
                                  << QStringList{"StackedWidget", "StackedWidget[isTransparent=true]"};
    QTest::newRow("dark window") << "dark/sorvel_window"
                                 << QStringList{"SorvelTitleBar, SplitTitleBar", "StackedWidget[isTransparent=true]"};
    QTest::newRow("menu")
        << "light/menu" << QStringList{"RoundMenu", "MenuActionListWidget"};
}

void tst_StyleSheet::ruleOrder()
{
    QFETCH(QString, file);
    QFETCH(QStringList, firstSelectors);
    const auto rules = parseRules(getStyleSheetFromFile(QStringLiteral(":/lumetta/qss/%1.qss").arg(file)));
    QStringList first;
    // Bounded by both lists, so a sheet with too few rules gives a shorter list and fails in the
    // comparison instead of reading past the end.
    for (qsizetype i = 0; i < firstSelectors.size() && i < rules.size(); ++i)
        first.append(rules.at(i).first);
    QCOMPARE(first, firstSelectors);
}

// The column effective is the theme in force and theme is the argument passed to path(). An
// explicit LIGHT or DARK wins over the theme in force; AUTO resolves to it.
void tst_StyleSheet::builtinPaths_data()
{
    QTest::addColumn<const SorvelStyleSheet *>("member");
    QTest::addColumn<Theme>("effective");
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<QString>("path");

    QTest::newRow("button dark") << &SorvelStyleSheet::BUTTON << Theme::LIGHT << Theme::DARK
                                 << ":/lumetta/qss/dark/button.qss";
    QTest::newRow("window light") << &SorvelStyleSheet::SORVEL_WINDOW << Theme::DARK << Theme::LIGHT
                                  << ":/lumetta/qss/light/sorvel_window.qss";
    QTest::newRow("auto while dark") << &SorvelStyleSheet::MENU << Theme::DARK << Theme::AUTO
                                     << ":/lumetta/qss/dark/menu.qss";
    QTest::newRow("auto while light") << &SorvelStyleSheet::NAVIGATION_INTERFACE << Theme::LIGHT << Theme::AUTO
                                      << ":/lumetta/qss/light/navigation_interface.qss";
}

void tst_StyleSheet::builtinPaths()
{
    QFETCH(const SorvelStyleSheet *, member);
    QFETCH(Theme, effective);
    QFETCH(Theme, theme);
    QFETCH(QString, path);

    // The system would answer light: AUTO must read the effective theme instead.
    qputenv("CADMORA_SYSTEM_APPEARANCE", "Light");
    // Changes the effective theme alone, leaving the stored mode as init() set it, so the two can
    // differ while path() is asked.
    qconfig().setTheme(effective);
    QCOMPARE(member->path(theme), path);
    // Asking for a path must not detect the theme afresh: in the row "auto while dark" that would
    // turn DARK into LIGHT, because the variable above says Light.
    QCOMPARE(qconfig().theme(), effective);
}

// The rows spell out the placeholder grammar: two hyphens, then a name that may be wrapped in
// braces. Text that doesn't form a known placeholder passes through unchanged, so sheets may hold
// other double hyphens.
void tst_StyleSheet::templateGrammar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("name") << "a: --ThemeColorPrimary;" << "a: #111111;";
    QTest::newRow("braced") << "a: --{ThemeColorDark1};" << "a: #222222;";
    // The name ends at the first character that can't belong to it, here the comma and the closing
    // bracket.
    QTest::newRow("in a gradient") << "stop:0.6 --ThemeColorPrimary, stop:1 --ThemeColorDark1)"
                                   << "stop:0.6 #111111, stop:1 #222222)";
    QTest::newRow("other letter case stays") << "--themeColorPrimary" << "--themeColorPrimary";
    // The longest possible name is looked up. "ThemeColorPrimary2" is not a key, and the shorter
    // name inside it is not tried instead.
    QTest::newRow("longer name stays") << "--ThemeColorPrimary2 --ThemeColorPrimary_x"
                                       << "--ThemeColorPrimary2 --ThemeColorPrimary_x";
    QTest::newRow("unknown name stays") << "hsv(--slider-hue, --slider-saturation, 0)"
                                        << "hsv(--slider-hue, --slider-saturation, 0)";
    // A doubled delimiter is an escape and yields one literal delimiter.
    QTest::newRow("four hyphens become two") << "a----b" << "a--b";
    // Of the six hyphens the first four are the escape and give "--"; the last two open a
    // placeholder, which gives "#111111".
    QTest::newRow("escaped then name") << "------ThemeColorPrimary" << "--#111111";
    QTest::newRow("unclosed brace stays") << "--{ThemeColorPrimary" << "--{ThemeColorPrimary";
    QTest::newRow("digit first stays") << "--1ThemeColorPrimary" << "--1ThemeColorPrimary";
    QTest::newRow("delimiter at the end stays") << "margin: 0 --" << "margin: 0 --";
    // The first two hyphens are taken as a delimiter and the third can't begin a name, so
    // everything stays. The scan doesn't start over at the second hyphen, which would have given
    // "-#111111".
    QTest::newRow("three hyphens") << "---ThemeColorPrimary" << "---ThemeColorPrimary";
    QTest::newRow("single hyphens untouched") << "margin: -9px 0" << "margin: -9px 0";
}

void tst_StyleSheet::templateGrammar()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Substitutes from a given table, where applyThemeColor() uses the shades of the current theme
    // and accent.
    QCOMPARE(QssTemplate(text).substitute(fixedShades()), expected);
}

void tst_StyleSheet::placeholdersTakeCurrentShades_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<QColor>("accent");
    QTest::newRow("light, default accent") << Theme::LIGHT << QColor(QLatin1String(kDefaultAccent));
    QTest::newRow("dark, default accent") << Theme::DARK << QColor(QLatin1String(kDefaultAccent));
    QTest::newRow("light, red accent") << Theme::LIGHT << QColor(200, 30, 40);
    QTest::newRow("dark, purple accent") << Theme::DARK << QColor(0x88, 0x44, 0xcc);
}

// Sets theme and accent, then builds one text that names every shade and the result expected for
// it, so a shade missing from the substitution shows up as an unfilled name.
void tst_StyleSheet::placeholdersTakeCurrentShades()
{
    QFETCH(Theme, theme);
    QFETCH(QColor, accent);
    setTheme(theme);
    lumetta::setThemeColor(accent);

    QString text;
    QString expected;
    for (const ThemeColor shade : themeColorMembers()) {
        // value() gives the name used in a placeholder and name() the colour it stands for at the
        // moment. The semicolon ends the name before the next placeholder begins.
        text += QStringLiteral("--%1;").arg(value(shade));
        expected += name(shade) + QLatin1Char(';');
        // Six lower-case digits without alpha, the form QColor::name() gives by default.
        QVERIFY(QRegularExpression(QStringLiteral("^#[0-9a-f]{6}$")).match(name(shade)).hasMatch());
    }
    QCOMPARE(applyThemeColor(text), expected);
    // The primary shade is the theme colour itself, in the dark rows as well as the light ones.
    QCOMPARE(applyThemeColor(QStringLiteral("--ThemeColorPrimary")), themeColor().name());
}

void tst_StyleSheet::themeChoosesFileNotColours()
{
    // The dark file, rendered while the light theme is current, takes the light shades.
    const QString dark = getStyleSheet(SorvelStyleSheet::BUTTON, Theme::DARK);
    // The theme argument picks the file, while the shades come from the theme in force. Both sides
    // agree only if getStyleSheet() doesn't also use its argument to choose the colours.
    QCOMPARE(dark, applyThemeColor(SorvelStyleSheet::BUTTON.content(Theme::DARK)));
    QVERIFY(dark.contains(name(ThemeColor::PRIMARY)));
    QVERIFY(dark.contains(QLatin1String("color: white")));
    // content() hands out the text with its placeholders still in it; filling is a later step.
    QVERIFY(SorvelStyleSheet::BUTTON.content().contains(QLatin1String("--ThemeColorPrimary")));
}

// A file either decodes completely as UTF-8 or raises an error; no row accepts partly decoded
// text. An empty file is valid and gives empty text.
void tst_StyleSheet::readingFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("text");

    // Line ends must come through as they are, without conversion to a single line feed.
    QTest::newRow("plain") << QByteArray("A {\r\n}\r\n") << true << "A {\r\n}\r\n";
    QTest::newRow("utf-8") << QByteArray("/* \xc3\xa9 */") << true << QString::fromUtf8("/* \xc3\xa9 */");
    QTest::newRow("empty") << QByteArray() << true << "";
    // The byte 0xff occurs in no UTF-8 sequence.
    QTest::newRow("invalid byte") << QByteArray("A { color: \xff; }") << false << "";
    // These two bytes begin a three-byte sequence whose last byte is absent. No single byte is
    // wrong, so the reader has to check for an unfinished sequence at the end as well.
    QTest::newRow("sequence cut at the end") << QByteArray("A \xe2\x82") << false << "";
}

void tst_StyleSheet::readingFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(QString, text);

    // All rows reuse this name; writeFile() replaces the content left by the row before.
    const QString path = writeFile(QStringLiteral("read.qss"), bytes);
    QVERIFY(!path.isEmpty());
    if (valid) {
        QCOMPARE(getStyleSheetFromFile(path), text);
        // The filled text equals the raw one because none of the rows contains a placeholder.
        QCOMPARE(getStyleSheet(path), text);
    } else {
        // The decoding error has to reach the caller through both functions. If it were swallowed,
        // a damaged file would look like an empty sheet.
        QVERIFY_THROWS_EXCEPTION(StyleSheetDecodeError, getStyleSheetFromFile(path));
        QVERIFY_THROWS_EXCEPTION(StyleSheetDecodeError, getStyleSheet(path));
    }
    // A path that names nothing reads as empty, with no error.
    QCOMPARE(getStyleSheet(m_dir.filePath(QStringLiteral("missing.qss"))), QString());
    QCOMPARE(getStyleSheet(QStringLiteral(":/lumetta/qss/light/missing.qss")), QString());
}

void tst_StyleSheet::customSheets()
{
    QWidget widget;
    CustomStyleSheet source(&widget);
    // The text of a custom sheet comes from its widget and not from a file, so its path is empty
    // in both themes.
    QCOMPARE(source.path(Theme::LIGHT), QString());
    QCOMPARE(source.path(Theme::DARK), QString());

    // The setters return the source itself, which allows chained calls; comparing addresses rules
    // out a returned copy.
    QCOMPARE(&source.setLightStyleSheet(QStringLiteral("L")), &source);
    QCOMPARE(source.content(Theme::LIGHT), QStringLiteral("L"));
    // Setting the light text alone leaves the dark one empty: there is no fallback from one theme
    // to the other.
    QCOMPARE(source.content(Theme::DARK), QString());
    QCOMPARE(source.content(), QStringLiteral("L")); // AUTO: the light theme is current

    QCOMPARE(&source.setCustomStyleSheet(QStringLiteral("L2"), QStringLiteral("D2")), &source);
    // The texts live on the widget: another source of the same widget reads them.
    const CustomStyleSheet other(&widget);
    QCOMPARE(other.lightStyleSheet(), QStringLiteral("L2"));
    QCOMPARE(other.darkStyleSheet(), QStringLiteral("D2"));
    // The texts are ordinary dynamic properties under these public keys, so code that sets the
    // properties directly reaches the same storage.
    QCOMPARE(widget.property(CustomStyleSheet::LIGHT_QSS_KEY).toString(), QStringLiteral("L2"));
    QCOMPARE(widget.property(CustomStyleSheet::DARK_QSS_KEY).toString(), QStringLiteral("D2"));
    // A composition may join several files and has no path of its own; it can be asked for content
    // only.
    QVERIFY_THROWS_EXCEPTION(NotImplementedError, StyleSheetCompose().path());
}

void tst_StyleSheet::customSheetOfDestroyedWidget()
{
    auto *widget = new QWidget;
    // The source can be const although texts are set through it, since the setters change the
    // widget and not the source.
    const CustomStyleSheet source(widget);
    source.setCustomStyleSheet(QStringLiteral("L"), QStringLiteral("D"));
    delete widget;
    // The source notices that its widget is gone and reports null. From then on the setters do
    // nothing but return the source, and the texts read as empty.
    QCOMPARE(source.widget(), nullptr);
    QCOMPARE(&source.setLightStyleSheet(QStringLiteral("X")), &source);
    QCOMPARE(source.lightStyleSheet(), QString());
    QCOMPARE(source.content(Theme::DARK), QString());
    // Two custom sources whose widgets are gone are equal.
    QVERIFY(source.equals(CustomStyleSheet(nullptr)));
}

// A composition joins the contents of its sources in order, with a line feed between neighbours.
// It asks them again on each call, so changes to a source appear without rebuilding it.
void tst_StyleSheet::composition()
{
    QWidget widget;
    const QString menu = SorvelStyleSheet::MENU.content(Theme::LIGHT);
    StyleSheetCompose compose({SorvelStyleSheet::MENU.handle(), std::make_shared<CustomStyleSheet>(&widget)});
    // The custom part is still empty, yet its separator is written. This is where the trailing
    // line feed expected in the registry tests comes from.
    QCOMPARE(compose.content(Theme::LIGHT), menu + QLatin1Char('\n'));
    QCOMPARE(StyleSheetCompose().content(), QString());

    // A temporary source is enough: the texts land on the widget, where the source already inside
    // the composition finds them.
    CustomStyleSheet(&widget).setCustomStyleSheet(QStringLiteral("L --ThemeColorPrimary"), QStringLiteral("D"));
    QCOMPARE(compose.content(Theme::DARK), SorvelStyleSheet::MENU.content(Theme::DARK) + QStringLiteral("\nD"));
    // Parts are joined unfilled; getStyleSheet fills the whole.
    QVERIFY(compose.content(Theme::LIGHT).endsWith(QLatin1String("\nL --ThemeColorPrimary")));
    QVERIFY(getStyleSheet(compose, Theme::LIGHT).endsWith(QLatin1String("\nL ") + name(ThemeColor::PRIMARY)));
}

void tst_StyleSheet::compositionAddRemove_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("expected");

    // The composition starts as [file, custom(widget)].
    QTest::newRow("new member appended") << "add member" << QStringList{"file", "custom", "member"};
    QTest::newRow("member already present") << "add member twice" << QStringList{"file", "custom", "member"};
    QTest::newRow("the composition itself") << "add self" << QStringList{"file", "custom"};
    QTest::newRow("second custom sheet of the widget") << "add custom" << QStringList{"file", "custom"};
    QTest::newRow("custom sheet of another widget") << "add other custom" << QStringList{"file", "custom", "custom"};
    // File sources are compared by identity, not by path, so a second object for the same path
    // counts as new. Custom sheets, in contrast, are equal when they belong to the same widget.
    QTest::newRow("second file of the same path") << "add same path" << QStringList{"file", "custom", "file"};
    // The object passed for removal is a different one with the same path, so nothing matches and
    // the list stays as it was.
    QTest::newRow("remove absent file of the same path") << "remove same path" << QStringList{"file", "custom"};
    QTest::newRow("remove custom by equality") << "remove custom" << QStringList{"file"};
    // This row starts from [custom, file, custom]; removing one custom sheet leaves [file,
    // custom].
    QTest::newRow("remove takes the first equal only") << "remove custom of two" << QStringList{"file", "custom"};
}

void tst_StyleSheet::compositionAddRemove()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, expected);

    QWidget widget;
    QWidget otherWidget;
    const QString path = QStringLiteral(":/lumetta/qss/light/menu.qss");
    // Kept by the test so that the last check can tell this very object from another one with the
    // same path.
    const StyleSheetPtr file = std::make_shared<StyleSheetFile>(path);
    auto compose = std::make_shared<StyleSheetCompose>(
        QList<StyleSheetPtr>{file, std::make_shared<CustomStyleSheet>(&widget)});

    if (operation == QLatin1String("add member")) {
        compose->add(SorvelStyleSheet::MENU.handle());
    } else if (operation == QLatin1String("add member twice")) {
        compose->add(SorvelStyleSheet::MENU.handle());
        compose->add(SorvelStyleSheet::MENU.handle());
    } else if (operation == QLatin1String("add self")) {
        // The composition has to refuse itself, or content() would call itself without end and the
        // shared pointers would form a cycle.
        compose->add(compose);
    } else if (operation == QLatin1String("add custom")) {
        compose->add(std::make_shared<CustomStyleSheet>(&widget));
    } else if (operation == QLatin1String("add other custom")) {
        compose->add(std::make_shared<CustomStyleSheet>(&otherWidget));
    } else if (operation == QLatin1String("add same path")) {
        compose->add(std::make_shared<StyleSheetFile>(path));
    } else if (operation == QLatin1String("remove same path")) {
        compose->remove(std::make_shared<StyleSheetFile>(path));
    } else if (operation == QLatin1String("remove custom")) {
        compose->remove(std::make_shared<CustomStyleSheet>(&widget));
    } else if (operation == QLatin1String("remove custom of two")) {
        // Replaces the composition with one that holds two equal custom sheets. The constructor
        // keeps both; add() is what refuses an equal source.
        compose = std::make_shared<StyleSheetCompose>(QList<StyleSheetPtr>{
            std::make_shared<CustomStyleSheet>(&widget), file, std::make_shared<CustomStyleSheet>(&widget)});
        compose->remove(std::make_shared<CustomStyleSheet>(&widget));
    }

    QStringList kinds;
    for (const StyleSheetPtr &source : compose->sources()) {
        if (dynamic_cast<const CustomStyleSheet *>(source.get()))
            kinds.append(QStringLiteral("custom"));
        else if (dynamic_cast<const StyleSheetFile *>(source.get()))
            kinds.append(QStringLiteral("file"));
        else if (source.get() == &SorvelStyleSheet::MENU)
            kinds.append(QStringLiteral("member"));
    }
    QCOMPARE(kinds, expected);
    // The list of kinds can't tell two files apart, so this makes sure that the first file is
    // still the original object.
    QCOMPARE(compose->sources().constFirst().get() == file.get(), expected.constFirst() == QLatin1String("file"));
}

// ------------------------------------------------------------------ registry

void tst_StyleSheet::registeringTwiceKeepsOneEntry()
{
    QWidget widget;
    const QString path = writeFile(QStringLiteral("a.qss"), kSheet);
    setStyleSheet(&widget, path);
    // Registering again swaps the base source at position 0 and keeps the custom sheet behind it.
    // Styles don't pile up; that is what addStyleSheet() is for.
    setStyleSheet(&widget, SorvelStyleSheet::LABEL);

    QCOMPARE(styleSheetManager().items().size(), 1);
    // The watchers are children of the widget. Registering a second time must reuse them, or the
    // same change would be handled twice.
    QCOMPARE(widget.findChildren<CustomStyleSheetWatcher *>().size(), 1);
    QCOMPARE(widget.findChildren<DirtyStyleSheetWatcher *>().size(), 1);
    const auto compose = styleSheetManager().source(&widget);
    QCOMPARE(compose->sources().size(), 2);
    // Built-in sheets are single shared objects, so comparing addresses is enough. The cast brings
    // both pointers to the base type.
    QCOMPARE(compose->sources().at(0).get(), static_cast<const StyleSheetBase *>(&SorvelStyleSheet::LABEL));
    QVERIFY(compose->sources().at(1)->equals(CustomStyleSheet(&widget)));
    // setStyleSheet() sets the text of the given source alone, without the line feed of the empty
    // custom part. A later restyle sets the whole composition and adds it; several tests tell the
    // two apart that way.
    QCOMPARE(widget.styleSheet(), getStyleSheet(SorvelStyleSheet::LABEL));

    // An unregistered widget: an empty composition, and still no entry.
    QWidget stranger;
    // Asking for the source of an unknown widget is harmless: the result can be dereferenced,
    // renders as empty text and leaves no entry behind.
    QCOMPARE(getStyleSheet(*styleSheetManager().source(&stranger)), QString());
    QVERIFY(!styleSheetManager().contains(&stranger));
    // With the last argument false the widget is styled once and stays outside the registry, so
    // later theme changes won't reach it.
    setStyleSheet(&stranger, path, Theme::AUTO, false);
    QVERIFY(!styleSheetManager().contains(&stranger));
    QCOMPARE(stranger.styleSheet(), rendered(kSheet));
}

void tst_StyleSheet::destroyedWidgetLeavesRegistry()
{
    // On the heap, so that it can be destroyed while the other widget stays registered.
    auto *first = new QWidget;
    QWidget second;
    setStyleSheet(first, SorvelStyleSheet::BUTTON);
    setStyleSheet(&second, SorvelStyleSheet::BUTTON);
    QCOMPARE(styleSheetManager().items().size(), 2);

    delete first;
    QCOMPARE(styleSheetManager().items().size(), 1);
    QCOMPARE(styleSheetManager().items().constFirst().first.data(), &second);
    // This restyle walks the registry after the deletion; an entry left for the dead widget would
    // be touched here.
    QVERIFY(setTheme(Theme::DARK));
    QCOMPARE(second.styleSheet(), getStyleSheet(*styleSheetManager().source(&second), Theme::DARK));
}

void tst_StyleSheet::customSheetFollowsRegisteredWidget()
{
    const QString path = writeFile(QStringLiteral("s.qss"), kSheet);
    QWidget registered;
    setStyleSheet(&registered, path);
    QCOMPARE(registered.styleSheet(), rendered(kSheet));

    // Setting texts on a registered widget restyles it at once, without a call to
    // updateStyleSheet(), and fills placeholders in the custom text too.
    setCustomStyleSheet(&registered, QStringLiteral("QLabel { color: --ThemeColorDark1; }"), QStringLiteral("QLabel { color: red; }"));
    QCOMPARE(registered.styleSheet(), rendered(kSheet) + QLatin1Char('\n') + rendered("QLabel { color: --ThemeColorDark1; }"));

    // Every later update sets the same text again; the dark theme takes the dark text.
    QVERIFY(updateStyleSheet());
    QCOMPARE(registered.styleSheet(), rendered(kSheet) + QLatin1Char('\n') + rendered("QLabel { color: --ThemeColorDark1; }"));
    QVERIFY(setTheme(Theme::DARK));
    QCOMPARE(registered.styleSheet(), rendered(kSheet) + QStringLiteral("\nQLabel { color: red; }"));

    // An unregistered widget only stores the texts.
    QWidget plain;
    plain.setStyleSheet(QStringLiteral("A"));
    setCustomStyleSheet(&plain, QStringLiteral("L"), QStringLiteral("D"));
    QCOMPARE(plain.styleSheet(), QStringLiteral("A"));
    QCOMPARE(CustomStyleSheet(&plain).darkStyleSheet(), QStringLiteral("D"));
    QVERIFY(!styleSheetManager().contains(&plain));
}

// The column registered says whether the widget already got its base sheet through the registry,
// and reg is the argument passed to addStyleSheet(). The last column counts the sources the
// registry holds afterwards, which is 0 for an unknown widget.
void tst_StyleSheet::addStyleSheet_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("reg");
    QTest::addColumn<int>("times");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("sources");

    // BASE stands for the base sheet rendered with the shades of the test's moment.
    const QString base = QStringLiteral("BASE");
    const QString extra = QStringLiteral("QLabel { color: blue; }");
    // The sources are base, the empty custom sheet and extra. Two separators around the empty
    // middle part give the two line feeds.
    QTest::newRow("registered, added once") << true << true << 1 << base + "\n" + "\n" + extra << 3;
    // Each call with a path makes a new file source, and those are equal only to themselves, so
    // the same file is held and rendered twice.
    QTest::newRow("registered, same path twice") << true << true << 2 << base + "\n" + "\n" + extra + "\n" + extra << 4;
    QTest::newRow("unregistered, no registering") << false << false << 1 << "A\n" + extra << 0;
    // The extra text is appended to what the widget shows now, which lacks the empty custom part,
    // hence one line feed. The composition keeps its 2 sources.
    QTest::newRow("registered, no registering") << true << false << 1 << base + "\n" + extra << 2;
}

void tst_StyleSheet::addStyleSheet()
{
    QFETCH(bool, registered);
    QFETCH(bool, reg);
    QFETCH(int, times);
    QFETCH(QString, expected);
    QFETCH(int, sources);
    // Filled in here and not in the rows, because the _data slot runs before init() has set theme
    // and accent for the row.
    expected.replace(QLatin1String("BASE"), rendered(kSheet));

    const QString path = writeFile(QStringLiteral("base.qss"), kSheet);
    const QString extra = writeFile(QStringLiteral("extra.qss"), "QLabel { color: blue; }");
    QWidget widget;
    if (registered)
        setStyleSheet(&widget, path);
    else
        widget.setStyleSheet(QStringLiteral("A"));

    for (int i = 0; i < times; ++i)
        lumetta::addStyleSheet(&widget, extra, Theme::AUTO, reg);
    QCOMPARE(widget.styleSheet(), expected);
    QCOMPARE(styleSheetManager().contains(&widget), registered || reg);
    QCOMPARE(int(styleSheetManager().source(&widget)->sources().size()), sources);

    // A source already held renders the same text: the sheet is left alone.
    if (registered && reg) {
        // The added blanks serve as a mark: a newly set sheet would wipe them out, so they show
        // whether the toolkit touched the widget.
        widget.setStyleSheet(widget.styleSheet() + QStringLiteral("  \n"));
        const QString before = widget.styleSheet();
        lumetta::addStyleSheet(&widget, SorvelStyleSheet::MENU);
        lumetta::addStyleSheet(&widget, SorvelStyleSheet::MENU);
        QVERIFY(widget.styleSheet() != before);
        const QString withMenu = widget.styleSheet();
        // The mark goes on after the menu sheet is already held, so the add below has to recognise
        // the source and leave the text alone.
        widget.setStyleSheet(withMenu + QStringLiteral("\n\n"));
        lumetta::addStyleSheet(&widget, SorvelStyleSheet::MENU);
        QCOMPARE(widget.styleSheet(), withMenu + QStringLiteral("\n\n"));
    }
    // The next restyle sets the registered composition again.
    QVERIFY(updateStyleSheet());
    // In the row "registered, no registering" this is where the extra text disappears, since the
    // composition never contained it. An unregistered widget keeps its text because the restyle
    // doesn't know it.
    if (registered)
        QCOMPARE(widget.styleSheet(), getStyleSheet(*styleSheetManager().source(&widget)));
    else
        QCOMPARE(widget.styleSheet(), expected);
}

// An event is the signal's name plus the sheet the widget wore when it fired: themeChanged still
// finds the old sheet and themeChangedFinished the new one.
void tst_StyleSheet::setThemeOrderOfSignals_data()
{
    QTest::addColumn<Theme>("from");
    QTest::addColumn<Theme>("to");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("light to dark, saved") << Theme::LIGHT << Theme::DARK << true
                                          << QStringList{"themeChanged:old", "finished:new"};
    QTest::newRow("dark to light") << Theme::DARK << Theme::LIGHT << false
                                   << QStringList{"themeChanged:old", "finished:new"};
    // Without a change of mode themeChanged stays silent, but the widgets are restyled and the
    // final signal still comes. The sheet counts as new even here, because the restyle adds the
    // line feed of the empty custom part.
    QTest::newRow("mode unchanged") << Theme::DARK << Theme::DARK << true << QStringList{"finished:new"};
}

void tst_StyleSheet::setThemeOrderOfSignals()
{
    QFETCH(Theme, from);
    QFETCH(Theme, to);
    QFETCH(bool, save);
    QFETCH(QStringList, events);

    const QString settings = m_dir.filePath(QStringLiteral("settings/config.json"));
    // Rows share this path, so a file saved by an earlier row would spoil the check at the end.
    QFile::remove(settings);
    // The starting theme is set before the settings file is named, so this step can't create the
    // file whose existence is checked later.
    setTheme(from);
    qconfig().setFile(settings);

    QWidget widget;
    setStyleSheet(&widget, SorvelStyleSheet::BUTTON);
    const QString oldSheet = widget.styleSheet();
    // Rendered with the shades that the new theme will give.
    QHash<QString, QString> shades;
    // The shades are worked out for the target theme by passing the dark flag explicitly; name()
    // would give those of the theme still in force.
    for (const ThemeColor shade : themeColorMembers())
        shades.insert(value(shade), themeColorShade(shade, qconfig().get(qconfig().themeColor).value<QColor>(), to == Theme::DARK).name());
    const QString newSheet = QssTemplate(SorvelStyleSheet::BUTTON.content(to)).substitute(shades) + QLatin1Char('\n');

    QStringList seen;
    // Evaluated when a signal arrives, so it reports the widget's sheet at that instant.
    auto state = [&] {
        return widget.styleSheet() == oldSheet ? QStringLiteral("old")
             : widget.styleSheet() == newSheet ? QStringLiteral("new")
                                               : QStringLiteral("other");
    };
    QList<Theme> themes;
    const auto c1 = connect(&qconfig(), &QConfig::themeChanged, this, [&](Theme t) {
        themes.append(t);
        seen.append(QStringLiteral("themeChanged:") + state());
    });
    const auto c2 = connect(&qconfig(), &QConfig::themeChangedFinished, this,
                            [&] { seen.append(QStringLiteral("finished:") + state()); });

    QVERIFY(setTheme(to, save));
    // The lambdas refer to local variables while the test object outlives this function, so the
    // connections must end before it returns.
    disconnect(c1);
    disconnect(c2);
    // Done ahead of the comparisons, since a failing one returns at once and would leave the
    // shared settings tied to this row's file.
    qconfig().setFile(QString());

    QCOMPARE(state(), QStringLiteral("new"));
    QCOMPARE(seen, events);
    if (!themes.isEmpty())
        QCOMPARE(themes, QList<Theme>{to});
    QCOMPARE(qconfig().theme(), to);
    // Only a change of mode writes the file.
    QCOMPARE(QFile::exists(settings), save && from != to);
}

void tst_StyleSheet::toggleThemeFromAuto()
{
    // Has to be set before AUTO is chosen, since this is what AUTO resolves from.
    qputenv("CADMORA_SYSTEM_APPEARANCE", "Dark");
    QVERIFY(setTheme(Theme::AUTO));
    QVERIFY(isDarkTheme());
    // Toggling starts from the effective theme and stores an explicit mode: AUTO resolved to dark
    // becomes LIGHT, then DARK. It doesn't go back to AUTO.
    QVERIFY(toggleTheme());
    QCOMPARE(qconfig().get(qconfig().themeMode).value<Theme>(), Theme::LIGHT);
    QVERIFY(!isDarkTheme());
    QVERIFY(toggleTheme());
    QCOMPARE(qconfig().get(qconfig().themeMode).value<Theme>(), Theme::DARK);
}

// The column form selects the overload to call: a QColor, a global colour, a QString or a string
// literal. The stored colour is compared through QColor::name(), which leaves out alpha.
void tst_StyleSheet::setThemeColor_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("changedSignals");

    QTest::newRow("QColor") << "color" << "#c81e28" << "#c81e28" << 1;
    QTest::newRow("global colour") << "global" << "" << "#ff0000" << 1;
    QTest::newRow("text") << "text" << "#336699" << "#336699" << 1;
    QTest::newRow("literal") << "literal" << "" << "#3366aa" << 1;
    // In the eight-digit form the alpha value comes first, so 80 is the alpha and 336699 the
    // colour.
    QTest::newRow("text with alpha first") << "text" << "#80336699" << "#336699" << 1;
    // Equal to the accent set by init(), so no change is signalled.
    QTest::newRow("unchanged colour") << "text" << "#009faa" << "#009faa" << 0;
    QTest::newRow("text naming no colour") << "text" << "not a colour" << "#009faa" << 1;
}

void tst_StyleSheet::setThemeColor()
{
    QFETCH(QString, form);
    QFETCH(QString, colour);
    QFETCH(QString, stored);
    QFETCH(int, changedSignals);

    const QString path = writeFile(QStringLiteral("accent.qss"), kSheet);
    QWidget widget;
    setStyleSheet(&widget, path);
    // A marker text: if it is gone after the call, the widget was restyled.
    widget.setStyleSheet(QStringLiteral("stale"));

    // The colour signal is watched on target(), while themeChangedFinished is watched on the
    // config object itself.
    QSignalSpy changed(qconfig().target(), &QConfig::themeColorChanged);
    QSignalSpy finished(&qconfig(), &QConfig::themeChangedFinished);
    if (form == QLatin1String("color"))
        QVERIFY(lumetta::setThemeColor(QColor(colour)));
    else if (form == QLatin1String("global"))
        QVERIFY(lumetta::setThemeColor(Qt::red));
    else if (form == QLatin1String("literal"))
        QVERIFY(lumetta::setThemeColor("#3366aa"));
    else
        QVERIFY(lumetta::setThemeColor(colour));

    QCOMPARE(qconfig().get(qconfig().themeColor).value<QColor>().name(), stored);
    QCOMPARE(changed.size(), changedSignals);
    // An accent change restyles widgets without announcing a finished theme change; that signal
    // belongs to setTheme().
    QCOMPARE(finished.size(), 0);
    // Restyled even when the colour did not change.
    QCOMPARE(widget.styleSheet(), rendered(kSheet) + QLatin1Char('\n'));
    // Guards against both sides of the comparison above being equally unfilled.
    QVERIFY(widget.styleSheet().contains(name(ThemeColor::PRIMARY)));
}

void tst_StyleSheet::lazyRestyleOfHiddenWidget()
{
    // An empty base sheet keeps the expected texts short: base, line feed and custom text give
    // "\nL" or "\nD".
    const QString path = writeFile(QStringLiteral("lazy.qss"), "");
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *shown = new QWidget;
    auto *page = new QWidget; // a page that is not shown
    auto *onPage = new QWidget(page);
    layout->addWidget(shown);
    layout->addWidget(page);
    page->hide();
    window.resize(200, 200);
    window.show();
    // The lazy mode depends on what is visible, so the window has to be on screen before the first
    // switch.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    setStyleSheet(shown, path);
    setStyleSheet(onPage, path);
    setCustomStyleSheet(shown, QStringLiteral("L"), QStringLiteral("D"));
    setCustomStyleSheet(onPage, QStringLiteral("L"), QStringLiteral("D"));
    QCOMPARE(onPage->styleSheet(), QStringLiteral("\nL"));

    // Two switches while hidden: only the theme current at the paint counts.
    QVERIFY(setTheme(Theme::DARK, false, true));
    // The last argument of setTheme() asks for a lazy restyle: the visible widget changes at once,
    // while the one on the hidden page keeps its sheet and is only marked as dirty.
    QCOMPARE(shown->styleSheet(), QStringLiteral("\nD"));
    QCOMPARE(onPage->styleSheet(), QStringLiteral("\nL"));
    QCOMPARE(onPage->property("dirty-qss").toBool(), true);
    // A widget restyled at once doesn't get the property at all, which is why validity is checked
    // here and not the value.
    QCOMPARE(shown->property("dirty-qss").isValid(), false);
    QVERIFY(setTheme(Theme::LIGHT, false, true));
    QVERIFY(setTheme(Theme::DARK, false, true));
    QCOMPARE(onPage->styleSheet(), QStringLiteral("\nL"));

    page->show();
    // The pending restyle comes with a paint event, so the event loop has to run until the mark is
    // cleared.
    QTRY_COMPARE(onPage->property("dirty-qss").toBool(), false);
    QCOMPARE(onPage->styleSheet(), QStringLiteral("\nD"));
}

// Children that gave up their own copy are styled by the one their ancestor
// holds, through accent changes, until a custom text of their own comes.
void tst_StyleSheet::sheetHeldByAnAncestor()
{
    const QString path = writeFile(QStringLiteral("family.qss"), "QLabel { color: --ThemeColorPrimary; }");
    // Holder and labels use this one object, because file sources are equal only to themselves. A
    // second object for the same path would not be recognised as the sheet the ancestor holds.
    const auto family = std::make_shared<const StyleSheetFile>(path);
    QWidget window;
    auto *holder = new QWidget(&window);
    auto *layout = new QVBoxLayout(holder);
    lumetta::addStyleSheet(holder, *family);
    QList<QLabel *> labels;
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(QStringLiteral("x"));
        setStyleSheet(label, *family);
        // Gives up both the label's own text and its registry entry, as checked below. The label
        // has no parent yet; adding it to the layout makes it a child of the holder, whose sheet
        // then reaches it through Qt's cascade.
        useAncestorStyleSheet(label);
        layout->addWidget(label);
        labels << label;
    }
    auto *outsider = new QWidget(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The search begins at the widget itself and climbs through its parents. It gives null for a
    // widget outside the holder's branch and for a sheet that no ancestor holds.
    QCOMPARE(styleSheetHolder(labels.first(), *family), holder);
    QCOMPARE(styleSheetHolder(holder, *family), holder);
    QCOMPARE(styleSheetHolder(outsider, *family), nullptr);
    QCOMPARE(styleSheetHolder(labels.first(), SorvelStyleSheet::BUTTON), nullptr);
    // Qt's style sheet engine writes a rule's colour into the widget's palette, so this shows
    // which rule really took effect even for a label with no sheet of its own.
    const auto colour = [](QLabel *label) { return label->palette().color(QPalette::WindowText).name(); };
    for (QLabel *label : std::as_const(labels)) {
        QVERIFY(label->styleSheet().isEmpty());
        QVERIFY(!styleSheetManager().contains(label));
        QCOMPARE(colour(label), QString::fromLatin1(kDefaultAccent));
    }

    // Only the holder is registered now; the labels follow because Qt passes its new sheet down to
    // them.
    QVERIFY(lumetta::setThemeColor(QColor(0x33, 0x66, 0xaa)));
    for (QLabel *label : std::as_const(labels))
        QTRY_COMPARE(colour(label), QStringLiteral("#3366aa"));

    setCustomStyleSheet(labels.first(), QStringLiteral("QLabel { color: #102030; }"),
                        QStringLiteral("QLabel { color: #102030; }"));
    // A custom text brings the label back into the registry with a sheet of its own. Its siblings
    // keep following the holder.
    QVERIFY(styleSheetManager().contains(labels.first()));
    QTRY_COMPARE(colour(labels.first()), QStringLiteral("#102030"));
    QCOMPARE(colour(labels.last()), QStringLiteral("#3366aa"));
}

void tst_StyleSheet::failingSheetStopsUpdate()
{
    const QString good = writeFile(QStringLiteral("good.qss"), kSheet);
    const QString bad = writeFile(QStringLiteral("bad.qss"), "A { color: \xff; }");
    QWidget first;
    QWidget broken;
    QWidget last;
    setStyleSheet(&first, good);
    setStyleSheet(&broken, good);
    setStyleSheet(&last, good);
    // Registered before rendering: the widget keeps the new source and its old sheet.
    QVERIFY_THROWS_EXCEPTION(StyleSheetDecodeError, setStyleSheet(&broken, bad));
    QCOMPARE(broken.styleSheet(), rendered(kSheet));
    // Markers that show which widgets the coming update reaches.
    first.setStyleSheet(QStringLiteral("old"));
    last.setStyleSheet(QStringLiteral("old"));

    QSignalSpy finished(&qconfig(), &QConfig::themeChangedFinished);
    // The expected warning must be announced before the call that prints it. If it doesn't come,
    // the test fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("restyling stopped")));
    // The decoding error doesn't escape from setTheme(): it ends the update and turns into a false
    // result, and the final signal is left out.
    QVERIFY(!setTheme(Theme::DARK));
    QCOMPARE(finished.size(), 0);
    // Widgets are restyled in the order they were registered. The one before the broken sheet is
    // done and the one after it is not reached, while the theme itself stays switched: nothing is
    // rolled back.
    QCOMPARE(first.styleSheet(), rendered(kSheet) + QLatin1Char('\n'));
    QCOMPARE(last.styleSheet(), QStringLiteral("old"));
    QCOMPARE(qconfig().theme(), Theme::DARK);
}

void tst_StyleSheet::unsavedSettingsStopTheChange_data()
{
    QTest::addColumn<bool>("accent"); // false: setTheme, true: setThemeColor
    QTest::newRow("theme") << false;
    QTest::newRow("accent colour") << true;
}

void tst_StyleSheet::unsavedSettingsStopTheChange()
{
    QFETCH(bool, accent);
    // A file where the settings folder should be: the save fails.
    const QString blocker = writeFile(QStringLiteral("blocker"), "x");
    QVERIFY(!blocker.isEmpty());
    // The parent of this path is an ordinary file, so no settings folder can be created there.
    qconfig().setFile(blocker + QStringLiteral("/config.json"));

    const QString path = writeFile(QStringLiteral("unsaved.qss"), kSheet);
    QWidget widget;
    setStyleSheet(&widget, path);
    widget.setStyleSheet(QStringLiteral("stale"));

    QSignalSpy finished(&qconfig(), &QConfig::themeChangedFinished);
    QSignalSpy themeChanged(&qconfig(), &QConfig::themeChanged);
    QSignalSpy colorChanged(qconfig().target(), &QConfig::themeColorChanged);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Settings not saved")));
    // Both functions are called with saving switched on and have to fail the same way: they return
    // false before a signal is sent or a widget restyled.
    const bool ok = accent ? lumetta::setThemeColor(QColor(Qt::red), true) : setTheme(Theme::DARK, true);
    // Restored before the checks, so that a failing one doesn't leave later tests with settings
    // that can't be saved.
    qconfig().setFile(QString());

    QVERIFY(!ok);
    QCOMPARE(widget.styleSheet(), QStringLiteral("stale"));
    QCOMPARE(finished.size(), 0);
    QCOMPARE(themeChanged.size(), 0);
    QCOMPARE(colorChanged.size(), 0);
    // Saving comes before the switch takes effect, so a failed save leaves the light theme from
    // init() in force.
    QCOMPARE(qconfig().theme(), Theme::LIGHT);
}

// Provides the application object the widgets need and runs the slots. The generated moc code is
// included after it because the test class is declared in this source file and not in a header.
QTEST_MAIN(tst_StyleSheet)
#include "tst_style_sheet.moc"
