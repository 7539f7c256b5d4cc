/*
 * Exercises the info badges: their levels and colours, what they paint, and the managers that pin
 * them to a target widget. Stage supplies a shown host with a target at known coordinates, from
 * which the expected badge positions are computed; painting is checked by rendering a badge and
 * sampling pixels, with levelColor() as the table of expected fills. A pinned badge is moved by
 * its manager, which watches the target's move and resize events, so those cases change the target
 * and then read the badge's position. init() puts the theme back to light before each run, and
 * cases that need another theme open a ThemeScope.
 */
#include "button_probe.h"

#include "toolkit/base/color.h"
#include "toolkit/components/components.h"

#include <QPushButton>

#include <type_traits>

// Both modules' names are exported by the widgets package.
#define SAME(Name, Type)                                                                 \
    static_assert(std::is_same_v<lumetta::components::widgets::Name, Type>, #Name);     \
    static_assert(std::is_same_v<lumetta::components::Name, Type>, #Name)

// These are compile-time checks: an alias that is missing or names a different type stops the
// build. The widgets are global classes, while enums and managers live in the lumetta namespace.
SAME(InfoBar, ::InfoBar);
SAME(InfoBarIcon, lumetta::InfoBarIcon);
SAME(InfoBarPosition, lumetta::InfoBarPosition);
SAME(InfoBarManager, lumetta::InfoBarManager);
SAME(InfoBadge, ::InfoBadge);
SAME(DotInfoBadge, ::DotInfoBadge);
SAME(IconInfoBadge, ::IconInfoBadge);
SAME(InfoLevel, lumetta::InfoLevel);
SAME(InfoBadgePosition, lumetta::InfoBadgePosition);
SAME(InfoBadgeManager, lumetta::InfoBadgeManager);

using lumetta::InfoBadgeManager;
using lumetta::InfoBadgePosition;
using lumetta::InfoLevel;

// Needed for both enums to serve as data columns, and only possible at global scope.
Q_DECLARE_METATYPE(lumetta::InfoLevel)
Q_DECLARE_METATYPE(lumetta::InfoBadgePosition)

namespace {

// Counts the events of one type that reach it after the manager's filter.
class EventCounter : public QObject
{
public:
    explicit EventCounter(QEvent::Type type) : m_type(type) {}
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == m_type)
            ++count;
        // Returning false lets the event travel on to the target, so counting does not disturb
        // what is being measured.
        return false;
    }

private:
    QEvent::Type m_type;
};

// It has no Q_OBJECT, so its meta-object reports the base class name. managerRegistry can
// therefore tell by class name alone whether this type was created in place of the built-in one.
class OtherTopRightManager : public InfoBadgeManager
{
public:
    using InfoBadgeManager::InfoBadgeManager;
    QPoint position() const override { return {1, 1}; }
};

// A target at (10, 20), 100 x 30, inside a shown host that also parents the
// badges (a hidden widget's moves reach its filters only once it is shown).
struct Stage
{
    Stage()
    {
        host.resize(300, 200);
        target = new QWidget(&host);
        target->setGeometry(10, 20, 100, 30);
        host.show();
        exposed = QTest::qWaitForWindowExposed(&host);
    }
    bool exposed = false;
    // The host owns the target and each badge parented to it. Badges that a test keeps on the
    // stack must be declared after the Stage, so that they are gone before the host deletes its
    // children.
    QWidget host;
    QWidget *target;
};

// Suited to dots and to badges with nothing opaque in the middle; with a text badge the sample
// could hit a glyph, and edgeFill() is the one to use.
QColor centre(QWidget *badge)
{
    return probe::render(badge).pixelColor(badge->width() / 2, badge->height() / 2);
}

// Inside the fill of every badge shape, clear of a pill's text.
QColor edgeFill(QWidget *badge)
{
    return probe::render(badge).pixelColor(1, badge->height() / 2);
}

// The tolerance of 10 per comparison admits nearly pure pixels, while the blended edges of
// antialiased text are left out.
int countPixels(const QImage &image, const QColor &color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += probe::near(image.pixelColor(x, y), color, 10) ? 1 : 0;
    return n;
}

// Call this after switching the theme: the attention colour is read from themeColor() at that
// moment. A value outside the enum yields an invalid QColor, which matches no fill.
QColor levelColor(InfoLevel level, bool dark)
{
    switch (level) {
    case InfoLevel::INFOAMTION: return dark ? QColor(157, 157, 157) : QColor(138, 138, 138);
    case InfoLevel::SUCCESS: return dark ? QColor(108, 203, 95) : QColor(15, 123, 15);
    case InfoLevel::ATTENTION: return lumetta::themeColor();
    case InfoLevel::WARNING: return dark ? QColor(255, 244, 206) : QColor(157, 93, 0);
    case InfoLevel::ERROR: return dark ? QColor(255, 153, 164) : QColor(196, 43, 28);
    }
    return {};
}

} // namespace

