/*
 * Checks hyperlink and radio buttons: their constructor forms, the order of construction, the
 * opening of addresses, and painting in both themes. Addresses go to a catcher shared by the whole
 * test class, which is emptied before each row. Painted results are read either as the one icon
 * draw noted by the probe or as single pixels of a grabbed host widget. Tests that change the
 * theme directly set it back to light, and where a painted value is compared this happens before
 * the comparison, since a failed one leaves the function at once.
 */
#include "button_probe.h"
#include "support/url_catcher.h"

#include "toolkit/base/color.h"
#include "toolkit/components/widgets/button.h"

#include <QDesktopServices>

using lumetta::IconValue;
using lumetta::SorvelIcon;

namespace {

// Subclasses that record what construction looked like when their own hook ran.
class ProbeRadioButton : public RadioButton
{
    LUMETTA_RADIO_BUTTON_FORMS(ProbeRadioButton, RadioButton)
    int postInits = 0;
    // Tells a hook that never ran, "unset", from one that ran while the caption was still empty.
    QString textAtPostInit = QStringLiteral("unset");
    bool styledAtPostInit = false;

protected:
    // A virtual call made inside a base constructor does not reach an override. For this to run,
    // the hook must be called once construction has got as far as this class.
    void _postInit() override
    {
        ++postInits;
        textAtPostInit = text();
        // Both signs of the base set-up are needed: the button is registered for its style sheet,
        // and the focus rectangle attribute is switched off.
        styledAtPostInit = lumetta::styleSheetManager().contains(this) && !testAttribute(Qt::WA_MacShowFocusRect);
    }
};

class ProbeHyperlinkButton : public HyperlinkButton
{
    LUMETTA_HYPERLINK_BUTTON_FORMS(ProbeHyperlinkButton, HyperlinkButton)
    int postInits = 0;
    QString textAtPostInit = QStringLiteral("unset");
    bool styledAtPostInit = false;

protected:
    void _postInit() override
    {
        ++postInits;
        textAtPostInit = text();
        // The cursor shows that the base set-up is done, while the empty address and the missing
        // icon show that the constructor arguments have not been applied yet.
        styledAtPostInit = getUrl().isEmpty() && cursor().shape() == Qt::PointingHandCursor
            && !property("hasIcon").toBool();
    }
};

} // namespace

class tst_ButtonLinkRadio : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        lumetta::setTheme(lumetta::Theme::LIGHT);
        // The catcher lives as long as the test object, so addresses from an earlier row would
        // otherwise be counted again.
        m_catcher.urls.clear();
    }

    void hyperlinkForms_data();
    void hyperlinkForms();
    void hyperlinkClick_data();
    void hyperlinkClick();
    void hyperlinkIcon_data();
    void hyperlinkIcon();
    void hyperlinkTopPadding();

    void subclassPostInit_data();
    void subclassPostInit();

    void radioForms();
    void radioIndicator_data();
    void radioIndicator();
    void radioTextColour();
    void radioIndicatorMoves();
    void radioDisabledCaption();

private:
    // No browser may start: every address opened here lands in the catcher.
    testsupport::UrlCatcher m_catcher{{"http", "https", "mailto"}};
};

void tst_ButtonLinkRadio::hyperlinkForms_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    using K = IconValue::Kind;
    // A button without an icon also reports the kind QIcon, so the kind alone cannot tell whether
    // an icon was given.
    QTest::newRow("parent") << 0 << "" << "" << int(K::QIcon);
    QTest::newRow("url first") << 1 << "https://example.org/a" << "Docs" << int(K::QIcon);
    QTest::newRow("url first, themed") << 2 << "https://example.org/a" << "Docs" << int(K::Themed);
    QTest::newRow("url first, path") << 3 << "https://example.org/a" << "Docs" << int(K::Path);
    QTest::newRow("QIcon first") << 4 << "https://example.org/a" << "Docs" << int(K::QIcon);
    QTest::newRow("themed first") << 5 << "https://example.org/a" << "Docs" << int(K::Themed);
}

