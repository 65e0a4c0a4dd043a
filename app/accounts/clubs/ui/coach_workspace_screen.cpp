/*
 * Runs a coach's workspace on a shared device: pick a coach, prove the PIN, then see and manage
 * that coach's athletes. load() fetches the first club, its coaches and the known players;
 * loadAthletes() fetches the athletes of the coach in m_chosen; both end in rebuild(), which draws
 * the whole body from the members. The actions wait for dialogs and services and then load again
 * instead of editing the lists. Because the screen can vanish or the coach change during a wait,
 * they copy what they need first and test a QPointer afterwards.
 */
#include "accounts/clubs/ui/coach_workspace_screen.h"

#include "accounts/clubs/club_pin.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/coach_service.h"
#include "accounts/clubs/managed_profile_service.h"
#include "accounts/clubs/ui/club_choice_dialog.h"
#include "accounts/clubs/ui/club_snack.h"
#include "accounts/clubs/ui/club_text_dialog.h"
#include "accounts/clubs/ui/club_title.h"
#include "accounts/clubs/ui/coach_athlete_sessions_screen.h"
#include "accounts/clubs/ui/coach_profile_dialog.h"
#include "accounts/clubs/ui/code_dialog.h"
#include "accounts/clubs/ui/own_pin.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player_repository.h"
#include "players/ui/player_profile_screen.h"
#include "players/ui/player_result_screen.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "training/session_repository.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::clubs
{

namespace
{

QPushButton* coachDoorButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

CoachWorkspaceScreen::CoachWorkspaceScreen(ClubScreenServices services, QWidget* parent)
    : QWidget(parent)
    , m_body(new QWidget(this))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("coachWorkspace"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body, 1);
    // Draws the busy bar, as m_loading starts out set; load() then goes on by itself and draws the
    // real content when it is done.
    rebuild();
    load();
}

QString CoachWorkspaceScreen::nameOf(const QString& profileId) const
{
    // A profile without a loaded player is shown by its id, so a coach's card still has a text to
    // tell it by.
    const auto it = m_playersById.constFind(profileId);
    return it != m_playersById.constEnd() ? it->name : profileId;
}

QStringList CoachWorkspaceScreen::coachNames() const
{
    QStringList names;
    for (const Membership& coach : m_coaches) {
        names << nameOf(coach.profileId);
    }
    return names;
}

QStringList CoachWorkspaceScreen::athleteNames() const
{
    QStringList names;
    for (const players::Player& athlete : m_athletes) {
        names << athlete.name;
    }
    return names;
}

QString CoachWorkspaceScreen::titleText() const
{
    if (!m_chosen) {
        return QStringLiteral("Coach");
    }
    // Unlike nameOf(), an unknown player leaves the name empty here and does not show the id:
    // "Coach — Ana" for a known one, "Coach — " otherwise.
    const auto it = m_playersById.constFind(m_chosen->profileId);
    return QStringLiteral("Coach — ") + (it != m_playersById.constEnd() ? it->name : QString());
}

// Gathers everything in locals and moves it into the members after the last wait. It leaves
// m_chosen, m_athletes and m_linkedIds alone, so a reload keeps the coach signed in, and an action
// that changed athletes has to call loadAthletes() as well.
QCoro::Task<> CoachWorkspaceScreen::load()
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<CoachWorkspaceScreen> self(this);
    std::optional<Club> club;
    QList<Membership> coaches;
    QHash<QString, players::Player> playersById;
    try {
        auto repository = held.repository();
        const QList<Club> clubs = co_await repository->clubsByCreation();
        if (!clubs.isEmpty()) {
            // The workspace works with one club: the first in the repository's creation order.
            // Further clubs are not shown.
            club = clubs.front();
            for (const Membership& member : co_await repository->clubMemberships(club->id, true)) {
                if (member.hasRole(MembershipRole::coach)) {
                    coaches << member;
                }
            }
            for (const players::Player& player : co_await held.players()->getRecentPlayers()) {
                // Keyed by id, because memberships carry just a profile id and names and PINs are
                // looked up here.
                playersById.insert(player.id, player);
            }
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[CoachWorkspace] load failed: ") + errorText(e));
    }
    if (!self) {
        co_return;
    }
    // No wait lies between these assignments and rebuild(), so no other handler sees a new club
    // beside old coaches.
    m_club = std::move(club);
    m_coaches = std::move(coaches);
    m_playersById = std::move(playersById);
    m_loading = false;
    // Counts finished runs, here also those that failed; loadAthletes() counts a run when its
    // result was taken over.
    ++m_loadsDone;
    rebuild();
}

// Draws one of four states: busy, no club, the choice of a coach, or the chosen coach's athletes.
// Each of the first three returns early, so the code after it can rely on m_club, and later on
// m_chosen, being set.
void CoachWorkspaceScreen::rebuild()
{
    // A widget holds one layout at a time, so the old one has to go before a new one is installed.
    // Deleting it leaves the widgets themselves in place; the loop below removes those.
    delete m_body->layout();
    for (QWidget* child : m_body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        // Deleted later and not at once, since rebuild() can run inside the click handler of one
        // of these buttons, as with "Switch coach", and destroying the sender there would crash.
        // Hiding them first keeps old and new content from showing together until then.
        child->deleteLater();
    }
    auto* layout = new QVBoxLayout(m_body);
    if (m_loading) {
        auto* busy = new QProgressBar(m_body);
        // An equal minimum and maximum of 0 turns the bar into a busy indicator without a
        // percentage.
        busy->setRange(0, 0);
        layout->addStretch();
        layout->addWidget(busy, 0, Qt::AlignCenter);
        layout->addStretch();
        return;
    }
    if (!m_club) {
        auto* none = new QLabel(
            QStringLiteral("No club on this device yet.\nCreate one from the Range door → Club."), m_body);
        none->setObjectName(QStringLiteral("coachNoClub"));
        none->setAlignment(Qt::AlignCenter);
        layout->addWidget(none, 1);
        return;
    }
    auto* bar = new QHBoxLayout;
    auto* title = new QLabel(titleText(), m_body);
    title->setObjectName(QStringLiteral("coachTitle"));
    styleClubTitle(title);
    bar->addWidget(title, 1);
    if (m_chosen) {
        auto* profile = coachDoorButton(QStringLiteral("My profile"), QStringLiteral("coachMyProfile"), m_body);
        connect(profile, &QPushButton::clicked, this, [this] {
            // Looked up at the click, because load() replaces the hash and an iterator kept from
            // the drawing would dangle. With no coach or an unknown player the button does
            // nothing.
            const auto it = m_chosen ? m_playersById.constFind(m_chosen->profileId) : m_playersById.constEnd();
            auto* nav = shell::Navigator::of(this);
            if (it != m_playersById.constEnd() && nav != nullptr) {
                players::pushForPlayer(*nav, new players::PlayerProfileScreen(*it, m_services.playerViews()));
            }
        });
        auto* change = coachDoorButton(QStringLiteral("Switch coach"), QStringLiteral("coachSwitch"), m_body);
        connect(change, &QPushButton::clicked, this, [this] { switchCoach(); });
        bar->addWidget(profile);
        bar->addWidget(change);
    }
    layout->addLayout(bar);
    auto* scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroll);
    auto* column = new QVBoxLayout(list);
    column->setAlignment(Qt::AlignTop);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
    if (!m_chosen) {
        auto* heading = new QLabel(
            m_coaches.isEmpty() ? QStringLiteral("No coaches in this club yet.") : QStringLiteral("Who are you?"), list);
        heading->setObjectName(QStringLiteral("coachListHeading"));
        column->addWidget(heading);
        auto* registration = coachDoorButton(
            QStringLiteral("I'm a new coach — create my profile"), QStringLiteral("coachRegister"), list);
        connect(registration, &QPushButton::clicked, this, [this] { registerCoach(); });
        column->addWidget(registration);
        // One card per coach. The second line follows the scope: allClub reads "Head coach — all
        // club athletes", any other value "Assigned athletes".
        for (const Membership& coach : std::as_const(m_coaches)) {
            auto* card = coachDoorButton(nameOf(coach.profileId) + QLatin1Char('\n')
                    + (coach.coachScope == CoachScope::allClub ? QStringLiteral("Head coach — all club athletes")
                                                               : QStringLiteral("Assigned athletes")),
                QStringLiteral("coachPick_") + coach.profileId, list);
            card->setStyleSheet(QStringLiteral("text-align: left; padding: 8px;"));
            // The membership is captured by value, as m_coaches may be replaced while the card
            // exists.
            connect(card, &QPushButton::clicked, this, [this, coach] { chooseCoach(coach); });
            column->addWidget(card);
        }
        return;
    }
    if (m_athletes.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("No athletes yet — tap \"Add athlete\"."), list);
        empty->setObjectName(QStringLiteral("coachNoAthletes"));
        column->addWidget(empty);
    }
    for (const players::Player& athlete : std::as_const(m_athletes)) {
        auto* card = new QFrame(list);
        card->setObjectName(QStringLiteral("coachAthlete_") + athlete.id);
        card->setFrameShape(QFrame::StyledPanel);
        auto* row = new QHBoxLayout(card);
        auto* open = coachDoorButton(
            athlete.name + QStringLiteral("  ›"), QStringLiteral("coachOpenAthlete_") + athlete.id, card);
        // A painted person sign in the flat button's ink: the emoji kept its own colours.
        open->setIcon(shell::kitIcon(shell::KitIcon::person, QColor(0xF0, 0xF6, 0xFC), 18));
        open->setFlat(true);
        open->setStyleSheet(QStringLiteral("text-align: left;"));
        connect(open, &QPushButton::clicked, this, [this, athlete] { openAthlete(athlete); });
        row->addWidget(open, 1);
        // Athletes that are not in m_linkedIds are listed without a remove button, since
        // dropAthlete() takes away a link. With athletes a1 and a2 and linked ids holding a2, just
        // a2 gets the button.
        if (m_linkedIds.contains(athlete.id)) {
            auto* drop = coachDoorButton(QString(), QStringLiteral("coachDrop_") + athlete.id, card);
            drop->setIcon(shell::kitIcon(shell::KitIcon::close, QColor(0xF0, 0xF6, 0xFC), 18));
            drop->setToolTip(QStringLiteral("Remove from my athletes"));
            drop->setFlat(true);
            connect(drop, &QPushButton::clicked, this, [this, athlete] { dropAthlete(athlete); });
            row->addWidget(drop);
        }
        column->addWidget(card);
    }
    // Placed in the body's layout below the scroll area, not in the list, so it stays in view
    // however long the list is.
    auto* add = coachDoorButton(QStringLiteral("Add athlete"), QStringLiteral("coachAddAthlete"), m_body);
    connect(add, &QPushButton::clicked, this, [this] { addAthlete(); });
    layout->addWidget(add, 0, Qt::AlignRight);
}