// Levels, the text badge, its pinning managers, the dot and icon variants and
// the one-call constructors of all three.
class tst_InfoBadge : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and again for each data row, so a theme left
    // behind by one run cannot reach the next.
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void levelValues_data();
    void levelValues();
    void constructorForms_data();
    void constructorForms();
    void levelProperty_data();
    void levelProperty();
    void sameLevelWritesNothing();
    void backgroundColor_data();
    void backgroundColor();
    void customColours_data();
    void customColours();
    void pill_data();
    void pill();
    void clicksPassThrough();

    void placements_data();
    void placements();
    void followsTarget();
    void managerRegistry();
    void unregisteredPosition();
    void managerOutlivesNeither();

    void dot_data();
    void dot();
    void iconBadgeForms();
    void iconBadgeGlyph_data();
    void iconBadgeGlyph();
    void iconRect_data();
    void iconRect();

    void factories_data();
    void factories();
    void pinnedFactories_data();
    void pinnedFactories();
    void customFactories_data();
    void customFactories();
    void failedPinLeavesNoBadge_data();
    void failedPinLeavesNoBadge();
    void twoBadgesOneTarget();
};

void tst_InfoBadge::levelValues_data()
{
    QTest::addColumn<InfoLevel>("level");
    QTest::addColumn<QString>("value");
    // The strings are the values written to the "level" property, so their exact spelling counts,
    // including "Attension". Changing one changes what code matching on that property sees.
    QTest::newRow("INFOAMTION") << InfoLevel::INFOAMTION << "Info";
    QTest::newRow("SUCCESS") << InfoLevel::SUCCESS << "Success";
    QTest::newRow("ATTENTION") << InfoLevel::ATTENTION << "Attension";
    QTest::newRow("WARNING") << InfoLevel::WARNING << "Warning";
    QTest::newRow("ERROR") << InfoLevel::ERROR << "Error";
}

void tst_InfoBadge::levelValues()
{
    QFETCH(InfoLevel, level);
    QFETCH(QString, value);
    QCOMPARE(lumetta::value(level), value);
    QCOMPARE(lumetta::infoLevelFromValue(value), std::optional<InfoLevel>(level));
    // The lookup is case-sensitive: "info" must give an empty optional although "Info" is known.
    QVERIFY(!lumetta::infoLevelFromValue(value.toLower()));
}

void tst_InfoBadge::constructorForms_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<InfoLevel>("level");
    QTest::addColumn<QVariant>("property");
    QTest::addColumn<QString>("text");
    const QVariant attension(QStringLiteral("Attension"));
    QTest::newRow("no argument") << 0 << InfoLevel::ATTENTION << attension << "";
    // The property is expected to be unset here. A badge begins at INFOAMTION, and asking for the
    // level it already has writes nothing, as sameLevelWritesNothing also shows.
    QTest::newRow("parent, INFOAMTION") << 1 << InfoLevel::INFOAMTION << QVariant() << "";
    QTest::newRow("parent, ERROR") << 2 << InfoLevel::ERROR << QVariant(QStringLiteral("Error")) << "";
    QTest::newRow("text") << 3 << InfoLevel::ATTENTION << attension << "New";
    QTest::newRow("integer") << 4 << InfoLevel::ATTENTION << attension << "8";
    QTest::newRow("real") << 5 << InfoLevel::ATTENTION << attension << "2.5";
    QTest::newRow("text, parent, SUCCESS") << 6 << InfoLevel::SUCCESS << QVariant(QStringLiteral("Success")) << "99+";
}

void tst_InfoBadge::constructorForms()
{
    QFETCH(int, form);
    QFETCH(InfoLevel, level);
    QFETCH(QVariant, property);
    QFETCH(QString, text);
    QWidget parent;
    // Holds just the badges built without a parent. The others belong to the parent widget, and
    // putting them here as well would delete them twice.
    std::unique_ptr<InfoBadge> owned;
    InfoBadge *badge = nullptr;
    switch (form) {
    case 0: owned.reset(badge = new InfoBadge); break;
    case 1: badge = new InfoBadge(&parent, InfoLevel::INFOAMTION); break;
    case 2: badge = new InfoBadge(&parent, InfoLevel::ERROR); break;
    case 3: owned.reset(badge = new InfoBadge("New")); break;
    case 4: owned.reset(badge = new InfoBadge(8)); break;
    case 5: owned.reset(badge = new InfoBadge(2.5)); break;
    case 6: badge = new InfoBadge(QStringLiteral("99+"), &parent, InfoLevel::SUCCESS); break;
    }
    QCOMPARE(badge->level(), level);
    QCOMPARE(badge->property("level"), property);
    QCOMPARE(badge->text(), text);
    // Forms 1, 2 and 6 are the ones that pass a parent; all others must stay top-level.
    QCOMPARE(badge->parentWidget(), form == 1 || form == 2 || form == 6 ? &parent : nullptr);
    QVERIFY(!badge->manager());
    QCOMPARE(badge->font().pixelSize(), 11);
    QVERIFY(badge->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(badge->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(badge->sizePolicy(), QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed));
}

void tst_InfoBadge::levelProperty_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<InfoLevel>("level");
    QTest::newRow("level Success") << QByteArray("level") << QVariant(QStringLiteral("Success")) << InfoLevel::SUCCESS;
    QTest::newRow("level Info") << QByteArray("level") << QVariant(QStringLiteral("Info")) << InfoLevel::INFOAMTION;
    // "Attention" is not one of the known values, since that level is spelled "Attension". The
    // property keeps the string, but level() stays at the WARNING set by the constructor.
    QTest::newRow("level Attention") << QByteArray("level") << QVariant(QStringLiteral("Attention"))
                                     << InfoLevel::WARNING;
    // A number is not read as an enum index: 2 is stored in the property and the level does not
    // move.
    QTest::newRow("level number") << QByteArray("level") << QVariant(2) << InfoLevel::WARNING;
    QTest::newRow("text") << QByteArray("text") << QVariant(QStringLiteral("3")) << InfoLevel::WARNING;
}