void tst_ButtonLinkRadio::hyperlinkForms()
{
    QFETCH(int, form);
    QFETCH(QString, url);
    QFETCH(QString, text);
    QFETCH(int, kind);
    const QString u = QStringLiteral("https://example.org/a"), t = QStringLiteral("Docs");
    std::unique_ptr<HyperlinkButton> b;
    // Each case is one constructor overload. Forms 2 and 3 take the icon last, forms 4 and 5 take
    // it first, and both orders must end in the same state.
    switch (form) {
    case 0: b.reset(new HyperlinkButton(nullptr)); break;
    case 1: b.reset(new HyperlinkButton(u, t)); break;
    case 2: b.reset(new HyperlinkButton(u, t, nullptr, SorvelIcon::LINK)); break;
    case 3: b.reset(new HyperlinkButton(u, t, nullptr, QStringLiteral(":/lumetta/images/icons/Link_black.svg"))); break;
    case 4: b.reset(new HyperlinkButton(probe::plainIcon(), u, t)); break;
    case 5: b.reset(new HyperlinkButton(SorvelIcon::LINK, u, t)); break;
    }
    QCOMPARE(QString::fromLatin1(b->metaObject()->className()), QStringLiteral("HyperlinkButton"));
    QCOMPARE(b->getUrl(), QUrl(url));
    // Reads the address through the property system as well, which would fail if the property were
    // missing or had another name.
    QCOMPARE(b->property("url").toUrl(), QUrl(url));
    QCOMPARE(b->text(), text);
    QCOMPARE(int(b->storedIcon().kind()), kind);
    // Forms 0 and 1 pass no icon, and every later form does.
    QCOMPARE(b->property("hasIcon").toBool(), form >= 2);
    QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(lumetta::styleSheetManager().contains(b.get()));
}

void tst_ButtonLinkRadio::hyperlinkClick_data()
{
    QTest::addColumn<QVariant>("url");
    QTest::addColumn<QUrl>("opened");
    QTest::newRow("text") << QVariant(QStringLiteral("https://example.org/x?y=1")) << QUrl("https://example.org/x?y=1");
    QTest::newRow("QUrl") << QVariant(QUrl("mailto:me@example.org")) << QUrl("mailto:me@example.org");
    QTest::newRow("empty") << QVariant(QString()) << QUrl();
    // The bracket of the host is never closed, so QUrl rejects the text and ends up empty. Such an
    // address must not be opened.
    QTest::newRow("unparsable") << QVariant(QStringLiteral("http://[::1")) << QUrl();
}

void tst_ButtonLinkRadio::hyperlinkClick()
{
    QFETCH(QVariant, url);
    QFETCH(QUrl, opened);
    // Starts with a different address, so a setUrl that did nothing would open the wrong one or,
    // in the empty rows, open one at all.
    HyperlinkButton b(QStringLiteral("https://first.example.org"), QStringLiteral("Go"));
    // The type held by the variant picks the overload, so both the QUrl and the text version of
    // setUrl are covered.
    if (url.metaType() == QMetaType::fromType<QUrl>())
        b.setUrl(url.toUrl());
    else
        b.setUrl(url.toString());
    b.resize(100, 32);
    QTest::mouseClick(&b, Qt::LeftButton);
    // A handler registered with QDesktopServices is called directly, so the result is there as
    // soon as the click returns.
    QCOMPARE(m_catcher.urls.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(m_catcher.urls.first(), opened);
    // One connection only, whichever form built the button.
    m_catcher.urls.clear();
    // A second connection made by the icon-first constructor would open the address twice and give
    // a count of 2.
    HyperlinkButton viaIcon(SorvelIcon::LINK, QStringLiteral("https://example.org"), QStringLiteral("Go"));
    viaIcon.click();
    QCOMPARE(m_catcher.urls.size(), 1);
}

void tst_ButtonLinkRadio::hyperlinkIcon_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QString>("tag"); // "accent" stands for the accent colour of that paint
    QTest::addColumn<double>("opacity");
    // An enabled themed icon is recoloured, so the expected tag is "engine:" followed by the name
    // of the accent colour.
    QTest::newRow("themed light") << "themed" << false << true << false << "accent" << 1.0;
    QTest::newRow("themed dark") << "themed" << true << true << false << "accent" << 1.0;
    QTest::newRow("themed pressed") << "themed" << false << true << true << "accent" << 0.786;
    QTest::newRow("themed disabled light") << "themed" << false << false << false << "render:light" << 0.36;
    // Disabled takes precedence over pressed: the opacity is 0.3628, neither 0.786 nor a product.
    // The icon also loses the accent colour and is drawn in the theme's own variant.
    QTest::newRow("themed disabled dark") << "themed" << true << false << true << "render:dark" << 0.3628;
    QTest::newRow("plain") << "plain" << false << true << false << "engine:plain" << 1.0;
    QTest::newRow("plain disabled light") << "plain" << false << false << false << "engine:plain" << 0.36;
    QTest::newRow("plain disabled dark") << "plain" << true << false << false << "engine:plain" << 0.3628;
    // The same icon wrapped in an Icon keeps its own colours, even though the button is enabled.
    QTest::newRow("Icon not recoloured") << "Icon" << false << true << false << "render:light" << 1.0;
}

