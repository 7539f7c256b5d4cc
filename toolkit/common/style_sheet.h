#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <stdexcept>

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"

namespace lumetta {

// ------------------------------------------------------------------ errors

// Raised by StyleSheetBase::path, which a source kind without a path does not override.
class NotImplementedError : public std::logic_error
{
public:
    NotImplementedError() : std::logic_error(std::string()) {}
};

// A sheet file whose bytes are not valid UTF-8.
class StyleSheetDecodeError : public std::runtime_error
{
public:
    explicit StyleSheetDecodeError(const QString &file);
    QString file() const { return m_file; }

private:
    QString m_file;
};

// ------------------------------------------------------------------ sources

class StyleSheetBase;
// Sources are shared, never copied: the registry, compositions and callers
// hold the same objects.
using StyleSheetPtr = std::shared_ptr<const StyleSheetBase>;

class StyleSheetBase : public std::enable_shared_from_this<StyleSheetBase>
{
public:
    virtual ~StyleSheetBase() = default;

    // Where the sheet text for the theme lives; the base has none.
    virtual QString path(Theme theme = Theme::AUTO) const;
    // The stored text for the theme, placeholders unfilled.
    virtual QString content(Theme theme = Theme::AUTO) const;
    // Registers the widget with this source and sets the rendered sheet on it.
    void apply(QWidget *widget, Theme theme = Theme::AUTO) const;

    // Every source equals only itself, unless a kind says otherwise.
    virtual bool equals(const StyleSheetBase &other) const { return this == &other; }

    // A shared handle on this source. Sources must be owned by a shared
    // pointer (std::make_shared), except the built-in members.
    virtual StyleSheetPtr handle() const;

protected:
    StyleSheetBase() = default;
    StyleSheetBase(const StyleSheetBase &) = delete;
    StyleSheetBase &operator=(const StyleSheetBase &) = delete;
};

// The built-in sheet of one widget family, stored per theme under ":/lumetta/qss/".
class SorvelStyleSheet final : public StyleSheetBase
{
public:
    static const SorvelStyleSheet MENU;
    static const SorvelStyleSheet LABEL;
    static const SorvelStyleSheet PIVOT;
    static const SorvelStyleSheet BUTTON;
    static const SorvelStyleSheet DIALOG;
    static const SorvelStyleSheet SLIDER;
    static const SorvelStyleSheet INFO_BAR;
    static const SorvelStyleSheet SPIN_BOX;
    static const SorvelStyleSheet TAB_VIEW;
    static const SorvelStyleSheet TOOL_TIP;
    static const SorvelStyleSheet CHECK_BOX;
    static const SorvelStyleSheet COMBO_BOX;
    static const SorvelStyleSheet FLIP_VIEW;
    static const SorvelStyleSheet LINE_EDIT;
    static const SorvelStyleSheet LIST_VIEW;
    static const SorvelStyleSheet TREE_VIEW;
    static const SorvelStyleSheet INFO_BADGE;
    static const SorvelStyleSheet PIPS_PAGER;
    static const SorvelStyleSheet TABLE_VIEW;
    static const SorvelStyleSheet CARD_WIDGET;
    static const SorvelStyleSheet TIME_PICKER;
    static const SorvelStyleSheet COLOR_DIALOG;
    static const SorvelStyleSheet MEDIA_PLAYER;
    static const SorvelStyleSheet SETTING_CARD;
    static const SorvelStyleSheet TEACHING_TIP;
    static const SorvelStyleSheet SORVEL_WINDOW;
    static const SorvelStyleSheet SWITCH_BUTTON;
    static const SorvelStyleSheet MESSAGE_DIALOG;
    static const SorvelStyleSheet STATE_TOOL_TIP;
    static const SorvelStyleSheet CALENDAR_PICKER;
    static const SorvelStyleSheet FOLDER_LIST_DIALOG;
    static const SorvelStyleSheet SETTING_CARD_GROUP;
    static const SorvelStyleSheet EXPAND_SETTING_CARD;
    static const SorvelStyleSheet NAVIGATION_INTERFACE;

