#include "app/view/home_interface.h"

#include "app/common/config.h"
#include "app/common/signal_bus.h"
#include "app/components/config_cards/advance_config_card.h"
#include "app/components/config_cards/basic_config_card.h"
#include "app/components/config_cards/decryption_config_card.h"
#include "app/components/config_cards/live_config_card.h"
#include "app/components/config_cards/mux_config_card.h"
#include "app/components/config_cards/proxy_config_card.h"
#include "app/components/downloader_missing_bar.h"
#include "app/components/info_card.h"
#include "app/components/lasting_bar.h"
#include "app/components/open_failure_bar.h"
#include "app/components/skipped_lines_bar.h"
#include "app/service/z3i8ze_service.h"
#include "toolkit/components/layout/tab_order.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/window/stacked_widget.h"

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

// A refused batch file is told once however often Download is pressed.
const QString kBatchRefusedKey = QStringLiteral("batch-refused");
// One notice while any press still starts its tasks.
const QString kStartingKey = QStringLiteral("download-starting");

// The refusal of a batch file that gives no task: why the file as a whole
// gave nothing (which line breaks the format), or, for a file whose every
// line was skipped, that none could be used, with the title of the bar that
// tells why line by line.
QString refusalOf(const BatchSkips &skips, const QString &skippedTitle)
{
    if (skips.fault.isEmpty() && !skips.isEmpty())
        return QCoreApplication::translate("HomeInterface", "No line of the file could be used: \"%1\" says why")
            .arg(skippedTitle);
    QString text
        = QCoreApplication::translate("HomeInterface", "No available tasks found, please check the format of txt");
    if (!skips.fault.isEmpty())
        text += QLatin1Char('\n') + skips.fault;
    return text;
}

// The save name an option list gives the downloader.
QString saveNameOf(const QStringList &options)
{
    return z3i8zeService()->saveNameOf(options);
}

// A name the clash rule chose at the start in place of the one asked for,
// and what took that one.
struct Renamed
{
    QString savedAs;
    DownloadNamePlanner::NameTaken takenBy;
};

