#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

namespace cadmora {

// The application's File and Help menus. It only offers the actions: the
// main window connects each one to what it does.
class MenuBar : public QMenuBar
{
    Q_OBJECT
public:
    explicit MenuBar(QWidget *parent = nullptr);

    QMenu *fileMenu;
    QAction *openFileAct;
    QAction *settingsAct;
    QAction *closeWindowAct;
    QMenu *helpMenu;
    QAction *docAct;
    QAction *videoTutorialAct;
    QAction *feedbackAct;
    QAction *donateAct;
};

} // namespace cadmora
