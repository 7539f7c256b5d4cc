/*
 * Builds a masked dialog for editing a list of folders, together with the helpers that theme, size
 * and run Qt's file choosers. A click on the add card runs the chooser and appends a card; a click
 * on a folder card asks for confirmation and then removes it. folderPaths and folderCards run in
 * parallel, the same index meaning the same folder, so they have to change together. Choosers and
 * confirmations run nested event loops in which widgets may be deleted, hence the QPointer guards
 * checked afterwards. The Done button reports the list only when its contents differ from those at
 * the start, then closes the dialog.
 */
#include "toolkit/components/dialog_box/folder_list_dialog.h"

#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/widgets/scroll_area.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The family the cards paint their texts in; Qt substitutes one when it is missing.
const char *const CARD_FONT_FAMILY = "Microsoft YaHei";

// Loads the picture for the icon colour of the moment and fits it into a square of the given size,
// keeping its proportions. The cards call this once, in their constructors, so a card keeps the
// glyph of the theme it was built under.
QPixmap cardGlyph(const QString &stem, int size)
{
    const QString path = QStringLiteral(":/lumetta/images/folder_list_dialog/%1_%2.png").arg(stem, lumetta::getIconColor());
    return QPixmap(path).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// A dialog is hung on the owner's top-level window, not on the widget itself; without an owner it
// gets no parent.
QWidget *lumetta::dialogParent(QWidget *owner)
{
    return owner ? owner->window() : nullptr;
}

// Starts from the application's palette, so roles not set below keep its colours; outside the dark
// theme it is returned unchanged.
QPalette lumetta::dialogPalette()
{
    QPalette palette = QApplication::palette();
    if (!isDarkTheme())
        return palette;
    // The dark pages' colours: a window like a page, fields like a card.
    const QColor text(Qt::white);
    const QColor dimmed(120, 120, 120);
    palette.setColor(QPalette::Window, QColor(32, 32, 32));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(43, 43, 43));
    palette.setColor(QPalette::AlternateBase, QColor(50, 50, 50));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    palette.setColor(QPalette::Button, QColor(45, 45, 45));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, text);
    palette.setColor(QPalette::ToolTipBase, QColor(43, 43, 43));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Light, QColor(75, 75, 75));
    palette.setColor(QPalette::Midlight, QColor(60, 60, 60));
    palette.setColor(QPalette::Mid, QColor(50, 50, 50));
    palette.setColor(QPalette::Dark, QColor(25, 25, 25));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    palette.setColor(QPalette::Highlight, themeColor());
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, themeColor());
    palette.setColor(QPalette::LinkVisited, themeColor());
    // Setting a role without a group, as above, covers the disabled group too, so the dimmed text
    // has to be set after those calls or it would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, dimmed);
    return palette;
}

