#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace cadmora {

// Opens web addresses and files with the desktop's programs. Qt would start
// the desktop's opener itself, with this program's raised open-file limit,
// and the browser, player or file manager it opens would inherit that. While
// a launcher lives, QDesktopServices hands it the schemes it serves (so the
// toolkit's links come here too), and it starts the opener with the limit
// this program was started with. One is made at start-up, after the
// application object.
class DesktopLauncher : public QObject
{
    Q_OBJECT
public:
    explicit DesktopLauncher(QObject *parent = nullptr);
    ~DesktopLauncher() override;

    static QStringList schemes();

public slots:
    // Called by QDesktopServices, which drops a handler's answer:
    // openWithDesktop() gets it back; where no caller waits for it (a
    // toolkit's link), a failure is told by signalBus()->urlNotOpened.
    void open(const QUrl &url);
};

// Hands `url` to whatever opens its scheme through QDesktopServices (the
// launcher, or Qt's own way when none lives); false when nothing could be
// started.
bool openWithDesktop(const QUrl &url);

} // namespace cadmora
