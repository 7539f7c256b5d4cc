#pragma once

#include "app/common/platform/singleton_application.h"
#include "toolkit/components/dialog_box/dialog.h"

#include <QString>

class QWidget;

namespace cadmora {

struct DataFolderError;

// Whether a window shown now reaches a user. Headless runs (the offscreen
// and minimal platforms, or no screen at all) have nobody to read it or to
// close it.
bool sessionHasDisplay();

// Says why the program cannot start, before it has any other window: a
// top-level box with the reason and one button, Close.
class StartUpErrorDialog : public Dialog
{
    Q_OBJECT
public:
    explicit StartUpErrorDialog(const QString &content, QWidget *parent = nullptr);

    // The content for a store that cannot be used: its file and
    // the reason the store layer gave.
    static QString storeText(const QString &path, const QString &reason);

    // The content for a data folder that cannot be made or written: the
    // folder and the system's reason.
    static QString dataFolderText(const DataFolderError &error);

    // The content for a start that can neither be the running copy nor
    // reach the one that runs: where and why.
    static QString refusalText(const SingletonApplication::Refusal &refusal);
};

} // namespace cadmora