namespace {

// Runs the chooser as Qt's static choosers do, but in the theme's palette;
// the owner's window may go while it is open.
QString runChooser(QFileDialog *made)
{
    // The dialog is a child of the owner's window and goes with it, so from here on it is reached
    // through a guard. This function takes over the dialog and deletes it; callers must hand in
    // one made with new.
    QPointer<QFileDialog> dialog(made);
    dialog->setPalette(lumetta::dialogPalette());
    // Qt's own size runs past the screen's foot at a large zoom; the
    // chooser's layout holds at less. Its own frame is not known before it
    // is shown: the window system frames it as it frames its owner's window.
    QMargins frame;
    // The differences between the outer and inner rectangles are the widths of the window's frame:
    // an outer left of 100 and an inner left of 108 give 8. Without an owner the margins stay
    // zero.
    if (const QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr) {
        const QRect outer = owner->frameGeometry();
        const QRect inner = owner->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    dialog->resize(lumetta::chooserSize(dialog->sizeHint(), dialog->screen()->availableGeometry().size(), frame));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // Null here means that the dialog was deleted during exec(). The empty string is also what a
    // cancelled choice gives, so callers have one case to handle.
    if (!dialog)
        return QString();
    // value(0) gives an empty string for an empty selection, where indexing would be out of range.
    // The choice is copied out before the dialog is deleted.
    const QString chosen = accepted ? dialog->selectedFiles().value(0) : QString();
    delete dialog;
    return chosen;
}

} // namespace

// Cuts the wanted size to the screen area less the window frame. With 900x700 wanted, 1280x720
// available and margins of 8, 31, 8 and 8 (left, top, right, bottom), the room is 1264x681 and the
// result 900x681. The last step keeps a frame larger than the screen from giving a negative size.
QSize lumetta::chooserSize(const QSize &wanted, const QSize &available, const QMargins &frame)
{
    return wanted.boundedTo(available.shrunkBy(frame)).expandedTo(QSize(0, 0));
}

QString lumetta::chooseFolder(QWidget *owner, const QString &caption, const QString &dir)
{
    auto *dialog = new QFileDialog(dialogParent(owner), caption, dir);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return runChooser(dialog);
}

QString lumetta::chooseFile(QWidget *owner, const QString &caption, const QString &dir, const QString &filter)
{
    auto *dialog = new QFileDialog(dialogParent(owner), caption, dir, filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return runChooser(dialog);
}

// The function returned captures nothing, so it may be copied and may outlive whoever asked for
// it.
lumetta::FolderChooser lumetta::systemFolderChooser()
{
    return [](QWidget *owner, const QString &caption, const QString &dir) { return chooseFolder(owner, caption, dir); };
}

// Both sides are cleaned before comparing, so "/data/music/" and "/data/./music" count as the same
// folder. The comparison is of text only: the disk is not consulted, links are not resolved, and
// case matters.
bool lumetta::isFolderListed(const QStringList &folders, const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    return std::any_of(folders.cbegin(), folders.cend(),
                       [&clean](const QString &listed) { return QDir::cleanPath(listed) == clean; });
}

// ------------------------------------------------------------ FolderListDialog

FolderListDialog::FolderListDialog(const QStringList &paths, const QString &titleText, const QString &contentText,
                                   QWidget *parent)
    : MaskDialogBase(parent)
    , title(titleText)
    , content(contentText)
    , folderPaths(paths)
    , vBoxLayout(new QVBoxLayout(widget))
    , titleLabel(new QLabel(titleText, widget))
    , contentLabel(new QLabel(contentText, widget))
    , scrollArea(new SingleDirectionScrollArea(widget))
    , scrollWidget(new QWidget(scrollArea))
    , completeButton(new QPushButton(tr("Done"), widget))
    , addFolderCard(new AddFolderCard(scrollWidget))
    , m_originalPaths(paths)
    , m_folderChooser(lumetta::systemFolderChooser())
{
    // One card per path, in the same order, which sets up the shared index. The cards must exist
    // before initWidget(), which lays them out and connects them.
    for (const QString &path : paths)
        folderCards << new FolderCard(path, scrollWidget);
    initWidget();
}

void FolderListDialog::setFolderChooser(FolderChooser chooser)
{
    // Takes effect from the next click on the add card; a chooser already open runs on its own
    // copy.
    m_folderChooser = std::move(chooser);
}

void FolderListDialog::initWidget()
{
    // The labels take their style-sheet fonts before they are measured.
    setQss();
    widget->setFixedWidth(std::max({titleLabel->width() + 2 * LAYOUT_MARGIN,
                                    contentLabel->width() + 2 * LAYOUT_MARGIN, MIN_WIDTH}));

    scrollArea->resize(SCROLL_AREA_WIDTH, ClickableWindow::CARD_HEIGHT);
    scrollWidget->resize(SCROLL_WIDGET_WIDTH, ClickableWindow::CARD_HEIGHT);
    scrollArea->setFixedWidth(SCROLL_AREA_WIDTH);
    scrollWidget->setFixedWidth(SCROLL_WIDGET_WIDTH);
    scrollArea->setMaximumHeight(MAX_SCROLL_HEIGHT);
    scrollArea->setViewportMargins(0, 0, 0, 0);
    // Lets the scroll area size its contents, so the card column can grow as folders are added.
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(scrollWidget);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->hScrollBar->setForceHidden(true);
    setDefaultButton(completeButton);

    initLayout();

    connect(addFolderCard, &ClickableWindow::clicked, this, &FolderListDialog::showFileDialog);
    connect(completeButton, &QPushButton::clicked, this, &FolderListDialog::onButtonClicked);
    // Covers the cards made in the constructor; showFileDialog() connects later ones itself.
    for (FolderCard *card : std::as_const(folderCards))
        connectCard(card);
}

// Names come first, so that rules in the sheet that select by object name can match. The sizes are
// adjusted last, because initWidget() reads the labels' widths right after this call.
void FolderListDialog::setQss()
{
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    contentLabel->setObjectName(QStringLiteral("contentLabel"));
    completeButton->setObjectName(QStringLiteral("completeButton"));
    scrollWidget->setObjectName(QStringLiteral("scrollWidget"));
    lumetta::SorvelStyleSheet::FOLDER_LIST_DIALOG.apply(this);
    setStyle(QApplication::style());
    titleLabel->adjustSize();
    contentLabel->adjustSize();
    completeButton->adjustSize();
}

void FolderListDialog::initLayout()
{
    vBoxLayout->setContentsMargins(LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN);
    // The frame takes its size from the layout's hint, so changing the list's height in
    // adjustWidgetSize() is enough to make the frame follow.
    vBoxLayout->setSizeConstraint(QLayout::SetFixedSize);
    vBoxLayout->setAlignment(Qt::AlignTop);
    vBoxLayout->setSpacing(0);

    auto *textLayout = new QVBoxLayout;
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(6);
    textLayout->addWidget(titleLabel, 0, Qt::AlignTop);
    textLayout->addWidget(contentLabel, 0, Qt::AlignTop);
    vBoxLayout->addLayout(textLayout, 0);
    vBoxLayout->addSpacing(12);

    auto *scrollRow = new QHBoxLayout;
    scrollRow->setAlignment(Qt::AlignCenter);
    scrollRow->setContentsMargins(4, 0, 4, 0);
    scrollRow->addWidget(scrollArea, 0, Qt::AlignCenter);
    vBoxLayout->addLayout(scrollRow, 1);
    vBoxLayout->addSpacing(24);

    // Created here and not in the constructor's list; adding and deleting cards both go through
    // this layout, so initLayout() has to run before either can happen.
    scrollLayout = new QVBoxLayout(scrollWidget);
    scrollLayout->setAlignment(Qt::AlignTop);
    scrollLayout->setContentsMargins(0, 0, 0, 0);
    scrollLayout->setSpacing(CARD_SPACING);
    // The add card goes in first and stays on top; new folder cards are appended, so the layout
    // keeps the order of folderCards.
    scrollLayout->addWidget(addFolderCard, 0, Qt::AlignTop);
    for (FolderCard *card : std::as_const(folderCards))
        scrollLayout->addWidget(card, 0, Qt::AlignTop);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addStretch(1);
    buttonRow->addWidget(completeButton);
    vBoxLayout->addLayout(buttonRow, 0);

    adjustWidgetSize();
}

// Sets the list's height from the number of cards and the room in the window. It must be called
// after every change to folderCards and whenever the dialog's height changes. Three folders make
// four cards, counting the add card, with three gaps between them.
void FolderListDialog::adjustWidgetSize()
{
    const int n = int(folderCards.size());
    const int h = ClickableWindow::CARD_HEIGHT * (n + 1) + CARD_SPACING * n;
    // The list scrolls where the window leaves no room for it whole beside
    // the texts and the button, so that the frame stays in the window at
    // any zoom; one card is always shown.
    const QMargins around = _hBoxLayout->contentsMargins();
    // The list's share of the layout's height, as the layout reckons it.
    const int list = std::clamp(scrollArea->sizeHint().height(), scrollArea->minimumHeight(),
                                scrollArea->maximumHeight());
    // What the texts, the button and the spacing take up. setFixedHeight() below pins both height
    // bounds, so on later calls the share subtracted is the height set last, and the rest does not
    // depend on it.
    const int rest = vBoxLayout->sizeHint().height() - list;
    const int room = height() - around.top() - around.bottom() - rest;
    // The smallest of the three limits wins, but never less than one card: even a negative room,
    // in a very low window, leaves one card's height.
    scrollArea->setFixedHeight(std::max(std::min({h, MAX_SCROLL_HEIGHT, room}), ClickableWindow::CARD_HEIGHT));
}

void FolderListDialog::resizeEvent(QResizeEvent *e)
{
    MaskDialogBase::resizeEvent(e);
    adjustWidgetSize();
}

// The raw pointer is sound because the card is also the sender: the connection ends with the card,
// and with this dialog as its context.
void FolderListDialog::connectCard(FolderCard *card)
{
    connect(card, &ClickableWindow::clicked, this, [this, card] { showDeleteFolderCardDialog(card); });
}

void FolderListDialog::showFileDialog()
{
    // The chooser runs an event loop of its own, in which this dialog may be deleted:
    // it is called through a copy, so that it outlives the dialog.
    QPointer<FolderListDialog> self(this);
    const FolderChooser chooser = m_folderChooser;
    const QString path = chooser(this, tr("Choose folder"), QStringLiteral("./"));
    // The guard is tested first, since folderPaths is a member and may be read only while the
    // dialog lives. An empty path is a cancelled choice; a folder already listed is dropped
    // without a message.
    if (!self || path.isEmpty() || lumetta::isFolderListed(folderPaths, path))
        return;

    auto *card = new FolderCard(path, scrollWidget);
    scrollLayout->addWidget(card, 0, Qt::AlignTop);
    connectCard(card);
    card->show();
    // Path and card are appended as a pair; deleteFolderCard() finds the path by the card's index.
    folderPaths << path;
    folderCards << card;
    adjustWidgetSize();
}

void FolderListDialog::showDeleteFolderCardDialog(FolderCard *card)
{
    const QString question = tr("Are you sure you want to delete the folder?");
    const QString text = tr("If you delete the ") + QLatin1Char('"') + card->folderName + QLatin1Char('"')
        + tr(" folder and remove it from the list, the folder will no longer appear in the list, but will not be deleted.");

    // The confirmation's event loop may delete this dialog, the card or the
    // window; each is looked at again only through its guard.
    QPointer<FolderListDialog> self(this);
    QPointer<FolderCard> cardGuard(card);
    QPointer<Dialog> confirmation = new Dialog(question, text, window());
    // The box accepts first and emits yesSignal afterwards, still inside exec(), so the card is
    // removed before exec() returns. With this dialog as context the handler is dropped if the
    // dialog has gone.
    connect(confirmation, &Dialog::yesSignal, this, [this, cardGuard] {
        if (cardGuard)
            deleteFolderCard(cardGuard);
    });
    // After this call no member is touched, only the local guard, because the dialog itself may no
    // longer exist.
    confirmation->exec();
    if (confirmation)
        confirmation->deleteLater();
}

// Removes by position and not by path, so that if the starting list held the same path twice, the
// entry belonging to this card goes. A card no longer in the list is ignored.
void FolderListDialog::deleteFolderCard(FolderCard *card)
{
    const int index = int(folderCards.indexOf(card));
    if (index < 0)
        return;
    scrollLayout->removeWidget(card);
    folderCards.removeAt(index);
    folderPaths.removeAt(index);
    // Deletion has to wait: the card's own mouseReleaseEvent(), which emitted the click, is still
    // on the call stack. The card has already left folderCards, so the new height below does not
    // count it.
    card->deleteLater();
    adjustWidgetSize();
}

// Sorted copies are compared, so order alone is no change: deleting a folder and adding the same
// path again reports nothing. The signal carries the unsorted list, in the order of the cards.
void FolderListDialog::onButtonClicked()
{
    QStringList before = m_originalPaths;
    QStringList after = folderPaths;
    before.sort();
    after.sort();
    if (before != after) {
        // Disabled before the pending events run, so that the dialog takes no more clicks and can
        // be repainted as disabled before the receivers start work. Both the event processing and
        // the receivers may delete the dialog, hence a check after each.
        setEnabled(false);
        QPointer<FolderListDialog> self(this);
        QApplication::processEvents();
        if (!self)
            return;
        emit folderChanged(folderPaths);
        if (!self)
            return;
    }
    close();
}

// ------------------------------------------------------------- ClickableWindow

ClickableWindow::ClickableWindow(QWidget *parent)
    : QWidget(parent)
{
    // The resting look is a rounded rectangle, so the corners outside it are left unpainted and
    // must let the background through.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint);
    setFixedSize(CARD_WIDTH, CARD_HEIGHT);
}

void ClickableWindow::enterEvent(QEnterEvent *)
{
    _isEnter = true;
    update();
}

void ClickableWindow::leaveEvent(QEvent *)
{
    _isEnter = false;
    update();
}

// Any mouse button gives the pressed look, though only the left one is reported on release.
void ClickableWindow::mousePressEvent(QMouseEvent *)
{
    _isPressed = true;
    update();
}

// The pressed state is cleared before the signal, so the card does not stay pressed while a dialog
// opened by the click is running. The signal comes last, since its handlers run event loops in
// which the card may be deleted. The release position is not looked at.
void ClickableWindow::mouseReleaseEvent(QMouseEvent *e)
{
    _isPressed = false;
    update();
    if (e->button() == Qt::LeftButton)
        emit clicked();
}

// Paints the ground only; derived cards call this first and draw their contents over it. The
// pressed ground needs both flags, as a card without the pointer on it is painted in the resting
// look.
void ClickableWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    const bool dark = lumetta::isDarkTheme();
    const int base = dark ? DARK_BASE_GREY : LIGHT_BASE_GREY;
    painter.setPen(Qt::NoPen);

    if (!_isEnter) {
        painter.setBrush(QColor(base, base, base));
        painter.drawRoundedRect(rect(), CORNER_RADIUS, CORNER_RADIUS);
        return;
    }

    const int w = width(), h = height();
    painter.setPen(QPen(QColor(base, base, base), HOVER_BORDER_WIDTH));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(1, 1, w - 2, h - 2);
    painter.setPen(Qt::NoPen);
    if (!_isPressed) {
        const int hover = dark ? DARK_HOVER_GREY : LIGHT_HOVER_GREY;
        painter.setBrush(QColor(hover, hover, hover));
        painter.drawRect(2, 2, w - 4, h - 4);
    } else {
        const int pressed = dark ? DARK_PRESSED_GREY : LIGHT_PRESSED_GREY;
        painter.setBrush(QColor(pressed, pressed, pressed));
        // Narrower than the hover ground, so the card seems to give way: on a card 300 wide it
        // spans 5 to 295, the hover fill 2 to 298.
        painter.drawRoundedRect(5, 1, w - 10, h - 2, PRESSED_CORNER_RADIUS, PRESSED_CORNER_RADIUS);
    }
}

// ------------------------------------------------------------------ FolderCard

FolderCard::FolderCard(const QString &path, QWidget *parent)
    : ClickableWindow(parent)
    , folderPath(path)
    , folderName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1))
    , m_closeIcon(cardGlyph(QStringLiteral("Close"), CLOSE_ICON_SIZE))
{
}

