/*
 * Shows a player's standing in the device's club and carries out the changes he makes there.
 * load() gathers the club, his memberships, the club's coaches, his links and the player names,
 * stores them in the members and calls rebuild(), which draws the widgets from those members. The
 * buttons start coroutines that ask for a PIN or a consent, call a club service and finish with
 * another load(), so the card shows what is stored rather than what was clicked. Each coroutine
 * holds a QPointer to the card, since dialogs and storage calls can outlast it.
 */
#include "accounts/clubs/ui/athlete_club_card.h"

#include "accounts/clubs/club_invite_service.h"
#include "accounts/clubs/club_name_stamp.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_service.h"
#include "accounts/clubs/coach_service.h"
#include "accounts/clubs/sync_consent_service.h"
#include "accounts/clubs/ui/club_choice_dialog.h"
#include "accounts/clubs/ui/consent_dialog.h"
#include "accounts/clubs/ui/own_pin.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player_repository.h"
#include "shell/ui/icon_kit.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::clubs
{

namespace
{

constexpr int kCardSignSize = 18;

// A row's leading sign in the theme's light text colour.
QLabel* cardSign(shell::KitIcon sign, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(
        shell::kitIcon(sign, QColor(0xF0, 0xF6, 0xFC), kCardSignSize).pixmap(kCardSignSize, kCardSignSize));
    label->setFixedSize(kCardSignSize, kCardSignSize);
    return label;
}

} // namespace

// The first rebuild() runs while m_loading is still true and so just hides the card. load() is
// started without waiting for it, and the card appears once a club has been read.
AthleteClubCard::AthleteClubCard(ClubScreenServices services, QString profileId, QString name, QString pin,
    std::optional<QDate> dateOfBirth, QWidget* parent)
    : QWidget(parent)
    , m_profileId(std::move(profileId))
    , m_name(std::move(name))
    , m_pin(std::move(pin))
    , m_dateOfBirth(std::move(dateOfBirth))
    , m_layout(new QVBoxLayout(this))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("athleteClubCard"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
    load();
}

// The difference in years is one too high until this year's birthday has come. Someone born on 15
// June 2000 gets 18 - 1 = 17 on 14 June 2018 and counts as a minor; a day later the correction
// falls away and 18 is no longer below the limit.
bool AthleteClubCard::isUnder18(const QDate& dateOfBirth, const QDate& today)
{
    int years = today.year() - dateOfBirth.year();
    if (today.month() < dateOfBirth.month()
        || (today.month() == dateOfBirth.month() && today.day() < dateOfBirth.day())) {
        --years;
    }
    return years < 18;
}

// The results gather in locals and move into the members together at the end, so a rebuild in the
// meantime still draws one consistent earlier state.
QCoro::Task<> AthleteClubCard::load()
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<AthleteClubCard> self(this);
    // Without a repository there is no club to show. The card stays hidden, and this early exit
    // does not count in m_loadsDone.
    if (!held.hasRepository || !held.hasRepository()) {
        m_loading = false;
        rebuild();
        co_return;
    }
    std::optional<Club> club;
    bool isMember = false;
    std::optional<Membership> coachMembership;
    QList<Membership> coaches;
    QList<CoachLink> links;
    QHash<QString, QString> names;
    try {
        auto repository = held.repository();
        const QList<Club> clubs = co_await repository->clubsByCreation();
        if (!clubs.isEmpty()) {
            // The first club in the repository's creation order is taken as the device's club. Any
            // further clubs are ignored, and with an empty list the card hides itself.
            club = clubs.front();
            for (const Membership& membership : co_await repository->profileMemberships(m_profileId, true)) {
                if (membership.clubId != club->id) {
                    continue;
                }
                // Gathered over all of the player's memberships in this club, so one with the
                // athlete role is enough and a later one without it does not undo that.
                isMember = isMember || membership.hasRole(MembershipRole::athlete);
                if (membership.hasRole(MembershipRole::coach)) {
                    coachMembership = membership;
                }
            }
            for (const Membership& member : co_await repository->clubMemberships(club->id, true)) {
                if (member.hasRole(MembershipRole::coach)) {
                    coaches << member;
                }
            }
            for (const CoachLink& link : co_await repository->activeLinksOfAthlete(m_profileId)) {
                // A link without a club, or with another club's id, is left out. leave() relies on
                // this, as it revokes whatever ends up in m_links.
                if (link.clubId && *link.clubId == club->id) {
                    links << link;
                }
            }
            for (const players::Player& player : co_await held.players()->getRecentPlayers()) {
                names.insert(player.id, player.name);
            }
        }
    } catch (const std::exception& e) {
        // What was read before the failure is still shown. If the club's member list cannot be
        // read, the club and the player's own role stand while coaches, links and names stay
        // empty; if the first read fails, there is no club and the card hides.
        debugPrint(QStringLiteral("[Clubs] club card load failed: ") + errorText(e));
    }
    if (!self) {
        co_return;
    }
    m_club = std::move(club);
    m_isMember = isMember;
    m_coachMembership = std::move(coachMembership);
    m_coaches = std::move(coaches);
    m_links = std::move(links);
    m_names = std::move(names);
    m_loading = false;
    // Counts a load that reached its end, also one whose reads failed, so a caller can tell a
    // finished reload from a pending one.
    ++m_loadsDone;
    rebuild();
}

