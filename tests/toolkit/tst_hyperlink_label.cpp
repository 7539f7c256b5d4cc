/*
 * Exercises HyperlinkLabel: its constructors, its url and underline properties, its clicks and its
 * colours in both themes. Links are caught instead of opened, because for the whole run the
 * desktop's http and https handlers point at one shared Opened object whose list is emptied before
 * each test. A click thus shows up as an entry in that list, which is compared with the label's
 * address. The underline and colour tests judge grabbed pixels, so they cover the applied style
 * and not just the property values.
 */
#include "button_probe.h"

#include "toolkit/base/color.h"
#include "toolkit/components/widgets/label.h"

#include "text_widget_probe.h"

#include <QDesktopServices>
#include <QSignalSpy>

using namespace lumetta;

namespace {

// Catches what the desktop would open.
class Opened : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by name through the meta-object system, so it has to stay a slot
    // named open that takes one QUrl.
    void open(const QUrl &url) { urls.append(url); }
};

// A later label that answers another address.
class RedirectLabel : public HyperlinkLabel
{
public:
    using HyperlinkLabel::HyperlinkLabel;
    QUrl getUrl() const override { return QUrl(QStringLiteral("https://example.net/elsewhere")); }
};

} // namespace

class tst_HyperlinkLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_opened, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_opened, "open");
    }
    void cleanupTestCase()
    {
        // The handlers are registered globally while m_opened dies with this object, so they are
        // withdrawn before that.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        setTheme(Theme::LIGHT);
    }
    void init()
    {
        m_opened.urls.clear();
        // Runs before every data row, so a row that ended in the dark theme cannot colour the next
        // one.
        QVERIFY(setTheme(Theme::LIGHT));
    }

    void forms_data();
    void forms();
    void setUrlForms_data();
    void setUrlForms();
    void subclassAddressHonoured();
    void setUp();
    void underline();
    void colours_data();
    void colours();

private:
    Opened m_opened;
};

void tst_HyperlinkLabel::forms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QUrl>("url");

    QTest::newRow("plain") << "plain" << QString() << QUrl();
    QTest::newRow("text") << "text" << "x" << QUrl();
    QTest::newRow("address") << "address" << "x" << QUrl(QStringLiteral("https://example.org"));
}

void tst_HyperlinkLabel::forms()
{
    QFETCH(QString, form);
    QFETCH(QString, text);
    QFETCH(QUrl, url);

    // Declared before the label so that it is destroyed after it: the label then leaves its parent
    // first. In the other order the parent would delete the label and the unique_ptr would delete
    // it again.
    QWidget parent;
    std::unique_ptr<HyperlinkLabel> label;
    if (form == "plain")
        label.reset(new HyperlinkLabel(&parent));
    else if (form == "text")
        label.reset(new HyperlinkLabel("x", &parent));
    else
        label.reset(new HyperlinkLabel(QUrl("https://example.org"), "x", &parent));

    QCOMPARE(label->parentWidget(), &parent);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->getUrl(), url);
    QCOMPARE(label->property("url").toUrl(), url);
    // A default QUrl is invalid, so the rows without an address expect the click to open nothing.
    QTest::mouseClick(label.get(), Qt::LeftButton);
    QCOMPARE(m_opened.urls, url.isValid() ? QList<QUrl>{url} : QList<QUrl>());
}

void tst_HyperlinkLabel::setUrlForms_data()
{
    QTest::addColumn<QVariant>("url");
    QTest::addColumn<bool>("opens");

    QTest::newRow("text") << QVariant(QStringLiteral("https://example.org/help")) << true;
    QTest::newRow("QUrl") << QVariant(QUrl(QStringLiteral("https://example.org/help"))) << true;
    // The bracket of the host is never closed, so QUrl cannot parse the text and the label ends up
    // with an invalid address.
    QTest::newRow("text that is no address") << QVariant(QStringLiteral("http://[::1")) << false;
    QTest::newRow("empty") << QVariant(QString()) << false;
}

void tst_HyperlinkLabel::setUrlForms()
{
    QFETCH(QVariant, url);
    QFETCH(bool, opens);

    HyperlinkLabel label(QStringLiteral("Help"));
    // Branching on the variant's type sends each row to its own setUrl overload, text or QUrl.
    if (url.typeId() == QMetaType::QString)
        label.setUrl(url.toString());
    else
        label.setUrl(url.toUrl());
    // QVariant turns a QUrl into its text as well, so one expression gives the expected address
    // for both kinds of row.
    QCOMPARE(label.getUrl(), QUrl(url.toString()));
    QCOMPARE(label.property("url").toUrl(), label.getUrl());
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(m_opened.urls.size(), opens ? 1 : 0);

    QVERIFY(label.setProperty("url", QUrl(QStringLiteral("https://example.org/other"))));
    QCOMPARE(label.getUrl(), QUrl(QStringLiteral("https://example.org/other")));
}