void FolderCard::paintEvent(QPaintEvent *e)
{
    // The base paints with a painter of its own, which has ended by the time this returns; a
    // widget can have only one active painter at a time.
    ClickableWindow::paintEvent(e);
    QPainter painter(this);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    painter.setPen(lumetta::isDarkTheme() ? Qt::white : Qt::black);
    const int w = width();
    if (_isPressed) {
        // When pressed, the texts start 2 pixels further in with fonts 1 pixel smaller, and the
        // icon moves 2 left and 2 up, following the shrunken ground.
        drawText(&painter, 12, 12, 12, 10);
        painter.drawPixmap(w - 26, 18, m_closeIcon);
    } else {
        drawText(&painter, 10, 13, 10, 11);
        painter.drawPixmap(w - 24, 20, m_closeIcon);
    }
}

void FolderCard::drawText(QPainter *painter, int x1, int fontSize1, int x2, int fontSize2)
{
    const int w = width();
    QFont font(QString::fromLatin1(CARD_FONT_FAMILY));
    font.setBold(true);
    font.setPixelSize(fontSize1);
    painter->setFont(font);
    // Cut short of the close icon: on a card 300 wide the name gets 252 pixels, ending at 262 at
    // most when drawn from 10, while the icon starts at 276. folderName is the part after the last
    // slash, so it is empty for the root "/".
    const QString name = QFontMetrics(font).elidedText(folderName, Qt::ElideRight, w - 48);
    painter->drawText(x1, NAME_BASELINE, name);

    // A fresh font, so that the path does not inherit the name's bold weight.
    font = QFont(QString::fromLatin1(CARD_FONT_FAMILY));
    font.setPixelSize(fontSize2);
    painter->setFont(font);
    const QString path = QFontMetrics(font).elidedText(folderPath, Qt::ElideRight, w - 24);
    painter->drawText(QRect(x2, PATH_TOP, w - 16, PATH_HEIGHT), Qt::AlignLeft, path);
}

// --------------------------------------------------------------- AddFolderCard

AddFolderCard::AddFolderCard(QWidget *parent)
    : ClickableWindow(parent)
    , m_iconPix(cardGlyph(QStringLiteral("Add"), ICON_SIZE))
{
}

void AddFolderCard::paintEvent(QPaintEvent *e)
{
    ClickableWindow::paintEvent(e);
    QPainter painter(this);
    const double w = width(), h = height();
    const int pw = m_iconPix.width(), ph = m_iconPix.height();
    if (!_isPressed) {
        // Halving in floating point keeps odd sizes from being rounded twice: a width of 301 and
        // an icon of 20 give 140.5, cut to 140.
        painter.drawPixmap(int(w / 2 - pw / 2.0), int(h / 2 - ph / 2.0), m_iconPix);
    } else {
        const int sw = pw - PRESSED_SHRINK, sh = ph - PRESSED_SHRINK;
        // The smaller icon is scaled into a rectangle about the same centre. On a card 300 wide,
        // an icon of 20 shrunk by 2 would span 141 to 159 in place of 140 to 160.
        painter.drawPixmap(QRect(int(w / 2 - sw / 2.0), int(h / 2 - sh / 2.0), sw, sh), m_iconPix);
    }
}
