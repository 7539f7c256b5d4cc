#include "app/components/task_name_label.h"
#include "toolkit/common/auto_wrap.h"
#include "toolkit/common/font.h"
#include "support/line_breaks.h"

#include <QtTest>

#include <QHelpEvent>

using namespace cadmora;

namespace {

const QChar kEllipsis(0x2026);

// Counts the help events that reach a widget (a card under the name).
class HelpCounter : public QObject
{
public:
    int count = 0;

    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() == QEvent::ToolTip)
            ++count;
        return QObject::eventFilter(obj, e);
    }
};

QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

} // namespace

class tst_TaskNameLabel : public QObject
{
    Q_OBJECT

private slots:
    void breaksAtSeparators_data();
    void breaksAtSeparators();
    void lines_data();
    void lines();
    void note_data();
    void note();
};

void tst_TaskNameLabel::lines_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("elided");

    const int most = kTaskNameMaxLines;
    QTest::newRow("short") << QStringLiteral("Evening news") << most << 1 << false;
    QTest::newRow("words over two lines") << QStringLiteral("Concert of the second night, recorded live") << most << 2
                                          << false;
    // Broken inside the word where it must, and cut after the lines allowed.
    QTest::newRow("300 characters without blanks")
        << QStringLiteral("A_recording_whose_name_has_no_blanks_").repeated(8).left(300) << most << most << true;
    QTest::newRow("Han text") << QStringLiteral("晚间新闻第二场音乐会现场录像完整版本").repeated(6) << most << most << true;
    QTest::newRow("Han text with Latin") << QStringLiteral("音乐会 Concert 第二场 night 录像 ").repeated(5) << most << most
                                         << true;
    QTest::newRow("one line allowed") << QStringLiteral("Concert of the second night, recorded live") << 1 << 1 << true;
    QTest::newRow("lines as many as allowed") << QStringLiteral("Concert of the second night, recorded live") << 2 << 2
                                              << false;
}

// At a card's width the name takes its lines, none wider than the card;
// beyond the lines allowed it ends in an ellipsis, the card keeps its height
// for them, and the whole name is the label's tooltip, which a whole name
// leaves to the card.
void tst_TaskNameLabel::lines()
{
    QFETCH(QString, name);
    QFETCH(int, maxLines);
    QFETCH(int, lines);
    QFETCH(bool, elided);

    QWidget card;
    HelpCounter cardHelp;
    card.installEventFilter(&cardHelp);
    card.setToolTip(QStringLiteral("the card's own"));
    auto *label = new TaskNameLabel(name, &card);
    lumetta::setFont(label, 18, QFont::Bold);
    label->setMaximumLineCount(maxLines);
    constexpr int kWidth = 260;
    label->resize(kWidth, label->heightForWidth(kWidth));

    const QStringList shown = label->shownLines(kWidth);
    QCOMPARE(shown.size(), lines);
    QCOMPARE(label->heightForWidth(kWidth), lines * label->fontMetrics().lineSpacing());
    for (const QString &line : shown)
        QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= kWidth, qPrintable(line));
    QCOMPARE(label->isElided(), elided);
    QCOMPARE(shown.last().endsWith(kEllipsis), elided);
    // Nothing dropped or reordered: the lines read as the name, or its start.
    QString read = withoutBlanks(shown.join(QString()));
    if (elided) {
        read.chop(1);
        QVERIFY2(withoutBlanks(name).startsWith(read), qPrintable(read));
    } else {
        QCOMPARE(read, withoutBlanks(name));
    }
    // Wide enough, any name is whole on one line.
    QCOMPARE(label->shownLines(label->fontMetrics().horizontalAdvance(name) + 1).size(), 1);

    // The pointer over it: the whole name of a cut one, else the card's help.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(label, &enter);
    QCOMPARE(withoutBlanks(label->toolTip().remove(QLatin1Char('\n'))), elided ? withoutBlanks(name) : QString());
    for (const QString &line : label->toolTip().split(QLatin1Char('\n')))
        QVERIFY2(lumetta::TextWrap::get_text_width(line) <= kTaskNameToolTipColumns, qPrintable(line));
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), label->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(label, &help);
    QCOMPARE(cardHelp.count, elided ? 0 : 1);
}

