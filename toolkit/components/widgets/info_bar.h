#pragma once

#include <QFrame>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

#include "toolkit/base/icon.h"

class QAbstractButton;
class QBoxLayout;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QLabel;
class QParallelAnimationGroup;
class QPropertyAnimation;
class InfoBar;
class TransparentPushButton;
class TransparentToolButton;

namespace lumetta {

// The four severities of a bar; each member is also a themed icon whose value
// is the bar's "type" for the style sheet. Members are statically allocated
// singletons, compared by identity.
class InfoBarIcon final : public SorvelIconBase
{
public:
    static const InfoBarIcon INFORMATION, SUCCESS, WARNING, ERROR;

    QString name() const { return QString::fromLatin1(m_name); }
    QString value() const { return QString::fromLatin1(m_value); }

    // ":/lumetta/images/info_bar/" + value + "_light.svg" or "_dark.svg"
    QString path(Theme theme = Theme::AUTO) const override;
    std::optional<QString> memberValue() const override { return value(); }

    static const QList<const InfoBarIcon *> &members();

    InfoBarIcon(const InfoBarIcon &) = delete;
    InfoBarIcon &operator=(const InfoBarIcon &) = delete;

private:
    constexpr InfoBarIcon(const char *name, const char *value) : m_name(name), m_value(value) {}

    const char *m_name;
    const char *m_value;
};

// Where on its parent a bar is shown; NONE: its owner places it.
enum class InfoBarPosition { TOP = 0, BOTTOM = 1, TOP_LEFT = 2, TOP_RIGHT = 3, BOTTOM_LEFT = 4, BOTTOM_RIGHT = 5, NONE = 6 };

// "InfoBarPosition.TOP_RIGHT"; a value outside the members as its number.
QString toString(InfoBarPosition position);

constexpr int kInfoBarDuration = 1000;
constexpr int kInfoBarFadeDuration = 200;
constexpr int kInfoBarSlideDuration = 200;
constexpr int kInfoBarDropDuration = 200;
constexpr int kInfoBarSlideOffset = 16;

// The defaulted arguments of the bar and its factories, for callers that set
// only a few of them: InfoBarOptions().setDuration(-1).setPosition(BOTTOM).setParent(w).
// A bare parent converts, so InfoBar::success(title, content, parent) works too.
struct InfoBarOptions
{
    InfoBarOptions() = default;
    InfoBarOptions(QWidget *parent) : parent(parent) {}

    InfoBarOptions &setOrient(Qt::Orientation value) { orient = value; return *this; }
    InfoBarOptions &setClosable(bool value) { isClosable = value; return *this; }
    InfoBarOptions &setDuration(int value) { duration = value; return *this; }
    InfoBarOptions &setPosition(InfoBarPosition value) { position = value; return *this; }
    InfoBarOptions &setParent(QWidget *value) { parent = value; return *this; }
    InfoBarOptions &setKey(const QString &value) { key = value; return *this; }

    Qt::Orientation orient = Qt::Horizontal;
    bool isClosable = true;
    int duration = kInfoBarDuration;
    InfoBarPosition position = InfoBarPosition::TOP_RIGHT;
    QWidget *parent = nullptr;
    // What the bar tells of (InfoBar::setKey); empty for a bar of its own.
    QString key;
};

// Stacks the bars shown at one position of their parents, slides each new bar
// in, drops the others into place when one closes and re-places them all when
// the parent is resized. One object per placement class, never deleted.
class InfoBarManager : public QObject
{
    Q_OBJECT
public:
    using Factory = InfoBarManager *(*)();

    static constexpr int SPACING = 16;
    static constexpr int MARGIN = 24;

    // The one object of a class; made on first use and kept to the end of the
    // run (a static object would outlive the application object).
    template<class Manager>
    static Manager *instance()
    {
        static Manager *const manager = new Manager;
        return manager;
    }

    // "register" is a reserved word. The first class registered under a
    // position serves it; later registrations are ignored.
    static void register_(InfoBarPosition position, Factory factory);
    template<class Manager>
    static void register_(InfoBarPosition position)
    {
        register_(position, +[]() -> InfoBarManager * { return instance<Manager>(); });
    }
    static bool isRegistered(InfoBarPosition position);
    // Throws std::invalid_argument for a position without a class
    // ("`InfoBarPosition.NONE` is an invalid animation type.").
    static InfoBarManager *make(InfoBarPosition position);
    // The same, but null for an unregistered position.
    static InfoBarManager *find(InfoBarPosition position);

