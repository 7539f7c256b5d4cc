/*
 * Tests the text-wrapping helpers of TextWrap and the pixel-based wrapAtSeparators. Each pair of
 * slots named x_data and x is table driven: Qt Test runs x once per row, and QFETCH reads the
 * row's cells by column name. The checks climb from single characters through whitespace, tokens
 * and the cutting of long tokens to the wrapping of whole texts, so a failure low down often
 * explains those above it. TextWrap counts in columns, where a wide character takes two; the last
 * test measures pixels with a real font.
 */
#include "toolkit/common/auto_wrap.h"

#include <QFont>
#include <QFontMetrics>
#include <QtTest>

#include <algorithm>
#include <stdexcept>

using lumetta::CharType;
using lumetta::TextWrap;

// Makes CharType known to the meta-type system, through which addColumn and QFETCH carry the table
// values.
Q_DECLARE_METATYPE(CharType)

class tst_AutoWrap : public QObject
{
    Q_OBJECT

private slots:
    void charWidthAndType_data();
    void charWidthAndType();
    void textWidthCountsCodePoints();
    void whitespace_data();
    void whitespace();
    void tokens_data();
    void tokens();
    void splitLongToken_data();
    void splitLongToken();
    void wrap_data();
    void wrap();
    void widthBelowOne_data();
    void widthBelowOne();
    void wrapAtSeparators_data();
    void wrapAtSeparators();
};

void tst_AutoWrap::charWidthAndType_data()
{
    QTest::addColumn<uint>("ch");
    QTest::addColumn<int>("width");
    QTest::addColumn<CharType>("type");

    QTest::newRow("latin letter") << uint('a') << 1 << CharType::LATIN;
    QTest::newRow("digit") << uint('7') << 1 << CharType::LATIN;
    // Characters of ambiguous width count as narrow, so Greek wraps by words as Latin does.
    QTest::newRow("greek (ambiguous)") << 0x03B1u << 1 << CharType::LATIN;
    // The type does not follow the script: this katakana takes one column and is therefore
    // expected as LATIN.
    QTest::newRow("halfwidth katakana") << 0xFF76u << 1 << CharType::LATIN;
    QTest::newRow("ideograph") << 0x4F60u << 2 << CharType::ASIAN;
    QTest::newRow("hangul syllable") << 0xD55Cu << 2 << CharType::ASIAN;
    QTest::newRow("fullwidth comma") << 0xFF0Cu << 2 << CharType::ASIAN;
    QTest::newRow("emoji outside the BMP") << 0x1F600u << 2 << CharType::ASIAN;
    QTest::newRow("blank") << uint(' ') << 1 << CharType::SPACE;
    QTest::newRow("tab") << uint('\t') << 1 << CharType::SPACE;
    QTest::newRow("no-break space") << 0xA0u << 1 << CharType::SPACE;
    // Being blank outranks being wide: two columns, yet SPACE and not ASIAN.
    QTest::newRow("ideographic space") << 0x3000u << 2 << CharType::SPACE;
    QTest::newRow("unit separator U+001F") << 0x1Fu << 1 << CharType::SPACE;
    QTest::newRow("file separator U+001C") << 0x1Cu << 1 << CharType::SPACE;
    // Although invisible, it takes one column and does not separate words; the whitespace table
    // below relies on the same rule.
    QTest::newRow("zero-width space is not blank") << 0x200Bu << 1 << CharType::LATIN;
}

void tst_AutoWrap::charWidthAndType()
{
    QFETCH(uint, ch);
    QFETCH(int, width);
    QFETCH(CharType, type);
    // The table holds code points as uint, wide enough for 0x1F600, which a single QChar could not
    // hold.
    QCOMPARE(TextWrap::get_width(char32_t(ch)), width);
    QCOMPARE(TextWrap::get_char_type(char32_t(ch)), type);
}