void tst_InfoBadge::levelProperty()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, value);
    QFETCH(InfoLevel, level);
    InfoBadge badge(nullptr, InfoLevel::WARNING);
    badge.setProperty(name.constData(), value);
    // The property reads back exactly what was written, even where the badge could not turn it
    // into a level.
    QCOMPARE(badge.property(name.constData()), value);
    QCOMPARE(badge.level(), level);
    if (name == "text")
        QCOMPARE(badge.text(), QStringLiteral("3"));
}

void tst_InfoBadge::sameLevelWritesNothing()
{
    InfoBadge badge(nullptr, InfoLevel::INFOAMTION);
    // The badge is already at this level, so the call must leave the property unset. The next call
    // brings a real change and writes it.
    badge.setLevel(InfoLevel::INFOAMTION);
    QVERIFY(!badge.property("level").isValid());
    badge.setLevel(InfoLevel::ERROR);
    QCOMPARE(badge.property("level").toString(), QStringLiteral("Error"));
    QCOMPARE(badge.level(), InfoLevel::ERROR);
}

void tst_InfoBadge::backgroundColor_data()
{
    QTest::addColumn<InfoLevel>("level");
    QTest::addColumn<bool>("dark");
    // Five levels in two themes make ten rows, each named after the level's string and the theme.
    for (InfoLevel level : {InfoLevel::INFOAMTION, InfoLevel::SUCCESS, InfoLevel::ATTENTION, InfoLevel::WARNING,
                            InfoLevel::ERROR}) {
        QTest::addRow("%s light", qPrintable(lumetta::value(level))) << level << false;
        QTest::addRow("%s dark", qPrintable(lumetta::value(level))) << level << true;
    }
}

void tst_InfoBadge::backgroundColor()
{
    QFETCH(InfoLevel, level);
    QFETCH(bool, dark);
    // Built before the theme scope opens, so in the dark rows a colour cached by the constructor
    // would be the light one and fail.
    InfoBadge badge(QStringLiteral("12"), nullptr, level);
    probe::ThemeScope scope(dark);
    // Asked anew: the theme switch after construction counts.
    QCOMPARE(badge.backgroundColor(), levelColor(level, dark));
    // The badge is never shown, so no layout or show event sizes it; it has to be given its hint
    // before it is rendered.
    badge.adjustSize();
    QVERIFY(probe::near(probe::render(&badge).pixelColor(1, badge.height() / 2), levelColor(level, dark), 3));
}

void tst_InfoBadge::customColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_InfoBadge::customColours()
{
    QFETCH(bool, dark);
    probe::ThemeScope scope(dark);
    InfoBadge badge(QStringLiteral("5"), nullptr, InfoLevel::SUCCESS);
    // The light colour comes first and the dark one second. One is passed as a colour name and the
    // other as a Qt constant, so both conversions are covered.
    badge.setCustomBackgroundColor(QStringLiteral("red"), Qt::blue);
    const QColor expected = dark ? QColor(Qt::blue) : QColor(Qt::red);
    QCOMPARE(badge.backgroundColor(), expected);
    // The level goes on changing the property, not the fill.
    badge.setLevel(InfoLevel::ERROR);
    QCOMPARE(badge.property("level").toString(), QStringLiteral("Error"));
    QCOMPARE(badge.backgroundColor(), expected);
}