// Throws away the old widgets and builds the whole card again from the members, so it must run
// after each change to them.
void AthleteClubCard::rebuild()
{
    // takeAt() hands over the layout item but not its widget, so each is disposed of separately.
    // The widget goes through deleteLater() because a rebuild may be running inside a signal of
    // one of its own buttons, and it is hidden first as it lives on until the event loop turns.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (m_loading || !m_club) {
        hide();
        return;
    }
    show();
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(frame);
    auto* title = new QLabel(QStringLiteral("CLUB & COACH"), frame);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    column->addWidget(title);
    auto* clubRow = new QHBoxLayout;
    // Painted signs in the card's ink: the colour emoji kept their own colours.
    clubRow->addWidget(cardSign(shell::KitIcon::groups, QStringLiteral("athleteCardClubSign"), frame));
    auto* clubName = new QLabel(m_club->name, frame);
    clubName->setObjectName(QStringLiteral("athleteCardClub"));
    clubRow->addWidget(clubName, 1);
    if (m_isMember) {
        auto* leaveButton = new QPushButton(QStringLiteral("Leave club"), frame);
        leaveButton->setObjectName(QStringLiteral("athleteCardLeave"));
        leaveButton->setFlat(true);
        connect(leaveButton, &QPushButton::clicked, this, [this] { leave(); });
        clubRow->addWidget(leaveButton);
    } else {
        auto* joinButton = new QPushButton(QStringLiteral("JOIN"), frame);
        joinButton->setObjectName(QStringLiteral("athleteCardJoin"));
        connect(joinButton, &QPushButton::clicked, this, [this] { join(); });
        clubRow->addWidget(joinButton);
    }
    column->addLayout(clubRow);
    auto* coachRole = new QCheckBox(QStringLiteral("Coach role"), frame);
    coachRole->setObjectName(QStringLiteral("athleteCardCoachRole"));
    coachRole->setChecked(m_coachMembership.has_value());
    // clicked is sent for the user's presses only. With toggled, a later setChecked() from code
    // would also ask for the PIN.
    connect(coachRole, &QCheckBox::clicked, this, [this](bool on) { setCoachRole(on); });
    column->addWidget(coachRole);
    // The coach list is for members. The coach role above it is offered to non-members as well.
    if (m_isMember) {
        auto* line = new QFrame(frame);
        line->setFrameShape(QFrame::HLine);
        column->addWidget(line);
        if (m_coaches.isEmpty()) {
            column->addWidget(new QLabel(QStringLiteral("No coaches in the club yet."), frame));
        }
        for (const Membership& coach : std::as_const(m_coaches)) {
            auto* row = new QHBoxLayout;
            row->addWidget(cardSign(shell::KitIcon::whistle, QStringLiteral("athleteCardCoachSign"), frame));
            auto* name = new QLabel(frame);
            // A coach who is not among the loaded players is shown by his profile id instead of an
            // empty row. Long names are cut to 240 pixels so that the buttons keep their place.
            const QString shown = m_names.value(coach.profileId, coach.profileId);
            name->setText(name->fontMetrics().elidedText(shown, Qt::ElideRight, 240));
            row->addWidget(name, 1);
            // A link to this coach decides the row: without one the player can choose him, with
            // one he can drop him, also when the club assigned him.
            const auto linked = std::find_if(m_links.cbegin(), m_links.cend(),
                [&coach](const CoachLink& link) { return link.coachProfileId == coach.profileId; });
            if (linked == m_links.cend()) {
                auto* mine = new QPushButton(QStringLiteral("MY COACH"), frame);
                mine->setObjectName(QStringLiteral("athleteCardMyCoach_") + coach.profileId);
                // The id is copied into the handler because load() replaces m_coaches, which the
                // loop variable refers to.
                connect(mine, &QPushButton::clicked, this, [this, id = coach.profileId] { linkCoach(id); });
                row->addWidget(mine);
            } else {
                if (linked->assignedByClub) {
                    row->addWidget(new QLabel(QStringLiteral("Assigned by club"), frame));
                }
                auto* unlink = new QPushButton(QStringLiteral("Unlink"), frame);
                unlink->setObjectName(QStringLiteral("athleteCardUnlink_") + coach.profileId);
                unlink->setFlat(true);
                connect(unlink, &QPushButton::clicked, this, [this, link = *linked] { unlinkCoach(link); });
                row->addWidget(unlink);
            }
            column->addLayout(row);
        }
    }
    m_layout->addWidget(frame);
}