    // Ignores a bar without parent and a bar already held.
    void add(InfoBar *infoBar);
    // Ignores a bar it does not hold, so a second closedSignal is harmless.
    void remove(InfoBar *infoBar);

    // Resting point of a held bar for the parent's size (or the size given);
    // QPoint() for a bar this manager does not hold.
    virtual QPoint pos(InfoBar *infoBar, const std::optional<QSize> &parentSize = std::nullopt) const = 0;
    virtual QPoint slideStartPos(InfoBar *infoBar) const = 0;

    // Puts the bars held for `parent` where they rest for its size (or the
    // size given): after a resize of the parent, or of a bar. A bar still
    // sliding in ends there.
    void placeBars(QWidget *parent, const std::optional<QSize> &parentSize = std::nullopt);

    bool eventFilter(QObject *obj, QEvent *e) override;

    // The bars held for a parent, oldest first; the parent's drop group (null
    // before its first bar); the animations of the bars held.
    QList<InfoBar *> infoBars(const QWidget *parent) const;
    QParallelAnimationGroup *aniGroup(const QWidget *parent) const;
    QList<QPropertyAnimation *> slideAnis() const;
    QList<QPropertyAnimation *> dropAnis() const;

    int spacing = SPACING;
    int margin = MARGIN;

protected:
    InfoBarManager();

    QPropertyAnimation *createSlideAni(InfoBar *infoBar);
    void updateDropAni(QWidget *parent);

    // Whether the stack grows upwards from the parent's foot (else downwards from its top).
    virtual bool growsUp() const { return false; }
    // How far the parent's stack moves from where it rests (up for a stack
    // that grows upwards, else down, or the other way where that way has no
    // room) so that no bar lies over the control with the focus or the one
    // the user pressed last; 0 where the parent has no room for that.
    int clearShift(QWidget *parent, const std::optional<QSize> &parentSize = std::nullopt) const;

    // What the placements compute with, for a held bar: the parent's size (or
    // the one given), the bar's size and the heights plus spacing above it.
    struct Slot
    {
        int W, H, w, h, D;
    };
    std::optional<Slot> slotOf(InfoBar *infoBar, const std::optional<QSize> &parentSize = std::nullopt) const;

private:
    struct Held
    {
        QPointer<InfoBar> bar;
        QPointer<QPropertyAnimation> slideAni;
        QPointer<QPropertyAnimation> dropAni;
    };
    struct Stack
    {
        QList<Held> bars;
        QParallelAnimationGroup *group = nullptr;
    };

    // Bars deleted without closing never reach remove: forget them here.
    void prune(Stack &stack);
    void forgetParent(const QObject *parent);

    // Keyed by address only; an entry goes when its parent is destroyed.
    QHash<const QObject *, Stack> m_stacks;
    QList<QPointer<QPropertyAnimation>> m_slideAnis;
    QList<QPointer<QPropertyAnimation>> m_dropAnis;
};

class TopInfoBarManager : public InfoBarManager
{
    Q_OBJECT
public:
    QPoint pos(InfoBar *infoBar, const std::optional<QSize> &parentSize = std::nullopt) const override;
    QPoint slideStartPos(InfoBar *infoBar) const override;
};

class TopRightInfoBarManager : public InfoBarManager
{
    Q_OBJECT
public:
    QPoint pos(InfoBar *infoBar, const std::optional<QSize> &parentSize = std::nullopt) const override;
    QPoint slideStartPos(InfoBar *infoBar) const override;
};

class BottomRightInfoBarManager : public InfoBarManager
{
    Q_OBJECT
public:
    QPoint pos(InfoBar *infoBar, const std::optional<QSize> &parentSize = std::nullopt) const override;
    QPoint slideStartPos(InfoBar *infoBar) const override;

protected:
    bool growsUp() const override;
};

class TopLeftInfoBarManager : public InfoBarManager
{
    Q_OBJECT
public:
    QPoint pos(InfoBar *infoBar, const std::optional<QSize> &parentSize = std::nullopt) const override;
    QPoint slideStartPos(InfoBar *infoBar) const override;
};

class BottomLeftInfoBarManager : public InfoBarManager
{
    Q_OBJECT
public:
    QPoint pos(InfoBar *infoBar, const std::optional<QSize> &parentSize = std::nullopt) const override;
    QPoint slideStartPos(InfoBar *infoBar) const override;

protected:
    bool growsUp() const override;
};

class BottomInfoBarManager : public InfoBarManager
{
    Q_OBJECT
public:
    QPoint pos(InfoBar *infoBar, const std::optional<QSize> &parentSize = std::nullopt) const override;
    QPoint slideStartPos(InfoBar *infoBar) const override;

protected:
    bool growsUp() const override;
};


// The band of a widget (its host, a page) that holds the host's lasting bars,
// those that stay until closed, at the host's foot: what the host shows above
// it never moves when a bar comes or goes. It shows one bar at a time, as wide
// as the band and whole, never cut and never scrolled: a pinned bar while there
// is one (what must stay in sight while it lasts), otherwise the newest. The
// others wait behind one line that says how many of each kind, a button that
// pages through them all in turn. The band takes at most a share of the
// host's height: a bar whose text does not fit shows its start, and a
// "Details" button opens the whole of it. The band's buttons (that line)
// stand at one place of the band whatever bar is on show, so that presses
// at one point page on: at the foot of the bar by its right end, beside its
// own buttons where they leave room, else in a row the bar grows for them
// (Details by the bar's title where only the fold's button fits beside its
// buttons). They come after the bar's own in the Tab order. A bar held
// here is placed by the band instead of its position's manager. The host
// makes the room for the band: heightChanged says how much.
class InfoBarArea : public QObject
{
    Q_OBJECT
public:
    // Of the host's height above the band's foot (the page, its header
    // too), the most the band takes.
    static constexpr double MAXIMUM_SHARE = 0.4;
    static constexpr int SPACING = 8;