void tst_InfoBadge::pill_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The fill with rounded ends and the sheet's text colour over it.
void tst_InfoBadge::pill()
{
    QFETCH(bool, dark);
    probe::ThemeScope scope(dark);
    InfoBadge badge(QStringLiteral("888"), nullptr, InfoLevel::SUCCESS);
    badge.adjustSize();
    QImage image(badge.size(), QImage::Format_ARGB32);
    // Starting from full transparency is what makes the corner checks meaningful: where the
    // rounded fill does not reach, alpha stays 0.
    image.fill(Qt::transparent);
    // DrawWindowBackground is left out on purpose. With it the widget's background would be
    // painted behind the pill and could fill the corners.
    badge.render(&image, QPoint(), QRegion(), QWidget::RenderFlags(QWidget::DrawChildren));
    const QColor fill = levelColor(InfoLevel::SUCCESS, dark);
    QVERIFY(probe::near(image.pixelColor(1, image.height() / 2), fill, 3));
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1).alpha(), 0);
    // Text is black on the dark theme's fills and white on the light theme's. A handful of pixels
    // is enough, because small antialiased glyphs contain few of pure colour.
    QVERIFY(countPixels(image, dark ? QColor(Qt::black) : QColor(Qt::white)) > 3);
}

void tst_InfoBadge::clicksPassThrough()
{
    QWidget window;
    window.resize(200, 100);
    auto *button = new QPushButton(QStringLiteral("Under"), &window);
    button->setGeometry(0, 0, 200, 100);
    auto *badge = new InfoBadge(QStringLiteral("1"), &window);
    badge->setGeometry(90, 40, 20, 16);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(button, &QPushButton::clicked);
    // The click goes to the window, not to the button, so Qt itself decides which widget is hit.
    // The point (100, 48) is the middle of the badge, and the button below has to receive it.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 48));
    QCOMPARE(clicked.count(), 1);
}

void tst_InfoBadge::placements_data()
{
    QTest::addColumn<InfoBadgePosition>("position");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QPoint>("point");
    // Target (10, 20, 100, 30), badge 17 x 16.
    QTest::newRow("TOP_RIGHT") << InfoBadgePosition::TOP_RIGHT << "lumetta::TopRightInfoBadgeManager" << QPoint(101, 12);
    // The vertical centre is (20 + 49) / 2 = 34 in integers, and 34 - 8 = 26. Using 20 + 30 / 2
    // instead would place the badge one pixel lower.
    QTest::newRow("RIGHT") << InfoBadgePosition::RIGHT << "lumetta::RightInfoBadgeManager" << QPoint(101, 26);
    // The bottom edge is inclusive as well: 20 + 30 - 1 = 49, and 49 - 8 = 41.
    QTest::newRow("BOTTOM_RIGHT") << InfoBadgePosition::BOTTOM_RIGHT << "lumetta::BottomRightInfoBadgeManager"
                                  << QPoint(101, 41);
    QTest::newRow("TOP_LEFT") << InfoBadgePosition::TOP_LEFT << "lumetta::TopLeftInfoBadgeManager" << QPoint(2, 12);
    QTest::newRow("LEFT") << InfoBadgePosition::LEFT << "lumetta::LeftInfoBadgeManager" << QPoint(2, 26);
    QTest::newRow("BOTTOM_LEFT") << InfoBadgePosition::BOTTOM_LEFT << "lumetta::BottomLeftInfoBadgeManager"
                                 << QPoint(2, 41);
}

void tst_InfoBadge::placements()
{
    QFETCH(InfoBadgePosition, position);
    QFETCH(QString, className);
    QFETCH(QPoint, point);
    Stage stage;
    InfoBadge badge(QStringLiteral("1"), &stage.host);
    badge.setFixedSize(17, 16);
    const auto manager = InfoBadgeManager::make(position, stage.target, &badge);
    QCOMPARE(QString::fromLatin1(manager->metaObject()->className()), className);
    // A manager made directly has no parent. Tying its lifetime to the badge is part of pinning
    // through the badge factories, which managerOutlivesNeither covers.
    QVERIFY(!manager->parent());
    QCOMPARE(manager->target(), stage.target);
    QCOMPARE(manager->badge(), &badge);
    // position() only computes the point from the current geometry, so it can be checked without
    // any event from the target.
    QCOMPARE(manager->position(), point);
}

void tst_InfoBadge::followsTarget()
{
    Stage stage;
    auto *counter = new EventCounter(QEvent::Move);
    // Qt runs the filter installed last first. The counter goes on before the badge is pinned, so
    // it sees a move only if the manager's filter has let it through.
    stage.target->installEventFilter(counter);
    InfoBadge *badge = InfoBadge::make(QStringLiteral("3"), &stage.host, InfoLevel::INFOAMTION, stage.target);
    // Resizing the badge after pinning is fine here, because the next move of the target places it
    // again with the new size.
    badge->setFixedSize(17, 16);

    stage.target->move(40, 60);
    QCOMPARE(badge->pos(), QPoint(40 + 100 - 1 - 8, 60 - 8));
    QCOMPARE(counter->count, 1); // not consumed
    stage.target->resize(50, 30);
    // The right edge changes with the width: 40 + 50 - 1 = 89, minus 8 gives 81. The top edge has
    // not moved, so y remains 52.
    QCOMPARE(badge->pos(), QPoint(40 + 50 - 1 - 8, 60 - 8));

    // Other events of the target, and events of other objects, leave the badge alone.
    badge->move(0, 0);
    stage.target->hide();
    stage.target->show();
    stage.target->repaint();
    stage.host.move(stage.host.pos() + QPoint(5, 5));
    QCOMPARE(badge->pos(), QPoint(0, 0));
    // The counter has no parent and must be deleted by hand. Its destructor also takes it off the
    // target's filter list.
    delete counter;
}

