/*
 * Renders style sheets for the theme in effect and keeps widgets up to date with them. Applying a
 * source registers it with the manager, which holds one composite per widget: its sources and the
 * widget's own custom sheets. Rendering joins their texts and then fills in the theme color
 * placeholders. A change of theme or color renders the registered widgets again, at once or, when
 * lazy, at the next paint of those out of view, which a property marks and an event filter picks
 * up. A second filter restyles a widget when its custom sheets change.
 */
#include "toolkit/common/style_sheet.h"

#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QFile>
#include <QRegion>
#include <QStringDecoder>
#include <QtDebug>

namespace lumetta {

namespace {

// Set by updateStyleSheet on a widget out of view, cleared by DirtyStyleSheetWatcher at its next
// paint.
constexpr const char *kDirtyQssKey = "dirty-qss";

// AUTO means the effective theme held by qconfig; the system is not asked.
Theme resolved(Theme theme)
{
    return theme == Theme::AUTO ? qconfig().theme() : theme;
}

bool isNameStart(QChar c)
{
    // ASCII ranges by hand: QChar::isLetter would also take accented letters and so stretch a
    // placeholder's name.
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}

bool isNameChar(QChar c)
{
    // Digits count only after the first character, so "--2x" is plain text and no placeholder.
    return isNameStart(c) || (c.unicode() >= '0' && c.unicode() <= '9');
}

// Watchers restyle from inside Qt's event delivery, which no exception may unwind.
template <typename Restyle>
void restyleInEvent(QWidget *widget, Restyle restyle)
{
    // Both callers render before they set, so a sheet that fails to decode leaves the widget with
    // the one it had.
    try {
        restyle();
    } catch (const std::exception &e) {
        qWarning("lumetta: cannot restyle %s: %s", widget->metaObject()->className(), e.what());
    }
}

} // namespace

// ------------------------------------------------------------------ errors

StyleSheetDecodeError::StyleSheetDecodeError(const QString &file)
    : std::runtime_error(QStringLiteral("style sheet is not valid UTF-8: %1").arg(file).toStdString())
    , m_file(file)
{
}

// ------------------------------------------------------------------ StyleSheetBase

QString StyleSheetBase::path(Theme) const
{
    // Reached when a source that overrides neither path() nor content() is rendered.
    throw NotImplementedError();
}

QString StyleSheetBase::content(Theme theme) const
{
    // A source backed by a file needs to override path() alone; one that makes its text otherwise
    // overrides content().
    return getStyleSheetFromFile(path(theme));
}

void StyleSheetBase::apply(QWidget *widget, Theme theme) const
{
    // Registers the source, so it must be able to give a handle(); one on the stack throws there.
    setStyleSheet(widget, *this, theme, true);
}

StyleSheetPtr StyleSheetBase::handle() const
{
    // lock() yields null for an object no shared_ptr owns, where shared_from_this() would throw
    // std::bad_weak_ptr, so the exception below can say what is required. Such an object can still
    // be rendered, just not registered.
    StyleSheetPtr self = weak_from_this().lock();
    if (!self)
        throw std::logic_error("a style sheet source must be owned by a std::shared_ptr to be registered");
    return self;
}

// ------------------------------------------------------------------ SorvelStyleSheet

const SorvelStyleSheet SorvelStyleSheet::MENU("menu");
const SorvelStyleSheet SorvelStyleSheet::LABEL("label");
const SorvelStyleSheet SorvelStyleSheet::PIVOT("pivot");
const SorvelStyleSheet SorvelStyleSheet::BUTTON("button");
const SorvelStyleSheet SorvelStyleSheet::DIALOG("dialog");
const SorvelStyleSheet SorvelStyleSheet::SLIDER("slider");
const SorvelStyleSheet SorvelStyleSheet::INFO_BAR("info_bar");
const SorvelStyleSheet SorvelStyleSheet::SPIN_BOX("spin_box");
const SorvelStyleSheet SorvelStyleSheet::TAB_VIEW("tab_view");
const SorvelStyleSheet SorvelStyleSheet::TOOL_TIP("tool_tip");
const SorvelStyleSheet SorvelStyleSheet::CHECK_BOX("check_box");
const SorvelStyleSheet SorvelStyleSheet::COMBO_BOX("combo_box");
const SorvelStyleSheet SorvelStyleSheet::FLIP_VIEW("flip_view");
const SorvelStyleSheet SorvelStyleSheet::LINE_EDIT("line_edit");
const SorvelStyleSheet SorvelStyleSheet::LIST_VIEW("list_view");
const SorvelStyleSheet SorvelStyleSheet::TREE_VIEW("tree_view");
const SorvelStyleSheet SorvelStyleSheet::INFO_BADGE("info_badge");
const SorvelStyleSheet SorvelStyleSheet::PIPS_PAGER("pips_pager");
const SorvelStyleSheet SorvelStyleSheet::TABLE_VIEW("table_view");
const SorvelStyleSheet SorvelStyleSheet::CARD_WIDGET("card_widget");
const SorvelStyleSheet SorvelStyleSheet::TIME_PICKER("time_picker");
const SorvelStyleSheet SorvelStyleSheet::COLOR_DIALOG("color_dialog");
const SorvelStyleSheet SorvelStyleSheet::MEDIA_PLAYER("media_player");
const SorvelStyleSheet SorvelStyleSheet::SETTING_CARD("setting_card");
const SorvelStyleSheet SorvelStyleSheet::TEACHING_TIP("teaching_tip");
const SorvelStyleSheet SorvelStyleSheet::SORVEL_WINDOW("sorvel_window");
const SorvelStyleSheet SorvelStyleSheet::SWITCH_BUTTON("switch_button");
const SorvelStyleSheet SorvelStyleSheet::MESSAGE_DIALOG("message_dialog");
const SorvelStyleSheet SorvelStyleSheet::STATE_TOOL_TIP("state_tool_tip");
const SorvelStyleSheet SorvelStyleSheet::CALENDAR_PICKER("calendar_picker");
const SorvelStyleSheet SorvelStyleSheet::FOLDER_LIST_DIALOG("folder_list_dialog");
const SorvelStyleSheet SorvelStyleSheet::SETTING_CARD_GROUP("setting_card_group");
const SorvelStyleSheet SorvelStyleSheet::EXPAND_SETTING_CARD("expand_setting_card");
const SorvelStyleSheet SorvelStyleSheet::NAVIGATION_INTERFACE("navigation_interface");

const QList<const SorvelStyleSheet *> &SorvelStyleSheet::members()
{
    // Holds addresses, so building it does not depend on the members being constructed yet. A
    // member defined above has to be entered here by hand too, or whoever walks the list misses
    // it.
    static const QList<const SorvelStyleSheet *> all = {
        &MENU, &LABEL, &PIVOT, &BUTTON, &DIALOG, &SLIDER, &INFO_BAR, &SPIN_BOX, &TAB_VIEW,
        &TOOL_TIP, &CHECK_BOX, &COMBO_BOX, &FLIP_VIEW, &LINE_EDIT, &LIST_VIEW, &TREE_VIEW,
        &INFO_BADGE, &PIPS_PAGER, &TABLE_VIEW, &CARD_WIDGET, &TIME_PICKER, &COLOR_DIALOG,
        &MEDIA_PLAYER, &SETTING_CARD, &TEACHING_TIP, &SORVEL_WINDOW, &SWITCH_BUTTON,
        &MESSAGE_DIALOG, &STATE_TOOL_TIP, &CALENDAR_PICKER, &FOLDER_LIST_DIALOG,
        &SETTING_CARD_GROUP, &EXPAND_SETTING_CARD, &NAVIGATION_INTERFACE,
    };
    return all;
}

QString SorvelStyleSheet::path(Theme theme) const
{
    // The member value() hides the free function of the same name here, hence the lumetta::
    // qualifier. AUTO is resolved first, so the folder follows the theme in effect.
    return QStringLiteral(":/lumetta/qss/%1/%2.qss").arg(lumetta::value(resolved(theme)).toLower(), value());
}

// The base version would throw, since no shared_ptr owns a static member. The handle made here has
// a use count of 0 but a non-null pointer, so it passes the null checks of registerWidget and add.
StyleSheetPtr SorvelStyleSheet::handle() const
{
    // Members live for the whole process: a handle that owns nothing.
    return StyleSheetPtr(StyleSheetPtr(), this);
}

// ------------------------------------------------------------------ StyleSheetFile

QString StyleSheetFile::path(Theme) const
{
    // One file for both themes: a switch of theme changes only what the placeholders render to.
    return m_filePath;
}

// ------------------------------------------------------------------ CustomStyleSheet

const CustomStyleSheet &CustomStyleSheet::setCustomStyleSheet(const QString &lightQss, const QString &darkQss) const
{
    // Each call that changes its property makes Qt send a DynamicPropertyChange, so a registered
    // widget may be restyled once for each of the two.
    setLightStyleSheet(lightQss);
    setDarkStyleSheet(darkQss);
    return *this;
}

const CustomStyleSheet &CustomStyleSheet::setLightStyleSheet(const QString &qss) const
{
    // The text lives on the widget as a dynamic property, not in this object. That is why the
    // setters can be const and why a short-lived instance is enough: another one made for the same
    // widget reads the same text.
    if (QWidget *w = widget())
        w->setProperty(LIGHT_QSS_KEY, qss);
    return *this;
}

const CustomStyleSheet &CustomStyleSheet::setDarkStyleSheet(const QString &qss) const
{
    if (QWidget *w = widget())
        w->setProperty(DARK_QSS_KEY, qss);
    return *this;
}

QString CustomStyleSheet::text(const char *key) const
{
    const QWidget *w = widget();
    // A property that was never set reads as an invalid QVariant, whose string is empty, the same
    // as for a widget that is gone.
    return w ? w->property(key).toString() : QString();
}

QString CustomStyleSheet::lightStyleSheet() const
{
    return text(LIGHT_QSS_KEY);
}

QString CustomStyleSheet::darkStyleSheet() const
{
    return text(DARK_QSS_KEY);
}

QString CustomStyleSheet::path(Theme) const
{
    // There is no file to name; content() below reads the widget's properties and never comes
    // here.
    return QString();
}

QString CustomStyleSheet::content(Theme theme) const
{
    // Without resolved(), AUTO would fail the comparison and take the dark text even under the
    // light theme.
    return resolved(theme) == Theme::LIGHT ? lightStyleSheet() : darkStyleSheet();
}

bool CustomStyleSheet::equals(const StyleSheetBase &other) const
{
    // Compared by widget, not by text: two instances for one widget read the same properties, so a
    // composite that holds one has no use for the other.
    const auto *custom = dynamic_cast<const CustomStyleSheet *>(&other);
    return custom && custom->widget() == widget();
}

// ------------------------------------------------------------------ StyleSheetCompose

QString StyleSheetCompose::content(Theme theme) const
{
    QStringList parts;
    parts.reserve(m_sources.size());
    // The order counts: where two rules are equally specific, Qt applies the later one. A custom
    // sheet placed after a source can thus override it.
    for (const StyleSheetPtr &source : m_sources)
        parts.append(source->content(theme));
    return parts.join(QLatin1Char('\n'));
}

void StyleSheetCompose::add(const StyleSheetPtr &source)
{
    // A composite that held itself would recurse without end in content().
    if (!source || source.get() == this)
        return;
    // An equal source already held keeps its place, so adding it again does not move it to the
    // end.
    for (const StyleSheetPtr &held : std::as_const(m_sources)) {
        if (source->equals(*held))
            return;
    }
    m_sources.append(source);
}

void StyleSheetCompose::remove(const StyleSheetPtr &source)
{
    if (!source)
        return;
    for (qsizetype i = 0; i < m_sources.size(); ++i) {
        // Matched by equals() and not by pointer, so a newly made CustomStyleSheet for the same
        // widget finds the one held.
        if (source->equals(*m_sources.at(i))) {
            m_sources.removeAt(i);
            return;
        }
    }
}

// ------------------------------------------------------------------ templating

QString QssTemplate::substitute(const QHash<QString, QString> &mapping) const
{
    // One pass from left to right; inserted values are not scanned again. With name mapped to red,
    // "--name" gives "red", "--{name}2" gives "red2", "----name" gives "--name", and "--other",
    // which has no mapping, stays as it is.
    const QString &s = m_text;
    const qsizetype n = s.size();
    QString out;
    out.reserve(n);

    auto isDelimiter = [&s, n](qsizetype at) {
        // The bounds check comes first, so a single '-' at the end of the text is copied as an
        // ordinary character.
        return at + 1 < n && s.at(at) == QLatin1Char('-') && s.at(at + 1) == QLatin1Char('-');
    };
    auto nameEnd = [&s, n](qsizetype from) {
        // Returning the start itself means that no name begins here; callers test for an end
        // beyond the start.
        if (from >= n || !isNameStart(s.at(from)))
            return from;
        qsizetype end = from + 1;
        // Takes the longest name: "--name2" looks up name2, never name, and braces are the way to
        // end a name early.
        while (end < n && isNameChar(s.at(end)))
            ++end;
        return end;
    };

    qsizetype i = 0;
    while (i < n) {
        if (!isDelimiter(i)) {
            out.append(s.at(i));
            ++i;
            continue;
        }
        const qsizetype after = i + 2;
        if (isDelimiter(after)) { // escaped delimiter
            out.append(QStringLiteral("--"));
            i = after + 2;
            continue;
        }
        if (const qsizetype end = nameEnd(after); end > after) {
            const QString name = s.mid(after, end - after);
            const auto it = mapping.constFind(name);
            // An unknown name is copied with its "--", so text that only looks like a placeholder
            // survives.
            out.append(it != mapping.constEnd() ? *it : s.mid(i, end - i));
            i = end;
            continue;
        }
        if (after < n && s.at(after) == QLatin1Char('{')) {
            const qsizetype end = nameEnd(after + 1);
            // An empty name or a missing closing brace is no placeholder; control falls through to
            // the literal case below.
            if (end > after + 1 && end < n && s.at(end) == QLatin1Char('}')) {
                const QString name = s.mid(after + 1, end - after - 1);
                const auto it = mapping.constFind(name);
                out.append(it != mapping.constEnd() ? *it : s.mid(i, end + 1 - i));
                i = end + 1;
                continue;
            }
        }
        // Only the two dashes are consumed, and what follows is read as ordinary text: "--{x"
        // gives "--" now and "{x" in the next rounds. Moving on by two also keeps the loop from
        // standing still.
        out.append(QStringLiteral("--"));
        i = after;
    }
    return out;
}

QString applyThemeColor(const QString &qss)
{
    // The keys are placeholder names without the dashes. The map is built anew for each rendering,
    // so it takes what name() returns for each shade at that time.
    QHash<QString, QString> mapping;
    for (const ThemeColor shade : themeColorMembers())
        mapping.insert(value(shade), name(shade));
    return QssTemplate(qss).substitute(mapping);
}

QString getStyleSheetFromFile(const QString &file)
{
    QFile f(file);
    // A file that does not open reads as nothing, which renders as "".
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.close();

    // Stateless: a sequence cut off at the end is an error, not pending state.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // decode() returns a proxy and converts only when that is assigned to a QString. With auto in
    // place of QString, hasError() would be asked before any byte was decoded.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw StyleSheetDecodeError(file);
    return text;
}

QString getStyleSheet(const StyleSheetBase &source, Theme theme)
{
    // The placeholders are filled in after the sources are joined, so custom sheets can use them
    // as well.
    return applyThemeColor(source.content(theme));
}

QString getStyleSheet(const QString &path, Theme theme)
{
    // Rendering alone needs no handle, so a temporary that no shared_ptr owns will do.
    return getStyleSheet(StyleSheetFile(path), theme);
}

// ------------------------------------------------------------------ watchers

bool CustomStyleSheetWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange) {
        const QString name = QString::fromUtf8(static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName());
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (name == QLatin1String(CustomStyleSheet::LIGHT_QSS_KEY)
                       || name == QLatin1String(CustomStyleSheet::DARK_QSS_KEY))) {
            // The composite already holds an equal custom source, so for a registered widget this
            // adds nothing and serves to render the new text. The shared_ptr is there because
            // registering asks the source for its handle.
            restyleInEvent(widget,
                           [widget] { addStyleSheet(widget, *std::make_shared<const CustomStyleSheet>(widget)); });
        }
    }
    return QObject::eventFilter(watched, event);
}