    explicit InfoBarArea(QWidget *host);
    ~InfoBarArea() override;

    // The host's band, or null.
    static InfoBarArea *of(const QWidget *host);

    QWidget *host() const { return m_host; }
    // A lasting bar of the host goes to the band on its show.
    bool takes(const InfoBar *bar) const;
    // Holds a child of the host until it closes; a bar held already stays where it is.
    void add(InfoBar *bar);
    bool holds(const InfoBar *bar) const;
    // The bars held, pinned first, then oldest first; the one on show (null
    // without bars), as a list of it alone; how many wait behind the line.
    QList<InfoBar *> bars() const;
    InfoBar *shownBar() const;
    QList<InfoBar *> shownBars() const;
    int foldedCount() const;
    QAbstractButton *foldButton() const;
    // Shown while the bar on show is cut short.
    QAbstractButton *detailsButton() const;
    // The fold button's press: the next of the bars takes the place of the
    // one on show (pinned first, then newest first, round again after the last).
    void showNext();
    // The whole text of the bar on show, in a box over the host's window that
    // can copy it; null where nothing is cut.
    QWidget *showDetails();

    // Where the band stands in the host: its foot above the host's bottom
    // edge, and its insets (left and right from the host's edges, top above
    // the bar, bottom below the last line).
    void setBottom(int bottom);
    int bottom() const { return m_bottom; }
    void setMargins(const QMargins &margins);
    QMargins margins() const { return m_margins; }
    // What the band takes of the host's height now, its insets included; 0 without bars.
    int height() const { return m_height; }
    int maximumHeight() const;
    // The width of the bar, and where the band stands in the host.
    int barWidth() const;
    QRect geometry() const;
    // Where the bar on show stands in the host (empty without bars).
    QRect barsRect() const;

    // Lays the band out now, for the host's size and the bars' of this moment.
    void place();

signals:
    void heightChanged(int height);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    friend class ::InfoBar;

    void release(InfoBar *bar);
    // A bar pinned while held comes on show.
    void pinned(InfoBar *bar);
    int barHeight(const InfoBar *bar) const;
    // The bars in the order the fold line pages through them.
    QList<InfoBar *> pages() const;
    // The bar on show when nothing else was asked: a pinned one, else the newest.
    InfoBar *firstPage() const;
    // Cuts the bar's text to what fits the share with the row the line
    // takes at its foot (whole, cut); whether it cut.
    bool fit(InfoBar *bar, int lineWhole, int lineCut);
    int lineHeight() const;
    // What a row of the line adds to a bar that grows one.
    int rowHeight(const InfoBar *bar) const;
    // Where the line stands in the bar, in its own frame: at its foot, as
    // low as its buttons below its texts, up to where its close button ends.
    QRect footOf(const InfoBar *bar) const;
    // The rooms in the bar, in its own frame, where the line's buttons may
    // stand: at its foot beside its buttons (right of all that stands
    // there), and beside its title; each empty where it has none.
    struct Rooms
    {
        QRect foot;
        QRect title;
    };
    Rooms roomsOf(const InfoBar *bar) const;
    // What the fold's button takes across: its icon and padding, and those
    // with the widest of its texts (one for each bar on show).
    int foldPadding() const;
    int foldWidth() const;
    // Where the line's buttons go: at the foot of the bar, in a row it grows
    // for them where they do not fit beside its buttons; Details by its
    // title where only the fold's button does.
    struct Line
    {
        bool row = false;
        bool detailsByTitle = false;
    };
    Line arrange(const InfoBar *bar, const Rooms &rooms, bool folded, bool cut) const;
    void placeLine(InfoBar *shown, const Rooms &rooms, const Line &line, bool folded, bool cut);
    // "2 more: 1 failure, 1 notice", the others than `shown`
    QString foldText(const InfoBar *shown) const;
    // "1 failure, 2 notices"
    static QString kinds(const QList<InfoBar *> &bars);
    // The bar's controls, its close button last, follow the host's content
    // when Tab goes round, and the band's buttons follow them.
    void orderTabStops(InfoBar *bar);
    // The host's last control in the chain that is neither a bar's nor the band's.
    QWidget *lastContentStop() const;

