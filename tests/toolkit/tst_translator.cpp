/*
 * Checks SorvelTranslator, which picks a compiled message catalogue from the resources by locale
 * and loads it on construction. The tests go from path and loading, through single lookups by
 * context and source text, to the default locale, a reload and installation in the application.
 * The table of single lookups uses a plain QTranslator instead, loaded by path. From a
 * translator's own translate(), an empty string means a missing translation, which differs from a
 * catalogue that gives the English text back.
 */
#include <QtTest>

#include <QCoreApplication>

#include "toolkit/common/translator.h"

using namespace lumetta;

class tst_Translator : public QObject
{
    Q_OBJECT
private slots:
    void catalogues_data();
    void catalogues();
    void translations_data();
    void translations();
    void traditionalLocalesAgree();
    void defaultLocale();
    void reloadWithoutCatalogueDropsMessages();
    void installedTranslatorChangesTexts();
};

void tst_Translator::catalogues_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("exists");
    // Qt names no locale "ar_AR" (it resolves to ar_EG), so that catalogue is read by path below.
    for (const char *name : {"en_US", "ru_RU", "zh_CN", "zh_HK", "zh_TW"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    // The path is still formed for a locale without a catalogue; the translator built for it then
    // stays empty.
    QTest::newRow("de_DE has none") << QStringLiteral("de_DE") << false;
}

void tst_Translator::catalogues()
{
    QFETCH(QString, locale);
    QFETCH(bool, exists);
    const QString path = SorvelTranslator::catalogPath(QLocale(locale));
    QCOMPARE(path, QStringLiteral(":/lumetta/i18n/lumetta.") + locale + QStringLiteral(".qm"));
    QCOMPARE(QFile::exists(path), exists);
    // The braces matter: with round ones, t(QLocale(locale)) would declare a function.
    SorvelTranslator t{QLocale(locale)};
    QCOMPARE(t.isEmpty(), !exists);
    if (exists)
        QCOMPARE(t.filePath(), path);
}

void tst_Translator::translations_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected"); // empty: no translation

    QTest::newRow("zh_CN dialog OK") << "zh_CN" << "MessageBox" << "OK" << "确认";
    QTest::newRow("zh_CN dialog Cancel") << "zh_CN" << "Dialog" << "Cancel" << "取消";
    // The context is part of the key: the same "Cancel" gives 取消 in Dialog but 撤回 in TextEditMenu.
    QTest::newRow("zh_CN menu Cancel") << "zh_CN" << "TextEditMenu" << "Cancel" << "撤回";
    QTest::newRow("zh_HK dialog OK") << "zh_HK" << "MessageDialog" << "OK" << "確認";
    QTest::newRow("ru_RU cancel") << "ru_RU" << "ColorDialog" << "Cancel" << "Отмена";
    QTest::newRow("ru_RU menu cancel") << "ru_RU" << "LineEditMenu" << "Cancel" << "Отменить";
    QTest::newRow("ru_RU folder question")
        << "ru_RU" << "FolderListDialog" << "If you delete the " << "Если вы удалите папку ";
    // Blanks belong to the key as well: "Choose " is found, "Choose" in the next row is not.
    QTest::newRow("choose keeps its blank") << "ru_RU" << "ColorPickerButton" << "Choose " << "Выбрать ";
    QTest::newRow("choose without blank") << "ru_RU" << "ColorPickerButton" << "Choose" << "";
    QTest::newRow("zh_CN second piece")
        << "zh_CN" << "FolderListSettingCard"
        << " folder and remove it from the list, the folder will no longer appear in the list, but will not be deleted."
        << " 文件夹从列表中移除，则该文件夹不会再出现在列表中，但不会被删除。";
    QTest::newRow("zh_CN switch") << "zh_CN" << "SwitchButton" << "Off" << "关";
    QTest::newRow("zh_TW month") << "zh_TW" << "FastMonthScrollView" << "Dec" << "十二月";
    QTest::newRow("ru_RU day") << "ru_RU" << "DayScrollView" << "Su" << "Вс";
    QTest::newRow("en_US translates to itself") << "en_US" << "ColorDialog" << "Edit Color" << "Edit Color";
    QTest::newRow("en_US lacks the full set") << "en_US" << "SwitchButton" << "On" << "";
    QTest::newRow("ar_AR text edit cancel stays English") << "ar_AR" << "TextEditMenu" << "Cancel" << "Cancel";
    QTest::newRow("ar_AR line edit cancel") << "ar_AR" << "LineEditMenu" << "Cancel" << "تراجع";
    QTest::newRow("ar_AR navigation") << "ar_AR" << "NavigationPanel" << "Back" << "رجوع";
    QTest::newRow("zh_CN navigation") << "zh_CN" << "NavigationPanel" << "Open Navigation" << "打开导航";
}