bool DirtyStyleSheetWatcher::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget && event->type() == QEvent::Paint && widget->property(kDirtyQssKey).toBool()) {
        // Cleared before rendering, so a sheet that fails is not tried again at each paint. This
        // sends a property change too, which the custom sheet watcher passes over because of its
        // name.
        widget->setProperty(kDirtyQssKey, false);
        StyleSheetManager &manager = styleSheetManager();
        // A widget deregistered after it was marked still has this filter. Without the check,
        // source() would return an empty composite and wipe the sheet the widget has now.
        if (manager.contains(widget))
            restyleInEvent(widget, [&] { widget->setStyleSheet(getStyleSheet(*manager.source(widget))); });
    }
    return QObject::eventFilter(watched, event);
}

// ------------------------------------------------------------------ StyleSheetManager

StyleSheetManager::StyleSheetManager() = default;
StyleSheetManager::~StyleSheetManager() = default;

void StyleSheetManager::registerWidget(const StyleSheetPtr &source, QWidget *widget, bool reset)
{
    if (!widget || !source)
        return;

    // The custom sheet comes second, so the widget's own rules win over equally specific ones of
    // the source.
    auto fresh = [&source, widget] {
        return std::make_shared<StyleSheetCompose>(
            QList<StyleSheetPtr>{source, std::make_shared<const CustomStyleSheet>(widget)});
    };

    auto it = m_index.constFind(widget);
    if (it == m_index.constEnd()) {
        // The raw pointer is only a key: it is never called after destruction.
        connect(widget, &QObject::destroyed, this, [this, widget] { deregister(widget); });
        auto *custom = new CustomStyleSheetWatcher(widget);
        widget->installEventFilter(custom);
        auto *dirty = new DirtyStyleSheetWatcher(widget);
        widget->installEventFilter(dirty);

        // m_index leads from the widget to a key and m_entries from the key to the entry; the two
        // must be changed together, as at() below throws for a key without an entry.
        const quint64 key = m_next++;
        m_entries.emplace(key, Entry{widget, fresh()});
        it = m_index.insert(widget, key);
    }

    // A reset drops the sources added before, but not the custom texts, which are kept on the
    // widget. On a first registration the composite already holds the source, so either branch
    // leaves the same content.
    Entry &entry = m_entries.at(*it);
    if (reset)
        entry.compose = fresh();
    else
        entry.compose->add(source);
}