// What the bar says of names the videos are saved under other than the ones
// asked for: one typed that had to be changed, or those the clash rule
// chose at the start, a line for each thing that took names, in the order
// met.
QString namesTold(const QString &changedName, const QList<Renamed> &renamed)
{
    if (renamed.isEmpty())
        return changedName.isEmpty()
            ? QString()
            : QCoreApplication::translate("HomeInterface", "The file name was changed for saving to \"%1\"")
                  .arg(changedName);
    QList<DownloadNamePlanner::NameTaken> takers;
    for (const Renamed &each : renamed) {
        if (!takers.contains(each.takenBy))
            takers << each.takenBy;
    }
    QStringList lines;
    for (const DownloadNamePlanner::NameTaken taker : std::as_const(takers)) {
        QStringList names;
        for (const Renamed &each : renamed) {
            if (each.takenBy == taker)
                names << each.savedAs;
        }
        lines << DownloadNamePlanner::renamedText(taker, names);
    }
    return lines.join(QLatin1Char('\n'));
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
    , skippedLinesBar(new SkippedLinesBar(this))
{
    _initWidget();
}

void HomeInterface::_initWidget()
{
    setWidget(view);
    setAcceptDrops(true);
    setWidgetResizable(true);
    // The cards fit the view at every zoom, their rows wrapping; only a
    // view narrower than the least a card takes scrolls sideways to it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    vBoxLayout->setSpacing(kHomeCardSpacing);
    vBoxLayout->setContentsMargins(0, 0, kHomeCardRightMargin, 10);
    // Not the order of creation.
    for (QWidget *card : {static_cast<QWidget *>(z3i8zeInfoCard), static_cast<QWidget *>(basicSettingCard),
                          static_cast<QWidget *>(liveSettingCard), static_cast<QWidget *>(decryptionCard),
                          static_cast<QWidget *>(muxSettingCard), static_cast<QWidget *>(proxySettingCard),
                          static_cast<QWidget *>(advanceSettingCard)})
        vBoxLayout->addWidget(card, 0, Qt::AlignTop);
    // What a tall view leaves below the cards, in place of aligning the
    // layout to the top: an aligned layout is cut to its size hint's
    // height, less than the cards take where their rows wrap.
    vBoxLayout->addStretch(1);

    resize(kHomeInitialSize);
    setObjectName(QStringLiteral("packageInterface"));
    // Back from another page (the settings, a change of theme) the cards
    // being filled in stand where the user left them.
    setProperty(StackedWidget::KEEPS_PLACE, true);
    enableTransparentBackground();
    // The page's lasting messages stand below its cards, in line with them
    // at both sides (the scroll bar runs beside the cards only).
    enableInfoBarArea()->setMargins(QMargins(0, kHomeCardSpacing, kHomeCardRightMargin, kHomeCardSpacing));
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
    connect(basicSettingCard->downloadButton(), &QPushButton::clicked, this,
            [this] { _onDownloadButtonClicked(); });
}

void HomeInterface::setDownloadLink(const QString &url)
{
    basicSettingCard->urlLineEdit()->setText(url);
}

void HomeInterface::_onDownloadButtonClicked()
{
    if (!z3i8zeService()->isAvailable()) {
        showDownloaderMissing(this);
        return;
    }
    tellDownloaderUsable();

    // Locals only: a download may wait in a nested loop, in which another
    // click runs this handler to its end before this one goes on.
    BatchSkips skipped;
    const QList<QStringList> tasks = basicSettingCard->parseOptions(&skipped);
    const QString url = basicSettingCard->urlLineEdit()->text();
    const bool batch = !z3i8zeService()->isSupport(url.trimmed());
    // Before the bar that tells how the press went, which stands newest.
    if (batch)
        skippedLinesBar->tell(url.trimmed(), skipped);
    if (tasks.isEmpty()) {
        showLastingBar(lumetta::InfoBarIcon::WARNING, QCoreApplication::translate("HomeInterface", "Task failed"),
                       refusalOf(skipped, skippedLinesBar->title()), this, kBatchRefusedKey, Qt::Horizontal);
        return;
    }

    // A click while these very tasks are being started (each may wait for
    // its probe) would start every one of them a second time.
    if (m_starting.contains(tasks))
        return;

    // Taken with the tasks: while one waits, the user may put another address
    // into the field, whose parser is no batch task's.
    const std::shared_ptr<MediaParser> parser = basicSettingCard->mediaParser();
    const QString fileName = basicSettingCard->fileNameLineEdit()->text();
    const QString changedName = basicSettingCard->changedSaveName();
    const QPointer<HomeInterface> guard(this);
    m_starting.append(tasks);
    // Each start may wait seconds for its stream's live probe: the press is
    // answered now, not at the end of that wait.
    InfoBar::info(QCoreApplication::translate("HomeInterface", "Starting the download"),
                  QCoreApplication::translate("HomeInterface", "The task is shown once it has started"),
                  lumetta::InfoBarOptions()
                      .setDuration(kStartingNoticeDuration)
                      .setPosition(InfoBar::Position::BOTTOM)
                      .setParent(this)
                      .setKey(kStartingKey));
    bool success = true;
    QList<Renamed> renamed;
    for (const QStringList &task : tasks) {
        QStringList options = task;
        options << proxySettingCard->parseOptions() << advanceSettingCard->parseOptions()
                << liveSettingCard->parseOptions() << muxSettingCard->parseOptions() << decryptionCard->parseOptions();
        DownloadNamePlanner::NameTaken takenBy = DownloadNamePlanner::NameTaken::File;
        const bool started = z3i8zeService()->startRun(options, parser, nullptr, nullptr, &takenBy);
        if (!guard)
            return;
        if (started) {
            const QString saved = saveNameOf(options);
            if (saved != saveNameOf(task))
                renamed.append({saved, takenBy});
        }
        success = started && success;
    }
    m_starting.removeOne(tasks);
    if (m_starting.isEmpty())
        InfoBar::closeKeyed(this, kStartingKey);
    const QString names = namesTold(changedName, renamed);

    auto button = std::make_unique<PushButton>(QCoreApplication::translate("HomeInterface", "Check"));
    InfoBar *bar = nullptr;
    if (success) {
        QString content = QCoreApplication::translate("HomeInterface", "Please check the download task");
        // The video will not be found under the name the user typed.
        if (!names.isEmpty())
            content += QLatin1Char('\n') + names;
        bar = InfoBar::success(QCoreApplication::translate("HomeInterface", "Task created"), content,
                               Qt::Horizontal, true, kTaskCreatedBarDuration, InfoBar::Position::BOTTOM, this);
        connect(button.get(), &QPushButton::clicked, signalBus(), &SignalBus::switchToTaskInterfaceSig);
        // What the user typed for the next download meanwhile stays.
        if (cfg().get(cfg().autoResetLink).toBool()) {
            if (basicSettingCard->urlLineEdit()->text() == url)
                basicSettingCard->urlLineEdit()->clear();
            if (basicSettingCard->fileNameLineEdit()->text() == fileName)
                basicSettingCard->fileNameLineEdit()->clear();
        }
    } else {
        QString content = QCoreApplication::translate("HomeInterface", "Please check the error log");
        if (!names.isEmpty())
            content += QLatin1Char('\n') + names;
        bar = showLastingBar(lumetta::InfoBarIcon::ERROR, QCoreApplication::translate("HomeInterface", "Task failed"),
                             content, this, QString(), Qt::Horizontal);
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