void tst_ButtonLinkRadio::hyperlinkIcon()
{
    QFETCH(QString, kind);
    QFETCH(bool, dark);
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    QFETCH(QString, tag);
    QFETCH(double, opacity);
    lumetta::qconfig().setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    const IconValue icon = kind == "themed" ? IconValue(probe::icon())
        : kind == "Icon"                    ? IconValue(lumetta::Icon(probe::icon()))
                                            : IconValue(probe::plainIcon());
    HyperlinkButton b(QStringLiteral("https://example.org"), QStringLiteral("Go"), nullptr, icon);
    b.resize(100, 32);
    b.setEnabled(enabled);
    // Set directly, so a disabled button can be painted as pressed too.
    b.isPressed = pressed;
    probe::render(&b);
    // Read while the row's theme is still active, because the accent may differ between themes.
    const QString accent = QStringLiteral("engine:") + lumetta::themeColor().name();
    lumetta::qconfig().setTheme(lumetta::Theme::LIGHT);
    bool ok = false;
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(d.tag, tag == "accent" ? accent : tag);
    QCOMPARE(d.opacity, opacity);
}

void tst_ButtonLinkRadio::hyperlinkTopPadding()
{
    // Same font and text in both themes: only the top padding differs (6 and 5).
    int light = 0;
    {
        // The first button lives in its own block and is gone before the theme changes. Only its
        // height is carried over.
        HyperlinkButton b(QStringLiteral("https://example.org"), QStringLiteral("Go"));
        light = b.sizeHint().height();
        const int without = b.sizeHint().width();
        b.setIcon(SorvelIcon::LINK);
        // The text is the same before and after, so the 24 is the room added for the icon alone.
        QCOMPARE(b.sizeHint().width() - without, 24);
    }
    probe::ThemeScope scope(true);
    HyperlinkButton b(QStringLiteral("https://example.org"), QStringLiteral("Go"));
    // A top padding of 6 in light and 5 in dark leaves a difference of 1, whatever the height of
    // the font.
    QCOMPARE(light - b.sizeHint().height(), 1);
}

void tst_ButtonLinkRadio::subclassPostInit_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("text");
    QTest::newRow("radio parent") << 0 << "";
    QTest::newRow("radio text") << 1 << "Option";
    QTest::newRow("hyperlink parent") << 2 << "";
    QTest::newRow("hyperlink address first") << 3 << "Docs";
    QTest::newRow("hyperlink themed first") << 4 << "Docs";
}

void tst_ButtonLinkRadio::subclassPostInit()
{
    // The subclass's own hook runs once, after the base set-up and before the caption.
    QFETCH(int, form);
    QFETCH(QString, text);
    const QString url = QStringLiteral("https://example.org");
    int postInits = 0;
    QString textAtPostInit;
    bool styled = false;
    QString shownText;
    // A generic lambda, because the two probe classes share the field names but no base class that
    // declares them. It copies the values out and then deletes the button.
    auto take = [&](auto *b) {
        postInits = b->postInits;
        textAtPostInit = b->textAtPostInit;
        styled = b->styledAtPostInit;
        shownText = b->text();
        delete b;
    };
    switch (form) {
    case 0: take(new ProbeRadioButton); break;
    case 1: take(new ProbeRadioButton(text)); break;
    case 2: take(new ProbeHyperlinkButton); break;
    case 3: take(new ProbeHyperlinkButton(url, text)); break;
    case 4: take(new ProbeHyperlinkButton(SorvelIcon::LINK, url, text)); break;
    }
    QCOMPARE(postInits, 1);
    // An empty string, not "unset", means that the hook did run and that the caption was set only
    // afterwards.
    QCOMPARE(textAtPostInit, QString());
    QVERIFY(styled);
    QCOMPARE(shownText, text);
}