void tst_AutoWrap::textWidthCountsCodePoints()
{
    QCOMPARE(TextWrap::get_text_width(QString()), 0);
    // 1 + 1 + 2 + 2 = 6 columns.
    QCOMPARE(TextWrap::get_text_width(QStringLiteral("ab你好")), 6);
    // One emoji: two UTF-16 units, one character, two columns.
    const QString smile = QString::fromUcs4(U"\U0001F600");
    // Makes sure that the sample really is a surrogate pair; otherwise the checks below would say
    // nothing about code points.
    QCOMPARE(smile.size(), 2);
    QCOMPARE(TextWrap::get_text_width(smile), 2);
    QCOMPARE(TextWrap::tokenizer(smile), QStringList{smile});
    // The emoji needs two columns where one is allowed. It still comes out whole, as a piece of
    // its own, and is neither dropped nor cut between its two units.
    QCOMPARE(TextWrap::split_long_token(QStringLiteral("a") + smile + QStringLiteral("b"), 1),
             (QStringList{QStringLiteral("a"), smile, QStringLiteral("b")}));
}

void tst_AutoWrap::whitespace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("runs and ends") << QStringLiteral("  one\t two  ") << QStringLiteral("one two");
    QTest::newRow("ideographic spaces") << QStringLiteral("a\u3000\u3000b") << QStringLiteral("a b");
    QTest::newRow("no-break space") << QStringLiteral("a\u00a0b") << QStringLiteral("a b");
    // The blank after \x1f also ends the escape: b is a hex digit and would otherwise be read as
    // part of it.
    QTest::newRow("separators U+001C..U+001F") << QStringLiteral("a\x1c\x1d\x1e\x1f b") << QStringLiteral("a b");
    QTest::newRow("zero-width space kept") << QStringLiteral("a\u200bb") << QStringLiteral("a\u200bb");
    // A null QString compares equal to an empty one, so it can stand for the empty result here.
    QTest::newRow("only blanks") << QStringLiteral(" \t ") << QString();
}

void tst_AutoWrap::whitespace()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(TextWrap::process_text_whitespace(text), expected);
}

void tst_AutoWrap::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // Unlike split_long_token, which gives no piece at all for an empty token.
    QTest::newRow("empty text gives one empty token") << QString() << QStringList{QString()};
    // A run of narrow characters stays one token, while each ideograph is its own, which is what
    // lets a line break between any two of them.
    QTest::newRow("mixed") << QStringLiteral("ab 你好x")
                           << QStringList{"ab", " ", QStringLiteral("你"), QStringLiteral("好"), "x"};
    // Tokenizing does not merge blanks; that is the work of process_text_whitespace.
    QTest::newRow("blanks one by one") << QStringLiteral("a  b") << QStringList{"a", " ", " ", "b"};
}

void tst_AutoWrap::tokens()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(TextWrap::tokenizer(text), expected);
}

void tst_AutoWrap::splitLongToken_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty") << QString() << 3 << QStringList();
    QTest::newRow("short") << QStringLiteral("ab") << 3 << QStringList{"ab"};
    QTest::newRow("exact") << QStringLiteral("abc") << 3 << QStringList{"abc"};
    QTest::newRow("cut") << QStringLiteral("abcdefg") << 3 << QStringList{"abc", "def", "g"};
    // A path breaks after its separators; a name longer than the width is cut.
    QTest::newRow("path at its separators")
        << QStringLiteral("/tmp/app_ui_tst_x11_home_refusals-LVKVSJ/N_z3i8ZE-RE") << 20
        << QStringList{"/tmp/", "app_ui_tst_x11_home_", "refusals-LVKVSJ/", "N_z3i8ZE-RE"};
    // The separator is the fourth column and still belongs to the first piece, so a piece may fill
    // the width exactly.
    QTest::newRow("separator at the width") << QStringLiteral("abc/defg") << 4 << QStringList{"abc/", "defg"};
    // A leading separator is no place to break: the result is "/ab" and not a lone "/".
    QTest::newRow("separator only at the start") << QStringLiteral("/abcdefg") << 3
                                                 << QStringList{"/ab", "cde", "fg"};
    // The first 8 columns are "C:\Video", whose last separator ends at 3. The remaining "Videos\a"
    // is exactly 8 wide and stays whole despite its backslash.
    QTest::newRow("backslashes") << QStringLiteral("C:\\Videos\\a") << 8 << QStringList{"C:\\", "Videos\\a"};
    // The last separator within the width counts, not the first: the cut comes after 20 columns,
    // past the "//". The 21 columns left fit in 24.
    QTest::newRow("an address") << QStringLiteral("https://example.org/episode-12/index.m3u8") << 24
                                << QStringList{"https://example.org/", "episode-12/index.m3u8"};
}

