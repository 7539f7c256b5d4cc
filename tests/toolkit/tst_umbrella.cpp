/*
 * Proves that the single top-level header is enough to use the library, by naming something from
 * its different areas and checking a simple value of each. Much of the value lies in compiling and
 * linking; the run-time checks are small and do not depend on one another.
 */
#include <QtTest>

#include "toolkit/lumetta.h"

// Everything here must be reachable through the one top-level include.
class tst_Umbrella : public QObject
{
    Q_OBJECT
private slots:
    void version();
    void commonNames();
    void componentNames();
    void windowNames();
};

void tst_Umbrella::version()
{
    QCOMPARE(QString::fromLatin1(LUMETTA_VERSION), QStringLiteral("1.7.6"));
}

void tst_Umbrella::commonNames()
{
    // The theme and colour checks below expect the default settings, so nothing before them may
    // change either.
    QCOMPARE(lumetta::qconfig().themeMode.key(), QStringLiteral("Lumetta.ThemeMode"));
    QVERIFY(!lumetta::isDarkTheme());
    QCOMPARE(lumetta::theme(), lumetta::Theme::LIGHT);
    QCOMPARE(lumetta::getFont().pixelSize(), 14);
    const lumetta::SorvelTranslator translator{QLocale(QStringLiteral("zh_CN"))};
    QVERIFY(!translator.isEmpty());
    QCOMPARE(lumetta::value(lumetta::SorvelThemeColor::GOLD), QStringLiteral("#FF8C00"));
    QCOMPARE(lumetta::themeColor().name(), QStringLiteral("#009faa"));
    lumetta::SystemThemeListener listener;
    QVERIFY(!listener.isRunning());
    // The handler wraps a callable and turns the throw into an empty optional. The return is never
    // reached; it only gives the lambda its int result type.
    QVERIFY(!lumetta::exceptionHandler()([] { throw 1; return 0; })().has_value());
    QCOMPARE(lumetta::SorvelStyleSheet::MENU.value(), QStringLiteral("menu"));
    // Taking the address pins the exact signature without a call, so the theme stays as it is.
    bool (*setTheme)(lumetta::Theme, bool, bool) = &lumetta::setTheme;
    QVERIFY(setTheme);
    QVERIFY(!lumetta::SorvelIcon::ADD.path().isEmpty());
    QCOMPARE(int(lumetta::SmoothMode::QUADRATI), 3);
    // The same for a member function; no object is needed.
    void (lumetta::SmoothScroll::*setSmoothMode)(lumetta::SmoothMode) = &lumetta::SmoothScroll::setSmoothMode;
    QVERIFY(setSmoothMode);
}

void tst_Umbrella::componentNames()
{
    lumetta::components::PushButton button(QStringLiteral("OK"));
    QCOMPARE(button.text(), QStringLiteral("OK"));
    lumetta::components::RoundMenu menu;
    QVERIFY(menu.actions().isEmpty());
    lumetta::components::NavigationBar bar;
    QVERIFY(bar.buttons().isEmpty());
    lumetta::components::Pivot pivot;
    QVERIFY(!pivot.currentItem());
    lumetta::components::SettingCardGroup group(QStringLiteral("Group"));
    QCOMPARE(group.titleLabel->text(), QStringLiteral("Group"));
    lumetta::components::TimePicker timePicker;
    QCOMPARE(timePicker.columns.size(), 3);
}

void tst_Umbrella::windowNames()
{
    QCOMPARE(lumetta::window::SorvelBackgroundTheme::DEFAULT.first, QColor(243, 243, 243));
    QCOMPARE(lumetta::window::SorvelBackgroundTheme::DEFAULT.second, QColor(32, 32, 32));
    QCOMPARE(lumetta::window::SorvelBackgroundTheme::DEFAULT_BLUE.first, QColor(240, 244, 249));
    QCOMPARE(lumetta::window::SorvelBackgroundTheme::DEFAULT_BLUE.second, QColor(25, 33, 42));
    // With round brackets this line would declare a function; the braces make it an object.
    lumetta::window::SplashScreen splash{QIcon()};
    QCOMPARE(splash.iconSize(), QSize(96, 96));
}

QTEST_MAIN(tst_Umbrella)
#include "tst_umbrella.moc"
