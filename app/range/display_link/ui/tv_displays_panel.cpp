/*
 * Lists the TVs connected to a range server, one row each, and carries the operator's choices from
 * those rows back to the server. Data comes in through the server's changed signal, which runs
 * rebuild; that compares a text snapshot of what the rows show with the last one and draws the
 * list afresh only if they differ. Choices go out from a number badge or menu entry, through a
 * dialog where a value is needed, into the server's tvSessions. Rows, menus and dialogs hold a
 * TV's id rather than the TV object, because the list may be rebuilt or the TV may leave before
 * the choice is made.
 */
#include "range/display_link/ui/tv_displays_panel.h"

#include "shell/ui/readable_text.h"

#include "display_protocol/tv_playlist.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/display_link/tv_client.h"
#include "range/display_link/tv_sessions.h"
#include "range/display_link/ui/push_playlist_dialog.h"
#include "range/display_link/ws_server.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/reveal_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tv/ui/tv_form_dialog.h"
#include "tv/ui/tv_ui_kit.h"

#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace tarvex::range
{

namespace
{

constexpr int kPanelStatusMs = 4000;
const QColor kPanelPink { 0xF7, 0x78, 0xBA };
const QColor kPanelGrey { 0x8B, 0x94, 0x9E };

// The order here is the order of the entries in every row's menu. A role left out cannot be chosen
// there, and a TV that has it would show no check mark.
constexpr display_protocol::TvRole kPanelRoles[] = { display_protocol::TvRole::leaderboard,
    display_protocol::TvRole::top8, display_protocol::TvRole::multiLane, display_protocol::TvRole::laneGroup,
    display_protocol::TvRole::singleLane, display_protocol::TvRole::custom,
    display_protocol::TvRole::operations, display_protocol::TvRole::finals };

// A missing server gives null as well, so callers have one pointer to test.
range::TvClientPtr tvOf(const range::WsServer* server, const QString& tvId)
{
    return server != nullptr ? server->tvById(tvId) : nullptr;
}

// Numbered TVs first by number; the unnumbered keep the server's order after them.
QList<range::TvClientPtr> sortedTvs(const range::WsServer& server)
{
    // A list of its own, so that sorting leaves the server's order untouched.
    QList<range::TvClientPtr> tvs = server.tvClients();
    // Unnumbered TVs all compare as 1000, so only a stable sort keeps them in order among
    // themselves: numbers 0, 3, 0, 1 come out as 1, 3, 0, 0, the two zeros as they came. The 1000
    // must stay above the highest number a TV can get, which is 30 in openRenumberDialog.
    std::stable_sort(tvs.begin(), tvs.end(), [](const range::TvClientPtr& a, const range::TvClientPtr& b) {
        const int left = a->tvNumber > 0 ? a->tvNumber : 1000;
        const int right = b->tvNumber > 0 ? b->tvNumber : 1000;
        return left < right;
    });
    return tvs;
}

} // namespace

TvDisplaysPanel::TvDisplaysPanel(range::WsServer* server, QWidget* parent)
    : QWidget(parent)
    , m_server(server)
{
    setObjectName(QStringLiteral("tvDisplaysPanel"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        QStringLiteral("#tvDisplaysPanel, #tvDisplaysScroll, #tvDisplaysList { background: #161B22; }"
                       " QLabel { color: #E6EDF3; } QToolButton { color: #E6EDF3; }"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 8, 8);
    // The kit's painted sign in the title's ink: an emoji drew in its own colours, small beside it.
    const int signSize = qRound(m.titleFontSize() * 1.25);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("tvDisplaysIcon"));
    icon->setPixmap(
        shell::kitIcon(shell::KitIcon::tv, QColor(0xE6, 0xED, 0xF3), signSize).pixmap(signSize, signSize));
    header->addWidget(icon);
    header->addSpacing(6);
    auto* title = new QLabel(QStringLiteral("TV Displays"), this);
    title->setObjectName(QStringLiteral("tvDisplaysTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: 600; font-size: %1px;").arg(qRound(m.titleFontSize())));
    header->addWidget(title);
    header->addStretch(1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("tvDisplaysCount"));
    header->addWidget(m_count);
    column->addLayout(header);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("tvDisplaysScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The holder follows the viewport's width; with the horizontal bar off, rows have to fit the
    // panel's fixed width.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget(scroll);
    holder->setObjectName(QStringLiteral("tvDisplaysList"));
    // This layout lives as long as the panel; rebuild swaps the one list widget inside it and
    // finds the holder through parentWidget().
    m_listColumn = new QVBoxLayout(holder);
    m_listColumn->setContentsMargins(8, 0, 8, 8);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);

    // Without a server the panel still builds and shows its empty notice with "0 connected".
    if (m_server) {
        connect(m_server, &range::WsServer::changed, this, &TvDisplaysPanel::rebuild);
    }
    // Must come last: rebuild writes to m_count and m_listColumn, which exist only from here on.
    rebuild();
}

TvDisplaysPanel::~TvDisplaysPanel() = default;

// Only a custom role with a playlist gets more than its name: a playlist called Evening adds "
// (Evening)", and one without a name adds its summary instead. The menu calls this with the role
// alone and so gets the bare name.
QString TvDisplaysPanel::roleLabel(display_protocol::TvRole role, const std::optional<Json>& playlist)
{
    QString name = display_protocol::tvRoleName(role);
    // Needs a role name of at least one character; only the first letter changes.
    name[0] = name[0].toUpper();
    if (role != display_protocol::TvRole::custom || !playlist) {
        return name;
    }
    QString shown;
    // The playlist is still raw JSON here. One that cannot be parsed falls back to the plain role
    // name, so it does not stop the other rows from being built.
    try {
        const display_protocol::TvPlaylist known = display_protocol::tvPlaylistFromJson(*playlist);
        shown = known.name && !known.name->isEmpty() ? *known.name : display_protocol::playlistSummary(known);
    } catch (const std::exception&) {
        return name;
    }
    return name + QStringLiteral(" (") + shown + QLatin1Char(')');
}

// Everything buildRow draws from a TV must be part of this text. A field added to the row but not
// here would stay stale on screen, since rebuild would see no difference. The font sizes belong to
// it because the rows write them as fixed pixels into their style sheets.
QString TvDisplaysPanel::shownState() const
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    // A separator keeps neighbouring fields apart: without one, number 1 with name "2A" and number
    // 12 with name "A" would give the same text.
    const QChar gap(0x1F);
    QString state = QString::number(m_server ? m_server->tvClientCount() : 0) + gap
        + QString::number(m.bodyFontSize()) + gap + QString::number(m.captionFontSize());
    if (m_server) {
        // Taken in display order, so numbered TVs that merely change places in the server's list
        // do not cause a rebuild.
        for (const range::TvClientPtr& tv : sortedTvs(*m_server)) {
            state += gap + tv->tvId + gap + QString::number(tv->tvNumber) + gap + tv->name + gap
                + QString::number(static_cast<int>(tv->role)) + gap + roleLabel(tv->role, tv->playlist) + gap
                + tv->ip;
        }
    }
    return state;
}

void TvDisplaysPanel::rebuild()
{
    // The server tells of every change of its tablets too (each answer to a sync check): the rows are
    // built again only when something they show changed. A range's 150 answers every 30 s rebuilt them
    // 150 times, half a second of the one thread, and closed a row's menu the operator had open.
    const QString shown = shownState();
    // m_list is null until the first build, which lets the constructor's call through whatever the
    // snapshot says.
    if (m_list && shown == m_shown) {
        return;
    }
    m_shown = shown;
    const int count = m_server ? m_server->tvClientCount() : 0;
    m_count->setText(QStringLiteral("%1 connected").arg(count));
    // Both %1 are filled by the one argument, so text and border share a colour: green with at
    // least one TV, grey with none.
    m_count->setStyleSheet(
        QStringLiteral("color: %1; border: 1px solid %1; border-radius: 8px; padding: 1px 6px;")
            .arg(tv::tvCss(count > 0 ? tv::tv_colours::green : kPanelGrey)));
    // The old rows go on the next turn: a menu of theirs may still be running the choice that
    // changed the list.
    if (m_list) {
        // Hidden at once, because until its deletion the old list would otherwise show together
        // with the new one.
        m_list->hide();
        m_list->deleteLater();
    }
    auto* list = new QWidget(m_listColumn->parentWidget());
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    if (count == 0) {
        auto* none = new QLabel(
            QStringLiteral("No TV displays connected.\nOpen TV Display mode on an Android TV or tablet."),
            list);
        none->setObjectName(QStringLiteral("tvDisplaysEmpty"));
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        none->setStyleSheet(QStringLiteral("color: #8B949E;"));
        rows->addWidget(none);
    } else {
        // A count above zero is possible only with a server, so the pointer needs no test of its
        // own here.
        for (const range::TvClientPtr& tv : sortedTvs(*m_server)) {
            rows->addWidget(buildRow(tv->tvId, list));
        }
    }
    rows->addStretch(1);
    m_listColumn->addWidget(list);
    // From here rowTvIds and rowOf search the new list only, not the old one that still waits for
    // deletion.
    m_list = list;
}

// The id must belong to a TV connected right now, as the looked-up pointer is used without a test.
// rebuild meets this by passing ids it has just read from the server. The row belongs to the given
// parent and goes with it.
QWidget* TvDisplaysPanel::buildRow(const QString& tvId, QWidget* parent)
{
    const range::TvClientPtr tv = tvOf(m_server, tvId);
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    auto* row = new QFrame(parent);
    row->setObjectName(QStringLiteral("tvRow"));
    // All rows share one object name, so this property is what tells them apart in rowTvIds and
    // rowOf.
    row->setProperty("tvId", tvId);
    row->setStyleSheet(QStringLiteral("#tvRow { background: #21262D; border-radius: 8px; }"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 6, 4, 6);

    auto* badge = new QPushButton(
        tv->tvNumber > 0 ? QStringLiteral("#%1").arg(tv->tvNumber) : QStringLiteral("#?"), row);
    badge->setObjectName(QStringLiteral("tvNumberBadge"));
    badge->setFixedSize(44, 32);
    // No padding: the application's theme pads push buttons for their text, which in this fixed
    // box left the number 8 pixels and cut it.
    const QColor badgeFace = tv->tvNumber > 0 ? tv::tv_colours::blue : QColor(0x48, 0x4F, 0x58);
    // The two-argument form fills both places in one pass: %1 is the background and %2 the text
    // colour, although %2 stands first in the string.
    badge->setStyleSheet(
        QStringLiteral("color: %2; font-weight: bold; border-radius: 6px; padding: 0px; background: %1;")
            .arg(tv::tvCss(badgeFace), shell::readableTextOn(badgeFace).name()));
    // The id is captured by value, since the reference passed to buildRow does not outlast the
    // call.
    connect(badge, &QPushButton::clicked, this, [this, tvId] { openRenumberDialog(tvId); });
    line->addWidget(badge);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(tv->name, row);
    name->setObjectName(QStringLiteral("tvRowName"));
    name->setStyleSheet(QStringLiteral("font-weight: bold; font-size: %1px;").arg(qRound(m.bodyFontSize())));
    texts->addWidget(name);
    auto* under = new QHBoxLayout;
    auto* role = new QLabel(roleLabel(tv->role, tv->playlist), row);
    role->setObjectName(QStringLiteral("tvRowRole"));
    role->setStyleSheet(
        QStringLiteral("color: %1; font-size: %2px;")
            .arg(tv::tvCss(tv->role == display_protocol::TvRole::custom ? kPanelPink : kPanelGrey))
            .arg(qRound(m.captionFontSize())));
    under->addWidget(role);
    auto* address = new shell::RevealText(tv->ip, m.captionFontSize(), nullptr, row);
    address->setObjectName(QStringLiteral("tvRowAddress"));
    under->addWidget(address);
    under->addStretch(1);
    texts->addLayout(under);
    line->addLayout(texts, 1);

    auto* more = new QToolButton(row);
    more->setObjectName(QStringLiteral("tvRowMenu"));
    more->setText(QStringLiteral("⋮"));
    more->setAutoRaise(true);
    more->setPopupMode(QToolButton::InstantPopup);
    // Setting a menu on a tool button does not hand over ownership; the button as parent is what
    // deletes the menu along with the row.
    auto* menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("tvRowMenuList"));
    // An action group is exclusive by default, so one role at a time carries the check mark.
    // Choosing the checked role again still triggers it, which lets the operator reopen the lane
    // dialog to pick another lane.
    auto* roles = new QActionGroup(menu);
    for (display_protocol::TvRole one : kPanelRoles) {
        QAction* action = menu->addAction(roleLabel(one));
        action->setObjectName(QStringLiteral("tvMenu_") + display_protocol::tvRoleName(one));
        action->setCheckable(true);
        action->setChecked(one == tv->role);
        roles->addAction(action);
        // Queued, so the choice is handled after the menu's own event handling has returned.
        // Assigning a role can lead to a rebuild, which discards the row this menu hangs on.
        connect(
            action, &QAction::triggered, this, [this, tvId, one] { chooseRole(tvId, one); },
            Qt::QueuedConnection);
    }
    menu->addSeparator();
    QAction* push = menu->addAction(QStringLiteral("Push Playlist"));
    push->setObjectName(QStringLiteral("tvMenuPushPlaylist"));
    connect(
        push, &QAction::triggered, this, [this, tvId] { openPushPlaylistFlow(tvId); }, Qt::QueuedConnection);
    QAction* number = menu->addAction(QStringLiteral("Change TV Number"));
    number->setObjectName(QStringLiteral("tvMenuChangeNumber"));
    connect(
        number, &QAction::triggered, this, [this, tvId] { openRenumberDialog(tvId); }, Qt::QueuedConnection);
    // The one entry that ends something is drawn in red: a menu colours its entries alike, so it is
    // an entry of its own drawing, triggered by its press as the others are.
    auto* drop = new QWidgetAction(menu);
    drop->setObjectName(QStringLiteral("tvMenuDisconnect"));
    drop->setText(QStringLiteral("Disconnect"));
    auto* dropEntry = new QPushButton(QStringLiteral("Disconnect"), menu);
    dropEntry->setObjectName(QStringLiteral("tvMenuDisconnectEntry"));
    dropEntry->setFlat(true);
    dropEntry->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: #F85149; border: none;"
                       " text-align: left; padding: 6px 24px 6px 12px; font-size: 14px;"
                       " font-weight: 400; }"
                       " QPushButton:hover { background: #21262D; }"));
    drop->setDefaultWidget(dropEntry);
    // A press on a button inside a widget action neither closes the menu nor triggers the action,
    // so both are done by hand. The action's own connection below is queued like the others.
    connect(dropEntry, &QPushButton::clicked, drop, [drop, menu] {
        menu->close();
        drop->trigger();
    });
    menu->addAction(drop);
    connect(
        drop, &QAction::triggered, this, [this, tvId] { disconnectTv(tvId); }, Qt::QueuedConnection);
    more->setMenu(menu);
    line->addWidget(more);
    return row;
}