void tst_InfoBadge::managerRegistry()
{
    // TOP_RIGHT is already taken, and a second registration must not replace the first; the class
    // name below shows which type was created.
    InfoBadgeManager::register_<OtherTopRightManager>(InfoBadgePosition::TOP_RIGHT);
    Stage stage;
    InfoBadge badge(&stage.host);
    const auto manager = InfoBadgeManager::make(InfoBadgePosition::TOP_RIGHT, stage.target, &badge);
    QCOMPARE(QString::fromLatin1(manager->metaObject()->className()), QStringLiteral("lumetta::TopRightInfoBadgeManager"));
    // A new manager at every call.
    QVERIFY(InfoBadgeManager::make(InfoBadgePosition::TOP_RIGHT, stage.target, &badge) != manager);

    // The base places at the origin.
    InfoBadgeManager base(stage.target, &badge);
    QCOMPARE(base.position(), QPoint(0, 0));
}

void tst_InfoBadge::unregisteredPosition()
{
    Stage stage;
    InfoBadge badge(&stage.host);
    badge.move(7, 7);
    // NAVIGATION_ITEM is a valid enum value for which no manager is registered here, so this
    // precondition keeps the exception below from being tested on a registered position.
    QVERIFY(!InfoBadgeManager::isRegistered(InfoBadgePosition::NAVIGATION_ITEM));
    try {
        InfoBadgeManager::make(InfoBadgePosition::NAVIGATION_ITEM, stage.target, &badge);
        QFAIL("no exception");
    } catch (const std::invalid_argument &e) {
        // The whole message is compared, so its wording and the enum name inside it are part of
        // the behaviour held here.
        QCOMPARE(QString::fromUtf8(e.what()),
                 QStringLiteral("`InfoBadgePosition.NAVIGATION_ITEM` is an invalid animation type."));
    }
    // No filter went onto the target.
    stage.target->move(50, 50);
    QCOMPARE(badge.pos(), QPoint(7, 7));
    // 17 has no enumerator, so the conversion falls back to the plain number.
    QCOMPARE(lumetta::toString(static_cast<InfoBadgePosition>(17)), QStringLiteral("17"));
}

void tst_InfoBadge::managerOutlivesNeither()
{
    Stage stage;
    InfoBadge *badge = InfoBadge::make(QStringLiteral("1"), &stage.host, InfoLevel::INFOAMTION, stage.target);
    // A QPointer turns null when its object is destroyed, which lets the test observe the deletion
    // without touching freed memory.
    QPointer<InfoBadgeManager> manager = badge->manager();
    QVERIFY(manager);
    // The badge owns its manager.
    delete badge;
    QVERIFY(manager.isNull());
    // With the manager gone the target must still be usable: a filter left behind would be called
    // on a dead object here.
    stage.target->move(30, 30);

    InfoBadge *second = InfoBadge::make(QStringLiteral("2"), &stage.host, InfoLevel::INFOAMTION, stage.target);
    second->move(9, 9);
    // Deleting the target also removes it from the host's children, so the host does not delete it
    // again. From here on stage.target dangles and must not be used.
    delete stage.target;
    // Without a target the manager reports the origin, but it must not apply that to the badge,
    // which stays at (9, 9).
    QCOMPARE(second->manager()->position(), QPoint());
    QCOMPARE(second->pos(), QPoint(9, 9));
}

void tst_InfoBadge::dot_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The task card's status dot: a 10 x 10 success dot that turns to a warning.
void tst_InfoBadge::dot()
{
    QFETCH(bool, dark);
    probe::ThemeScope scope(dark);
    QWidget card;
    DotInfoBadge plain;
    // The size is fixed by the constructor, so a dot needs no adjustSize() before it is rendered.
    QCOMPARE(plain.size(), QSize(4, 4));
    QCOMPARE(plain.level(), InfoLevel::ATTENTION);
    QVERIFY(probe::near(probe::render(&plain).pixelColor(1, 1), lumetta::themeColor(), 3));

    auto *badge = new DotInfoBadge(&card, InfoLevel::SUCCESS);
    // The dot fills whatever size it is given, so callers can enlarge it from 4 x 4 and the middle
    // still shows the level colour.
    badge->setFixedSize(10, 10);
    QVERIFY(probe::near(centre(badge), levelColor(InfoLevel::SUCCESS, dark), 3));
    badge->setLevel(InfoLevel::WARNING);
    QVERIFY(probe::near(centre(badge), levelColor(InfoLevel::WARNING, dark), 3));

    // A text set through the label is never painted.
    const QImage before = probe::render(badge);
    // setText() is inherited from the label and still stores the string; comparing whole images
    // proves that the dot's own painting ignores it.
    badge->setText(QStringLiteral("99"));
    QCOMPARE(probe::render(badge), before);
}