void tst_TaskNameLabel::breaksAtSeparators_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("hyphenated words") << QStringLiteral("Late-night concert, re-recorded for the second-hand shop");
    QTest::newRow("words and a time stamp") << QStringLiteral("Evening news, second night_2027-01-02");
    QTest::newRow("a time stamp alone") << QStringLiteral("show_2027-01-03_01-33-56_2027-01-03_01-39-07");
    QTest::newRow("path") << QStringLiteral("videos/Recorded-live/Evening news-second night/part-2");
    QTest::newRow("signs") << QStringLiteral("Evening news (part 2/3), re-run?id=12&cut=no+ads");
    QTest::newRow("Han with hyphenated Latin") << QStringLiteral("音乐会 Concert-hall 第二场 late-night 录像");
}

// At any width a name breaks where the bars break their texts: at a blank,
// after a path's separator or beside a wide character, inside a name only
// where the name is wider than the line.
void tst_TaskNameLabel::breaksAtSeparators()
{
    QFETCH(QString, name);

    TaskNameLabel label(name);
    lumetta::setFont(&label, 18, QFont::Bold);
    // Every line, none cut short.
    label.setMaximumLineCount(100);
    QStringList faults;
    for (int width = 40; width <= label.fontMetrics().horizontalAdvance(name); width += 5) {
        const QStringList lines = label.shownLines(width);
        const QStringList inside = testsupport::breaksInsideNames(name, lines, label.fontMetrics(), width);
        if (!inside.isEmpty())
            faults << QStringLiteral("%1 px: %2").arg(width).arg(inside.join(QStringLiteral(", ")));
        QCOMPARE(label.heightForWidth(width), int(lines.size()) * label.fontMetrics().lineSpacing());
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
}

void tst_TaskNameLabel::note_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("elided");
    const QString told = QStringLiteral("\"Broken stream\"download failed: the downloader ended with status 1: 404");
    QTest::newRow("whole name") << QStringLiteral("Broken stream") << told << false;
    QTest::newRow("name cut short") << QStringLiteral("A_recording_whose_name_has_no_blanks_").repeated(8) << told << true;
    QTest::newRow("note taken away") << QStringLiteral("Broken stream") << QString() << false;
}

// A card's note (a failed download's reason) is the name's tooltip at any
// width, below the whole name of one cut short; the pointer coming again
// does not take it away.
void tst_TaskNameLabel::note()
{
    QFETCH(QString, name);
    QFETCH(QString, note);
    QFETCH(bool, elided);

    QWidget card;
    HelpCounter cardHelp;
    card.installEventFilter(&cardHelp);
    auto *label = new TaskNameLabel(name, &card);
    constexpr int kWidth = 260;
    label->resize(kWidth, label->heightForWidth(kWidth));
    label->setToolTipNote(QStringLiteral("an older note"));
    label->setToolTipNote(note);
    QCOMPARE(label->isElided(), elided);

    const auto expected = [&] {
        QStringList parts;
        if (elided)
            parts << lumetta::TextWrap::wrap(name, kTaskNameToolTipColumns, false).first;
        if (!note.isEmpty())
            parts << note;
        return parts.join(QStringLiteral("\n\n"));
    };
    QCOMPARE(label->toolTip(), expected());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(label, &enter);
    QCOMPARE(label->toolTip(), expected());
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), label->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(label, &help);
    QCOMPARE(cardHelp.count, label->toolTip().isEmpty() ? 1 : 0);
}

QTEST_MAIN(tst_TaskNameLabel)
#include "tst_task_name_label.moc"