void tst_Translator::translations()
{
    QFETCH(QString, locale);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    // Loading by path keeps QLocale out of it, so that ar_AR can be checked like the others.
    QTranslator t;
    QVERIFY(t.load(QStringLiteral(":/lumetta/i18n/lumetta.") + locale + QStringLiteral(".qm")));
    QCOMPARE(t.language(), locale);
    // A failed lookup returns a null QString, which compares equal to the empty expected text.
    QCOMPARE(t.translate(context.toUtf8(), source.toUtf8()), expected);
}

void tst_Translator::traditionalLocalesAgree()
{
    const SorvelTranslator hk{QLocale(QStringLiteral("zh_HK"))};
    const SorvelTranslator tw{QLocale(QStringLiteral("zh_TW"))};
    const SorvelTranslator cn{QLocale(QStringLiteral("zh_CN"))};
    for (const char *source : {"OK", "Cancel"}) {
        QCOMPARE(hk.translate("MessageBox", source), tw.translate("MessageBox", source));
        // Two missing translations would also be equal, so a non-empty result is asked for as
        // well.
        QVERIFY(!hk.translate("MessageBox", source).isEmpty());
    }
    QCOMPARE(hk.translate("NavigationPanel", "Back"), tw.translate("NavigationPanel", "Back"));
    QVERIFY(hk.translate("SwitchButton", "On") != cn.translate("SwitchButton", "On"));
}

void tst_Translator::defaultLocale()
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const SorvelTranslator t;
    QObject owner;
    const auto *owned = new SorvelTranslator(&owner);
    // Put back before the first check: a failing QCOMPARE leaves the function at once, and the
    // Chinese default would reach later tests. Both translators were built while it was in force
    // and keep their catalogue.
    QLocale::setDefault(previous);
    QCOMPARE(t.filePath(), QStringLiteral(":/lumetta/i18n/lumetta.zh_CN.qm"));
    QCOMPARE(t.translate("MessageBox", "OK"), QStringLiteral("确认"));
    QCOMPARE(owned->parent(), &owner);
    QCOMPARE(owned->filePath(), t.filePath());
}

void tst_Translator::reloadWithoutCatalogueDropsMessages()
{
    SorvelTranslator t{QLocale(QStringLiteral("zh_CN"))};
    QVERIFY(!t.isEmpty());
    // German has no catalogue here. The failed load must not leave the zh_CN messages behind, or
    // texts would stay Chinese after a change of language.
    t.load(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(t.isEmpty());
    QCOMPARE(t.translate("MessageBox", "OK"), QString());
}

void tst_Translator::installedTranslatorChangesTexts()
{
    SorvelTranslator t{QLocale(QStringLiteral("zh_CN"))};
    QVERIFY(QCoreApplication::installTranslator(&t));
    QCOMPARE(QCoreApplication::translate("SwitchSettingCard", "On"), QStringLiteral("开"));
    QVERIFY(QCoreApplication::removeTranslator(&t));
    // Without a match the application falls back to the source text, whereas a translator's own
    // translate() gives an empty string.
    QCOMPARE(QCoreApplication::translate("SwitchSettingCard", "On"), QStringLiteral("On"));
}

// No GUI application is needed, as translators and resources work with QCoreApplication alone.
QTEST_GUILESS_MAIN(tst_Translator)
#include "tst_translator.moc"
