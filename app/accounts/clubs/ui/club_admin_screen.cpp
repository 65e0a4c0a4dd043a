/*
 * Shows one club's administration from a single snapshot, m_data, or a form for creating the club
 * when the snapshot holds none. load() fetches a new snapshot and rebuild() throws the widgets
 * away and draws them again from it, so the pages never edit their rows in place. Actions such as
 * renaming, adding or removing call a service and then load(false); some of them first pass
 * gate(). The coach actions live in ClubCoachFlows, which reaches back through callbacks.
 * Coroutines copy the services and hold a QPointer to the screen, and must test it after a wait
 * before using members.
 */
#include "accounts/clubs/ui/club_admin_screen.h"

#include "accounts/clubs/ui/club_coach_flows.h"

#include "accounts/auth_service.h"
#include "accounts/clubs/club_admin_data.h"
#include "accounts/clubs/club_cloud_sync.h"
#include "accounts/clubs/club_invite_code.h"
#include "accounts/clubs/club_invite_service.h"
#include "accounts/clubs/club_name_stamp.h"
#include "accounts/clubs/club_pin.h"
#include "accounts/clubs/club_pin_verifier.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_roster_service.h"
#include "accounts/clubs/club_row.h"
#include "accounts/clubs/club_service.h"
#include "accounts/clubs/coach_service.h"
#include "accounts/clubs/sync_consent_service.h"
#include "accounts/clubs/ui/add_players_dialog.h"
#include "accounts/clubs/ui/admin_gate.h"
#include "accounts/clubs/ui/club_choice_dialog.h"
#include "accounts/clubs/ui/club_snack.h"
#include "accounts/clubs/ui/club_text_dialog.h"
#include "accounts/clubs/ui/club_title.h"
#include "accounts/clubs/ui/coach_profile_dialog.h"
#include "accounts/clubs/ui/code_dialog.h"
#include "accounts/clubs/ui/code_label.h"
#include "accounts/clubs/ui/consent_dialog.h"
#include "accounts/clubs/ui/create_club_form.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player_repository.h"
#include "players/player_transfer_service.h"
#include "players/ui/player_profile_screen.h"
#include "players/ui/player_result_screen.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::clubs
{

namespace
{

// A tab's body: a scrolling column the rows go into.
QVBoxLayout* scrollingColumn(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    // The rows keep to the top through a stretch below them, not through an alignment: an aligned
    // column is held to its one-line hints, which squeezed a row whose text wraps on a narrow window
    // (a long code, a long name) into the height of one line.
    auto* held = new QVBoxLayout(inner);
    // Rows go into this nested layout, so they stay above the stretch however many are added. The
    // pages get `inner`, the parent for their rows, through the column's parentWidget(), which
    // looks up through the enclosing layout.
    auto* column = new QVBoxLayout;
    held->addLayout(column);
    held->addStretch(1);
    scroll->setWidget(inner);
    outer->addWidget(scroll);
    return column;
}

QLabel* rowLine(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// The flat buttons' light ink, for the painted signs of the rows.
const QColor kRowInk(0xF0, 0xF6, 0xFC);
constexpr int kRowSignSize = 18;
// A request's approve and decline keep their green and red, now as the ink of the painted signs.
const QColor kApproveInk(0x43, 0xA0, 0x47);
const QColor kDeclineInk(0xE5, 0x39, 0x35);

QPushButton* rowButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    return button;
}

// A card: its texts on the left, its buttons on the right.
QHBoxLayout* cardRow(QVBoxLayout* column, const QString& name)
{
    // Made without a parent: adding it to the column below hands it to the widget that holds the
    // column. Callers reach the card again through the returned row's parentWidget().
    auto* card = new QFrame;
    card->setObjectName(name);
    card->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(card);
    column->addWidget(card);
    return row;
}

// An empty text means there is nothing to ask, and the roster then draws no consent line. Statuses
// other than active, none included, give the reminder.
QString consentLine(ConsentStatus status)
{
    return status == ConsentStatus::active ? QString() : QStringLiteral("consent pending — tap to record");
}

// "2026-03-02T09:00:00.123" → "2026-03-02 09:00:00".
QString auditTime(const QDateTime& at)
{
    // The cut at the point drops the milliseconds together with what follows them, so a UTC time
    // ending in ".123Z" loses its Z as well. The time is printed as the value holds it, with no
    // conversion to local time.
    return at.toString(Qt::ISODateWithMs)
        .section(QLatin1Char('.'), 0, 0)
        .replace(QLatin1Char('T'), QLatin1Char(' '));
}

} // namespace

// Hands the coach flows their way back into this screen, then draws the busy bar and starts the
// first load. The callbacks hold a bare `this`, so they may be called only while the screen
// exists.
ClubAdminScreen::ClubAdminScreen(ClubScreenServices services, QWidget* parent)
    : QWidget(parent)
    , m_body(new QWidget(this))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("clubAdminScreen"));
    ClubCoachFlows::Parts coaches;
    coaches.coaches = m_services.coaches;
    coaches.invites = m_services.invites;
    coaches.repository = m_services.repository;
    // The return type is spelled out because a lambda would otherwise return a copy of the whole
    // snapshot. The reference always leads to the current m_data, whose content load() replaces,
    // so parts of it should not be held across a wait.
    coaches.data = [this]() -> const ClubAdminData& { return m_data; };
    // Written with this-> because the local variable `coaches` hides the method of the same name.
    coaches.clubCoaches = [this] { return this->coaches(); };
    coaches.nameOf = [this](const QString& profileId) { return nameOf(profileId); };
    coaches.gate = [this](QString actionText) { return gate(std::move(actionText)); };
    coaches.reload = [this] { return load(false); };
    coaches.actions = m_services.actions;
    m_coachFlows = new ClubCoachFlows(std::move(coaches), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body, 1);
    // Drawn before the load starts, so the busy bar is there while the first load waits.
    rebuild();
    load(true);
}

