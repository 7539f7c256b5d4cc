#include "toolkit/components/dialog_box/folder_list_dialog.h"

#include "toolkit/common/config.h"
#include "toolkit/common/icon.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The family the cards paint their texts in; Qt substitutes one when it is missing.
const char *const CARD_FONT_FAMILY = "Microsoft YaHei";

QPixmap cardGlyph(const QString &stem, int size)
{
    const QString path = QStringLiteral(":/lumetta/images/folder_list_dialog/%1_%2.png").arg(stem, lumetta::getIconColor());
    return QPixmap(path).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// ------------------------------------------------------------- ClickableWindow

ClickableWindow::ClickableWindow(QWidget *parent)
    : QWidget(parent)
{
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

void ClickableWindow::mousePressEvent(QMouseEvent *)
{
    _isPressed = true;
    update();
}

void ClickableWindow::mouseReleaseEvent(QMouseEvent *e)
{
    _isPressed = false;
    update();
    if (e->button() == Qt::LeftButton)
        emit clicked();
}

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
        painter.setBrush(QColor(PRESSED_GREY, PRESSED_GREY, PRESSED_GREY));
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
    ClickableWindow::paintEvent(e);
    QPainter painter(this);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    painter.setPen(lumetta::isDarkTheme() ? Qt::white : Qt::black);
    const int w = width();
    if (_isPressed) {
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
    const QString name = QFontMetrics(font).elidedText(folderName, Qt::ElideRight, w - 48);
    painter->drawText(x1, NAME_BASELINE, name);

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
        painter.drawPixmap(int(w / 2 - pw / 2.0), int(h / 2 - ph / 2.0), m_iconPix);
    } else {
        const int sw = pw - PRESSED_SHRINK, sh = ph - PRESSED_SHRINK;
        painter.drawPixmap(QRect(int(w / 2 - sw / 2.0), int(h / 2 - sh / 2.0), sw, sh), m_iconPix);
    }
}