void tst_AutoWrap::splitLongToken()
{
    QFETCH(QString, token);
    QFETCH(int, width);
    QFETCH(QStringList, expected);
    QCOMPARE(TextWrap::split_long_token(token, width), expected);
}

void tst_AutoWrap::wrap_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("once");
    // The expected lines, which the test joins with line feeds before comparing.
    QTest::addColumn<QStringList>("lines");
    // Tells whether a line had to be broken for its width; line breaks already in the text and
    // normalised blanks do not count.
    QTest::addColumn<bool>("wrapped");

    QTest::newRow("empty") << QString() << 10.0 << true << QStringList{QString()} << false;
    QTest::newRow("single line feed") << QStringLiteral("\n") << 10.0 << true << QStringList{QString()} << false;
    QTest::newRow("trailing break dropped") << QStringLiteral("a\n") << 10.0 << false << QStringList{"a"} << false;
    // A CRLF is one break, and the empty line between the two pairs is kept.
    QTest::newRow("CRLF pairs") << QStringLiteral("a\r\n\r\nb") << 10.0 << false << QStringList{"a", "", "b"} << false;
    // The literal is split after \x0b and \x0c because the letters b and c that follow are hex
    // digits and would extend the escapes.
    QTest::newRow("other breaks") << QStringLiteral("a\x0b" "b\x0c" "c\u0085d\u2028e\u2029f\x1cg") << 10.0 << false
                                  << QStringList{"a", "b", "c", "d", "e", "f", "g"} << false;
    QTest::newRow("normalised, not wrapped") << QStringLiteral("  one\t two  ") << 30.0 << true
                                             << QStringList{"one two"} << false;
    // 5 + 1 + 5 = 11 columns: a line may fill the width exactly.
    QTest::newRow("exactly the limit") << QStringLiteral("hello world") << 11.0 << true
                                       << QStringList{"hello world"} << false;
    // "hello " fills all 6 columns, but the blank at the break is dropped from the result.
    QTest::newRow("at a blank") << QStringLiteral("hello world") << 6.0 << false << QStringList{"hello", "world"} << true;
    QTest::newRow("at a blank, once") << QStringLiteral("hello world") << 6.0 << true << QStringList{"hello", "world"} << true;
    QTest::newRow("fractional width truncated") << QStringLiteral("hello world") << 6.9 << true
                                                << QStringList{"hello", "world"} << true;
    QTest::newRow("words") << QStringLiteral("The quick brown fox") << 10.0 << false
                           << QStringList{"The quick", "brown fox"} << true;
    QTest::newRow("every line") << QStringLiteral("aaa bbb ccc") << 3.0 << false << QStringList{"aaa", "bbb", "ccc"} << true;
    // With once set, only the first break is made; what follows goes on one line, here 7 columns
    // in a width of 3.
    QTest::newRow("once joins the rest") << QStringLiteral("aaa bbb ccc") << 3.0 << true
                                         << QStringList{"aaa", "bbb ccc"} << true;
    QTest::newRow("once leaves later lines") << QStringLiteral("aaa bbb ccc\nddd eee") << 3.0 << true
                                             << QStringList{"aaa", "bbb ccc", "ddd eee"} << true;
    QTest::newRow("once after a short line") << QStringLiteral("x\naaa bbb ccc\nddd") << 3.0 << true
                                             << QStringList{"x", "aaa", "bbb ccc", "ddd"} << true;
    // After the single wrap the later text is not normalised: the \r of the CRLF and the inner
    // blanks and tab survive. Only the end of the whole text is trimmed.
    QTest::newRow("once keeps the rest raw") << QStringLiteral("aaa bbb ccc\r\nddd  \teee \r\n") << 3.0 << true
                                             << QStringList{"aaa", "bbb ccc\r", "ddd  \teee"} << true;
    QTest::newRow("long word cut") << QStringLiteral("abcdefghij") << 4.0 << false << QStringList{"abcd", "efgh", "ij"} << true;
    // One column is left after "ab" and its blank, yet the long word starts on a new line before
    // it is cut.
    QTest::newRow("word moves then cut") << QStringLiteral("ab cdefghij") << 4.0 << false
                                         << QStringList{"ab", "cdef", "ghij"} << true;
    // "efgh" fills its line, so the blank moves on and opens the next one: " ij", 3 columns.
    QTest::newRow("blank after a filling piece") << QStringLiteral("abcdefgh ij") << 4.0 << false
                                                 << QStringList{"abcd", "efgh", " ij"} << true;
    // The path is 37 columns and must be cut. "/home/ada/Downloads/" takes 20 of 22, and its
    // remainder shares a line with "is", because adding " not" to those 20 columns would make 24.
    QTest::newRow("a path in a sentence")
        << QStringLiteral("N_z3i8ZE-RE at /home/ada/Downloads/tools/N_z3i8ZE-RE is not allowed to run") << 22.0
        << false
        << QStringList{"N_z3i8ZE-RE at", "/home/ada/Downloads/", "tools/N_z3i8ZE-RE is", "not allowed to run"}
        << true;
    // Two ideographs take 4 columns and a third would make 6, so one column stays unused.
    QTest::newRow("ideographs") << QStringLiteral("你好世界") << 5.0 << false
                                << QStringList{QStringLiteral("你好"), QStringLiteral("世界")} << true;
    QTest::newRow("latin then ideographs") << QStringLiteral("ab你好") << 4.0 << false
                                           << QStringList{QStringLiteral("ab你"), QStringLiteral("好")} << true;
    // Punctuation gets no special treatment: a comma may begin a line.
    QTest::newRow("fullwidth comma starts a line") << QStringLiteral("你好，世界") << 4.0 << false
                                                   << QStringList{QStringLiteral("你好"), QStringLiteral("，世"), QStringLiteral("界")}
                                                   << true;
    // The pieces left after the first break are joined with a blank, as words are, so ideographs
    // gain one that the text did not have.
    QTest::newRow("once joins ideographs with a blank") << QStringLiteral("你好世界你好") << 4.0 << true
                                                        << QStringList{QStringLiteral("你好"), QStringLiteral("世界 你好")}
                                                        << true;
    // A character wider than the limit is kept on a line of its own. The result equals the text,
    // yet it is reported as wrapped.
    QTest::newRow("once, one wide character over the limit") << QStringLiteral("你") << 1.0 << true
                                                             << QStringList{QStringLiteral("你")} << true;
    // The wide character uses up the single wrap, so "abc" stays whole though it is wider than 1.
    QTest::newRow("once, wide character then a line")
        << QStringLiteral("你\nabc") << 1.0 << true << QStringList{QStringLiteral("你"), QStringLiteral("abc")} << true;
    // Blank lines after the wrap vanish with the trimming of the text's end.
    QTest::newRow("once, wide character then blank lines") << QStringLiteral("你\n \t\n") << 1.0 << true
                                                           << QStringList{QStringLiteral("你")} << true;
    QTest::newRow("once, wide character after a line") << QStringLiteral("a\n你") << 1.0 << true
                                                       << QStringList{QStringLiteral("a"), QStringLiteral("你")} << true;
    QTest::newRow("once, several wide characters") << QStringLiteral("你好世") << 1.0 << true
                                                   << QStringList{QStringLiteral("你"), QStringLiteral("好 世")} << true;
    QTest::newRow("once, wide emoji over the limit") << QString::fromUcs4(U"\U0001F600") << 1.0 << true
                                                     << QStringList{QString::fromUcs4(U"\U0001F600")} << true;
    QTest::newRow("one wide character over the limit") << QStringLiteral("你") << 1.0 << false
                                                       << QStringList{QStringLiteral("你")} << true;
    // 2 + 2 columns exceed 3, so the emoji moves down. After it there is room for c, but "cd" is
    // one token and moves as a whole.
    QTest::newRow("emoji is one wide character") << QString::fromUcs4(U"ab\U0001F600cd") << 3.0 << false
                                                 << QStringList{QStringLiteral("ab"), QString::fromUcs4(U"\U0001F600"),
                                                                QStringLiteral("cd")}
                                                 << true;
}