// A profile without a player row is shown by its id, so a row on the screen never lacks a label
// merely because the player is not found.
QString ClubAdminScreen::nameOf(const QString& profileId) const
{
    const auto it = m_data.playersById.constFind(profileId);
    return it != m_data.playersById.constEnd() ? it->name : profileId;
}

QString ClubAdminScreen::ownerUid() const
{
    return m_data.club ? m_data.club->ownerUid : QString();
}

// Turns memberships into the players the roster shows. Left out are members without the athlete
// role, profiles waiting in the recycle bin, and members whose player row is not in the snapshot.
// A profile with two athlete memberships appears once.
QList<players::Player> ClubAdminScreen::athletes() const
{
    QList<players::Player> shown;
    QSet<QString> seen;
    for (const Membership& member : m_data.members) {
        if (!member.hasRole(MembershipRole::athlete) || m_data.pendingDeletionIds.contains(member.profileId)
            || seen.contains(member.profileId)) {
            continue;
        }
        const auto it = m_data.playersById.constFind(member.profileId);
        if (it != m_data.playersById.constEnd()) {
            seen.insert(member.profileId);
            shown << *it;
        }
    }
    // QString's < compares character codes, not the rules of a language, so "Zoe" sorts before
    // "adam".
    std::sort(shown.begin(), shown.end(),
        [](const players::Player& a, const players::Player& b) { return a.name < b.name; });
    return shown;
}

// Keeps the order of the memberships and, unlike athletes(), does not look for the player row: a
// coach without one is still listed, under the profile id that nameOf() falls back to.
QList<Membership> ClubAdminScreen::coaches() const
{
    QList<Membership> shown;
    for (const Membership& member : m_data.members) {
        if (member.hasRole(MembershipRole::coach)) {
            shown << member;
        }
    }
    return shown;
}

QStringList ClubAdminScreen::athleteNames() const
{
    QStringList names;
    for (const players::Player& player : athletes()) {
        names << player.name;
    }
    return names;
}

QStringList ClubAdminScreen::coachNames() const
{
    QStringList names;
    for (const Membership& coach : coaches()) {
        names << nameOf(coach.profileId);
    }
    return names;
}

// purgeAfter is cut at the T, so "2026-04-01T09:00:00" becomes "2026-04-01". A value without a T
// is shown whole.
QStringList ClubAdminScreen::recycleBinTexts() const
{
    QStringList texts;
    for (const Json& row : m_data.deletions) {
        texts << nameOf(rowText(row, "profileId")) + QStringLiteral(" · Deletes permanently after ")
                + rowText(row, "purgeAfter").section(QLatin1Char('T'), 0, 0);
    }
    return texts;
}

// Gives exactly one text per audit entry, in the same order. auditPage() relies on that when it
// pairs text i with the time of entry i, so no entry may be skipped here. An entry without a
// target ends after the dash.
QStringList ClubAdminScreen::auditTexts() const
{
    QStringList texts;
    for (const ClubAuditEntry& entry : m_data.auditEntries) {
        texts << entry.action + QStringLiteral(" — ")
                + (entry.targetProfileId ? nameOf(*entry.targetProfileId) : QString());
    }
    return texts;
}

// Fetches a snapshot into a local and swaps it in only when the whole fetch has succeeded and the
// screen still exists. Errors are logged and go no further, so callers can wait for it without a
// catch of their own.
QCoro::Task<> ClubAdminScreen::load(bool firstLoad)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<ClubAdminScreen> self(this);
    ClubAdminData data;
    try {
        data = co_await loadClubAdminData(*held.repository(), *held.roster(), *held.players(), firstLoad);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ClubAdmin] load failed: ") + errorText(e));
        // Only a failure before the first successful draw has to redraw, to take the busy bar
        // away. When a later reload fails, the screen keeps the snapshot and the widgets it has,
        // and m_loadsDone is not raised.
        if (self && m_loading) {
            m_loading = false;
            ++m_loadsDone;
            rebuild();
        }
        co_return;
    }
    // The locals survive in the coroutine's frame but the members do not, so nothing below may run
    // once the screen is gone.
    if (!self) {
        co_return;
    }
    m_data = std::move(data);
    m_loading = false;
    ++m_loadsDone;
    rebuild();
}

// Keeps the tab bar, the page stack and m_shownTab in step, whether the change comes from code or
// from a click. While the busy bar or the create form is up there are no tabs; the number is just
// remembered, and the next rebuild() with a club applies it.
void ClubAdminScreen::showTab(int tab)
{
    m_shownTab = tab;
    // Setting the index makes the bar emit currentChanged, which calls this method again with the
    // same tab. By then the index matches, so the second call does not set it again and the
    // recursion ends there.
    if (m_tabs != nullptr && m_tabs->currentIndex() != tab) {
        m_tabs->setCurrentIndex(tab);
    }
    if (m_pages != nullptr) {
        m_pages->setCurrentIndex(tab);
    }
}

