#pragma once

#include "toolkit/components/dialog_box/mask_dialog_base.h"

#include <QLabel>
#include <QList>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

class AddFolderCard;
class FolderCard;
class QPainter;
class SingleDirectionScrollArea;

namespace lumetta {

// Asks for a folder: (parent, caption, start folder) -> the chosen folder, or "" when cancelled.
using FolderChooser = std::function<QString(QWidget *, const QString &, const QString &)>;

// The platform's folder chooser.
FolderChooser systemFolderChooser();

// The widget a platform dialog asked for by `owner` hangs on: the owner's
// window. A dialog takes the style sheets of its parent's chain, and a page's
// scrolled content makes everything below it transparent, which a top-level
// dialog shows as black.
QWidget *dialogParent(QWidget *owner);

// The palette Qt's own dialogs are drawn in for the theme in force: the
// application's in the light theme, a dark one in the dark theme.
QPalette dialogPalette();

// The size a chooser takes: the one it wants, within a screen's available
// area less the frame the window system puts around a window there.
QSize chooserSize(const QSize &wanted, const QSize &available, const QMargins &frame);

// The platform's choosers, hung on dialogParent(owner) and drawn in
// dialogPalette(), of chooserSize() for their screen and the frame of the
// owner's window: the chosen folder or file, or "" when cancelled.
QString chooseFolder(QWidget *owner, const QString &caption, const QString &dir);
QString chooseFile(QWidget *owner, const QString &caption, const QString &dir, const QString &filter = QString());

// Whether folder names one of folders: "/a/b/", "/a//b" and "/a/./b" name
// "/a/b"; letter case still counts.
bool isFolderListed(const QStringList &folders, const QString &folder);

} // namespace lumetta

// A masked dialog that edits a list of folders: an add card on top, one card
// per folder below, and "Done", which reports a changed list. Removing a
// folder only takes it out of the list; nothing on disk is touched.
class FolderListDialog : public MaskDialogBase
{
    Q_OBJECT
public:
    using FolderChooser = lumetta::FolderChooser;

    static constexpr int MIN_WIDTH = 352;
    static constexpr int LAYOUT_MARGIN = 24;
    static constexpr int SCROLL_AREA_WIDTH = 294;
    static constexpr int SCROLL_WIDGET_WIDTH = 292;
    static constexpr int MAX_SCROLL_HEIGHT = 400;
    static constexpr int CARD_SPACING = 8;

    FolderListDialog(const QStringList &folderPaths, const QString &title, const QString &content, QWidget *parent);

    // The platform's folder chooser unless replaced.
    void setFolderChooser(FolderChooser chooser);

    QString title;
    QString content;
    QStringList folderPaths;
    QList<FolderCard *> folderCards;
    QVBoxLayout *vBoxLayout;
    QLabel *titleLabel;
    QLabel *contentLabel;
    SingleDirectionScrollArea *scrollArea;
    QWidget *scrollWidget;
    QVBoxLayout *scrollLayout = nullptr;
    QPushButton *completeButton;
    AddFolderCard *addFolderCard;

signals:
    void folderChanged(const QStringList &folderPaths);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void initWidget();
    void setQss();
    void initLayout();
    void adjustWidgetSize();
    void showFileDialog();
    void showDeleteFolderCardDialog(FolderCard *card);
    void deleteFolderCard(FolderCard *card);
    void onButtonClicked();
    void connectCard(FolderCard *card);

    QStringList m_originalPaths;
    FolderChooser m_folderChooser;
};

// A fixed-size painted card that reports a left-button release as a click.
// The click is the last thing the release handler does: a slot may run a
// modal dialog whose event loop deletes the card.
class ClickableWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int CARD_WIDTH = 292;
    static constexpr int CARD_HEIGHT = 72;
    static constexpr int CORNER_RADIUS = 4;
    static constexpr int PRESSED_CORNER_RADIUS = 2;
    static constexpr int HOVER_BORDER_WIDTH = 2;
    // Greys of the background: base, hovered and pressed, per theme.
    static constexpr int DARK_BASE_GREY = 51;
    static constexpr int LIGHT_BASE_GREY = 204;
    static constexpr int DARK_HOVER_GREY = 24;
    static constexpr int LIGHT_HOVER_GREY = 230;
    static constexpr int DARK_PRESSED_GREY = 102;
    static constexpr int LIGHT_PRESSED_GREY = 230;

    explicit ClickableWindow(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

    bool _isPressed = false;
    bool _isEnter = false;
};

// One folder of the list: its name, its path and a close glyph.
class FolderCard : public ClickableWindow
{
    Q_OBJECT
public:
    static constexpr int CLOSE_ICON_SIZE = 12;
    static constexpr int NAME_BASELINE = 30;
    static constexpr int PATH_TOP = 37;
    static constexpr int PATH_HEIGHT = 18;

    explicit FolderCard(const QString &folderPath, QWidget *parent = nullptr);

    QString folderPath;
    // The text after the path's last "/".
    QString folderName;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void drawText(QPainter *painter, int x1, int fontSize1, int x2, int fontSize2);

    QPixmap m_closeIcon;
};

// The card that asks for a further folder: a plus glyph that shrinks while pressed.
class AddFolderCard : public ClickableWindow
{
    Q_OBJECT
public:
    static constexpr int ICON_SIZE = 22;
    static constexpr int PRESSED_SHRINK = 4;

    explicit AddFolderCard(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QPixmap m_iconPix;
};