// Signs the coach out and goes back to the choice. The athletes are cleared too, so the next coach
// does not see the former one's list while his own is being fetched. A fetch still on its way is
// discarded by the check in loadAthletes().
void CoachWorkspaceScreen::switchCoach()
{
    m_chosen.reset();
    m_athletes.clear();
    m_linkedIds.clear();
    rebuild();
}

// Signs a coach in. m_chosen is set after the PIN pad has confirmed him and nowhere else, so the
// other actions can take a set m_chosen as proof of that. A coach whose player is not loaded has
// no PIN to compare with and cannot be chosen.
QCoro::Task<> CoachWorkspaceScreen::chooseCoach(Membership coach)
{
    QPointer<CoachWorkspaceScreen> self(this);
    const auto it = m_playersById.constFind(coach.profileId);
    if (it == m_playersById.constEnd()) {
        co_return;
    }
    // Copied out of the hash before the wait, during which load() may replace it and invalidate
    // the iterator.
    const players::Player player = *it;
    const bool proved = co_await showOwnPinPad(this, player.id, player.pin, QStringLiteral("Coach PIN — ") + player.name);
    if (!self || !proved) {
        co_return;
    }
    m_chosen = coach;
    // Draws the coach's title and buttons at once; the athletes follow when their fetch is done.
    rebuild();
    co_await loadAthletes();
}

