#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

#include "toolkit/base/icon.h"

// Paints one icon over its whole area; a themed icon in the theme of each paint.
class IconWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QIcon icon READ getIcon WRITE setIcon)
public:
    explicit IconWidget(QWidget *parent = nullptr);
    explicit IconWidget(const lumetta::SorvelIconBase &icon, QWidget *parent = nullptr);
    explicit IconWidget(const QIcon &icon, QWidget *parent = nullptr);
    explicit IconWidget(const lumetta::Icon &icon, QWidget *parent = nullptr);
    explicit IconWidget(const QString &iconPath, QWidget *parent = nullptr);

    // The icon as a QIcon of this moment (a themed icon in today's theme).
    QIcon getIcon() const;
    void setIcon(const lumetta::IconValue &icon);
    const lumetta::IconValue &storedIcon() const { return _icon; }

protected:
    void paintEvent(QPaintEvent *e) override;

    lumetta::IconValue _icon;
};
