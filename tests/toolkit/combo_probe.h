#pragma once

// Test helper for the combo boxes: their four signals in the order they
// arrive, as "text:a", "index:0", "activated:1" and "textActivated:b".

#include <QObject>
#include <QStringList>

namespace probe {

template <class Box>
class ComboRecorder
{
public:
    explicit ComboRecorder(Box *box)
    {
        QObject::connect(box, &Box::currentTextChanged, box, [this](const QString &t) { log << "text:" + t; });
        QObject::connect(box, &Box::currentIndexChanged, box, [this](int i) { log << "index:" + QString::number(i); });
        QObject::connect(box, &Box::activated, box, [this](int i) { log << "activated:" + QString::number(i); });
        QObject::connect(box, &Box::textActivated, box, [this](const QString &t) { log << "textActivated:" + t; });
    }
    QStringList take()
    {
        QStringList taken = log;
        log.clear();
        return taken;
    }

    QStringList log;
};

} // namespace probe