// Fetches the chosen coach's athletes and links. Without a club or a coach it does nothing, and
// after a failure the former list stays as it was.
QCoro::Task<> CoachWorkspaceScreen::loadAthletes()
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<CoachWorkspaceScreen> self(this);
    if (!m_club || !m_chosen) {
        co_return;
    }
    const Membership coach = *m_chosen;
    CoachAthletes found;
    try {
        found = co_await held.coaches()->coachAthletes(m_club->id, coach);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[CoachWorkspace] athletes load failed: ") + errorText(e));
        co_return;
    }
    // Drops a result that no longer belongs to the coach on screen: if A's athletes are still
    // being fetched when the user switches to B, the ids differ and A's list is not shown under
    // B's name.
    if (!self || !m_chosen || m_chosen->id != coach.id) {
        co_return;
    }
    m_athletes = std::move(found.athletes);
    m_linkedIds = std::move(found.linkedIds);
    ++m_loadsDone;
    rebuild();
}

// Lets a new coach create a profile without anyone being signed in. It does not sign him in: after
// the reload he appears among the cards and has to enter his PIN like the others.
QCoro::Task<> CoachWorkspaceScreen::registerCoach()
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<CoachWorkspaceScreen> self(this);
    if (!m_club) {
        co_return;
    }
    const Club club = *m_club;
    try {
        // False covers a cancelled dialog, refused input and a coach that was not made, so the
        // reload is skipped when nothing was stored. The club owner's uid stands as the actor, and
        // the audit detail marks the entry as a self-registration. held.coaches is passed
        // uncalled, to be asked for after the dialog.
        if (!co_await askAndCreateCoach(this,
                { QStringLiteral("Create my coach profile"), QStringLiteral("Your name"),
                    QStringLiteral("Your PIN (4 digits)"), true, QStringLiteral("registerCoachDialog") },
                { club.id, club.ownerUid, jsonText(Json { { "selfRegistered", true } }),
                    QStringLiteral("A name and a 4-digit PIN are required"),
                    QStringLiteral("Could not create the profile"), held.coaches })) {
            co_return;
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[CoachWorkspace] registration failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await load();
    }
}