void tst_HyperlinkLabel::subclassAddressHonoured()
{
    // Only the text is passed in, so the address can reach the click only through the overridden
    // getUrl().
    RedirectLabel label(QStringLiteral("x"));
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(m_opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.net/elsewhere"))});
}

void tst_HyperlinkLabel::setUp()
{
    HyperlinkLabel label(QStringLiteral("Link"));
    // The type selector in the style sheet matches on this name, so it has to be reported without
    // a namespace in front.
    QCOMPARE(QByteArray(label.metaObject()->className()), QByteArray("HyperlinkLabel"));
    QCOMPARE(label.font().pixelSize(), 14);
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(label.styleSheet().contains(QStringLiteral("HyperlinkLabel[underline=true]")));
    // The property has to exist from the start: an unset one would give an invalid QVariant, which
    // differs from false.
    QCOMPARE(label.property("underline"), QVariant(false));
    QVERIFY(!label.isUnderlineVisible());
}

void tst_HyperlinkLabel::underline()
{
    probe::Host host;
    auto *label = new HyperlinkLabel(QStringLiteral("Underlined link"), &host);
    label->move(4, 4);
    host.resize(160, 40);
    const QImage plain = host.grab().toImage();

    label->setUnderlineVisible(true);
    QCOMPARE(label->property("underline"), QVariant(true));
    QVERIFY(label->property("underlineVisible").toBool());
    const QImage underlined = host.grab().toImage();
    QVERIFY(underlined != plain);

    // Going back through the property must restyle the label too; an image equal to the first
    // proves that no trace of the line stays.
    QVERIFY(label->setProperty("underlineVisible", false));
    QCOMPARE(label->property("underline"), QVariant(false));
    QCOMPARE(host.grab().toImage(), plain);
}

void tst_HyperlinkLabel::colours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("shade");

    // Each state expects the same ThemeColor in both themes; color() turns it into an actual
    // colour once the row's theme is set.
    QTest::newRow("light") << false << "normal" << int(ThemeColor::PRIMARY);
    QTest::newRow("light, pressed") << false << "pressed" << int(ThemeColor::LIGHT_1);
    QTest::newRow("light, hover") << false << "hover" << int(ThemeColor::DARK_1);
    QTest::newRow("dark") << true << "normal" << int(ThemeColor::PRIMARY);
    QTest::newRow("dark, pressed") << true << "pressed" << int(ThemeColor::LIGHT_1);
    QTest::newRow("dark, hover") << true << "hover" << int(ThemeColor::DARK_1);
}

void tst_HyperlinkLabel::colours()
{
    QFETCH(bool, dark);
    QFETCH(QString, state);
    QFETCH(int, shade);

    QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));
    probe::Host host;
    auto *label = new HyperlinkLabel(QStringLiteral("lll|||lll"), &host);
    label->move(4, 4);
    host.resize(160, 40);
    if (state == "pressed")
        label->setDown(true);
    else if (state == "hover")
        QVERIFY(probe::hover(label));

    // Nearest to the expected shade of the three the sheet uses.
    const QColor got = textprobe::ink(&host);
    // Adds up the channel differences: (190, 50, 45) against (200, 40, 40) is 10 + 10 + 5 = 25.
    auto distance = [&got](ThemeColor s) {
        const QColor c = color(s);
        return qAbs(c.red() - got.red()) + qAbs(c.green() - got.green()) + qAbs(c.blue() - got.blue());
    };
    const QColor expected = color(ThemeColor(shade));
    QVERIFY2(probe::near(got, expected, 40), qPrintable(got.name() + " vs " + expected.name()));
    // Being near is not enough, since two shades may lie close together; the expected one has to
    // be strictly the nearest.
    for (ThemeColor other : {ThemeColor::PRIMARY, ThemeColor::DARK_1, ThemeColor::LIGHT_1})
        if (other != ThemeColor(shade))
            QVERIFY2(distance(ThemeColor(shade)) < distance(other), qPrintable(got.name()));

    // A new accent recolours the text with no call on the label.
    if (state == "normal") {
        // The accent belongs to the whole toolkit, so it is put back at the end for the rows that
        // follow.
        const QColor before = themeColor();
        QVERIFY(setThemeColor(QColor(200, 40, 40)));
        QVERIFY(probe::near(textprobe::ink(&host), themeColor(), 40));
        QVERIFY(setThemeColor(before));
    }
}

QTEST_MAIN(tst_HyperlinkLabel)
#include "tst_hyperlink_label.moc"
