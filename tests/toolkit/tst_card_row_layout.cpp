#include "toolkit/components/layout/card_row_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using lumetta::CardRowLayout;

namespace {

constexpr QMargins kMargins{24, 10, 24, 10};
constexpr int kSpacing = 15;
constexpr QSize kLead{20, 20};
constexpr QSize kControl{300, 33};

// A row as a card has it: an icon, a title over a line of content that
// wrap, one control of a fixed size.
struct Row
{
    explicit Row(const QString &content)
    {
        row.setAttribute(Qt::WA_DontShowOnScreen);
        lead = new QWidget;
        lead->setFixedSize(kLead);
        title = new QLabel(QStringLiteral("Download URL"));
        text = new QLabel(content);
        title->setWordWrap(true);
        text->setWordWrap(true);
        control = new QWidget;
        control->setFixedSize(kControl);

        auto *textLayout = new QVBoxLayout;
        textLayout->setContentsMargins(0, 0, 0, 0);
        textLayout->setSpacing(0);
        textLayout->addWidget(title);
        textLayout->addWidget(text);
        auto *controls = new QHBoxLayout;
        controls->setContentsMargins(0, 0, 0, 0);
        controls->addWidget(control);

        layout = new CardRowLayout(&row);
        layout->setContentsMargins(kMargins);
        layout->setSpacing(kSpacing);
        layout->setLead(lead);
        layout->setText(textLayout);
        layout->setControls(controls);
    }
    // Laid out at the width, as tall as the layout asks for that width.
    void layOut(int width)
    {
        row.resize(width, layout->heightForWidth(width));
        layout->activate();
        layout->setGeometry(row.rect());
    }
    int textLeft() const { return kMargins.left() + kLead.width() + kSpacing; }

    QWidget row;
    CardRowLayout *layout;
    QWidget *lead;
    QLabel *title;
    QLabel *text;
    QWidget *control;
};

} // namespace

class tst_CardRowLayout : public QObject
{
    Q_OBJECT

private slots:
    void arrangement_data();
    void arrangement();
    void minimumWidth();
    void partsAsItems();
};

void tst_CardRowLayout::arrangement_data()
{
    QTest::addColumn<int>("spare");
    QTest::addColumn<bool>("sideBySide");
    // `spare`: the row's width less the width the text needs on one line
    // beside the control.
    QTest::newRow("wide") << 200 << true;
    QTest::newRow("just wide enough") << 0 << true;
    QTest::newRow("a pixel too narrow") << -1 << false;
    QTest::newRow("narrow") << -150 << false;
}

// Side by side: the control at the right end, the text on one line between,
// all in one band. Stacked: the text wraps at the row's width and the control
// stands below it, at its left edge, inside the row's height.
void tst_CardRowLayout::arrangement()
{
    QFETCH(int, spare);
    QFETCH(bool, sideBySide);
    Row r(QStringLiteral("The path of m3u8, mpd or txt file, support drag and drop txt file"));
    const int width = r.layout->sideBySideWidth() + spare;
    QCOMPARE(r.layout->isSideBySide(width), sideBySide);
    r.layOut(width);

    const QRect control = r.control->geometry();
    QCOMPARE(r.lead->x(), kMargins.left());
    QCOMPARE(r.title->x(), r.textLeft());
    QVERIFY(r.text->geometry().bottom() < r.row.height() - kMargins.bottom());
    QVERIFY(control.bottom() < r.row.height() - kMargins.bottom() + 1);
    // Every line of the text shown whole.
    QVERIFY(r.text->height() >= r.text->heightForWidth(r.text->width()));
    if (sideBySide) {
        QCOMPARE(control.right(), width - 1 - kMargins.right());
        QVERIFY(r.text->geometry().right() < control.left());
        QCOMPARE(r.text->heightForWidth(r.text->width()), r.text->fontMetrics().height());
        QCOMPARE(r.row.height(), kMargins.top() + std::max(kControl.height(), r.title->height() + r.text->height())
                                     + kMargins.bottom());
    } else {
        QCOMPARE(control.left(), r.textLeft());
        QVERIFY(control.top() > r.text->geometry().bottom());
        QVERIFY(r.text->geometry().right() <= width - 1 - kMargins.right());
    }
}

// As narrow as the wider of the wrapped text and the control, never the
// width of the text on one line; below the side-by-side width the row only
// grows taller.
void tst_CardRowLayout::minimumWidth()
{
    Row r(QStringLiteral("Set the number of concurrent download threads"));
    const int narrowest = r.layout->minimumSize().width();
    QCOMPARE(narrowest, r.textLeft() + kControl.width() + kMargins.right());
    QVERIFY(narrowest < r.layout->sideBySideWidth());
    QCOMPARE(r.layout->sizeHint().width(), r.layout->sideBySideWidth());
    int last = 0;
    for (int width = r.layout->sideBySideWidth() - 1; width >= narrowest; width -= 40) {
        const int height = r.layout->heightForWidth(width);
        QVERIFY2(height >= last, qPrintable(QString::number(width)));
        last = height;
        r.layOut(width);
        QVERIFY(r.control->geometry().right() <= width - 1 - kMargins.right());
    }
}

// Qt walks the parts as items: for its own bookkeeping, and to delete them.
void tst_CardRowLayout::partsAsItems()
{
    Row r(QStringLiteral("Content"));
    QCOMPARE(r.layout->count(), 3);
    QCOMPARE(r.layout->itemAt(0)->widget(), r.lead);
    QVERIFY(r.layout->itemAt(1)->layout());
    QVERIFY(r.layout->itemAt(2)->layout());
    QCOMPARE(r.layout->itemAt(3), nullptr);
    // A hidden control leaves the text the whole row, side by side at any width.
    r.control->hide();
    QVERIFY(r.layout->isSideBySide(r.layout->minimumSize().width()));
    delete r.layout->takeAt(0);
    QCOMPARE(r.layout->count(), 2);
    QVERIFY(r.layout->itemAt(0)->layout());
}

QTEST_MAIN(tst_CardRowLayout)
#include "tst_card_row_layout.moc"