QStringList TvDisplaysPanel::rowTvIds() const
{
    QStringList ids;
    if (!m_list) {
        return ids;
    }
    // Labels are QFrames too, so the object name is what picks out the rows. Children are found in
    // the order they were created, which is the order shown.
    for (QFrame* row : m_list->findChildren<QFrame*>(QStringLiteral("tvRow"))) {
        ids.append(row->property("tvId").toString());
    }
    return ids;
}

QString TvDisplaysPanel::countText() const
{
    return m_count->text();
}

// Null when no row has this id; the pointer holds only until the next rebuild replaces the list.
QWidget* TvDisplaysPanel::rowOf(const QString& tvId) const
{
    if (!m_list) {
        return nullptr;
    }
    for (QFrame* row : m_list->findChildren<QFrame*>(QStringLiteral("tvRow"))) {
        if (row->property("tvId").toString() == tvId) {
            return row;
        }
    }
    return nullptr;
}

QMenu* TvDisplaysPanel::menuOf(const QString& tvId) const
{
    QWidget* row = rowOf(tvId);
    auto* button = row != nullptr ? row->findChild<QToolButton*>(QStringLiteral("tvRowMenu")) : nullptr;
    return button != nullptr ? button->menu() : nullptr;
}

// Roles that need more than their name ask for it first and assign nothing yet: a lane, a lane
// range or a playlist. The others, top8 for example, go to the server at once.
void TvDisplaysPanel::chooseRole(const QString& tvId, display_protocol::TvRole role)
{
    if (!m_server) {
        return;
    }
    switch (role) {
    case display_protocol::TvRole::laneGroup:
        openLaneRangeDialog(tvId);
        return;
    case display_protocol::TvRole::singleLane:
        openLaneDialog(tvId);
        return;
    case display_protocol::TvRole::custom:
        // Never a custom role without a playlist.
        openPushPlaylistFlow(tvId);
        return;
    default:
        m_server->tvSessions().assignTvRole(tvId, role);
        return;
    }
}