void ClubAdminScreen::rebuild()
{
    // A widget holds one layout at a time, so the old one must go before a new one can be
    // installed. Deleting a layout does not delete the widgets it arranged; the loop below takes
    // care of those.
    delete m_body->layout();
    for (QWidget* child : m_body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        // Deferred because a rebuild can run while a child's own signal is still being handled,
        // and deleting that child on the spot would pull it from under its caller. The widgets are
        // hidden first because they live on until control is back in the event loop.
        child->deleteLater();
    }
    // These point at widgets that are on their way out. Both early returns below leave them null,
    // which showTab() tests for.
    m_title = nullptr;
    m_tabs = nullptr;
    m_pages = nullptr;
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_loading) {
        auto* busy = new QProgressBar(m_body);
        busy->setObjectName(QStringLiteral("clubAdminLoading"));
        // A range from 0 to 0 makes Qt show a busy indicator without a percentage.
        busy->setRange(0, 0);
        layout->addStretch();
        layout->addWidget(busy, 0, Qt::AlignCenter);
        layout->addStretch();
        return;
    }
    if (!m_data.club) {
        QPointer<ClubAdminScreen> self(this);
        layout->addWidget(new CreateClubForm(
            [self](QString name, QString pin) -> QCoro::Task<> {
                // A lambda's captures live in the lambda object, not in the coroutine's frame, and
                // that object may go with the form during the wait. `self` is therefore read only
                // before the wait, while name and pin are parameters and belong to the frame.
                if (self) {
                    co_await self->createClubWithPin(std::move(name), std::move(pin));
                }
            },
            m_body));
        return;
    }
    auto* bar = new QHBoxLayout;
    auto* back = rowButton(QStringLiteral("←"), QStringLiteral("clubAdminBack"), m_body);
    connect(back, &QPushButton::clicked, this, [this] {
        // A screen that stands outside a navigator has nowhere to go back to, and the click then
        // does nothing.
        if (auto* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
    });
    bar->addWidget(back);
    m_title = new QLabel(m_body);
    m_title->setObjectName(QStringLiteral("clubAdminTitle"));
    styleClubTitle(m_title);
    // Measured after the title style is applied, since the cut at 420 pixels depends on the font
    // in use.
    m_title->setText(m_title->fontMetrics().elidedText(m_data.club->name, Qt::ElideRight, 420));
    bar->addWidget(m_title, 1);
    auto* rename = new QToolButton(m_body);
    rename->setObjectName(QStringLiteral("clubAdminRename"));
    // The kit's painted signs: the fonts drew the pencil and cloud characters in colour or as boxes.
    rename->setIcon(shell::kitIcon(shell::KitIcon::pencil, kRowInk, kRowSignSize));
    rename->setIconSize(QSize(kRowSignSize, kRowSignSize));
    rename->setToolTip(QStringLiteral("Rename club"));
    connect(rename, &QToolButton::clicked, this, [this] { renameClub(); });
    bar->addWidget(rename);
    // The sync button needs both the callback to be set and its answer to be true. The answer is
    // asked for at each rebuild, so a change shows after the next one.
    if (m_services.hasCloudSync && m_services.hasCloudSync()) {
        auto* push = new QToolButton(m_body);
        push->setObjectName(QStringLiteral("clubAdminSync"));
        push->setIcon(shell::kitIcon(shell::KitIcon::cloud, kRowInk, kRowSignSize));
        push->setIconSize(QSize(kRowSignSize, kRowSignSize));
        push->setToolTip(QStringLiteral("Sync club to cloud"));
        connect(push, &QToolButton::clicked, this, [this] { syncToCloud(); });
        bar->addWidget(push);
    }
    layout->addLayout(bar);

    m_tabs = new QTabBar(m_body);
    m_tabs->setObjectName(QStringLiteral("clubAdminTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    // The titles must stand in the same order as the pages added to the stack below: one index
    // serves both, so index 2 is PENDING here and pendingPage() there.
    for (const QString& title : { QStringLiteral("ROSTER"), QStringLiteral("COACHES"),
             QStringLiteral("PENDING"), QStringLiteral("RECYCLE BIN"), QStringLiteral("AUDIT") }) {
        m_tabs->addTab(title);
    }
    layout->addWidget(m_tabs);
    m_pages = new QStackedWidget(m_body);
    m_pages->addWidget(rosterPage());
    m_pages->addWidget(coachesPage());
    m_pages->addWidget(pendingPage());
    m_pages->addWidget(recycleBinPage());
    m_pages->addWidget(auditPage());
    layout->addWidget(m_pages, 1);
    // The tab shown before the rebuild is restored, so a reload after an action does not throw the
    // user back to the roster. The signal is connected after this, so that restoring the index
    // does not run showTab().
    m_tabs->setCurrentIndex(m_shownTab);
    m_pages->setCurrentIndex(m_shownTab);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) { showTab(tab); });
}

