/*
 * Builds a MenuBar and compares its menus, actions, shortcuts and texts with written-out
 * expectations. Two helpers turn a menu's rows and title into plain strings, so a whole menu is
 * compared in one step. Each test makes a bar of its own; translated() runs once per row of
 * translated_data() and has the row's catalogue installed only while the bar is built. The
 * expected texts therefore show what the bar took at construction.
 */
#include "app/components/menu_bar.h"

#include <QtTest>

#include <QAction>
#include <QMenu>
#include <QTranslator>

using namespace cadmora;

namespace {

// The menu's rows as text: a separator is "-".
QStringList rows(const QMenu *menu)
{
    // Texts are taken raw, so an ampersand in an action's text would show up here and fail the
    // comparison.
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// A title as the bar draws it: the mnemonic's ampersand is not shown, a
// doubled one shows as one.
QString shownTitle(const QMenu *menu)
{
    QString title = menu->title();
    // Doubled ampersands are parked as character 0x1 first, because the next step removes each one
    // still there. "A&&B(&F)" goes through "A\1B(&F)" and "A\1B(F)" to "A&B(F)".
    title.replace(QLatin1String("&&"), QChar(0x1));
    title.remove(QLatin1Char('&'));
    return title.replace(QChar(0x1), QLatin1Char('&'));
}

} // namespace

class tst_MenuBar : public QObject
{
    Q_OBJECT

private slots:
    void menusInOrder()
    {
        MenuBar bar;
        // Checked before the entries are read: a failed QCOMPARE leaves the function, so at() is
        // not reached with an index out of range.
        QCOMPARE(bar.actions().size(), 2);
        QCOMPARE(bar.actions().at(0)->menu(), bar.fileMenu);
        QCOMPARE(bar.actions().at(1)->menu(), bar.helpMenu);
        // The parentheses around the list keep the macro from splitting it at its commas.
        QCOMPARE(rows(bar.fileMenu), (QStringList{"Open File", "Preferences", "-", "Close Window"}));
        QCOMPARE(rows(bar.helpMenu),
                 (QStringList{"Documention", "Video Tutorials", "Feedback", "-", "Support Us"}));
        QCOMPARE(bar.fileMenu->actions().at(0), bar.openFileAct);
        QCOMPARE(bar.fileMenu->actions().at(1), bar.settingsAct);
        // Index 3, not 2: the separator is an action too and takes a place. In the help menu it
        // likewise pushes the last action to index 4.
        QCOMPARE(bar.fileMenu->actions().at(3), bar.closeWindowAct);
        QCOMPARE(bar.helpMenu->actions().at(0), bar.docAct);
        QCOMPARE(bar.helpMenu->actions().at(1), bar.videoTutorialAct);
        QCOMPARE(bar.helpMenu->actions().at(2), bar.feedbackAct);
        QCOMPARE(bar.helpMenu->actions().at(4), bar.donateAct);
        for (QAction *action : {bar.openFileAct, bar.settingsAct, bar.closeWindowAct, bar.docAct,
                                bar.videoTutorialAct, bar.feedbackAct, bar.donateAct}) {
            // The bar owns the actions; the menus only show them.
            QCOMPARE(action->parent(), &bar);
            QVERIFY(action->isEnabled());
            QVERIFY(!action->isCheckable());
            QVERIFY(action->icon().isNull());
        }
    }

    void shortcuts()
    {
        MenuBar bar;
        QCOMPARE(bar.openFileAct->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(bar.closeWindowAct->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
        // The platform's own keys; on this one the help key is F1.
        QCOMPARE(bar.docAct->shortcuts(), QKeySequence::keyBindings(QKeySequence::HelpContents));
        QVERIFY(bar.docAct->shortcuts().contains(QKeySequence(Qt::Key_F1)));
        // Compared as whole lists, since a platform may bind several keys to a standard action, or
        // none.
        QCOMPARE(bar.settingsAct->shortcuts(), QKeySequence::keyBindings(QKeySequence::Preferences));
        for (QAction *action : {bar.videoTutorialAct, bar.feedbackAct, bar.donateAct})
            QVERIFY(action->shortcut().isEmpty());
    }

    // The titles as shown, in English and in each catalogue: the mnemonic
    // is each catalogue's own, and English shows no letter in parentheses.
    void translated_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("fileRows");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QStringList>("helpRows");
        QTest::newRow("English") << QString() << "File" << QStringList{"Open File", "Preferences", "-", "Close Window"}
                                 << "Help"
                                 << QStringList{"Documention", "Video Tutorials", "Feedback", "-", "Support Us"};
        QTest::newRow("zh_CN") << "zh_CN" << "文件(F)" << QStringList{"打开文件", "偏好设置", "-", "关闭窗口"}
                               << "帮助(H)" << QStringList{"使用文档", "视频教程", "反馈", "-", "支持我们"};
        QTest::newRow("zh_HK") << "zh_HK" << "檔案(F)" << QStringList{"開啟檔案", "偏好設定", "-", "關閉視窗"}
                               << "說明(H)" << QStringList{"使用文件", "影片教學", "意見回饋", "-", "支持我們"};
    }

    void translated()
    {
        QFETCH(QString, locale);
        QFETCH(QString, file);
        QFETCH(QStringList, fileRows);
        QFETCH(QString, help);
        QFETCH(QStringList, helpRows);

        QTranslator translator;
        // The English row has an empty locale: no catalogue is loaded, and the source texts show.
        if (!locale.isEmpty()) {
            QVERIFY(translator.load(QStringLiteral(":/app/i18n/app.%1.qm").arg(locale)));
            QCoreApplication::installTranslator(&translator);
        }
        MenuBar bar;
        QCoreApplication::removeTranslator(&translator);

        QCOMPARE(shownTitle(bar.fileMenu), file);
        QCOMPARE(rows(bar.fileMenu), fileRows);
        QCOMPARE(shownTitle(bar.helpMenu), help);
        QCOMPARE(rows(bar.helpMenu), helpRows);
        // Alt and the letter still open the menus.
        QCOMPARE(QKeySequence::mnemonic(bar.fileMenu->title()), QKeySequence(Qt::ALT | Qt::Key_F));
        QCOMPARE(QKeySequence::mnemonic(bar.helpMenu->title()), QKeySequence(Qt::ALT | Qt::Key_H));
    }
};

QTEST_MAIN(tst_MenuBar)
#include "tst_menu_bar.moc"