void TvDisplaysPanel::openLaneDialog(const QString& tvId)
{
    tv::TvFormContent form;
    form.name = QStringLiteral("tvLaneDialog");
    form.title = QStringLiteral("Select Lane");
    form.confirmText = QStringLiteral("Apply");
    form.fields = { tv::tvFormField(
        QStringLiteral("tvLaneField"), QStringLiteral("Lane Number"), QStringLiteral("1"), true) };
    // The dialog's callback may run after the panel is gone, so it reaches the panel and its
    // server only through this guarded pointer.
    QPointer<TvDisplaysPanel> self(this);
    openTvFormDialog(this, form, [self, tvId](const QStringList& values) {
        if (self && self->m_server) {
            // The values come in the order of form.fields; value(0) gives an empty string rather
            // than failing if the list is short.
            self->m_server->tvSessions().assignTvRole(tvId, display_protocol::TvRole::singleLane,
                display_protocol::singleLaneFilter(tv::tvFieldNumber(values.value(0), 1)));
        }
        return true;
    });
}

void TvDisplaysPanel::openLaneRangeDialog(const QString& tvId)
{
    tv::TvFormContent form;
    form.name = QStringLiteral("tvLaneRangeDialog");
    form.title = QStringLiteral("Select Lane Range");
    form.confirmText = QStringLiteral("Apply");
    // Built apart from the list below because joinText has to be set before the field is copied
    // into it.
    tv::TvFormField to
        = tv::tvFormField(QStringLiteral("tvLaneToField"), QStringLiteral("To"), QStringLiteral("10"));
    to.joinText = QStringLiteral(" - ");
    form.fields = { tv::tvFormField(
                        QStringLiteral("tvLaneFromField"), QStringLiteral("From"), QStringLiteral("1"), true),
        to };
    QPointer<TvDisplaysPanel> self(this);
    openTvFormDialog(this, form, [self, tvId](const QStringList& values) {
        if (!self || !self->m_server) {
            return true;
        }
        // Lanes stay within 1..999, so that the list of lanes stays small.
        const int first = std::clamp(tv::tvFieldNumber(values.value(0), 1), 1, 999);
        const int last = std::clamp(tv::tvFieldNumber(values.value(1), 10), 1, 999);
        if (last < first) {
            self->showStatus(QStringLiteral("\"To\" must not be below \"From\""), tv::tv_colours::red);
            return false;
        }
        self->m_server->tvSessions().assignTvRole(
            tvId, display_protocol::TvRole::laneGroup, display_protocol::laneGroupFilter(first, last));
        return true;
    });
}