void StyleSheetManager::registerWidget(const QString &path, QWidget *widget, bool reset)
{
    registerWidget(std::make_shared<const StyleSheetFile>(path), widget, reset);
}

void StyleSheetManager::deregister(QWidget *widget)
{
    // Also reached from destroyed(), when the widget can only be compared as an address. An
    // unknown widget is left alone, so a second call does no harm.
    const auto it = m_index.constFind(widget);
    if (it == m_index.constEnd())
        return;
    // The entry goes first, because erasing from m_index invalidates the iterator that supplies
    // its key.
    m_entries.erase(*it);
    m_index.erase(it);
}

void StyleSheetManager::removeDestroyed()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.widget.isNull()) {
            // The QPointer is null by now and no longer tells the address, so the index is
            // searched backwards, by key.
            m_index.remove(m_index.key(it->first));
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

QList<StyleSheetManager::Item> StyleSheetManager::items() const
{
    // A snapshot: restyling a widget may register or remove others, which must not disturb the
    // caller's walk. The shared pointers keep each composite alive meanwhile.
    QList<Item> list;
    list.reserve(qsizetype(m_entries.size()));
    for (const auto &[key, entry] : m_entries)
        list.append({entry.widget, entry.compose});
    return list;
}

std::shared_ptr<StyleSheetCompose> StyleSheetManager::source(QWidget *widget) const
{
    const auto it = m_index.constFind(widget);
    // Never null, so callers may dereference the result at once. The composite returned here
    // belongs to no widget, and adding to it registers nothing.
    if (it == m_index.constEnd())
        return std::make_shared<StyleSheetCompose>();
    return m_entries.at(*it).compose;
}

StyleSheetManager &styleSheetManager()
{
    static StyleSheetManager manager;
    return manager;
}

// ------------------------------------------------------------------ applying

void setStyleSheet(QWidget *widget, const StyleSheetBase &source, Theme theme, bool reg)
{
    if (!widget)
        return;
    // Registered before rendering: a widget whose rendering fails keeps the new source.
    if (reg)
        styleSheetManager().registerWidget(source.handle(), widget);
    // Sets the text of the given source alone; addStyleSheet and later restyling render the whole
    // composite, custom sheets included.
    widget->setStyleSheet(getStyleSheet(source, theme));
}

void setStyleSheet(QWidget *widget, const QString &path, Theme theme, bool reg)
{
    // Made by make_shared because registering needs a handle; the manager's share then keeps the
    // source alive after this call.
    setStyleSheet(widget, *std::make_shared<const StyleSheetFile>(path), theme, reg);
}

void setCustomStyleSheet(QWidget *widget, const QString &lightQss, const QString &darkQss)
{
    // Only writes the properties. A widget that was never registered has no watcher yet, so its
    // texts wait until a composite is rendered.
    CustomStyleSheet(widget).setCustomStyleSheet(lightQss, darkQss);
}

void addStyleSheet(QWidget *widget, const StyleSheetBase &source, Theme theme, bool reg)
{
    if (!widget)
        return;
    QString qss;
    if (reg) {
        StyleSheetManager &manager = styleSheetManager();
        // No reset, so sources from earlier calls stay and the rendering below covers them all.
        manager.registerWidget(source.handle(), widget, false);
        qss = getStyleSheet(*manager.source(widget), theme);
    } else {
        // The manager does not learn of this text: if the widget is registered, its next restyling
        // sets the composite and drops what was appended here.
        qss = widget->styleSheet() + QLatin1Char('\n') + getStyleSheet(source, theme);
    }

    // Sparing an unchanged sheet spares the widget a re-polish.
    auto trimmedEnd = [](const QString &text) {
        // A source "A" with an empty custom sheet joins to "A" and a line feed. Trimmed, that
        // equals a current sheet of "A", and nothing is set.
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        return QStringView(text).left(end);
    };
    const QString current = widget->styleSheet();
    if (trimmedEnd(qss) != trimmedEnd(current))
        widget->setStyleSheet(qss);
}

void addStyleSheet(QWidget *widget, const QString &path, Theme theme, bool reg)
{
    addStyleSheet(widget, *std::make_shared<const StyleSheetFile>(path), theme, reg);
}

QWidget *styleSheetHolder(QWidget *widget, const StyleSheetBase &source)
{
    const StyleSheetManager &manager = styleSheetManager();
    // Starts at the widget itself and climbs, so the nearest holder is the one found.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (!manager.contains(w))
            continue;
        for (const StyleSheetPtr &held : manager.source(w)->sources()) {
            if (held->equals(source))
                return w;
        }
    }
    return nullptr;
}