void tst_ButtonLinkRadio::radioForms()
{
    RadioButton plain;
    QCOMPARE(QString::fromLatin1(plain.metaObject()->className()), QStringLiteral("RadioButton"));
    // The centre of the indicator, and the point from which the pixel positions in the indicator
    // rows are measured.
    QCOMPARE(plain.indicatorPos, QPoint(11, 12));
    QVERIFY(!plain.isHover);
    QCOMPARE(plain.getLightTextColor(), QColor(0, 0, 0));
    QCOMPARE(plain.getDarkTextColor(), QColor(255, 255, 255));
    QVERIFY(!plain.testAttribute(Qt::WA_MacShowFocusRect));
    QVERIFY(lumetta::styleSheetManager().contains(&plain));

    QWidget parent;
    auto *text = new RadioButton(QStringLiteral("Option"), &parent);
    QCOMPARE(text->text(), QStringLiteral("Option"));
    QCOMPARE(text->parentWidget(), &parent);
    // The sheet fixes the height at 24.
    QCOMPARE(text->sizeHint().height(), 24);
}

void tst_ButtonLinkRadio::radioIndicator_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("colour"); // #aarrggbb over the grey host, or "accent"
    QTest::addColumn<QString>("under");  // what it lies over: "host", "white", "black"

    // The centre matches the default indicatorPos. The other two points lie straight above it, 7
    // and 6 pixels away.
    const QPoint centre(11, 12), ring(11, 5), dot6(11, 6);
    // The alpha of 6 barely darkens the grey host: 128 * (1 - 6 / 255) is about 125.
    QTest::newRow("light idle") << false << false << true << false << false << centre << "#06000000" << "host";
    QTest::newRow("dark idle") << true << false << true << false << false << centre << "#1a000000" << "host";
    QTest::newRow("light hover") << false << false << true << false << true << centre << "#0f000000" << "host";
    QTest::newRow("dark hover") << true << false << true << false << true << centre << "#0bffffff" << "host";
    QTest::newRow("light down dot") << false << false << true << true << true << centre << "#ffffffff" << "host";
    // While the button is down, the ring is laid over a white fill rather than over the host: 255
    // * (1 - 24 / 255) gives 231. The dark row below does the same over black and gives 40.
    QTest::newRow("light down ring") << false << false << true << true << false << ring << "#18000000" << "white";
    QTest::newRow("dark down ring") << true << false << true << true << false << ring << "#28ffffff" << "black";
    QTest::newRow("light disabled empty") << false << false << false << false << false << centre << "#00000000" << "host";
    QTest::newRow("checked light dot") << false << true << true << false << false << centre << "#ffffffff" << "host";
    QTest::newRow("checked dark dot") << true << true << true << false << false << centre << "#ff000000" << "host";
    QTest::newRow("checked ring") << false << true << true << false << false << ring << "accent" << "host";
    QTest::newRow("checked dark ring") << true << true << true << false << false << ring << "accent" << "host";
    // This row and the next two use one point to compare dot sizes. At rest the dot ends short of
    // it and the accent ring shows, on hover the dot covers it in white, and hover with down
    // shrinks the dot again.
    QTest::newRow("checked idle at 6") << false << true << true << false << false << dot6 << "accent" << "host";
    QTest::newRow("checked hover grows") << false << true << true << false << true << dot6 << "#ffffffff" << "host";
    QTest::newRow("checked hover down") << false << true << true << true << true << dot6 << "accent" << "host";
    // The accent gives way to a translucent colour when disabled: 0x37 is 55, so 128 * (1 - 55 /
    // 255) is about 100.
    QTest::newRow("checked disabled light") << false << true << false << false << false << ring << "#37000000" << "host";
    QTest::newRow("checked disabled dark") << true << true << false << false << false << ring << "#28ffffff" << "host";
}