// The page is built without a parent and is taken over by the stack that rebuild() adds it to; the
// other page methods do the same.
QWidget* ClubAdminScreen::rosterPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("clubAdminRoster"));
    QVBoxLayout* column = scrollingColumn(page);
    QWidget* body = column->parentWidget();
    auto* add = rowButton(QStringLiteral("Add players"), QStringLiteral("rosterAddPlayers"), body);
    connect(add, &QPushButton::clicked, this, [this] { addPlayers(); });
    column->addWidget(add);
    auto* restampButton = rowButton(
        QStringLiteral("Re-stamp club name on all members"), QStringLiteral("rosterRestamp"), body);
    connect(restampButton, &QPushButton::clicked, this, [this] { restamp(); });
    column->addWidget(restampButton);
    const QList<players::Player> shown = athletes();
    if (shown.isEmpty()) {
        column->addWidget(rowLine(QStringLiteral("No athletes in the club yet — tap \"Add players\"."),
            QStringLiteral("rosterEmpty"), body));
    }
    for (const players::Player& player : shown) {
        QHBoxLayout* row = cardRow(column, QStringLiteral("rosterAthlete_") + player.id);
        QWidget* card = row->parentWidget();
        // Painted signs: the colour emoji kept their own colours on the card.
        auto* sign = new QLabel(card);
        sign->setObjectName(QStringLiteral("rosterSign"));
        sign->setPixmap(
            shell::kitIcon(shell::KitIcon::person, kRowInk, kRowSignSize).pixmap(kRowSignSize, kRowSignSize));
        row->addWidget(sign, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->addWidget(rowLine(player.name, QStringLiteral("rosterName"), card));
        // A player with no entry in the map counts as ConsentStatus::none and gets the reminder
        // line.
        const QString consent = consentLine(m_data.consentByProfile.value(player.id, ConsentStatus::none));
        if (!consent.isEmpty()) {
            QPushButton* line = rowButton(consent, QStringLiteral("rosterConsent_") + player.id, card);
            // A style of its own drops the flat look: the theme's orange would sit behind the amber.
            line->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; "
                                               "padding: 0px; color: #FFB300; text-align: left; }"));
            // The player is captured as a copy, because `shown` is a local list that ends with
            // this method while the button lives on.
            connect(line, &QPushButton::clicked, this, [this, player] { askConsent(player); });
            texts->addWidget(line);
        }
        row->addLayout(texts, 1);
        auto* menuButton = new QToolButton(card);
        menuButton->setObjectName(QStringLiteral("rosterMenu_") + player.id);
        menuButton->setText(QStringLiteral("⋮"));
        menuButton->setPopupMode(QToolButton::InstantPopup);
        // Given the button as its parent because setMenu() does not take ownership; this way the
        // menu goes with the button at the next rebuild.
        auto* menu = new QMenu(menuButton);
        // The doubled ampersand prints a single one. Alone it would mark the next character as a
        // keyboard mnemonic and vanish from the text.
        QAction* view = menu->addAction(QStringLiteral("View profile && sessions"));
        view->setObjectName(QStringLiteral("view"));
        QAction* assign = menu->addAction(QStringLiteral("Assign coach"));
        assign->setObjectName(QStringLiteral("assign"));
        QAction* exported = menu->addAction(QStringLiteral("Export .txplayer"));
        exported->setObjectName(QStringLiteral("export"));
        QAction* remove = menu->addAction(QStringLiteral("Remove / Delete"));
        remove->setObjectName(QStringLiteral("remove"));
        connect(view, &QAction::triggered, this, [this, id = player.id] { viewProfile(id); });
        connect(assign, &QAction::triggered, this, [this, player] { m_coachFlows->assignCoach(player); });
        connect(exported, &QAction::triggered, this, [this, player] { exportPlayer(player); });
        connect(remove, &QAction::triggered, this, [this, player] { removeOrDelete(player); });
        menuButton->setMenu(menu);
        row->addWidget(menuButton);
    }
    return page;
}

QWidget* ClubAdminScreen::coachesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("clubAdminCoaches"));
    QVBoxLayout* column = scrollingColumn(page);
    QWidget* body = column->parentWidget();
    auto* add = rowButton(QStringLiteral("Add coach"), QStringLiteral("coachesAdd"), body);
    connect(add, &QPushButton::clicked, this, [this] { m_coachFlows->addCoach(); });
    column->addWidget(add);
    for (const Membership& coach : coaches()) {
        QHBoxLayout* row = cardRow(column, QStringLiteral("coachCard_") + coach.profileId);
        QWidget* card = row->parentWidget();
        auto* texts = new QVBoxLayout;
        // The name opens the profile. For a coach shown by id, without a player row, viewProfile()
        // finds nothing and the click has no effect.
        auto* name = rowButton(nameOf(coach.profileId), QStringLiteral("coachOpen_") + coach.profileId, card);
        connect(name, &QPushButton::clicked, this, [this, id = coach.profileId] { viewProfile(id); });
        texts->addWidget(name);
        auto* head = new QCheckBox(QStringLiteral("Head coach"), card);
        head->setObjectName(QStringLiteral("coachHead_") + coach.profileId);
        // Setting the state from code does not emit clicked, so drawing the stored scope never
        // starts a change. With toggled in its place, a change made by code would count as the
        // user's.
        head->setChecked(coach.coachScope == CoachScope::allClub);
        // The switch shows the stored scope; a refused gate rebuilds it as it was.
        connect(head, &QCheckBox::clicked, this,
            [this, coach](bool on) { m_coachFlows->changeHeadCoach(coach, on); });
        texts->addWidget(head);
        row->addLayout(texts, 1);
        auto* remove = rowButton(QString(), QStringLiteral("coachRemove_") + coach.profileId, card);
        remove->setIcon(shell::kitIcon(shell::KitIcon::close, kRowInk, kRowSignSize));
        remove->setToolTip(QStringLiteral("Remove coach"));
        connect(remove, &QPushButton::clicked, this, [this, coach] { m_coachFlows->removeCoach(coach); });
        row->addWidget(remove);
    }
    return page;
}