    QWidget *m_host;
    QList<QPointer<InfoBar>> m_bars;
    QPointer<InfoBar> m_shown;
    TransparentPushButton *m_foldButton;
    TransparentPushButton *m_detailsButton;
    int m_bottom = 0;
    QMargins m_margins;
    int m_height = 0;
    QRect m_barsRect;
    bool m_placing = false;
};

} // namespace lumetta

// The severity icon at the left of a bar. The information glyph's disc takes
// the accent colour at every paint; every other icon paints as it is.
class InfoIconWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int SIZE = 36;
    static constexpr QRectF ICON_RECT{10, 10, 15, 15};

    explicit InfoIconWidget(const lumetta::IconValue &icon, QWidget *parent = nullptr);

    lumetta::IconValue icon;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// An invisible top-level window over the primary screen's work area that
// lets input through: the parent of bars meant for the whole desktop.
class DesktopInfoBarView : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopInfoBarView(QWidget *parent = nullptr);
};

// An in-window notification: severity icon, bold title, wrapped content,
// optional extra widgets and close button. Shown, it goes to the manager of
// its position, or a lasting one (a negative duration) to the bar area of its
// parent where the parent has one; after its duration (unless negative) it
// fades out and closes, and a closed bar deletes itself at the next pass of
// the event loop.
class InfoBar : public QFrame
{
    Q_OBJECT
public:
    using Options = lumetta::InfoBarOptions;
    using Position = lumetta::InfoBarPosition;

    static constexpr int CLOSE_BUTTON_SIZE = 36;
    static constexpr int CLOSE_ICON_SIZE = 12;
    static constexpr int CUSTOM_RADIUS = 6;
    // Without a parent the texts are fitted to this width.
    static constexpr int PARENTLESS_WIDTH = 900;

    // Throws std::invalid_argument for a position without a manager, before
    // anything is built.
    InfoBar(const lumetta::IconValue &icon, const QString &title, const QString &content,
            Qt::Orientation orient = Qt::Horizontal, bool isClosable = true, int duration = lumetta::kInfoBarDuration,
            Position position = Position::TOP_RIGHT, QWidget *parent = nullptr);
    InfoBar(const lumetta::IconValue &icon, const QString &title, const QString &content, const Options &options);

    // "new" is a reserved word. Builds the bar, shows it and answers it.
    static InfoBar *new_(const lumetta::IconValue &icon, const QString &title, const QString &content,
                         Qt::Orientation orient = Qt::Horizontal, bool isClosable = true,
                         int duration = lumetta::kInfoBarDuration, Position position = Position::TOP_RIGHT,
                         QWidget *parent = nullptr);
    static InfoBar *new_(const lumetta::IconValue &icon, const QString &title, const QString &content,
                         const Options &options);

    static InfoBar *info(const QString &title, const QString &content, Qt::Orientation orient = Qt::Horizontal,
                         bool isClosable = true, int duration = lumetta::kInfoBarDuration,
                         Position position = Position::TOP_RIGHT, QWidget *parent = nullptr);
    static InfoBar *info(const QString &title, const QString &content, const Options &options);
    static InfoBar *success(const QString &title, const QString &content, Qt::Orientation orient = Qt::Horizontal,
                            bool isClosable = true, int duration = lumetta::kInfoBarDuration,
                            Position position = Position::TOP_RIGHT, QWidget *parent = nullptr);
    static InfoBar *success(const QString &title, const QString &content, const Options &options);
    static InfoBar *warning(const QString &title, const QString &content, Qt::Orientation orient = Qt::Horizontal,
                            bool isClosable = true, int duration = lumetta::kInfoBarDuration,
                            Position position = Position::TOP_RIGHT, QWidget *parent = nullptr);
    static InfoBar *warning(const QString &title, const QString &content, const Options &options);
    static InfoBar *error(const QString &title, const QString &content, Qt::Orientation orient = Qt::Horizontal,
                          bool isClosable = true, int duration = lumetta::kInfoBarDuration,
                          Position position = Position::TOP_RIGHT, QWidget *parent = nullptr);
    static InfoBar *error(const QString &title, const QString &content, const Options &options);