// Goes from the age to the consent, then to the join request, its approval and the club name
// stamp. Stopping at a dialog leaves the club data untouched, as nothing is sent before the
// consent is given.
QCoro::Task<> AthleteClubCard::join()
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<AthleteClubCard> self(this);
    if (!m_club) {
        co_return;
    }
    // A copy, so that every later step speaks of the same club even if a reload replaces m_club
    // while a dialog is open.
    const Club club = *m_club;
    bool minor = false;
    // A known date of birth settles the age; the question is asked only without one.
    if (m_dateOfBirth) {
        minor = isUnder18(*m_dateOfBirth, QDate::currentDate());
    } else {
        const std::optional<int> answer = co_await askClubChoice(this,
            { QStringLiteral("Is ") + m_name + QStringLiteral(" under 18?"), {},
                { QStringLiteral("18 or older"), QStringLiteral("Under 18") }, QStringLiteral("ageQuestion") });
        if (!self || !answer) {
            co_return;
        }
        // The answer is the index of the chosen option in the list above: 0 is "18 or older", 1 is
        // "Under 18". Reordering the options would turn the consent round.
        minor = *answer == 1;
    }
    auto consents = held.consents();
    if (!co_await showConsentDialog(this, minor, m_name, m_profileId, *consents) || !self) {
        co_return;
    }
    try {
        auto invites = held.invites();
        // The request is approved at once, using the id it was created with, so joining from the
        // card does not wait for anybody else. The name is stamped last, and a refused request or
        // approval therefore leaves the player without it.
        const JoinRequest request = co_await invites->createJoinRequest(club.id, m_profileId);
        co_await invites->approveJoinRequest(request.id);
        co_await stampClubName(*held.players(), club.name, { m_profileId });
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] joining from the card failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await load();
    }
}

// Ends the membership first and then the player's coach links in the same club. The PIN comes
// before both.
QCoro::Task<> AthleteClubCard::leave()
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<AthleteClubCard> self(this);
    if (!m_club || !co_await confirmWithOwnPin(this, m_profileId, m_pin) || !self) {
        co_return;
    }
    // The club id and the links are copied before the first storage call, since a reload could
    // replace the members while the loop below is waiting.
    const QString clubId = m_club->id;
    const QList<CoachLink> links = m_links;
    try {
        co_await held.clubs()->leaveClub(clubId, m_profileId);
        auto coaching = held.coaches();
        for (const CoachLink& link : links) {
            co_await coaching->revokeLink(link);
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] leaving from the card failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await load();
    }
}

// Called after the checkbox has already flipped, so every path past the club check ends in a
// reload to bring it back in line with the stored role.
QCoro::Task<> AthleteClubCard::setCoachRole(bool on)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<AthleteClubCard> self(this);
    if (!m_club) {
        co_return;
    }
    const Club club = *m_club;
    // Ending the role needs the membership that carries it. Without one, switching off changes
    // nothing and only the reload follows.
    const std::optional<Membership> current = m_coachMembership;
    try {
        if (co_await confirmWithOwnPin(this, m_profileId, m_pin) && self) {
            auto coaching = held.coaches();
            if (on) {
                co_await coaching->takeCoachRole(club.id, club.name, m_profileId);
            } else if (current) {
                co_await coaching->endCoachRole(*current);
            }
        }
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] coach role change failed: ") + errorText(e));
    }
    // The switch shows the stored role again, also when the PIN was refused.
    if (self) {
        co_await load();
    }
}

// The id is taken by value because the coroutine goes on after the click handler that started it
// has returned.
QCoro::Task<> AthleteClubCard::linkCoach(QString coachId)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<AthleteClubCard> self(this);
    if (!m_club || !co_await confirmWithOwnPin(this, m_profileId, m_pin) || !self) {
        co_return;
    }
    try {
        co_await held.coaches()->linkCoachFromCard(m_club->id, coachId, m_profileId);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] choosing a coach failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await load();
    }
}

// Needs no club check, as the link itself is all the service is given. It is a copy, independent
// of m_links, which a reload may replace while the PIN is being asked.
QCoro::Task<> AthleteClubCard::unlinkCoach(CoachLink link)
{
    // Copied: the screen may go while the steps below wait.
    const ClubScreenServices held = m_services;
    QPointer<AthleteClubCard> self(this);
    if (!co_await confirmWithOwnPin(this, m_profileId, m_pin) || !self) {
        co_return;
    }
    try {
        co_await held.coaches()->revokeLink(link);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] dropping a coach failed: ") + errorText(e));
        co_return;
    }
    if (self) {
        co_await load();
    }
}

} // namespace tarvex::clubs

#include "moc_athlete_club_card.cpp"
