/*
 * Turns a failed attempt to open a file, log or web address into a bar on the page. A failure can
 * arrive by two ways: as the result openUrl() returns at once, or later through the handler passed
 * to it, and both end in the same bar functions. A missing file gets a short timed bar; the other
 * failures get a lasting one with a copy button. Each bar carries a key made from its target, so
 * the two ways and repeated attempts share one place.
 */
#include "app/components/open_failure_bar.h"

#include "app/components/lasting_bar.h"
#include "app/service/z3i8ze_service.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>

namespace cadmora {

namespace {

// What a failure is about: asked again, its bar replaces the one on show.
QString openKey(const QString &target)
{
    // The path or address goes in exactly as the caller gave it: the same file written in two ways
    // makes two keys.
    return QStringLiteral("open:") + target;
}

// A bar's button that puts `text` on the clipboard and then says `done`.
PushButton *copyButton(const QString &text, const QString &label, const QString &done)
{
    auto *button = new PushButton(label);
    // The button is also the connection's context, so the connection ends with it; the texts are
    // captured by value because they are needed long after this function returns.
    QObject::connect(button, &QAbstractButton::clicked, button, [button, text, done] {
        QGuiApplication::clipboard()->setText(text);
        button->setText(done);
    });
    return button;
}

// The user opens it by hand: the bar waits for them to take it.
InfoBar *showLastingFailure(const QString &title, const QString &content, const QString &key, QWidget *parent)
{
    return showLastingBar(lumetta::InfoBarIcon::ERROR, title, content, parent, key);
}

} // namespace

InfoBar *showOpenFailure(OpenResult result, const QString &title, const QString &path, const QString &missingText,
                         QWidget *parent, Qt::Orientation orient)
{
    // Callers may pass any result straight in: success shows nothing and gives null, so the
    // returned bar must be checked before use.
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
    // Any result other than Opened and Missing ends here. `orient` and `missingText` play no part
    // in this bar, which has the default orientation of showLastingBar().
    return showOpenerFailure(OpenFailure{}, title, path, parent);
}

InfoBar *showOpenerFailure(const OpenFailure &failure, const QString &title, const QString &path, QWidget *parent)
{
    // The native form is both shown and copied, while the key below keeps `path` as given, so that
    // it matches the key of the missing-file bar.
    const QString native = QDir::toNativeSeparators(path);
    const QString content = failure.started()
        ? QCoreApplication::translate("OpenFailure", "The desktop could not open it (%1): %2").arg(failure.reason(), native)
        : QCoreApplication::translate("OpenFailure", "No program to open it was found: %1").arg(native);
    InfoBar *bar = showLastingFailure(title, content, openKey(path), parent);
    bar->addWidget(copyPathButton(native));
    return bar;
}

OpenFailureHandler tellOpenerFailure(QWidget *page, const QString &title, const QString &path)
{
    // The handler may run after the page is gone, so it holds a QPointer and its own copies of the
    // texts, and does nothing once the page is deleted.
    return [page = QPointer<QWidget>(page), title, path](const OpenFailure &failure) {
        if (page)
            showOpenerFailure(failure, title, path, page);
    };
}

namespace {

QString logTitle()
{
    return QCoreApplication::translate("OpenFailure", "Cannot open the log");
}

} // namespace

InfoBar *showLogOpenFailure(OpenResult result, const QString &path, QWidget *parent)
{
    return showOpenFailure(
        result, logTitle(), path,
        QCoreApplication::translate("OpenFailure", "The file no longer exists: %1").arg(QDir::toNativeSeparators(path)),
        parent, Qt::Vertical);
}

void openLog(const QString &path, QWidget *page)
{
    // The handler covers an opener that fails later, the outer call a failure known at once; for
    // Opened the outer call shows nothing.
    showLogOpenFailure(openUrl(path, tellOpenerFailure(page, logTitle(), path)), path, page);
}

void showDownloadLog(QWidget *page)
{
    openLog(z3i8zeService()->downloadLogFile(), page);
}

void openWebPage(const QString &url, QWidget *page)
{
    const auto failed = [page = QPointer<QWidget>(page), url](const OpenFailure &failure) {
        if (page)
            showWebPageFailure(url, page, failure);
    };
    // Unlike for a file, Missing has no text of its own here: whatever is not Opened gives the
    // same bar, with the default failure.
    if (openUrl(url, failed) != OpenResult::Opened)
        showWebPageFailure(url, page);
}

InfoBar *showWebPageFailure(const QString &url, QWidget *page, const OpenFailure &failure)
{
    const QString content = failure.started()
        ? QCoreApplication::translate("OpenFailure", "The desktop could not open the address (%1). Copy the address "
                                                     "and open it in a browser: %2")
              .arg(failure.reason(), url)
        : QCoreApplication::translate("OpenFailure",
                                      "No web browser could be started. Copy the address and open it in a browser: %1")
              .arg(url);
    // Keyed by the address, so a later failure for the same one replaces this bar instead of
    // stacking up.
    InfoBar *bar = showLastingFailure(QCoreApplication::translate("OpenFailure", "Cannot open the web page"), content,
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