    // Every member in declaration order.
    static const QList<const SorvelStyleSheet *> &members();

    // The stem of the member's file names, e.g. "button".
    QString value() const { return QString::fromLatin1(m_stem); }
    QString path(Theme theme = Theme::AUTO) const override;
    StyleSheetPtr handle() const override;

private:
    explicit SorvelStyleSheet(const char *stem) : m_stem(stem) {}
    const char *const m_stem;
};

// A sheet at a path of the caller's choice (file system or ":/" resource).
class StyleSheetFile final : public StyleSheetBase
{
public:
    explicit StyleSheetFile(const QString &path) : m_filePath(path) {}
    QString filePath() const { return m_filePath; }
    QString path(Theme theme = Theme::AUTO) const override;

private:
    const QString m_filePath;
};

// The custom light and dark texts of one widget, kept in the widget's dynamic
// properties so that every source made for that widget sees the same texts.
class CustomStyleSheet final : public StyleSheetBase
{
public:
    static constexpr const char *DARK_QSS_KEY = "darkCustomQss";
    static constexpr const char *LIGHT_QSS_KEY = "lightCustomQss";

    explicit CustomStyleSheet(QWidget *widget) : m_widget(widget) {}

    // Null once the widget is gone.
    QWidget *widget() const { return m_widget.data(); }

    const CustomStyleSheet &setCustomStyleSheet(const QString &lightQss, const QString &darkQss) const;
    const CustomStyleSheet &setLightStyleSheet(const QString &qss) const;
    const CustomStyleSheet &setDarkStyleSheet(const QString &qss) const;
    QString lightStyleSheet() const;
    QString darkStyleSheet() const;

    QString path(Theme theme = Theme::AUTO) const override;
    QString content(Theme theme = Theme::AUTO) const override;
    // Equal to any other custom source of the same widget (or of a gone one, when this one's is gone too).
    bool equals(const StyleSheetBase &other) const override;

private:
    QString text(const char *key) const;
    QPointer<QWidget> m_widget;
};

// An ordered composition of sources, rendered as their texts joined by "\n".
class StyleSheetCompose final : public StyleSheetBase
{
public:
    explicit StyleSheetCompose(QList<StyleSheetPtr> sources = {}) : m_sources(std::move(sources)) {}

    const QList<StyleSheetPtr> &sources() const { return m_sources; }
    QString content(Theme theme = Theme::AUTO) const override;
    // Appends unless the source is this composition or equals one already held.
    void add(const StyleSheetPtr &source);
    // Removes the first source equal to the given one.
    void remove(const StyleSheetPtr &source);

private:
    QList<StyleSheetPtr> m_sources;
};

// A sheet text with "--name" placeholders (see substitute for the grammar).
class QssTemplate
{
public:
    explicit QssTemplate(QString text) : m_text(std::move(text)) {}
    const QString &text() const { return m_text; }

    // "----" becomes "--"; "--name" and "--{name}" become the name's text when
    // the name is a key (same letter case); everything else stays as written.
    QString substitute(const QHash<QString, QString> &mapping) const;

private:
    QString m_text;
};

// Fills the accent-colour placeholders with the shades of this moment.
QString applyThemeColor(const QString &qss);

// Reads a sheet file as strict UTF-8; a file that cannot be opened gives "".
// Throws StyleSheetDecodeError on invalid bytes.
QString getStyleSheetFromFile(const QString &file);

// The source's content for the theme with the accent placeholders filled.
QString getStyleSheet(const StyleSheetBase &source, Theme theme = Theme::AUTO);
QString getStyleSheet(const QString &path, Theme theme = Theme::AUTO);

// ------------------------------------------------------------------ registry

// Re-renders a registered widget's sheet when its custom texts change.
class CustomStyleSheetWatcher : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Renders a widget marked "dirty-qss" at its next paint.
class DirtyStyleSheetWatcher : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Remembers, per widget, the sources of its sheet, in first-registration order.
// It neither owns its widgets nor keeps them alive.
class StyleSheetManager : public QObject
{
    Q_OBJECT
public:
    using Item = QPair<QPointer<QWidget>, std::shared_ptr<StyleSheetCompose>>;