QCoro::Task<> CoachWorkspaceScreen::addAthlete()
{
    QPointer<CoachWorkspaceScreen> self(this);
    const std::optional<int> choice = co_await askClubChoice(this,
        { QStringLiteral("Add athlete"), {},
            { QStringLiteral("Link existing player\nThe player confirms with THEIR pin"),
                QStringLiteral("Create new athlete\nManaged profile \u2014 claimable later via code") },
            QStringLiteral("addAthleteSheet"),
            { shell::kitIcon(shell::KitIcon::personSearch, shell::appDialogColours::onSurface),
                shell::kitIcon(shell::KitIcon::personAdd, shell::appDialogColours::onSurface) } });
    if (!self || !choice) {
        co_return;
    }
    // The answer is the option's position in the list above: 0 links an existing player, 1 creates
    // a new one. Reordering the options means changing this test.
    if (*choice == 0) {
        co_await linkExistingPlayer();
    } else {
        co_await createNewAthlete();
    }
}

// Links a player already on the device to the coach. The candidates are gathered, sorted and
// offered by name, and the picked player has to confirm with his own PIN before the link is
// stored.
QCoro::Task<> CoachWorkspaceScreen::linkExistingPlayer()
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<CoachWorkspaceScreen> self(this);
    if (!m_club || !m_chosen) {
        co_return;
    }
    const QString clubId = m_club->id;
    const Membership coach = *m_chosen;
    try {
        const QSet<QString> linked = co_await held.coaches()->linkedAnywhere(coach.profileId);
        if (!self) {
            co_return;
        }
        QList<players::Player> candidates;
        for (const players::Player& player : std::as_const(m_playersById)) {
            // Leaves out the players linkedAnywhere() returned and the coach himself, who must not
            // become his own athlete.
            if (!linked.contains(player.id) && player.id != coach.profileId) {
                candidates << player;
            }
        }
        // A QHash has no fixed order, so the names are sorted for display. The comparison goes by
        // character code, which puts "Zoe" before "anna". It has to happen before names is filled,
        // as the answer is a position shared by both lists.
        std::sort(candidates.begin(), candidates.end(),
            [](const players::Player& a, const players::Player& b) { return a.name < b.name; });
        QStringList names;
        for (const players::Player& player : std::as_const(candidates)) {
            names << player.name;
        }
        const std::optional<int> picked = co_await askClubChoice(
            this, { QStringLiteral("Pick the player"), {}, names, QStringLiteral("linkPlayerDialog") });
        // The position is checked against candidates, a local list that stays the same even if
        // load() replaces the players during the dialog.
        if (!self || !picked || *picked < 0 || *picked >= candidates.size()) {
            co_return;
        }
        const players::Player player = candidates.at(*picked);
        // The athlete, not the coach, types here: the tablet changes hands.
        const bool confirmed = co_await showOwnPinPad(this, player.id, player.pin,
            QStringLiteral("Hand the tablet to ") + player.name + QStringLiteral("\nConfirm with YOUR pin"));
        if (!self || !confirmed) {
            co_return;
        }
        co_await held.coaches()->linkAthlete(clubId, actorUid(), coach.profileId, player.id);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[CoachWorkspace] linking the athlete failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await loadAthletes();
    }
}

