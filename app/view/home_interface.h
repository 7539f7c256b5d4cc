#pragma once

#include "toolkit/components/widgets/scroll_area.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QDragEnterEvent;
class QDropEvent;
class QVBoxLayout;

namespace cadmora {

class AdvanceConfigCard;
class BasicConfigCard;
class DecryptionConfigCard;
class LiveConfigCard;
class MuxConfigCard;
class ProxyConfigCard;
class SkippedLinesBar;
class Z3I8ZEInfoCard;

inline constexpr int kHomeCardSpacing = 10;
inline constexpr int kHomeCardRightMargin = 10;
inline constexpr QSize kHomeInitialSize{780, 800};
inline constexpr int kTaskCreatedBarDuration = 5000;
// The notice that a press is starting its downloads: longer than a start
// waits for its stream, and closed when the press is told. It floats over
// the page rather than stand in its bar area, which would move the cards.
inline constexpr int kStartingNoticeDuration = 10000;

// The page every download starts from: the downloader card above the
// configuration cards. Download hands one option list per task to the
// download service and reports the whole click in one bar.
class HomeInterface : public ScrollArea
{
    Q_OBJECT
public:
    explicit HomeInterface(QWidget *parent = nullptr);

    // Puts the text into the address field as it stands.
    void setDownloadLink(const QString &url);

    QWidget *view;
    Z3I8ZEInfoCard *z3i8zeInfoCard;
    BasicConfigCard *basicSettingCard;
    MuxConfigCard *muxSettingCard;
    AdvanceConfigCard *advanceSettingCard;
    ProxyConfigCard *proxySettingCard;
    LiveConfigCard *liveSettingCard;
    DecryptionConfigCard *decryptionCard;
    QVBoxLayout *vBoxLayout;
    // What a press's batch file skipped, until closed or the next one is read.
    SkippedLinesBar *skippedLinesBar;

protected:
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;

    void _onDownloadButtonClicked();
    void _initWidget();
    void _initKeyboardFocus();
    void _connectSignalToSlot();

private:
    // The basic card's tasks of each click whose downloads are being started.
    QList<QList<QStringList>> m_starting;
};

} // namespace cadmora
