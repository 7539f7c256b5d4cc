#include "app/view/home_interface.h"

#include "app/common/config.h"
#include "app/common/signal_bus.h"
#include "app/components/config_card.h"
#include "app/components/downloader_missing_bar.h"
#include "app/components/info_card.h"
#include "app/components/open_failure_bar.h"
#include "app/service/z3i8ze_service.h"
#include "toolkit/components/layout/tab_order.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/line_edit.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace cadmora {

namespace {

// A bar's content, followed by the batch-file lines that gave no task.
QString withSkippedLines(const QString &content, int skipped)
{
    if (skipped <= 0)
        return content;
    return content + QLatin1Char('\n')
        + QCoreApplication::translate("HomeInterface", "Lines skipped for lack of a usable file name or address: %n",
                                      nullptr, skipped);
}

} // namespace

HomeInterface::HomeInterface(QWidget *parent)
    : ScrollArea(parent)
    , view(new QWidget(this))
    , z3i8zeInfoCard(new Z3I8ZEInfoCard)
    , basicSettingCard(new BasicConfigCard)
    , muxSettingCard(new MuxConfigCard)
    , advanceSettingCard(new AdvanceConfigCard)
    , proxySettingCard(new ProxyConfigCard)
    , liveSettingCard(new LiveConfigCard)
    , decryptionCard(new DecryptionConfigCard)
    , vBoxLayout(new QVBoxLayout(view))
{
    _initWidget();
}

void HomeInterface::_initWidget()
{
    setWidget(view);
    setAcceptDrops(true);
    setWidgetResizable(true);
    // Where a large zoom leaves the page narrower than its widest card, the
    // cards keep their width and the page scrolls sideways to them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    vBoxLayout->setSpacing(kHomeCardSpacing);
    vBoxLayout->setContentsMargins(0, 0, kHomeCardRightMargin, 10);
    vBoxLayout->setAlignment(Qt::AlignTop);
    // Not the order of creation.
    for (QWidget *card : {static_cast<QWidget *>(z3i8zeInfoCard), static_cast<QWidget *>(basicSettingCard),
                          static_cast<QWidget *>(liveSettingCard), static_cast<QWidget *>(decryptionCard),
                          static_cast<QWidget *>(muxSettingCard), static_cast<QWidget *>(proxySettingCard),
                          static_cast<QWidget *>(advanceSettingCard)})
        vBoxLayout->addWidget(card, 0, Qt::AlignTop);

    resize(kHomeInitialSize);
    setObjectName(QStringLiteral("packageInterface"));
    enableTransparentBackground();
    // The page's lasting messages stand above its cards, in line with them
    // at the left and clear of the vertical scroll bar at the right.
    enableInfoBarArea()->setMargins(QMargins(0, 0, kHomeBarRightMargin, kHomeCardSpacing));
    setFocusKeptInSight(true);
    _initKeyboardFocus();
    _connectSignalToSlot();
}

void HomeInterface::_initKeyboardFocus()
{
    // A tab character means nothing in a header, a key or an import line.
    for (QPlainTextEdit *edit : view->findChildren<QPlainTextEdit *>())
        edit->setTabChangesFocus(true);
    lumetta::setTabOrderAsLaidOut(view);
}

void HomeInterface::_connectSignalToSlot()
{
    connect(basicSettingCard->downloadButton, &QPushButton::clicked, this,
            [this] { _onDownloadButtonClicked(); });
}

void HomeInterface::setDownloadLink(const QString &url)
{
    basicSettingCard->urlLineEdit->setText(url);
}

void HomeInterface::_onDownloadButtonClicked()
{
    if (!m3u8Service()->isAvailable()) {
        showDownloaderMissing(this);
        return;
    }

    // Locals only: a download may wait in a nested loop, in which another
    // click runs this handler to its end before this one goes on.
    int skipped = 0;
    const QList<QStringList> tasks = basicSettingCard->parseOptions(&skipped);
    if (tasks.isEmpty()) {
        InfoBar::warning(QCoreApplication::translate("HomeInterface", "Task failed"),
                         withSkippedLines(QCoreApplication::translate(
                                              "HomeInterface", "No available tasks found, please check the format of txt"),
                                          skipped),
                         Qt::Horizontal, true, kStayingBarDuration, InfoBar::Position::BOTTOM, this);
        return;
    }

    // A click while these very tasks are being started (each may wait for
    // its probe) would start every one of them a second time.
    if (m_starting.contains(tasks))
        return;

    // Taken with the tasks: while one waits, the user may put another address
    // into the field, whose parser is no batch task's.
    const std::shared_ptr<MediaParser> parser = basicSettingCard->mediaParser;
    const QString url = basicSettingCard->urlLineEdit->text();
    const QString fileName = basicSettingCard->fileNameLineEdit->text();
    const QString changedName = basicSettingCard->changedSaveName();
    const QPointer<HomeInterface> guard(this);
    m_starting.append(tasks);
    bool success = true;
    for (const QStringList &task : tasks) {
        QStringList options = task;
        options << proxySettingCard->parseOptions() << advanceSettingCard->parseOptions()
                << liveSettingCard->parseOptions() << muxSettingCard->parseOptions() << decryptionCard->parseOptions();
        success = m3u8Service()->download(options, parser) && success;
        if (!guard)
            return;
    }
    m_starting.removeOne(tasks);

    auto button = std::make_unique<PushButton>(QCoreApplication::translate("HomeInterface", "Check"));
    InfoBar *bar = nullptr;
    if (success) {
        QString content = QCoreApplication::translate("HomeInterface", "Please check the download task");
        // The video will not be found under the name the user typed.
        if (!changedName.isEmpty())
            content += QLatin1Char('\n')
                + QCoreApplication::translate("HomeInterface", "The file name was changed for saving to \"%1\"")
                      .arg(changedName);
        bar = InfoBar::success(QCoreApplication::translate("HomeInterface", "Task created"),
                               withSkippedLines(content, skipped), Qt::Horizontal, true, kTaskCreatedBarDuration,
                               InfoBar::Position::BOTTOM, this);
        connect(button.get(), &QPushButton::clicked, signalBus(), &SignalBus::switchToTaskInterfaceSig);
        // What the user typed for the next download meanwhile stays.
        if (cfg().get(cfg().autoResetLink).toBool()) {
            if (basicSettingCard->urlLineEdit->text() == url)
                basicSettingCard->urlLineEdit->clear();
            if (basicSettingCard->fileNameLineEdit->text() == fileName)
                basicSettingCard->fileNameLineEdit->clear();
        }
    } else {
        bar = InfoBar::error(QCoreApplication::translate("HomeInterface", "Task failed"),
                             withSkippedLines(QCoreApplication::translate("HomeInterface", "Please check the error log"),
                                              skipped),
                             Qt::Horizontal, true, kStayingBarDuration, InfoBar::Position::BOTTOM, this);
        connect(button.get(), &QPushButton::clicked, this, [this] { showDownloadLog(this); });
    }

    bar->widgetLayout->insertSpacing(0, 10);
    bar->addWidget(button.release());
}

void HomeInterface::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
    else
        e->ignore();
}

void HomeInterface::dropEvent(QDropEvent *e)
{
    const QList<QUrl> urls = e->mimeData()->urls();
    if (urls.isEmpty())
        return;

    const QFileInfo info(urls.first().toLocalFile());
    const QString path = info.absoluteFilePath();
    if (info.isFile() && path.toLower().endsWith(QLatin1String(".txt")))
        setDownloadLink(path);
}

} // namespace cadmora