QWidget* ClubAdminScreen::pendingPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("clubAdminPending"));
    QVBoxLayout* column = scrollingColumn(page);
    QWidget* body = column->parentWidget();
    // The hint appears only when requests, invites and claims are all empty; one filled group
    // leaves the others out without a text of their own.
    if (m_data.joinRequests.isEmpty() && m_data.invites.isEmpty() && m_data.claims.isEmpty()) {
        column->addWidget(rowLine(QStringLiteral("Nothing pending."), QStringLiteral("pendingEmpty"), body));
    }
    for (const JoinRequest& request : std::as_const(m_data.joinRequests)) {
        QHBoxLayout* row = cardRow(column, QStringLiteral("pendingRequest_") + request.id);
        QWidget* card = row->parentWidget();
        row->addWidget(rowLine(QStringLiteral("Join request — ") + nameOf(request.profileId),
                           QStringLiteral("pendingRequestText"), card),
            1);
        auto* approve = rowButton(QString(), QStringLiteral("pendingApprove_") + request.id, card);
        approve->setIcon(shell::kitIcon(shell::KitIcon::check, kApproveInk, kRowSignSize));
        approve->setToolTip(QStringLiteral("Approve"));
        auto* decline = rowButton(QString(), QStringLiteral("pendingDecline_") + request.id, card);
        decline->setIcon(shell::kitIcon(shell::KitIcon::close, kDeclineInk, kRowSignSize));
        decline->setToolTip(QStringLiteral("Decline"));
        connect(approve, &QPushButton::clicked, this, [this, id = request.id] { answerRequest(id, true); });
        connect(decline, &QPushButton::clicked, this, [this, id = request.id] { answerRequest(id, false); });
        row->addWidget(approve);
        row->addWidget(decline);
    }
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const ClubInvite& invite : std::as_const(m_data.invites)) {
        QHBoxLayout* row = cardRow(column, QStringLiteral("pendingInvite_") + invite.id);
        QWidget* card = row->parentWidget();
        auto* texts = new QVBoxLayout;
        // The split and join only add a space after each comma, so "athlete,coach" reads "athlete,
        // coach".
        texts->addWidget(rowLine(QStringLiteral("Invite — ")
                + rolesText(invite.roles).split(QLatin1Char(',')).join(QStringLiteral(", ")),
            QStringLiteral("pendingInviteText"), card));
        // The whole code in the form its entry takes: its first characters alone name no invite, so
        // what is read off here must be all of it to be accepted when typed.
        // It breaks onto further lines on a narrow window rather than widen the card past it.
        auto* code = new CodeLabel(invite.shownCode(), card);
        code->setObjectName(QStringLiteral("pendingInviteCode"));
        code->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        code->setFont(mono);
        texts->addWidget(code);
        row->addLayout(texts, 1);
        auto* qr = rowButton(QStringLiteral("QR"), QStringLiteral("pendingInviteQr_") + invite.id, card);
        auto* revoke = rowButton(QString(), QStringLiteral("pendingRevoke_") + invite.id, card);
        revoke->setIcon(shell::kitIcon(shell::KitIcon::bin, kRowInk, kRowSignSize));
        connect(qr, &QPushButton::clicked, this, [this, invite] { showInviteCode(invite); });
        connect(revoke, &QPushButton::clicked, this, [this, id = invite.id] { revokeInvite(id); });
        row->addWidget(qr);
        row->addWidget(revoke);
    }
    for (const ProfileClaim& claim : std::as_const(m_data.claims)) {
        QHBoxLayout* row = cardRow(column, QStringLiteral("pendingClaim_") + claim.id);
        QWidget* card = row->parentWidget();
        // The card names the profile the claim is for but does not print the code, which can be
        // reached through the QR button and showClaimCode().
        row->addWidget(rowLine(QStringLiteral("Claim code — ") + nameOf(claim.profileId),
                           QStringLiteral("pendingClaimText"), card),
            1);
        auto* qr = rowButton(QStringLiteral("QR"), QStringLiteral("pendingClaimQr_") + claim.id, card);
        connect(qr, &QPushButton::clicked, this, [this, claim] { showClaimCode(claim); });
        row->addWidget(qr);
    }
    return page;
}

QWidget* ClubAdminScreen::recycleBinPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("clubAdminRecycleBin"));
    QVBoxLayout* column = scrollingColumn(page);
    QWidget* body = column->parentWidget();
    if (m_data.deletions.isEmpty()) {
        column->addWidget(
            rowLine(QStringLiteral("Recycle bin is empty."), QStringLiteral("recycleBinEmpty"), body));
    }
    for (const Json& deletion : std::as_const(m_data.deletions)) {
        // Both the card's name and the undo go by the profile, not by an id of the deletion row.
        const QString profileId = rowText(deletion, "profileId");
        QHBoxLayout* row = cardRow(column, QStringLiteral("recycleBin_") + profileId);
        QWidget* card = row->parentWidget();
        auto* texts = new QVBoxLayout;
        texts->addWidget(rowLine(nameOf(profileId), QStringLiteral("recycleBinName"), card));
        texts->addWidget(rowLine(QStringLiteral("Deletes permanently after ")
                + rowText(deletion, "purgeAfter").section(QLatin1Char('T'), 0, 0),
            QStringLiteral("recycleBinAfter"), card));
        row->addLayout(texts, 1);
        auto* undo = rowButton(QStringLiteral("UNDO"), QStringLiteral("recycleBinUndo_") + profileId, card);
        connect(undo, &QPushButton::clicked, this, [this, profileId] { undoDeletion(profileId); });
        row->addWidget(undo);
    }
    return page;
}

