/*
 * Runs the dialogs and service calls behind the admin screen's coach actions. A flow asks the user
 * through a choice, a form or the gate, calls a service got from Parts, and then has the screen
 * reload; addCoach only forks into the three private flows. The screen may be gone after any
 * co_await, so a flow keeps a QPointer to itself and tests it before it touches its members again.
 * An error thrown by a service call is logged here and not passed on to the caller.
 */
#include "accounts/clubs/ui/club_coach_flows.h"

#include "accounts/clubs/club_invite_service.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/coach_service.h"
#include "accounts/clubs/ui/club_choice_dialog.h"
#include "accounts/clubs/ui/club_snack.h"
#include "accounts/clubs/ui/coach_profile_dialog.h"
#include "accounts/clubs/ui/code_dialog.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/json.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QSet>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace tarvex::clubs
{

// The screen is the QObject parent too, so this object is deleted with it. That is what turns the
// self pointers in the coroutines null.
ClubCoachFlows::ClubCoachFlows(Parts parts, QWidget* screen)
    : QObject(screen)
    , m_parts(std::move(parts))
    , m_screen(screen)
{
}

// Empty when no club is loaded. The value is read at the moment of the call, so the flows behind
// the gate get the owner as it stands after the admin has answered.
QString ClubCoachFlows::ownerUid() const
{
    const ClubAdminData& data = m_parts.data();
    return data.club ? data.club->ownerUid : QString();
}

QCoro::Task<> ClubCoachFlows::addCoach()
{
    QPointer<ClubCoachFlows> self(this);
    const std::optional<int> choice = co_await askClubChoice(m_screen,
        { QStringLiteral("Add coach"), {},
            { QStringLiteral("Add from this device's players"),
                QStringLiteral(
                    "Create new coach\nA coach who is not a player — coach role only, never appears in "
                    "rosters"),
                QStringLiteral("Invite by code (coach joins remotely)") },
            QStringLiteral("addCoachSheet"),
            { shell::kitIcon(shell::KitIcon::person, shell::appDialogColours::onSurface),
                shell::kitIcon(shell::KitIcon::personAdd, shell::appDialogColours::onSurface),
                shell::kitIcon(shell::KitIcon::qrCode, shell::appDialogColours::onSurface) } });
    // self comes first, because a closed screen ends the flow whatever was chosen.
    if (!self || !choice) {
        co_return;
    }
    // The numbers are positions in the option list above: 0 for the device's players, 1 for a new
    // coach, and the remaining 2 for the code invite. Options, signs and these branches have to be
    // reordered together.
    if (*choice == 0) {
        co_await addLocalCoach();
    } else if (*choice == 1) {
        co_await createNewCoach();
    } else {
        co_await inviteCoach();
    }
}

QCoro::Task<> ClubCoachFlows::addLocalCoach()
{
    QPointer<ClubCoachFlows> self(this);
    if (!m_parts.data().club) {
        co_return;
    }
    // A copy, since data() refers to what the screen holds now and that may be replaced while the
    // dialog is open.
    const Club club = *m_parts.data().club;
    // Coach profile ids and player ids are compared directly, so a player who already coaches this
    // club is not offered again.
    QSet<QString> coachIds;
    for (const Membership& coach : m_parts.clubCoaches()) {
        coachIds.insert(coach.profileId);
    }
    QList<players::Player> candidates;
    for (const players::Player& player : std::as_const(m_parts.data().playersById)) {
        if (!coachIds.contains(player.id)) {
            candidates << player;
        }
    }
    // Sorted before the names are taken, so that names and candidates share one order and the
    // picked index fits both. The comparison goes by character code, which puts "Zoe" before
    // "adam".
    std::sort(candidates.begin(), candidates.end(),
        [](const players::Player& a, const players::Player& b) { return a.name < b.name; });
    QStringList names;
    for (const players::Player& player : std::as_const(candidates)) {
        names << player.name;
    }
    const std::optional<int> picked = co_await askClubChoice(
        m_screen, { QStringLiteral("Pick the coach"), {}, names, QStringLiteral("pickCoachDialog") });
    // The range test guards the at() below; with no candidates it turns down any index.
    if (!self || !picked || *picked < 0 || *picked >= candidates.size()) {
        co_return;
    }
    try {
        // The service is fetched inside the try as well, so a lookup that throws is logged like a
        // failed call.
        co_await m_parts.coaches()->makeCoach(club.id, club.ownerUid, candidates.at(*picked).id);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ClubAdmin] making a coach failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await m_parts.reload();
    }
}

QCoro::Task<> ClubCoachFlows::createNewCoach()
{
    QPointer<ClubCoachFlows> self(this);
    if (!m_parts.data().club) {
        co_return;
    }
    const Club club = *m_parts.data().club;
    try {
        // A false result ends the flow without a reload. The coaches getter itself is handed over,
        // not the service it returns.
        if (!co_await askAndCreateCoach(m_screen,
                { QStringLiteral("New coach"), QStringLiteral("Coach name"),
                    QStringLiteral("Coach PIN (4 digits)"), false, QStringLiteral("newCoachDialog") },
                { club.id, club.ownerUid, jsonText(Json { { "createdNew", true } }),
                    QStringLiteral("Coach needs a name and a 4-digit PIN"),
                    QStringLiteral("Could not create the coach"), m_parts.coaches })) {
            co_return;
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ClubAdmin] coach creation failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await m_parts.reload();
    }
}