// Creates a managed profile, links it to the coach and shows its claim code. The dialog has
// already trimmed the name, so an input of spaces arrives empty and ends the action below.
QCoro::Task<> CoachWorkspaceScreen::createNewAthlete()
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<CoachWorkspaceScreen> self(this);
    if (!m_club || !m_chosen) {
        co_return;
    }
    const QString clubId = m_club->id;
    const Membership coach = *m_chosen;
    const std::optional<QString> name = co_await askClubText(this,
        { QStringLiteral("New athlete name"), {}, {}, QStringLiteral("CREATE"),
            QStringLiteral("newAthleteDialog"), {}, true });
    if (!self || !name || name->isEmpty()) {
        co_return;
    }
    // Declared outside the try block because the claim token is needed for the code dialog at the
    // end.
    ManagedProfile made;
    try {
        // The profile comes first, since the link needs the id it returns. If either call fails,
        // the action stops without a reload or a code dialog.
        made = co_await held.managedProfiles()->createManagedProfile(clubId, *name);
        co_await held.coaches()->linkManagedAthlete(clubId, actorUid(), coach.profileId, made.profileId);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[CoachWorkspace] creating the athlete failed: ") + errorText(e));
        co_return;
    }
    if (!self) {
        co_return;
    }
    // Both reloads are needed: load() brings the new player into m_playersById, loadAthletes()
    // brings him into the coach's list. The pointer is tested after each, as the screen can go
    // during either.
    co_await load();
    if (!self) {
        co_return;
    }
    co_await loadAthletes();
    if (!self) {
        co_return;
    }
    // Made by the coach in front of the device just now: shown at once.
    co_await showCodeDialog(this, m_services.actions ? m_services.actions() : nullptr, QStringLiteral("Claim code for ") + *name, made.claim.token,
        QStringLiteral("The athlete (or guardian) uses this code later to take ownership of the profile on their own "
                       "device."));
}

// Removes the coach's link to an athlete after a confirmation. The ids are copied before the
// dialog, so the removal applies to the coach who asked for it even if another is chosen
// meanwhile.
QCoro::Task<> CoachWorkspaceScreen::dropAthlete(players::Player athlete)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<CoachWorkspaceScreen> self(this);
    if (!m_club || !m_chosen) {
        co_return;
    }
    const QString clubId = m_club->id;
    const QString coachId = m_chosen->profileId;
    const std::optional<int> answer = co_await askClubChoice(this,
        { QStringLiteral("Remove ") + athlete.name + QStringLiteral(" from your athletes?"),
            QStringLiteral("Only your coaching link is removed — the athlete stays in the club and keeps all their data."),
            { QStringLiteral("Cancel"), QStringLiteral("REMOVE") }, QStringLiteral("dropAthleteDialog") });
    // Comparing the optional itself covers both ways out: a dismissed dialog holds no value and
    // "Cancel" gives 0, and neither equals 1, the position of "REMOVE".
    if (!self || answer != 1) {
        co_return;
    }
    try {
        co_await held.coaches()->unlinkAthlete(clubId, actorUid(), coachId, athlete.id);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[CoachWorkspace] removing the athlete failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await loadAthletes();
    }
}

// Fetches the athlete's sessions first and then pushes their screen, which therefore opens with a
// finished list. The coach's id goes along as the author of the notes written there.
QCoro::Task<> CoachWorkspaceScreen::openAthlete(players::Player athlete)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<CoachWorkspaceScreen> self(this);
    if (!m_chosen) {
        co_return;
    }
    const QString coachId = m_chosen->profileId;
    try {
        QList<training::Session> sessions = co_await held.sessions()->getSessionsForPlayer(athlete.id);
        // A destroyed screen and one outside a navigator both end as null, so the members used
        // below are read just while the screen exists.
        auto* nav = self ? shell::Navigator::of(self) : nullptr;
        if (nav != nullptr) {
            nav->push(
                new CoachAthleteSessionsScreen(m_services, std::move(athlete), std::move(sessions), coachId));
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[CoachWorkspace] athlete sessions failed: ") + errorText(e));
    }
}

} // namespace tarvex::clubs

#include "moc_coach_workspace_screen.cpp"