void tst_ButtonLinkRadio::radioIndicator()
{
    QFETCH(bool, dark);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    QFETCH(bool, down);
    QFETCH(bool, hover);
    QFETCH(QPoint, at);
    QFETCH(QString, colour);
    QFETCH(QString, under);

    lumetta::qconfig().setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    const QColor hostColour(128, 128, 128);
    probe::Host host(hostColour);
    host.resize(100, 24);
    auto *b = new RadioButton(&host);
    b->setGeometry(0, 0, 100, 24);
    b->setChecked(checked);
    b->setEnabled(enabled);
    // Down and hover are set separately and without mouse events, so every mix of the two can be
    // painted.
    b->setDown(down);
    b->isHover = hover;

    const QColor base = under == "host" ? hostColour : QColor(under);
    // The accent is compared as it is, other colours after blending them over what lies beneath.
    // Like the pixel below, it is taken before the theme goes back to light.
    const QColor expected = colour == "accent" ? lumetta::themeColor() : probe::over(QColor::fromString(colour), base);
    const QColor got = probe::pixel(&host, at);
    lumetta::qconfig().setTheme(lumetta::Theme::LIGHT);
    // The radius 5 and 6 rows straddle an antialiased edge.
    const int tolerance = at == QPoint(11, 6) ? 8 : 2;
    QVERIFY2(probe::near(got, expected, tolerance), qPrintable(got.name() + " != " + expected.name()));
}

void tst_ButtonLinkRadio::radioTextColour()
{
    RadioButton b(QStringLiteral("x"));
    b.setLightTextColor(QColor(10, 20, 30));
    // Goes through the property on purpose, while the light colour uses its setter, so both ways
    // in are covered.
    b.setProperty("darkTextColor", QColor(200, 210, 220));
    QCOMPARE(b.textColor(), QColor(10, 20, 30));
    lumetta::qconfig().setTheme(lumetta::Theme::DARK);
    // The same button gives the other colour without being told of the change, so textColor() has
    // to consult the theme when called.
    QCOMPARE(b.textColor(), QColor(200, 210, 220));
    lumetta::qconfig().setTheme(lumetta::Theme::LIGHT);
}

void tst_ButtonLinkRadio::radioIndicatorMoves()
{
    probe::Host host;
    host.resize(100, 24);
    auto *b = new RadioButton(&host);
    b->setGeometry(0, 0, 100, 24);
    b->setChecked(true);
    // Painting must follow this field: the white dot of the checked button appears at the new
    // point, and the old one shows the bare host again.
    b->indicatorPos = QPoint(60, 12);
    QVERIFY(probe::near(probe::pixel(&host, QPoint(60, 12)), Qt::white));
    QVERIFY(probe::near(probe::pixel(&host, QPoint(11, 12)), QColor(128, 128, 128)));
}

void tst_ButtonLinkRadio::radioDisabledCaption()
{
    // The caption starts at x 29 and is dimmed to 0.36 when disabled; the indicator is not.
    const QColor hostColour(255, 255, 255);
    // Paints a new button for each call and returns the lowest red value in the columns from up
    // to, but not including, to. On a white host 255 means nothing was painted there.
    auto darkest = [&](bool enabled, int from, int to) {
        probe::Host host(hostColour);
        host.resize(160, 24);
        auto *b = new RadioButton(QStringLiteral("MMMMMM"), &host);
        b->setGeometry(0, 0, 160, 24);
        // The caption is dimmed while painting, so the enabled state has to be set before the
        // grab.
        b->setEnabled(enabled);
        const QImage image = host.grab().toImage();
        int low = 255;
        for (int y = 0; y < 24; ++y)
            for (int x = from; x < to; ++x)
                low = qMin(low, image.pixelColor(x, y).red());
        return low;
    };
    QVERIFY(darkest(true, 22, 29) == 255); // nothing between the indicator and the caption
    const int enabled = darkest(true, 29, 160);
    const int disabled = darkest(false, 29, 160);
    // Dimming keeps 0.36 of the contrast with the white host. A pure black caption would go from 0
    // to 255 - 0.36 * 255, which rounds to 163.
    const int expected = qRound(255 - 0.36 * (255 - enabled));
    // A margin of 4 levels absorbs rounding in the blending of the text.
    QVERIFY2(qAbs(disabled - expected) <= 4, qPrintable(QString("%1 vs %2").arg(disabled).arg(expected)));
}

QTEST_MAIN(tst_ButtonLinkRadio)
#include "tst_button_link_radio.moc"