    StyleSheetManager();
    ~StyleSheetManager() override;

    void registerWidget(const StyleSheetPtr &source, QWidget *widget, bool reset = true);
    void registerWidget(const QString &path, QWidget *widget, bool reset = true);
    void deregister(QWidget *widget);
    // A snapshot: changes while walking it do not disturb the walk.
    QList<Item> items() const;
    // The widget's composition; an unregistered widget gets a new empty one that is not stored.
    std::shared_ptr<StyleSheetCompose> source(QWidget *widget) const;
    bool contains(QWidget *widget) const { return m_index.contains(widget); }
    // Drops entries whose widget was destroyed without its entry being removed.
    void removeDestroyed();

private:
    struct Entry
    {
        QPointer<QWidget> widget;
        std::shared_ptr<StyleSheetCompose> compose;
    };

    quint64 m_next = 0;
    QHash<QWidget *, quint64> m_index;
    std::map<quint64, Entry> m_entries;
};

// The process-wide registry.
StyleSheetManager &styleSheetManager();

// Registers the widget (optional) and sets the given source alone, rendered, as its sheet.
void setStyleSheet(QWidget *widget, const StyleSheetBase &source, Theme theme = Theme::AUTO, bool reg = true);
void setStyleSheet(QWidget *widget, const QString &path, Theme theme = Theme::AUTO, bool reg = true);

// Stores the widget's custom light and dark texts; a registered widget is re-rendered.
void setCustomStyleSheet(QWidget *widget, const QString &lightQss, const QString &darkQss);

// Adds a source to the widget's sheet; the sheet is set only when its text changes.
void addStyleSheet(QWidget *widget, const StyleSheetBase &source, Theme theme = Theme::AUTO, bool reg = true);
void addStyleSheet(QWidget *widget, const QString &path, Theme theme = Theme::AUTO, bool reg = true);

// One family sheet for many widgets. Qt parses a widget's own sheet, and keeps
// what it parsed, for that widget alone: a hundred buttons that each hold the
// button sheet parse it a hundred times. An ancestor that holds the family's
// sheet (addStyleSheet, so that it follows theme and accent changes) styles
// all its descendants by one copy, once they have given up their own.
//
// The nearest of `widget` and its ancestors whose registered sheet holds
// `source`, or nullptr.
QWidget *styleSheetHolder(QWidget *widget, const StyleSheetBase &source);
// Drops the widget's own sheet and its registration: from then on it is styled
// by what its ancestors hold, which must cover all its own sheet held (a
// family's sheet and its default custom texts do). A later change of its
// custom texts gives it an own sheet again.
void useAncestorStyleSheet(QWidget *widget);

// Re-renders every registered widget; in lazy mode a widget that shows nothing
// is only marked "dirty-qss". False (with a warning) when a sheet could not be
// rendered: the walk stops there.
bool updateStyleSheet(bool lazy = false);

// Changes the theme mode, restyles and emits qconfig's themeChangedFinished.
// False (with a warning, and no themeChangedFinished) when the settings could
// not be saved (nothing is restyled then) or the restyle failed.
bool setTheme(Theme theme, bool save = false, bool lazy = false);
bool toggleTheme(bool save = false, bool lazy = false);

// Changes the accent colour (any form QColor accepts) and restyles; false as
// for setTheme.
bool setThemeColor(const QColor &color, bool save = false, bool lazy = false);
bool setThemeColor(Qt::GlobalColor color, bool save = false, bool lazy = false);
bool setThemeColor(const QString &color, bool save = false, bool lazy = false);
// A literal would convert to both QColor and QString.
bool setThemeColor(const char *color, bool save = false, bool lazy = false);

} // namespace lumetta
