#pragma once

// Settings items for the bound setting cards, loaded into qconfig from a file
// in a temporary folder, with a counter of the file's saves.

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "support/file_write_counter.h"
#include "toolkit/base/config.h"

namespace cards {

// Refuses one value outright, as a validator that cannot handle it does.
class RefusingValidator : public lumetta::ConfigValidator
{
public:
    explicit RefusingValidator(QVariant refused) : m_refused(std::move(refused)) {}
    QVariant correct(const QVariant &value) const override
    {
        if (lumetta::sameValue(value, m_refused))
            throw lumetta::ConfigError("refused");
        return value;
    }

private:
    QVariant m_refused;
};

// Options X, Y and Z, of which Z is refused outright.
class PickyOptions : public lumetta::OptionsValidator
{
public:
    PickyOptions() : OptionsValidator(QVariantList{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")}) {}
    QVariant correct(const QVariant &value) const override
    {
        if (lumetta::sameValue(value, QStringLiteral("Z")))
            throw lumetta::ConfigError("refused");
        return OptionsValidator::correct(value);
    }
};

class CardConfig : public lumetta::QConfig
{
public:
    static lumetta::ConfigItem &flag()
    {
        static lumetta::ConfigItem item(QStringLiteral("Cards"), QStringLiteral("Flag"), false,
                                        std::make_unique<lumetta::BoolValidator>());
        return item;
    }
    // Takes false but never true.
    static lumetta::ConfigItem &stubborn()
    {
        static lumetta::ConfigItem item(QStringLiteral("Cards"), QStringLiteral("Stubborn"), false,
                                        std::make_unique<RefusingValidator>(true));
        return item;
    }
    static lumetta::RangeConfigItem &number()
    {
        static lumetta::RangeConfigItem item(QStringLiteral("Cards"), QStringLiteral("Number"), 5,
                                             std::make_unique<lumetta::RangeValidator>(0, 10));
        return item;
    }
    // Named "text" on purpose: a real property of the radio buttons has that name.
    static lumetta::OptionsConfigItem &letter()
    {
        static lumetta::OptionsConfigItem item(
            QStringLiteral("Cards"), QStringLiteral("text"), QStringLiteral("X"),
            std::make_unique<lumetta::OptionsValidator>(
                QVariantList{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")}));
        return item;
    }
    static lumetta::OptionsConfigItem &picky()
    {
        static lumetta::OptionsConfigItem item(QStringLiteral("Cards"), QStringLiteral("Picky"), QStringLiteral("X"),
                                               std::make_unique<PickyOptions>());
        return item;
    }
    static lumetta::ColorConfigItem &color()
    {
        static lumetta::ColorConfigItem item(QStringLiteral("Cards"), QStringLiteral("Color"), QColor(0, 159, 170));
        return item;
    }
    static lumetta::ConfigItem &folders()
    {
        // No folder validator: the cards' own list handling is under test, not the disk.
        static lumetta::ConfigItem item(QStringLiteral("Cards"), QStringLiteral("Folders"), QVariantList());
        return item;
    }

    static QList<lumetta::ConfigItem *> all()
    {
        return {&flag(), &stubborn(), &number(), &letter(), &picky(), &color(), &folders()};
    }

protected:
    QList<Entry> declaredItems() const override
    {
        return QConfig::declaredItems()
            + QList<Entry>{{QStringLiteral("color"), &color()},     {QStringLiteral("flag"), &flag()},
                           {QStringLiteral("folders"), &folders()}, {QStringLiteral("letter"), &letter()},
                           {QStringLiteral("number"), &number()},   {QStringLiteral("picky"), &picky()},
                           {QStringLiteral("stubborn"), &stubborn()}};
    }
};

// Every case starts from the defaults, with no file and a fresh counter.
class Settings
{
public:
    Settings() : m_file(m_dir.filePath(QStringLiteral("settings.json")))
    {
        for (lumetta::ConfigItem *item : CardConfig::all())
            item->setValue(item->defaultValue());
        lumetta::qconfig().load(m_file, &m_config);
        m_saves = std::make_unique<testsupport::FileWriteCounter>(m_file);
    }
    ~Settings() { lumetta::qconfig().setFile(QString()); }

    QString file() const { return m_file; }
    QString folder() const { return m_dir.path(); }
    int saves() { return m_saves->count(); }
    void resetSaves() { m_saves->reset(); }

    // A settings file inside a regular file cannot be written, whoever runs the test.
    void blockSaving()
    {
        QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly) && blocker.write("x") == 1);
        blocker.close();
        lumetta::qconfig().setFile(m_dir.filePath(QStringLiteral("blocker/settings.json")));
    }
    void unblockSaving() { lumetta::qconfig().setFile(m_file); }

    QByteArray contents() const
    {
        QFile f(m_file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    CardConfig m_config;
    QString m_file;
    std::unique_ptr<testsupport::FileWriteCounter> m_saves;
};

// Runs the step on the first dialog of the type that opens as a child of the
// window, from inside its event loop. Arm it before the click that opens it.
template <class D>
void whenOpen(QWidget *window, std::function<void(D *)> step)
{
    auto *timer = new QTimer(window);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, window, [timer, window, step] {
        D *dialog = window->findChild<D *>();
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(dialog);
    });
    timer->start();
}

} // namespace cards