QWidget* ClubAdminScreen::auditPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("clubAdminAudit"));
    QVBoxLayout* column = scrollingColumn(page);
    QWidget* body = column->parentWidget();
    if (m_data.auditEntries.isEmpty()) {
        column->addWidget(
            rowLine(QStringLiteral("No club actions recorded yet."), QStringLiteral("auditEmpty"), body));
    }
    // Text and time are joined by position, so both must come from the same m_data. Nothing waits
    // between building the texts and the end of the loop, so no reload can come in between.
    const QStringList texts = auditTexts();
    for (int i = 0; i < texts.size(); ++i) {
        column->addWidget(
            rowLine(texts.at(i) + QLatin1Char('\n') + auditTime(m_data.auditEntries.at(i).createdAt),
                QStringLiteral("auditLine"), body));
    }
    return page;
}

// Asks for the admin's confirmation and gives the answer as a bool; without a loaded club it
// refuses at once. The screen may be gone when the answer arrives, so a caller has to test its own
// QPointer after the wait, even when the answer is true.
QCoro::Task<bool> ClubAdminScreen::gate(QString actionText)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    if (!m_data.club) {
        co_return false;
    }
    // Kept in a local because the confirmation receives the verifier by dereference and uses it
    // for as long as its wait lasts.
    auto verifier = held.pins();
    co_return co_await confirmAdminAction(
        this, std::move(actionText), *verifier, m_data.club->id, held.auth ? held.auth() : nullptr);
}

QCoro::Task<> ClubAdminScreen::reloadAfter(QString action)
{
    Q_UNUSED(action);
    co_await load(false);
}

// The club has to be created first, since the PIN is stored under the id that creation returns.
// The closing load(false) then finds the club and replaces the form with the tabs.
QCoro::Task<> ClubAdminScreen::createClubWithPin(QString name, QString pin)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<ClubAdminScreen> self(this);
    auto auth = held.auth ? held.auth() : nullptr;
    // Without a sign-in service or a signed-in user the club gets the local owner mark in place of
    // a uid.
    const QString owner = auth && auth->state().user ? auth->state().user->uid : Club::localOwner;
    // Errors pass on to the form, which stays busy: a club row written before them shows next time.
    const Club club = co_await held.clubs()->createClub(name, QString(), owner);
    co_await held.pins()->setAdminPin(club.id, pin);
    if (self) {
        co_await load(false);
    }
}

QCoro::Task<> ClubAdminScreen::renameClub()
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<ClubAdminScreen> self(this);
    const QPointer<shell::SnackBarMessenger> messenger = shell::SnackBarMessenger::of(this);
    try {
        // The order matters: first that there is a club, then the gate, then whether the screen
        // outlived the gate. m_data is read again just below, so the last test cannot be left out.
        if (!m_data.club || !co_await gate(QStringLiteral("Rename club")) || !self) {
            co_return;
        }
        // A copy, because a reload during the dialog may replace m_data. The comparison and the
        // rename both work on the club as it was when the dialog opened.
        const Club current = *m_data.club;
        const std::optional<QString> name = co_await askClubText(this,
            { QStringLiteral("Rename club"),
                QStringLiteral("The new name is stamped on every active member's club field."), {},
                QStringLiteral("Rename"), QStringLiteral("renameClubDialog"), current.name });
        // A cancelled dialog, an empty name and an unchanged name all end here, without a write or
        // a message.
        if (!self || !name || name->isEmpty() || *name == current.name) {
            co_return;
        }
        co_await held.clubs()->renameClub(current.ownerUid, current, *name);
        if (!self) {
            co_return;
        }
        co_await load(false);
        // No test of the screen is needed after this last load: what follows uses locals and the
        // messenger, which is tracked by its own QPointer.
        showClubSnack(messenger,
            QStringLiteral("Renamed to ") + *name
                + QStringLiteral(" — club name stamped on all active members"));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ClubAdmin] rename failed: ") + errorText(e));
    }
}