void tst_AutoWrap::wrap()
{
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(bool, once);
    QFETCH(QStringList, lines);
    QFETCH(bool, wrapped);

    const auto [result, isWrapped] = TextWrap::wrap(text, width, once);
    QCOMPARE(result, lines.join(u'\n'));
    QCOMPARE(isWrapped, wrapped);
}

void tst_AutoWrap::widthBelowOne_data()
{
    QTest::addColumn<double>("width");
    QTest::newRow("zero") << 0.0;
    // The width is truncated before it is checked, so a positive value below 1 is refused as well.
    QTest::newRow("0.9 truncates to zero") << 0.9;
    QTest::newRow("negative") << -3.0;
}

void tst_AutoWrap::widthBelowOne()
{
    QFETCH(double, width);
    // Checked with the default of the last argument and, below, with once turned off, since both
    // modes must refuse such a width.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TextWrap::wrap(QStringLiteral("ab"), width));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TextWrap::wrap(QStringLiteral("ab"), width, false));
    // Nothing to break: no failure.
    QCOMPARE(TextWrap::wrap(QString(), width).first, QString());
    // Two lines, the second a blank that normalising removes, joined by one line feed; the final
    // break is dropped.
    QCOMPARE(TextWrap::wrap(QStringLiteral("\n \n"), width, false).first, QStringLiteral("\n"));
}

