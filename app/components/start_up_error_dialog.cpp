/*
 * Builds the box shown when the program cannot start, and the texts that go into it. The static
 * functions turn a store error, a data folder error or a refused single-instance start into one
 * translated sentence, which the caller passes to the constructor as `content`.
 * sessionHasDisplay() stands apart from the dialog and tells whether showing it makes sense.
 */
#include "start_up_error_dialog.h"

#include "app/common/setting.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QStringList>

namespace cadmora {

bool sessionHasDisplay()
{
    static const QStringList headless{QStringLiteral("offscreen"), QStringLiteral("minimal"),
                                      QStringLiteral("minimalegl")};
    // The cast gives null when there is no application object or it is a plain QCoreApplication;
    // it comes first so that the screen and platform are asked of a GUI application only.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::primaryScreen()
        && !headless.contains(QGuiApplication::platformName());
}

StartUpErrorDialog::StartUpErrorDialog(const QString &content, QWidget *parent)
    : Dialog(QCoreApplication::translate("StartUpErrorDialog", "Cadmora cannot start"), content, parent)
{
    // Named as the program, as its main window would have been.
    setWindowTitle(APP_NAME);
    windowTitleLabel->setText(APP_NAME);
    // Closing is all there is to do: one button, which has the focus.
    yesButton->setText(QCoreApplication::translate("StartUpErrorDialog", "Close"));
    // Hidden rather than deleted, so the base dialog's pointer to the button stays valid.
    cancelButton->hide();
}

QString StartUpErrorDialog::storeText(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("StartUpErrorDialog", "The task database %1 cannot be opened: %2.")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString StartUpErrorDialog::dataFolderText(const DataFolderError &error)
{
    // A step other than Create gets the wording for writing. Both texts take the folder as %1 and
    // the reason as %2, so one arg() call below serves either.
    const QString text = error.step == DataFolderError::Step::Create
        ? QCoreApplication::translate("StartUpErrorDialog", "The data folder %1 cannot be created: %2.")
        : QCoreApplication::translate("StartUpErrorDialog", "The data folder %1 cannot be written: %2.");
    return text.arg(QDir::toNativeSeparators(error.folder), error.reason);
}

QString StartUpErrorDialog::refusalText(const SingletonApplication::Refusal &refusal)
{
    // An empty socket name selects the text about the file that could not be made; otherwise
    // another copy is taken to be running, and the socket is named.
    if (refusal.socket.isEmpty()) {
        return QCoreApplication::translate("StartUpErrorDialog",
                                           "Cadmora cannot tell whether another copy of it is running: %1 cannot be "
                                           "made: %2.")
            .arg(QDir::toNativeSeparators(refusal.file), refusal.why);
    }
    // The given reason stands unless the switch has a translated wording for the error:
    // ConnectionRefusedError reads "the connection was refused", while an error not listed keeps
    // refusal.why.
    QString why = refusal.why;
    switch (refusal.socketError) {
    case QLocalSocket::ServerNotFoundError:
        why = QCoreApplication::translate("StartUpErrorDialog", "nothing listens there");
        break;
    case QLocalSocket::ConnectionRefusedError:
        why = QCoreApplication::translate("StartUpErrorDialog", "the connection was refused");
        break;
    case QLocalSocket::SocketTimeoutError:
        why = QCoreApplication::translate("StartUpErrorDialog", "it took no message within a second");
        break;
    default:
        break;
    }
    return QCoreApplication::translate("StartUpErrorDialog",
                                       "Another copy of Cadmora is running but does not answer at %1: %2. Start "
                                       "Cadmora again once that copy has started, or end it first.")
        .arg(QDir::toNativeSeparators(refusal.socket), why);
}

} // namespace cadmora