    // The desktop container, built and shown at the first call (and again
    // after something destroyed it).
    static DesktopInfoBarView *desktopView();

    // A bar on show grows by the widget: its manager places the bars anew.
    void addWidget(QWidget *widget, int stretch = 0);
    // Shows `text` in place of the content on show, fitted as at the show;
    // its manager places the bars anew for the bar's new size.
    void setContent(const QString &text);
    void setCustomBackgroundColor(const QColor &light, const QColor &dark);

    // Bars of one parent with the same key tell of the same thing: a keyed
    // bar on show closes, at once, the other bars of its parent that carry
    // its key, so that the newest stands alone in place of a pile. Set before
    // the show (InfoBarOptions::key) or on a bar already on show.
    void setKey(const QString &key);
    QString key() const { return m_key; }
    // Closes the bars of `parent` on show (also one folded away in its band)
    // that carry `key`, but `except`; an empty key closes none.
    static void closeKeyed(QWidget *parent, const QString &key, const InfoBar *except = nullptr);

    // A pinned bar is the one its band shows while it lasts, whatever comes
    // after it (what must stay in sight).
    void setPinned(bool pinned);
    bool isPinned() const { return m_pinned; }

    // The end of the content, after its last line break, says what to do
    // next: where its band cuts the content, that end stays in sight below
    // the start, if the band has room for it and a line of the start.
    void setEndKept(bool kept);
    bool isEndKept() const { return m_endKept; }

    // Whether the content shows only its start (and its end, where kept):
    // its band had no room for the rest, which the band's "Details" opens.
    bool isContentCut() const { return m_contentCut; }

    QString title;
    QString content;
    Qt::Orientation orient;
    lumetta::IconValue icon;
    int duration;
    bool isClosable;
    Position position;

    QLabel *titleLabel;
    QLabel *contentLabel;
    TransparentToolButton *closeButton;
    InfoIconWidget *iconWidget;
    QHBoxLayout *hBoxLayout;
    QBoxLayout *textLayout;
    QBoxLayout *widgetLayout;
    QGraphicsOpacityEffect *opacityEffect;
    QPropertyAnimation *opacityAni;
    std::optional<QColor> lightBackgroundColor;
    std::optional<QColor> darkBackgroundColor;

signals:
    void closedSignal();

protected:
    // Re-fits both texts to the parent's width and resizes the bar.
    void adjustText();

    bool eventFilter(QObject *obj, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private slots:
    void fadeOut();

private:
    friend class lumetta::InfoBarArea;

    void initWidget();
    // The width the bar may take: its band's, or its parent's less the margins.
    int fitWidth() const;
    // Closes the other bars of the parent that carry this bar's key.
    void replaceSameKey();
    // Fits the bar to what it holds now and has its place given anew.
    void refit();
    void setQss();
    void initLayout();
    // adjustText's work: the texts wrapped and the bar sized, its band not told.
    void fitTexts();
    // In a band, or where its text would be squeezed beside its title, a bar
    // side by side stands as a stacked one does: its title above its text,
    // its buttons in a row below them.
    void setStacked(bool stacked);
    bool isStacked() const { return orient != Qt::Horizontal || m_stacked; }
    // Taller than it asks (its band grows a row at its foot), it keeps what
    // it holds at its top.
    void keepPartsAtTop(bool keep);
    // At most that many lines of content, the last one ending in an
    // ellipsis where more were cut; 0 for all of them. Set by the band.
    void setContentLineLimit(int lines);
    // The lines of the whole content as wrapped for the bar's width now.
    int contentLineCount() const;

    QString m_key;
    bool m_pinned = false;
    int m_contentLines = 0;
    int m_contentLineCount = 0;
    bool m_contentCut = false;
    bool m_endKept = false;
    bool m_adjusting = false;
    bool m_stacked = false;
    // The room before the buttons side by side, taken out while stacked.
    QList<int> m_leadRoom;
    // The band that holds the bar, if one does.
    QPointer<lumetta::InfoBarArea> m_area;
    bool m_closed = false;
};