void tst_InfoBadge::iconBadgeForms()
{
    QWidget parent;
    IconInfoBadge empty;
    QCOMPARE(empty.size(), QSize(16, 16));
    QVERIFY(empty.icon().isNull());
    QCOMPARE(empty.iconSize(), QSize(8, 8));
    QCOMPARE(empty.level(), InfoLevel::ATTENTION);

    IconInfoBadge withParent(&parent);
    QCOMPARE(withParent.parentWidget(), &parent);
    QCOMPARE(int(withParent.storedIcon().kind()), int(lumetta::IconValue::Kind::QIcon));

    IconInfoBadge themed(lumetta::SorvelIcon::ACCEPT, &parent, InfoLevel::SUCCESS);
    // The address is compared, not the look: a themed icon is kept as a reference to the shared
    // constant, so the glyph can still be chosen when painting.
    QVERIFY(themed.storedIcon().sorvelIcon() == &lumetta::SorvelIcon::ACCEPT);
    QCOMPARE(themed.level(), InfoLevel::SUCCESS);
    QVERIFY(!themed.icon().isNull());

    IconInfoBadge wrapped(lumetta::Icon(lumetta::SorvelIcon::ACCEPT));
    // Wrapping the same glyph in Icon gives another stored kind, and iconBadgeGlyph shows that the
    // two kinds pick opposite themes.
    QCOMPARE(int(wrapped.storedIcon().kind()), int(lumetta::IconValue::Kind::Icon));

    const QString path = lumetta::SorvelIcon::ACCEPT.path(lumetta::Theme::LIGHT);
    wrapped.setIcon(path);
    QCOMPARE(int(wrapped.storedIcon().kind()), int(lumetta::IconValue::Kind::Path));
    QVERIFY(!wrapped.icon().isNull());
    // An icon larger than the badge is accepted, and it does not make the badge grow.
    wrapped.setIconSize(QSize(30, 30));
    QCOMPARE(wrapped.iconSize(), QSize(30, 30));
    QCOMPARE(wrapped.size(), QSize(16, 16));
}

void tst_InfoBadge::iconBadgeGlyph_data()
{
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("tag");
    // A themed icon draws the other theme's glyph, whatever the level; an Icon the current one.
    QTest::newRow("themed, light") << false << false << "render:dark";
    QTest::newRow("themed, dark") << false << true << "render:light";
    QTest::newRow("Icon, light") << true << false << "render:light";
    QTest::newRow("Icon, dark") << true << true << "render:dark";
}

void tst_InfoBadge::iconBadgeGlyph()
{
    QFETCH(bool, wrapped);
    QFETCH(bool, dark);
    QFETCH(QString, tag);
    probe::ThemeScope scope(dark);
    IconInfoBadge badge(nullptr, InfoLevel::ERROR);
    if (wrapped)
        badge.setIcon(lumetta::Icon(probe::icon()));
    else
        badge.setIcon(probe::icon());
    // Rendering makes the probe icon record how it was drawn, so this has to come before
    // takeOnly(). The flag must be true before the returned record means anything.
    probe::render(&badge);
    bool one = false;
    const probe::Draw draw = probe::takeOnly(&one);
    QVERIFY(one);
    QCOMPARE(draw.tag, tag);
    QVERIFY(probe::near(centre(&badge), levelColor(InfoLevel::ERROR, dark), 3));
}

void tst_InfoBadge::iconRect_data()
{
    QTest::addColumn<QSize>("iconSize");
    QTest::addColumn<QRectF>("rect");
    QTest::newRow("8") << QSize(8, 8) << QRectF(4, 4, 8, 8);
    QTest::newRow("16") << QSize(16, 16) << QRectF(0, 0, 16, 16);
    // The icon is centred with real arithmetic: (16 - 7) / 2 = 4.5. Integer division would shift
    // it by half a pixel.
    QTest::newRow("7") << QSize(7, 7) << QRectF(4.5, 4.5, 7, 7);
    // An oversized icon is centred too: (16 - 20) / 2 = -2, so it hangs over each side by two
    // pixels.
    QTest::newRow("20") << QSize(20, 20) << QRectF(-2, -2, 20, 20);
}

void tst_InfoBadge::iconRect()
{
    QFETCH(QSize, iconSize);
    QFETCH(QRectF, rect);
    IconInfoBadge badge(probe::icon());
    badge.setIconSize(iconSize);
    probe::render(&badge);
    bool one = false;
    const probe::Draw draw = probe::takeOnly(&one);
    QVERIFY(one);
    QCOMPARE(draw.rect, rect);
    QCOMPARE(badge.size(), QSize(16, 16));
}