void useAncestorStyleSheet(QWidget *widget)
{
    if (!widget)
        return;
    // Taken off the manager first, so that a later change of theme does not give it a sheet of its
    // own again; with an empty one, its ancestors' rules apply.
    styleSheetManager().deregister(widget);
    widget->setStyleSheet(QString());
}

// ------------------------------------------------------------------ restyling

bool updateStyleSheet(bool lazy)
{
    StyleSheetManager &manager = styleSheetManager();
    bool sawDestroyed = false;
    for (const StyleSheetManager::Item &item : manager.items()) {
        QWidget *widget = item.first.data();
        if (!widget) {
            // Only noted here; the dead entries are removed in one go after the walk.
            sawDestroyed = true;
            continue;
        }
        try {
            // visibleRegion() is also empty for a shown widget that is wholly covered or scrolled
            // out of view, not just for a hidden one. Those are only marked, which saves rendering
            // sheets nobody sees yet.
            if (!lazy || !widget->visibleRegion().isEmpty())
                widget->setStyleSheet(getStyleSheet(*item.second, qconfig().theme()));
            else
                widget->setProperty(kDirtyQssKey, true);
        } catch (const std::exception &e) {
            qWarning("lumetta: restyling stopped at %s: %s", widget->metaObject()->className(), e.what());
            // The first failure ends the walk: widgets before it have the new look, those after it
            // keep the old one, and the caller learns of it by the false.
            return false;
        }
    }
    if (sawDestroyed)
        manager.removeDestroyed();
    return true;
}