void TvDisplaysPanel::openRenumberDialog(const QString& tvId)
{
    // The TV may have left since its row was drawn; then no dialog opens.
    const range::TvClientPtr tv = tvOf(m_server, tvId);
    if (!tv) {
        return;
    }
    tv::TvFormContent form;
    form.name = QStringLiteral("tvNumberDialog");
    form.title = QStringLiteral("Set TV Number — ") + tv->name;
    form.confirmText = QStringLiteral("Apply");
    // Starts with the current number, or empty for a TV that has none.
    form.fields = { tv::tvFormField(QStringLiteral("tvNumberField"), QStringLiteral("TV Number (1-30)"),
        tv->tvNumber > 0 ? QString::number(tv->tvNumber) : QString(), true) };
    QPointer<TvDisplaysPanel> self(this);
    openTvFormDialog(this, form, [self, tvId](const QStringList& values) {
        if (!self || !self->m_server) {
            return true;
        }
        // 0 lies outside 1 to 30, so an entry that is read as 0 is refused by the same test as 31.
        const int n = tv::tvFieldNumber(values.value(0), 0);
        if (n < 1 || n > 30) {
            self->showStatus(QStringLiteral("Number must be between 1 and 30"), tv::tv_colours::red);
            return false;
        }
        // The server decides when the entry is applied, not when the dialog opens, so a number
        // taken in the meantime is still refused.
        if (!self->m_server->tvSessions().setTvNumber(tvId, n)) {
            self->showStatus(QStringLiteral("TV #%1 is already in use").arg(n), tv::tv_colours::red);
            return false;
        }
        return true;
    });
}

