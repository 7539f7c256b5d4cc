#include "menu_bar.h"

#include "toolkit/common/style_sheet.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>
#include <memory>

namespace cadmora {

namespace {

// The bar sits in the window's title band, over the window's own background,
// so it and its menus follow the theme.
const QString kLightQss = QStringLiteral(
    "QMenuBar{background: transparent; color: black; font: 13px 'Segoe UI', 'Microsoft YaHei', 'PingFang SC';}"
    "QMenuBar::item{background: transparent; padding: 5px 8px; border-radius: 5px;}"
    "QMenuBar::item:selected{background: rgba(0, 0, 0, 0.06);}"
    "QMenuBar::item:pressed{background: rgba(0, 0, 0, 0.09);}"
    "QMenu{background: rgb(249, 249, 249); color: black; border: 1px solid rgba(0, 0, 0, 0.1);"
    " border-radius: 8px; padding: 4px; font: 13px 'Segoe UI', 'Microsoft YaHei', 'PingFang SC';}"
    "QMenu::item{padding: 6px 24px 6px 12px; border-radius: 5px; background: transparent;}"
    "QMenu::item:selected{background: rgba(0, 0, 0, 0.06);}"
    "QMenu::separator{height: 1px; background: rgba(0, 0, 0, 0.1); margin: 4px 8px;}");
const QString kDarkQss = QStringLiteral(
    "QMenuBar{background: transparent; color: white; font: 13px 'Segoe UI', 'Microsoft YaHei', 'PingFang SC';}"
    "QMenuBar::item{background: transparent; padding: 5px 8px; border-radius: 5px;}"
    "QMenuBar::item:selected{background: rgba(255, 255, 255, 0.08);}"
    "QMenuBar::item:pressed{background: rgba(255, 255, 255, 0.05);}"
    "QMenu{background: rgb(43, 43, 43); color: white; border: 1px solid rgba(255, 255, 255, 0.08);"
    " border-radius: 8px; padding: 4px; font: 13px 'Segoe UI', 'Microsoft YaHei', 'PingFang SC';}"
    "QMenu::item{padding: 6px 24px 6px 12px; border-radius: 5px; background: transparent;}"
    "QMenu::item:selected{background: rgba(255, 255, 255, 0.08);}"
    "QMenu::separator{height: 1px; background: rgba(255, 255, 255, 0.08); margin: 4px 8px;}");

// The keys of the toolkit's own menus that Qt's menus leave out: Space
// chooses the highlighted item as Return does (Qt leaves it to the style,
// whose answer here is no), Home and End go to the first and the last item.
class MenuKeys : public QObject
{
public:
    explicit MenuKeys(QMenu *menu) : QObject(menu), m_menu(menu) { menu->installEventFilter(this); }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(e);
        if (key->modifiers() != Qt::NoModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Space: {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), key->isAutoRepeat());
            QCoreApplication::sendEvent(obj, &enter);
            return true;
        }
        case Qt::Key_Home:
        case Qt::Key_End:
            if (QAction *end = choosableAtEnd(key->key() == Qt::Key_End))
                m_menu->setActiveAction(end);
            return true;
        default:
            return false;
        }
    }

private:
    // The first (or last) item the arrows could highlight.
    QAction *choosableAtEnd(bool last) const
    {
        QList<QAction *> actions = m_menu->actions();
        if (last)
            std::reverse(actions.begin(), actions.end());
        for (QAction *action : std::as_const(actions)) {
            if (!action->isSeparator() && action->isVisible() && action->isEnabled())
                return action;
        }
        return nullptr;
    }

    QMenu *m_menu;
};

} // namespace

MenuBar::MenuBar(QWidget *parent)
    : QMenuBar(parent)
{
    // The mnemonic is part of the text, so each catalogue writes it its own
    // way: "&File" here, a trailing "(&F)" where the title has no Latin letter.
    fileMenu = addMenu(QCoreApplication::translate("MenuBar", "&File"));
    openFileAct = new QAction(QCoreApplication::translate("MenuBar", "Open File"), this);
    openFileAct->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    settingsAct = new QAction(QCoreApplication::translate("MenuBar", "Preferences"), this);
    settingsAct->setShortcuts(QKeySequence::Preferences);
    closeWindowAct = new QAction(QCoreApplication::translate("MenuBar", "Close Window"), this);
    closeWindowAct->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    fileMenu->addActions({openFileAct, settingsAct});
    fileMenu->addSeparator();
    fileMenu->addAction(closeWindowAct);

    helpMenu = addMenu(QCoreApplication::translate("MenuBar", "&Help"));
    docAct = new QAction(QCoreApplication::translate("MenuBar", "Documention"), this);
    docAct->setShortcuts(QKeySequence::HelpContents);
    videoTutorialAct = new QAction(QCoreApplication::translate("MenuBar", "Video Tutorials"), this);
    feedbackAct = new QAction(QCoreApplication::translate("MenuBar", "Feedback"), this);
    donateAct = new QAction(QCoreApplication::translate("MenuBar", "Support Us"), this);
    helpMenu->addActions({docAct, videoTutorialAct, feedbackAct});
    helpMenu->addSeparator();
    helpMenu->addAction(donateAct);
    for (QMenu *menu : {fileMenu, helpMenu})
        new MenuKeys(menu);

    lumetta::CustomStyleSheet(this).setCustomStyleSheet(kLightQss, kDarkQss);
    std::make_shared<lumetta::CustomStyleSheet>(this)->apply(this);
}

} // namespace cadmora