void tst_InfoBadge::factories_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<InfoLevel>("level");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size"); // invalid: the size hint
    // make() defaults to INFOAMTION, whereas a badge constructed without a level starts at
    // ATTENTION.
    QTest::newRow("make text") << 0 << InfoLevel::INFOAMTION << "abc" << QSize();
    QTest::newRow("make integer") << 1 << InfoLevel::INFOAMTION << "5" << QSize();
    QTest::newRow("make real") << 2 << InfoLevel::INFOAMTION << "0.5" << QSize();
    QTest::newRow("info") << 3 << InfoLevel::INFOAMTION << "i" << QSize();
    QTest::newRow("success") << 4 << InfoLevel::SUCCESS << "s" << QSize();
    QTest::newRow("attension") << 5 << InfoLevel::ATTENTION << "a" << QSize();
    QTest::newRow("warning") << 6 << InfoLevel::WARNING << "w" << QSize();
    QTest::newRow("error") << 7 << InfoLevel::ERROR << "e" << QSize();
    QTest::newRow("dot make") << 8 << InfoLevel::INFOAMTION << "" << QSize(4, 4);
    QTest::newRow("dot attension") << 9 << InfoLevel::ATTENTION << "" << QSize(4, 4);
    QTest::newRow("icon make") << 10 << InfoLevel::INFOAMTION << "" << QSize(16, 16);
    QTest::newRow("icon warning") << 11 << InfoLevel::WARNING << "" << QSize(16, 16);
}

// Without a target: built at the factory's level, unpinned, where it was built.
void tst_InfoBadge::factories()
{
    QFETCH(int, form);
    QFETCH(InfoLevel, level);
    QFETCH(QString, text);
    QFETCH(QSize, size);
    // No parent is passed in any form, so the test owns the badge whichever factory built it.
    std::unique_ptr<InfoBadge> badge;
    switch (form) {
    case 0: badge.reset(InfoBadge::make(QStringLiteral("abc"))); break;
    case 1: badge.reset(InfoBadge::make(5)); break;
    case 2: badge.reset(InfoBadge::make(0.5)); break;
    case 3: badge.reset(InfoBadge::info(QStringLiteral("i"))); break;
    case 4: badge.reset(InfoBadge::success(QStringLiteral("s"))); break;
    case 5: badge.reset(InfoBadge::attension(QStringLiteral("a"))); break;
    case 6: badge.reset(InfoBadge::warning(QStringLiteral("w"))); break;
    case 7: badge.reset(InfoBadge::error(QStringLiteral("e"))); break;
    case 8: badge.reset(DotInfoBadge::make()); break;
    case 9: badge.reset(DotInfoBadge::attension()); break;
    case 10: badge.reset(IconInfoBadge::make(lumetta::SorvelIcon::ACCEPT)); break;
    case 11: badge.reset(IconInfoBadge::warning(QIcon())); break;
    }
    QCOMPARE(badge->level(), level);
    QCOMPARE(badge->text(), text);
    // Text badges depend on the font, so their size is compared with the badge's own hint; this
    // shows that the factory has already adjusted it.
    QCOMPARE(badge->size(), size.isValid() ? size : badge->sizeHint());
    QVERIFY(!badge->parentWidget());
    QVERIFY(!badge->manager());
    QCOMPARE(badge->pos(), QPoint(0, 0));
}

void tst_InfoBadge::pinnedFactories_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QPoint>("point"); // null: from the text badge's real size
    QTest::newRow("text, default position") << 0 << "lumetta::TopRightInfoBadgeManager" << QPoint();
    // A dot is 4 x 4, so half of it is 2: the target's corner (109, 20) gives (107, 18).
    QTest::newRow("dot error") << 1 << "lumetta::TopRightInfoBadgeManager" << QPoint(107, 18);
    QTest::newRow("icon success, BOTTOM_LEFT") << 2 << "lumetta::BottomLeftInfoBadgeManager" << QPoint(2, 41);
    QTest::newRow("dot RIGHT") << 3 << "lumetta::RightInfoBadgeManager" << QPoint(107, 32);
}

void tst_InfoBadge::pinnedFactories()
{
    QFETCH(int, form);
    QFETCH(QString, className);
    QFETCH(QPoint, point);
    Stage stage;
    InfoBadge *badge = nullptr;
    switch (form) {
    case 0: badge = InfoBadge::make(QStringLiteral("12"), &stage.host, InfoLevel::INFOAMTION, stage.target); break;
    case 1: badge = DotInfoBadge::error(&stage.host, stage.target); break;
    case 2:
        badge = IconInfoBadge::success(lumetta::SorvelIcon::ACCEPT, &stage.host, stage.target,
                                       InfoBadgePosition::BOTTOM_LEFT);
        break;
    case 3: badge = DotInfoBadge::info(&stage.host, stage.target, InfoBadgePosition::RIGHT); break;
    }
    // A null point is (0, 0), which none of the fixed expectations uses, so it can mark the text
    // row. There the size depends on the font, and the point is derived from the same corner
    // formula.
    if (point.isNull())
        point = QPoint(109 - badge->width() / 2, 20 - badge->height() / 2);
    QVERIFY(badge->manager());
    QCOMPARE(QString::fromLatin1(badge->manager()->metaObject()->className()), className);
    QCOMPARE(badge->pos(), point);
    QCOMPARE(badge->parentWidget(), &stage.host);
    // No factory shows its badge.
    QVERIFY(!badge->isVisible());

    // Moving the target afterwards proves that the manager stays attached, beyond the one
    // placement made by the factory. The badge has to move by the same offset.
    stage.target->move(stage.target->pos() + QPoint(10, 5));
    QCOMPARE(badge->pos(), point + QPoint(10, 5));
}

