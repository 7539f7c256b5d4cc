#include "app/components/open_failure_bar.h"

#include "app/common/logger.h"
#include "app/service/z3i8ze_service.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

namespace cadmora {

namespace {

// What a failure is about: asked again, its bar replaces the one on show.
QString openKey(const QString &target)
{
    return QStringLiteral("open:") + target;
}

// A bar's button that puts `text` on the clipboard and then says `done`.
PushButton *copyButton(const QString &text, const QString &label, const QString &done)
{
    auto *button = new PushButton(label);
    QObject::connect(button, &QAbstractButton::clicked, button, [button, text, done] {
        QGuiApplication::clipboard()->setText(text);
        button->setText(done);
    });
    return button;
}

// The user opens it by hand: the bar waits for them to take it.
InfoBar *showLastingFailure(const QString &title, const QString &content, const QString &key, QWidget *parent)
{
    return InfoBar::error(title, content,
                          lumetta::InfoBarOptions()
                              .setOrient(Qt::Vertical)
                              .setDuration(-1)
                              .setPosition(lumetta::InfoBarPosition::BOTTOM)
                              .setParent(parent)
                              .setKey(key));
}

} // namespace

InfoBar *showOpenFailure(OpenResult result, const QString &title, const QString &path, const QString &missingText,
                         QWidget *parent, Qt::Orientation orient)
{
    if (result == OpenResult::Opened)
        return nullptr;
    // At the foot of the page, as its other bars: the page keeps its view
    // clear of them, and they cover neither its title nor its list switch.
    if (result == OpenResult::Missing)
        return InfoBar::error(title, missingText,
                              lumetta::InfoBarOptions()
                                  .setOrient(orient)
                                  .setDuration(kOpenFailureBarDuration)
                                  .setPosition(lumetta::InfoBarPosition::BOTTOM)
                                  .setParent(parent)
                                  .setKey(openKey(path)));
    const QString native = QDir::toNativeSeparators(path);
    InfoBar *bar = showLastingFailure(
        title, QCoreApplication::translate("OpenFailure", "No program to open it was found: %1").arg(native),
        openKey(path), parent);
    bar->addWidget(copyPathButton(native));
    return bar;
}

InfoBar *showLogOpenFailure(OpenResult result, const QString &path, QWidget *parent)
{
    return showOpenFailure(
        result, QCoreApplication::translate("OpenFailure", "Cannot open the log"), path,
        QCoreApplication::translate("OpenFailure", "The file no longer exists: %1").arg(QDir::toNativeSeparators(path)),
        parent, Qt::Vertical);
}

void showDownloadLog(QWidget *page)
{
    showLogOpenFailure(m3u8Service()->showDownloadLog(), m3u8Service()->logger()->logFile(), page);
}

void openWebPage(const QString &url, QWidget *page)
{
    if (openUrl(url) != OpenResult::Opened)
        showWebPageFailure(url, page);
}

InfoBar *showWebPageFailure(const QString &url, QWidget *page)
{
    InfoBar *bar = showLastingFailure(
        QCoreApplication::translate("OpenFailure", "Cannot open the web page"),
        QCoreApplication::translate("OpenFailure",
                                    "No web browser could be started. Copy the address and open it in a browser: %1")
            .arg(url),
        openKey(url), page);
    bar->addWidget(copyButton(url, QCoreApplication::translate("OpenFailure", "Copy address"),
                              QCoreApplication::translate("OpenFailure", "Address copied")));
    return bar;
}

PushButton *copyPathButton(const QString &path)
{
    return copyButton(path, QCoreApplication::translate("OpenFailure", "Copy path"),
                      QCoreApplication::translate("OpenFailure", "Path copied"));
}

} // namespace cadmora