bool setTheme(Theme theme, bool save, bool lazy)
{
    QConfig &config = qconfig();
    // A mode that could not be saved ends the change: no restyle, no themeChangedFinished.
    if (!config.set(config.themeMode, QVariant::fromValue(theme), save))
        return false;
    if (!updateStyleSheet(lazy))
        return false;
    // Sent when each live widget has been restyled or, if lazy, perhaps only marked: some may
    // still wait for their next paint.
    emit config.themeChangedFinished();
    return true;
}

bool toggleTheme(bool save, bool lazy)
{
    // Sets an explicit theme, so toggling while the mode is AUTO ends AUTO.
    return setTheme(isDarkTheme() ? Theme::LIGHT : Theme::DARK, save, lazy);
}

bool setThemeColor(const QColor &color, bool save, bool lazy)
{
    QConfig &config = qconfig();
    if (!config.set(config.themeColor, QVariant(color), save))
        return false;
    // The other overloads all end up here. Unlike setTheme, it emits no themeChangedFinished.
    return updateStyleSheet(lazy);
}

bool setThemeColor(Qt::GlobalColor color, bool save, bool lazy)
{
    return setThemeColor(QColor(color), save, lazy);
}

bool setThemeColor(const QString &color, bool save, bool lazy)
{
    // Text that names no color gives an invalid QColor, which is handed to the configuration like
    // any other.
    return setThemeColor(QColor::fromString(color), save, lazy);
}

bool setThemeColor(const char *color, bool save, bool lazy)
{
    // Without this overload a string literal could convert to QString as well as to QColor, and
    // the call would be ambiguous.
    return setThemeColor(QString::fromUtf8(color), save, lazy);
}

} // namespace lumetta