void tst_InfoBadge::customFactories_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("dark");
    // Three badge classes in two themes, because the custom pair is chosen by theme in each class.
    for (int form = 0; form < 3; ++form) {
        QTest::addRow("%d light", form) << form << false;
        QTest::addRow("%d dark", form) << form << true;
    }
}

void tst_InfoBadge::customFactories()
{
    QFETCH(int, form);
    QFETCH(bool, dark);
    probe::ThemeScope scope(dark);
    Stage stage;
    InfoBadge *badge = nullptr;
    const QColor light(200, 0, 0);
    const QColor darkColor(0, 0, 200);
    switch (form) {
    case 0: badge = InfoBadge::custom(QStringLiteral("7"), light, darkColor, &stage.host, stage.target); break;
    case 1: badge = DotInfoBadge::custom(light, darkColor, &stage.host, stage.target); break;
    case 2: badge = IconInfoBadge::custom(QIcon(), light, darkColor, &stage.host, stage.target); break;
    }
    QCOMPARE(badge->level(), InfoLevel::INFOAMTION);
    QCOMPARE(badge->backgroundColor(), dark ? darkColor : light);
    // Sampled near the edge because the text badge has its "7" in the middle, where the pixel
    // could belong to the glyph.
    QVERIFY(probe::near(edgeFill(badge), dark ? darkColor : light, 3));
    QCOMPARE(badge->pos(), QPoint(109 - badge->width() / 2, 20 - badge->height() / 2));
}

void tst_InfoBadge::failedPinLeavesNoBadge_data()
{
    QTest::addColumn<int>("form");
    for (int form = 0; form < 4; ++form)
        QTest::addRow("%d", form) << form;
}

void tst_InfoBadge::failedPinLeavesNoBadge()
{
    QFETCH(int, form);
    Stage stage;
    // The badge gets the host as parent when it is built, before the pin can fail. If the
    // exception left it behind, it would show up as one more child here.
    const auto children = stage.host.children().size();
    const auto nav = InfoBadgePosition::NAVIGATION_ITEM;
    try {
        switch (form) {
        case 0: InfoBadge::make(QStringLiteral("1"), &stage.host, InfoLevel::ERROR, stage.target, nav); break;
        case 1: DotInfoBadge::warning(&stage.host, stage.target, nav); break;
        case 2: IconInfoBadge::info(QIcon(), &stage.host, stage.target, nav); break;
        case 3: InfoBadge::custom(QStringLiteral("1"), Qt::red, Qt::blue, &stage.host, stage.target, nav); break;
        }
        QFAIL("no exception");
    } catch (const std::invalid_argument &e) {
        QCOMPARE(QString::fromUtf8(e.what()),
                 QStringLiteral("`InfoBadgePosition.NAVIGATION_ITEM` is an invalid animation type."));
    }
    QCOMPARE(stage.host.children().size(), children);

    // Without a target the position is never read.
    InfoBadge *unpinned = DotInfoBadge::make(&stage.host, InfoLevel::ERROR, nullptr, nav);
    QVERIFY(!unpinned->manager());
    QCOMPARE(unpinned->parentWidget(), &stage.host);
}

void tst_InfoBadge::twoBadgesOneTarget()
{
    Stage stage;
    InfoBadge *a = DotInfoBadge::make(&stage.host, InfoLevel::ERROR, stage.target);
    InfoBadge *b = IconInfoBadge::make(QIcon(), &stage.host, InfoLevel::ERROR, stage.target, InfoBadgePosition::LEFT);
    // Each badge needs a manager of its own, since each has its own position and its own size to
    // centre.
    QVERIFY(a->manager() != b->manager());
    // Both managers filter the same target. If the one called first swallowed the event, the other
    // badge would stay where it was.
    stage.target->move(60, 70);
    QCOMPARE(a->pos(), QPoint(60 + 99 - 2, 70 - 2));
    // The icon badge is 16 x 16, so x = 60 - 8. The vertical centre of a height of 30 is 14 below
    // the top, because the inclusive bottom edge is 29 below it.
    QCOMPARE(b->pos(), QPoint(60 - 8, 70 + 14 - 8));
}

QTEST_MAIN(tst_InfoBadge)
#include "tst_info_badge.moc"