QCoro::Task<> ClubCoachFlows::inviteCoach()
{
    QPointer<ClubCoachFlows> self(this);
    if (!m_parts.data().club) {
        co_return;
    }
    // Only the id is kept, copied before the wait, because the club it comes from belongs to the
    // screen.
    const QString clubId = m_parts.data().club->id;
    // Declared outside the try because its code is shown after it; the catch returns, so an
    // unfilled invite never gets that far.
    ClubInvite invite;
    try {
        invite = co_await m_parts.invites()->createClubInvite(clubId, RoleSet { MembershipRole::coach });
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ClubAdmin] coach invite failed: ") + errorText(e));
        co_return;
    }
    if (!self) {
        co_return;
    }
    // Made by the person in front of the device just now: shown at once.
    co_await showCodeDialog(m_screen, m_parts.actions ? m_parts.actions() : nullptr,
        QStringLiteral("Coach invite"), invite.shownCode(),
        QStringLiteral(
            "The coach enters this code in their app (home → MY CLUB) to join as coach from their own "
            "device."));
    if (self) {
        co_await m_parts.reload();
    }
}

QCoro::Task<> ClubCoachFlows::changeHeadCoach(Membership coach, bool headCoach)
{
    QPointer<ClubCoachFlows> self(this);
    // Looked up before the wait for the question's text: "Make Ann head coach" or "Remove head
    // coach from Ann".
    const QString name = m_parts.nameOf(coach.profileId);
    try {
        const bool passed
            = co_await m_parts.gate(headCoach ? QStringLiteral("Make ") + name + QStringLiteral(" head coach")
                                              : QStringLiteral("Remove head coach from ") + name);
        if (!self) {
            co_return;
        }
        // A refusal skips the change but still goes on to the reload, as a caught error does.
        // removeCoach differs: there both end the flow at once.
        if (passed) {
            co_await m_parts.coaches()->setHeadCoach(ownerUid(), coach, headCoach);
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ClubAdmin] head coach change failed: ") + errorText(e));
    }
    if (self) {
        co_await m_parts.reload();
    }
}

QCoro::Task<> ClubCoachFlows::removeCoach(Membership coach)
{
    QPointer<ClubCoachFlows> self(this);
    try {
        // The order matters: the gate is awaited first, and self is tested only after it, when the
        // screen may have closed.
        if (!co_await m_parts.gate(QStringLiteral("Remove coach ") + m_parts.nameOf(coach.profileId))
            || !self) {
            co_return;
        }
        co_await m_parts.coaches()->removeCoach(ownerUid(), coach);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ClubAdmin] removing the coach failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await m_parts.reload();
    }
}

QCoro::Task<> ClubCoachFlows::assignCoach(players::Player player)
{
    QPointer<ClubCoachFlows> self(this);
    const QPointer<shell::SnackBarMessenger> messenger = shell::SnackBarMessenger::of(m_screen);
    // One snapshot serves the option texts and the picked index, so a change of the screen's
    // coaches during the dialog cannot shift the choice to someone else.
    const QList<Membership> clubCoaches = m_parts.clubCoaches();
    if (!m_parts.data().club) {
        co_return;
    }
    if (clubCoaches.isEmpty()) {
        showClubSnack(messenger, QStringLiteral("Add a coach first (COACHES tab)"));
        co_return;
    }
    const Club club = *m_parts.data().club;
    try {
        QSet<QString> current;
        for (const CoachLink& link : co_await m_parts.repository()->activeLinksOfAthlete(player.id)) {
            // Links without a club or from another club do not count: a coach tied to the athlete
            // elsewhere can still be assigned here.
            if (link.clubId && *link.clubId == club.id) {
                current.insert(link.coachProfileId);
            }
        }
        if (!self) {
            co_return;
        }
        QStringList options;
        // Assigned coaches are marked, not left out, which keeps row numbers equal to positions in
        // clubCoaches. With Ann and Ben, Ben assigned, the rows are "Ann" and "Ben  (already
        // assigned)", and index 1 is still Ben.
        for (const Membership& coach : clubCoaches) {
            options << m_parts.nameOf(coach.profileId)
                    + (current.contains(coach.profileId) ? QStringLiteral("  (already assigned)")
                                                         : QString());
        }
        const std::optional<int> picked = co_await askClubChoice(m_screen,
            { QStringLiteral("Assign a coach to ") + player.name, {}, options,
                QStringLiteral("assignCoachDialog") });
        // Picking a marked coach ends the flow with no second link and no reload. The range test
        // has to stand before at().
        if (!self || !picked || *picked < 0 || *picked >= clubCoaches.size()
            || current.contains(clubCoaches.at(*picked).profileId)) {
            co_return;
        }
        co_await m_parts.coaches()->createClubCoachLink(
            club.id, club.ownerUid, clubCoaches.at(*picked).profileId, player.id);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[ClubAdmin] assigning a coach failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await m_parts.reload();
    }
}

} // namespace tarvex::clubs

#include "moc_club_coach_flows.cpp"