// Offers the players in the snapshot who do not have the athlete role yet, writes the chosen ones
// into the club one by one, and reloads. The club is copied up front so that the whole batch goes
// to the same one.
QCoro::Task<> ClubAdminScreen::addPlayers()
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<ClubAdminScreen> self(this);
    const QPointer<shell::SnackBarMessenger> messenger = shell::SnackBarMessenger::of(this);
    if (!m_data.club) {
        co_return;
    }
    const Club club = *m_data.club;
    QSet<QString> athleteIds;
    for (const Membership& member : std::as_const(m_data.members)) {
        // Only the athlete role rules a player out, so someone who is in the club just as a coach
        // can still be added as an athlete. A profile in the recycle bin that kept its athlete
        // membership is not offered.
        if (member.hasRole(MembershipRole::athlete)) {
            athleteIds.insert(member.profileId);
        }
    }
    QList<players::Player> candidates;
    for (const players::Player& player : std::as_const(m_data.playersById)) {
        if (!athleteIds.contains(player.id)) {
            candidates << player;
        }
    }
    std::sort(candidates.begin(), candidates.end(),
        [](const players::Player& a, const players::Player& b) { return a.name < b.name; });
    if (candidates.isEmpty()) {
        showClubSnack(messenger, QStringLiteral("Every player on this device is already in the club"));
        co_return;
    }
    AddPlayersToClubDialog::CoachChoices coachChoices;
    for (const Membership& coach : coaches()) {
        coachChoices.append({ coach.profileId, nameOf(coach.profileId) });
    }
    const std::optional<AddPlayersChoice> choice
        = co_await showAddPlayersDialog(this, candidates, coachChoices);
    // `self` is tested for the sake of the dialog's wait. A cancelled dialog and an empty
    // selection both end the action with nothing written.
    if (!self || !choice || choice->playerIds.isEmpty()) {
        co_return;
    }
    try {
        auto roster = held.roster();
        auto invites = held.invites();
        auto coachLinks = held.coaches();
        // Players are handled in turn, and for each the membership comes before the share grant,
        // the audit line and the coach link. An exception ends the loop, and what was written for
        // earlier players is not undone here.
        for (const QString& profileId : choice->playerIds) {
            co_await roster->addAthleteMembership(club.id, profileId);
            co_await invites->ensureClubShareGrant(profileId, club.id);
            co_await roster->writeRosterAudit(club.id, club.ownerUid, QStringLiteral("addPlayer"), profileId);
            // The chosen coach may also be among the players being added. With coach A and players
            // A and B, only B is linked, so nobody becomes their own coach.
            if (choice->coachId && *choice->coachId != profileId) {
                co_await coachLinks->createClubCoachLink(club.id, club.ownerUid, *choice->coachId, profileId);
            }
        }
        // Stamped once for the whole selection, after the loop, so a failure above means that no
        // name is stamped by this call.
        co_await stampClubName(*held.players(), club.name, choice->playerIds);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ClubAdmin] adding players failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await load(false);
    }
}

// Writes the present club name onto the members again and records it in the audit, also when no
// member needed it. The messages use a copied club because the snapshot may change during the
// waits.
QCoro::Task<> ClubAdminScreen::restamp()
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<ClubAdminScreen> self(this);
    const QPointer<shell::SnackBarMessenger> messenger = shell::SnackBarMessenger::of(this);
    if (!m_data.club) {
        co_return;
    }
    const Club club = *m_data.club;
    try {
        const int stamped = co_await held.clubs()->restampClubName(club);
        ClubAuditEntry entry;
        entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        entry.clubId = club.id;
        entry.actorUid = club.ownerUid;
        entry.action = QStringLiteral("rename_club");
        // The action has the name of a rename; the detail tells the two apart. Three stamped
        // members give restamp true and stamped 3.
        entry.detail = jsonText(Json { { "restamp", true }, { "stamped", stamped } });
        co_await held.repository()->insertClubAudit(entry);
        if (!self) {
            co_return;
        }
        const QString quoted = QStringLiteral("\"") + club.name + QStringLiteral("\"");
        // The count chooses the wording: 3 gives "on 3 member(s)", while 0 says that the members
        // already carry the name.
        showClubSnack(messenger,
            stamped > 0 ? QStringLiteral("Stamped ") + quoted + QStringLiteral(" on ")
                    + QString::number(stamped) + QStringLiteral(" member(s)")
                        : QStringLiteral("All members already carry ") + quoted);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ClubAdmin] re-stamp failed: ") + errorText(e));
    }
}

// Opens the player's profile on top of this screen and reloads when that wait ends, so that
// changes made there show up here.
QCoro::Task<> ClubAdminScreen::viewProfile(QString profileId)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<ClubAdminScreen> self(this);
    const auto it = m_data.playersById.constFind(profileId);
    auto* nav = shell::Navigator::of(this);
    // Both an unknown profile and a missing navigator end quietly. The iterator is used only up to
    // the start of the wait below; afterwards a reload may have made it invalid.
    if (it == m_data.playersById.constEnd() || nav == nullptr) {
        co_return;
    }
    co_await players::pushForPlayer(*nav, new players::PlayerProfileScreen(*it, held.playerViews()));
    if (self) {
        co_await load(false);
    }
}

// Whether the profile is managed decides both the wording and the call: a managed one is deleted,
// any other is only taken out of the club. The order is question, choice, gate, write, so the
// admin confirms a step that has already been chosen.
QCoro::Task<> ClubAdminScreen::removeOrDelete(players::Player player)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<ClubAdminScreen> self(this);
    if (!m_data.club) {
        co_return;
    }
    const Club club = *m_data.club;
    try {
        auto roster = held.roster();
        const bool managed = co_await roster->isManagedProfile(player.id);
        if (!self) {
            co_return;
        }
        const std::optional<int> answer = co_await askClubChoice(this,
            { managed ? QStringLiteral("Delete profile?") : QStringLiteral("Remove from club?"),
                managed ? player.name
                        + QStringLiteral(
                            " is a club-created profile. It moves to the recycle bin for 30 days, then "
                            "its data is permanently deleted.")
                        : player.name
                        + QStringLiteral(
                            " registered themselves — the club can only remove them from the club. "
                            "Their profile and data stay theirs."),
                { QStringLiteral("Cancel"), managed ? QStringLiteral("DELETE") : QStringLiteral("REMOVE") },
                QStringLiteral("removeOrDeleteDialog") });
        // Button 0 is Cancel and button 1 the action. An optional without a value also differs
        // from 1, so closing the dialog counts as Cancel.
        if (!self || answer != 1) {
            co_return;
        }
        // The action text names the player, for example "Remove Ann", so the confirmation says
        // whom it concerns. The screen is tested again after this second dialog.
        if (!co_await gate((managed ? QStringLiteral("Delete ") : QStringLiteral("Remove ")) + player.name)
            || !self) {
            co_return;
        }
        if (managed) {
            co_await roster->deleteManagedProfile(club.ownerUid, club.id, player.id);
        } else {
            co_await roster->removeFromClub(club.ownerUid, club.id, player.id);
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ClubAdmin] removing a profile failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await load(false);
    }
}

