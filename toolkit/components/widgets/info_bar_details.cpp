/*
 * Sets up a MessageBox subclass: its two inherited buttons are relabelled and the yes signal is
 * wired to the clipboard.
 */
#include "toolkit/components/widgets/info_bar_details.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

InfoBarDetails::InfoBarDetails(const QString &title, const QString &content, QWidget *parent)
    : MessageBox(title, content, parent)
{
    setObjectName(QStringLiteral("infoBarDetails"));
    setAttribute(Qt::WA_DeleteOnClose);
    setContentCopyable(true);
    yesButton->setText(QCoreApplication::translate("InfoBarDetails", "Copy"));
    cancelButton->setText(QCoreApplication::translate("InfoBarDetails", "Close"));
    // The lambda holds its own copy of content, as the constructor's reference is gone by then.
    connect(this, &MessageBox::yesSignal, this, [content] { QGuiApplication::clipboard()->setText(content); });
}