// Takes the id by value because the coroutine outlives its caller: a reference would dangle after
// the first co_await. For the same reason the panel and the server are tested again after each
// wait before either is used.
QCoro::Task<> TvDisplaysPanel::openPushPlaylistFlow(QString tvId)
{
    QPointer<TvDisplaysPanel> self(this);
    // A guarded pointer of its own, so the server can be tested without going through a panel that
    // may be gone.
    QPointer<range::WsServer> server = m_server;
    if (!server) {
        co_return;
    }
    QList<display_protocol::TvPlaylist> playlists;
    try {
        playlists = co_await server->tvSessions().loadPlaylistsForPush();
    } catch (const std::exception& e) {
        // Logged before the panel is tested, so the failure is recorded even when nobody is left
        // to be told.
        debugPrint(QStringLiteral("[TvDisplaysPanel] Could not read the playlist library: ") + errorText(e));
        if (self) {
            self->showStatus(QStringLiteral("Could not read the playlist library."), tv::tv_colours::red);
        }
        co_return;
    }
    // The officer closed the panel while the library was read: neither a notice nor a chooser
    // belongs on the screen now.
    if (!self || !server || !self->isVisible()) {
        co_return;
    }
    if (playlists.isEmpty()) {
        showStatus(QStringLiteral("No saved playlists. TVs can share playlists to build a library."),
            tv::tv_colours::orange);
        co_return;
    }
    // Looked up after the load, so the chooser shows the name the TV has now. The text is kept for
    // the notice at the end, and is empty if the TV has left.
    const range::TvClientPtr tv = tvOf(server, tvId);
    const QString name = tv ? tv->name : QString();
    const std::optional<display_protocol::TvPlaylist> chosen
        = co_await PushPlaylistDialog::choose(this, name, playlists, server->playlistRepo());
    // No choice ends the flow here, with nothing sent and no notice.
    if (!self || !server || !chosen) {
        co_return;
    }
    server->tvSessions().pushPlaylistToTv(tvId, *chosen);
    showStatus(QStringLiteral("Pushed \"%1\" to %2").arg(chosen->name.value_or(QString()), name),
        tv::tv_colours::green);
}

// The row is not removed here; it goes when the server signals a change and rebuild finds the TV
// missing.
void TvDisplaysPanel::disconnectTv(const QString& tvId)
{
    if (m_server) {
        m_server->tvSessions().disconnectTv(tvId);
    }
}

// Without a messenger for this widget the notice is dropped silently, so callers must not rely on
// it having been seen.
void TvDisplaysPanel::showStatus(const QString& text, const QColor& colour)
{
    if (auto* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, colour, kPanelStatusMs);
    }
}

} // namespace tarvex::range

#include "moc_tv_displays_panel.cpp"