void tst_AutoWrap::wrapAtSeparators_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columns"); // the width, in the font's average characters
    QTest::addColumn<QStringList>("whole"); // each on one of the lines
    // An upper bound, not an exact count: how much fits depends on the font found on the machine.
    QTest::addColumn<int>("lines");
    // The hyphens in these names are tempting places to break, which is exactly what the rows
    // forbid.
    const QString path = QStringLiteral("/tmp/app_ui_tst_x11_home_refusals-nHQYXG/tools/N_z3i8ZE-RE");
    QTest::newRow("a path, between its names")
        << path << 44 << QStringList{"/tmp/", "app_ui_tst_x11_home_refusals-nHQYXG/", "tools/N_z3i8ZE-RE"} << 3;
    QTest::newRow("a path that fits") << path << 80 << QStringList{path} << 1;
    // "Program Files" is not listed as whole because it may break at its blank.
    QTest::newRow("a Windows path")
        << QStringLiteral("C:\\Program Files\\N_z3i8ZE-RE\\bin-2024") << 16
        << QStringList{"N_z3i8ZE-RE", "bin-2024"} << 4;
    QTest::newRow("words and a hyphenated name")
        << QStringLiteral("Saved as Evening-news-second-night in the folder") << 34
        << QStringList{"Evening-news-second-night"} << 3;
    // Neither the question mark, the equals sign nor the hyphen may split the last part of the
    // address.
    QTest::newRow("an address's query")
        << QStringLiteral("Open https://example.org/live/index.m3u8?token=abc-def") << 30
        << QStringList{"index.m3u8?token=abc-def"} << 3;
    // Han text breaks between its characters.
    QTest::newRow("Han text") << QString::fromUtf8("下载器的程序文件无法运行请在设置中选择另一个文件") << 20
                              << QStringList() << 3;
    // A name wider than a line is broken where it must.
    QTest::newRow("a name wider than a line") << QStringLiteral("a").repeated(50) << 20 << QStringList() << 4;
    // The text's own line feed separates the lines, even where the width has room left.
    QTest::newRow("lines of its own") << QStringLiteral("first line\nsecond-line") << 40
                                      << QStringList{"first line", "second-line"} << 2;
}

// Lines of a width in pixels broken between words and names, as the bars
// break theirs, never inside a name at a hyphen; each no wider than asked.
void tst_AutoWrap::wrapAtSeparators()
{
    QFETCH(QString, text);
    QFETCH(int, columns);
    QFETCH(QStringList, whole);
    QFETCH(int, lines);
    QFont font;
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    // For example, 20 columns at an average of 7 pixels give 140 pixels.
    const int width = columns * metrics.averageCharWidth();
    const QStringList wrapped = lumetta::wrapAtSeparators(text, font, width);
    const QString shown = wrapped.join(QStringLiteral(" | "));
    QVERIFY2(wrapped.size() <= lines, qPrintable(shown));
    for (const QString &line : wrapped)
        QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(shown));
    // A name counts as unbroken if one line holds all of it; rows with an empty list skip this
    // check.
    for (const QString &name : whole) {
        QVERIFY2(std::any_of(wrapped.cbegin(), wrapped.cend(), [&](const QString &line) { return line.contains(name); }),
                 qPrintable(name + QStringLiteral(" is broken in: ") + shown));
    }
    // Nothing lost but the blanks at the breaks.
    QCOMPARE(wrapped.join(QString()).remove(QLatin1Char(' ')),
             QString(text).remove(QLatin1Char(' ')).remove(QLatin1Char('\n')));
}

// The fonts' metrics need the application object.
QTEST_MAIN(tst_AutoWrap)
#include "tst_auto_wrap.moc"
