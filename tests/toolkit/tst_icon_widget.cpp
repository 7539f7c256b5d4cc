/*
 * Checks how an IconWidget stores the icon it is given and what it paints, using a recording icon
 * from the probe helpers. Each paint leaves Draw records with a tag, and the tests compare those
 * tags: a "render:" tag for a themed icon painted by the widget, an "engine:" tag for a QIcon. The
 * theme in lumetta::qconfig() is shared by the tests, so each one starts from LIGHT.
 */
#include "button_probe.h"

#include "toolkit/components/widgets/icon_widget.h"

using lumetta::IconValue;

class tst_IconWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row. A failed QCOMPARE returns
    // at once and skips the theme reset at the end of a test, so without this DARK would leak into
    // the next one.
    void init() { lumetta::qconfig().setTheme(lumetta::Theme::LIGHT); }

    void forms_data();
    void forms();
    void paintsWholeRect_data();
    void paintsWholeRect();
    void followsTheme();
    void propertyWrite();
};

void tst_IconWidget::forms_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("nullIcon");
    using K = IconValue::Kind;
    // With no icon given, the stored value is still of kind QIcon, just a null one.
    QTest::newRow("parent") << 0 << int(K::QIcon) << true;
    QTest::newRow("nullptr") << 1 << int(K::QIcon) << true;
    QTest::newRow("themed") << 2 << int(K::Themed) << false;
    QTest::newRow("QIcon") << 3 << int(K::QIcon) << false;
    QTest::newRow("Icon") << 4 << int(K::Icon) << false;
    QTest::newRow("path") << 5 << int(K::Path) << false;
}

void tst_IconWidget::forms()
{
    QFETCH(int, form);
    QFETCH(int, kind);
    QFETCH(bool, nullIcon);
    QWidget parent;
    IconWidget *w = nullptr;
    const QString path = lumetta::SorvelIcon::ADD.path(lumetta::Theme::LIGHT);
    switch (form) {
    case 0: w = new IconWidget(&parent); break;
    // Built without a parent, then handed to the stack parent, which deletes the widget like those
    // of the other rows.
    case 1: w = new IconWidget(nullptr); w->setParent(&parent); break;
    case 2: w = new IconWidget(lumetta::SorvelIcon::ADD, &parent); break;
    case 3: w = new IconWidget(probe::plainIcon(), &parent); break;
    case 4: w = new IconWidget(lumetta::Icon(lumetta::SorvelIcon::ADD), &parent); break;
    case 5: w = new IconWidget(path, &parent); break;
    }
    QCOMPARE(int(w->storedIcon().kind()), kind);
    QCOMPARE(w->getIcon().isNull(), nullIcon);
    if (form == 5)
        QCOMPARE(w->storedIcon().path(), path);
}

void tst_IconWidget::paintsWholeRect_data()
{
    QTest::addColumn<bool>("themed");
    QTest::addColumn<QSize>("size");
    QTest::newRow("themed stretched") << true << QSize(40, 20);
    QTest::newRow("themed square") << true << QSize(96, 96);
    QTest::newRow("plain") << false << QSize(16, 16);
}

void tst_IconWidget::paintsWholeRect()
{
    QFETCH(bool, themed);
    QFETCH(QSize, size);
    std::unique_ptr<IconWidget> w(themed ? new IconWidget(probe::icon()) : new IconWidget(probe::plainIcon()));
    w->resize(size);
    probe::render(w.get());
    bool ok = false;
    const probe::Draw d = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(d.tag, themed ? QStringLiteral("render:light") : QStringLiteral("engine:plain"));
    // The 40 x 20 row shows that the icon is stretched over the whole widget, not fitted into a
    // centred square.
    QCOMPARE(d.rect, QRectF(QPointF(0, 0), QSizeF(size)));
    QCOMPARE(int(d.state), int(QIcon::Off));
}

void tst_IconWidget::followsTheme()
{
    IconWidget w(probe::icon());
    w.resize(16, 16);
    // Taken while the theme is LIGHT, so that it can be painted again after the switch to DARK.
    const QIcon before = w.getIcon();
    lumetta::qconfig().setTheme(lumetta::Theme::DARK);
    probe::render(&w);
    QCOMPARE(probe::draws().value(0).tag, QStringLiteral("render:dark"));
    // A QIcon taken earlier keeps the glyph of its own moment.
    probe::draws().clear();
    QImage image(16, 16, QImage::Format_ARGB32);
    QPainter painter(&image);
    before.paint(&painter, QRect(0, 0, 16, 16));
    QCOMPARE(probe::draws().value(0).tag, QStringLiteral("engine:light"));
    lumetta::qconfig().setTheme(lumetta::Theme::LIGHT);
}

void tst_IconWidget::propertyWrite()
{
    IconWidget w(probe::icon());
    w.resize(16, 16);
    // Writing a QIcon through the property replaces the themed value, so the stored kind changes
    // too.
    QVERIFY(w.setProperty("icon", QVariant::fromValue(probe::plainIcon())));
    QCOMPARE(w.storedIcon().kind(), IconValue::Kind::QIcon);
    probe::render(&w);
    QCOMPARE(probe::draws().value(0).tag, QStringLiteral("engine:plain"));
    // An Icon set directly still draws in the theme of each paint.
    w.setIcon(lumetta::Icon(probe::icon()));
    // The theme changes after setIcon, so "render:dark" can only come from a lookup made during
    // the paint.
    lumetta::qconfig().setTheme(lumetta::Theme::DARK);
    probe::render(&w);
    QCOMPARE(probe::draws().value(0).tag, QStringLiteral("render:dark"));
    lumetta::qconfig().setTheme(lumetta::Theme::LIGHT);
}

QTEST_MAIN(tst_IconWidget)
#include "tst_icon_widget.moc"