// One method serves both buttons of a request. After a failure there is no reload and the card
// stays, so the answer can be given again.
QCoro::Task<> ClubAdminScreen::answerRequest(QString requestId, bool approve)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<ClubAdminScreen> self(this);
    try {
        auto invites = held.invites();
        if (approve) {
            co_await invites->approveJoinRequest(requestId);
        } else {
            co_await invites->declineJoinRequest(requestId);
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ClubAdmin] answering the request failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await load(false);
    }
}

QCoro::Task<> ClubAdminScreen::revokeInvite(QString inviteId)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<ClubAdminScreen> self(this);
    try {
        co_await held.invites()->revokeInvite(inviteId);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ClubAdmin] revoking the invite failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await load(false);
    }
}

// An invite's code is listed whole on its card, so showing it again with its QR image needs no
// admin gate. A claim code is listed nowhere and takes over a profile for whoever holds it: on a
// shared device it is shown only after the gate.
QCoro::Task<> ClubAdminScreen::showInviteCode(ClubInvite invite)
{
    co_await showCodeDialog(this, m_services.actions ? m_services.actions() : nullptr,
        QStringLiteral("Invite code"), invite.shownCode());
}

QCoro::Task<> ClubAdminScreen::showClaimCode(ProfileClaim claim)
{
    QPointer<ClubAdminScreen> self(this);
    if (!co_await gate(QStringLiteral("Show claim code")) || !self) {
        co_return;
    }
    // Looked up after the gate, not before it: a reload during the wait replaces the map and would
    // leave an earlier iterator invalid. A profile without a player row leaves the title's name
    // blank.
    const auto it = m_data.playersById.constFind(claim.profileId);
    co_await showCodeDialog(this, m_services.actions ? m_services.actions() : nullptr,
        QStringLiteral("Claim code — ") + (it != m_data.playersById.constEnd() ? it->name : QString()),
        claim.token, QStringLiteral("The athlete uses this to take ownership."));
}

// Takes the profile out of the recycle bin through the roster service; the reload then brings the
// lists up to date. The club is copied before the wait, as in the other writes.
QCoro::Task<> ClubAdminScreen::undoDeletion(QString profileId)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<ClubAdminScreen> self(this);
    if (!m_data.club) {
        co_return;
    }
    const Club club = *m_data.club;
    try {
        co_await held.roster()->undoProfileDeletion(club.ownerUid, club.id, profileId);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ClubAdmin] undo failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await load(false);
    }
}

// Nothing here touches the screen after the wait: the player is held by value and the messenger by
// its own QPointer. The export can therefore finish and report its path even if the screen has
// closed.
QCoro::Task<> ClubAdminScreen::exportPlayer(players::Player player)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    const QPointer<shell::SnackBarMessenger> messenger = shell::SnackBarMessenger::of(this);
    try {
        const QString path = co_await held.transfers()->exportPlayerToFile(player);
        showClubSnack(messenger, QStringLiteral("Exported ") + path);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ClubAdmin] export failed: ") + errorText(e));
    }
}

// Asks first who consents, then opens the consent dialog for that case. The reload comes whatever
// the dialog's outcome, and the roster line goes away only if the new snapshot says the consent is
// active.
QCoro::Task<> ClubAdminScreen::askConsent(players::Player player)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<ClubAdminScreen> self(this);
    const std::optional<int> who = co_await askClubChoice(this,
        { QStringLiteral("Who is consenting?"), {},
            { QStringLiteral("Adult athlete (18+)"), QStringLiteral("Guardian of a minor") },
            QStringLiteral("consentChooser") });
    if (!self || !who) {
        co_return;
    }
    // Held in a local for the whole dialog, which gets the service by dereference.
    auto consents = held.consents();
    // The answers are numbered from 0 in the order listed above, so 1 means the guardian and 0 the
    // adult athlete.
    co_await showConsentDialog(this, *who == 1, player.name, player.id, *consents);
    if (self) {
        co_await load(false);
    }
}

QCoro::Task<> ClubAdminScreen::syncToCloud()
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    const QPointer<shell::SnackBarMessenger> messenger = shell::SnackBarMessenger::of(this);
    if (!m_data.club) {
        co_return;
    }
    // Copied because both pushes need the id, and the screen with its snapshot may be gone by the
    // second.
    const QString clubId = m_data.club->id;
    try {
        auto sync = held.cloudSync();
        // The club copy goes up before the coach notes, and the message waits for both. If the
        // notes fail, the result of the first push is not shown either.
        const ClubSyncResult result = co_await sync->pushClubCopy(clubId);
        co_await sync->pushCoachNotes(clubId);
        showClubSnack(messenger, QStringLiteral("Club sync: ") + result.text());
    } catch (const std::exception& e) {
        // What was written before the failure stays in the copy; no result is shown.
        debugPrint(QStringLiteral("[ClubAdmin] cloud sync failed: ") + errorText(e));
    }
}

} // namespace tarvex::clubs

#include "moc_club_admin_screen.cpp"
