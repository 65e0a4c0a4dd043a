/*
 * Carries out the detail screen's actions: moving the competition to another status, adding,
 * changing and deleting events, deleting the competition and making its PDFs again. An action that
 * changes data asks first where a question is needed, writes through the repository, tells the web
 * publisher, then reloads or leaves the screen. The screen can be destroyed while a coroutine
 * waits, so a QPointer to it is tested before members are used again. The reprints share one
 * helper that turns an exception into a snack bar message.
 */
#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/competition_publishing.h"
#include "range/competition_ui/competition_detail_screen.h"
#include "range/competition_ui/event_dialogs.h"
#include "range/competition_ui/event_setup_wizard.h"
#include "range/competition_ui/relay_results_share.h"
#include "range/competition_ui/reprint_pdfs_sheet.h"
#include "shell/system_actions.h"
#include "shell/ui/themed_bottom_sheet.h"

#include <QVariantMap>

#include <exception>

namespace tarvex::range::contest
{

namespace
{

const QColor kRed { 0xF4, 0x43, 0x36 };

// Runs one reprint; a failure shows as "Reprint failed: " and the error. True when it worked and the
// screen is still shown.
QCoro::Task<bool> reprinted(QPointer<QWidget> screen, std::function<QCoro::Task<>()> work)
{
    std::exception_ptr failure;
    try {
        co_await work();
    } catch (...) {
        failure = std::current_exception();
    }
    // This test comes before the error is looked at, so a failure that arrives after the user has
    // left the screen is dropped without a message. The caller gets false in that case too and
    // stops.
    if (!isStillShown(screen)) {
        co_return false;
    }
    if (failure) {
        showSnack(screen.data(), QStringLiteral("Reprint failed: ") + caughtErrorText(failure),
            snackColours::failure);
        co_return false;
    }
    co_return true;
}

// Takes over just the five fields set here and leaves the rest of the relay at its defaults. Both
// numbers fall back to 0, and a row without a status counts as pending through relayStatusFromRow.
competition::Relay relayFromRow(const Json& row)
{
    competition::Relay relay;
    relay.id = jsonString(row, "id");
    relay.relayGroupId = jsonString(row, "relayGroupId");
    relay.relayNumber = int(jsonInt(row, "relayNumber", 0));
    relay.targetCount = int(jsonInt(row, "targetCount", 0));
    relay.status = relayStatusFromRow(row);
    return relay;
}

} // namespace

// Works on a copy, so m_competition keeps the old status until the reload has read the stored
// record. A refused write therefore leaves the screen with the status that is really stored.
QCoro::Task<> CompetitionDetailScreen::changeCompetitionStatus(competition::CompetitionStatus status)
{
    QPointer<CompetitionDetailScreen> self(this);
    competition::Competition updated = m_competition;
    updated.status = status;
    updated.updatedAt = QDateTime::currentDateTime();
    const bool stored = co_await m_services.repository->updateCompetition(updated);
    if (!self) {
        co_return;
    }
    // The web is told after the local store has accepted the change, so a refused write cannot put
    // the web copy ahead of the local record.
    if (stored) {
        m_services.publisher->pushCompetitionStatus(updated.id, training::valueName(status));
    } else {
        showSnack(this, QStringLiteral("Could not change the status"), snackColours::failure);
    }
    // Runs after a refusal as well as after a success, so the status buttons are drawn again from
    // what the repository holds.
    co_await self->loadCompetitionDetail();
}

// Counts, asks, registers and then changes the status, in that order. Answering no leaves both the
// registrations and the status as they were.
QCoro::Task<> CompetitionDetailScreen::closeRegistration()
{
    QPointer<CompetitionDetailScreen> self(this);
    // Counted without writing: nothing is registered unless the question is confirmed.
    const int count = co_await m_services.repository->countSmartAutoRegistrations(m_competition.id);
    // Being alive is not enough here: the question is about to open over this screen, so the
    // screen must also still be the one shown.
    if (!isStillShown(self.data())) {
        co_return;
    }
    ConfirmQuestion question;
    question.title = QStringLiteral("Close Registration?");
    question.text
        = QStringLiteral("Auto-registered %1 entries.\n\nRegistration will close but you can still add "
                         "players later (they will be auto-registered and shown as unassigned in relay "
                         "setup).")
              .arg(count);
    question.yesLabel = QStringLiteral("Close & Set Up Relays");
    question.yesColour = QColor(0x4C, 0xAF, 0x50);
    const bool confirmed = co_await askQuestion(this, question);
    if (!self || !confirmed) {
        co_return;
    }
    // The entries are written before the status moves on. If this throws, the status change below
    // is not reached and the competition stays in registration.
    co_await m_services.repository->smartAutoRegister(m_competition.id);
    if (!self) {
        co_return;
    }
    co_await self->changeCompetitionStatus(competition::CompetitionStatus::active);
}

QCoro::Task<> CompetitionDetailScreen::openEventSetup()
{
    QPointer<CompetitionDetailScreen> self(this);
    QList<competition::CompEvent> events = co_await m_services.repository->getCompEvents(m_competition.id);
    if (!isStillShown(self.data())) {
        co_return;
    }
    // Made before the co_await: GCC 12 destroys temporaries of a co_await expression twice.
    auto* wizard = new EventSetupWizard(m_services, m_competition, events);
    // The wizard's answer decides about the reload: leaving it without creating anything keeps the
    // page as it stands.
    const bool created = co_await pushAndWait(this, wizard);
    if (created && isStillShown(self.data())) {
        co_await self->loadCompetitionDetail();
    }
}

QCoro::Task<> CompetitionDetailScreen::addEvents()
{
    QPointer<CompetitionDetailScreen> self(this);
    const std::optional<QList<EventDraft>> drafts
        = co_await askForNewEvents(this, m_events, m_competition.useIssf40Shot);
    if (!self || !drafts || drafts->isEmpty()) {
        co_return;
    }
    const QString competitionId = m_competition.id;
    // Held here: the screen may go while the events are stored.
    const auto repository = m_services.repository;
    const auto publisher = m_services.publisher;
    // The loop touches no member, so a batch runs to its end even if the screen is destroyed
    // halfway. The position j counts within this batch: three drafts get 0, 1 and 2, however many
    // events the competition already has.
    for (int j = 0; j < drafts->size(); ++j) {
        const competition::CompEvent event = compEventFromDraft(competitionId, drafts->at(j), j);
        co_await repository->insertCompEvent(event);
        // A newly stored event has no registrations yet, hence the count of 0.
        publisher->pushEvents(competitionId, event, 0);
    }
    if (self) {
        co_await self->loadCompetitionDetail();
    }
}

// The event arrives by value because the card whose button started this can be discarded by a
// rebuild while the dialog is open.
QCoro::Task<> CompetitionDetailScreen::editEvent(competition::CompEvent event)
{
    QPointer<CompetitionDetailScreen> self(this);
    const std::optional<EventDraft> draft = co_await askForEventChanges(this, event);
    if (!self || !draft) {
        co_return;
    }
    // Match type, gender and rule set are the changes that call for a warning, and only once the
    // event is past pending. Changing just the match number from 12 to 14 is stored without a
    // question at any status; changing the gender of an event that has left pending asks first.
    const bool weighty = draft->matchType != event.matchType || draft->gender != event.gender
        || draft->ruleSet != event.ruleSet;
    if (weighty && event.status != competition::CompEventStatus::pending) {
        ConfirmQuestion question;
        question.title = QStringLiteral("Warning");
        question.text
            = QStringLiteral("This event has active registrations or relay data. Changing match type, "
                             "gender, or rule set may invalidate existing assignments and scores.");
        question.yesLabel = QStringLiteral("Change Anyway");
        question.yesColour = QColor(0xFF, 0x98, 0x00);
        const bool confirmed = co_await askQuestion(this, question);
        if (!self || !confirmed) {
            co_return;
        }
    }
    // Starting from the old event keeps its id, its status and whatever else the form does not
    // offer.
    competition::CompEvent updated = event;
    updated.matchType = draft->matchType;
    updated.gender = draft->gender;
    updated.participantCategory = draft->category;
    updated.ruleSet = draft->ruleSet;
    // Built from the form: an emptied match number is stored as none.
    updated.matchNumber = draft->matchNumber;
    updated.finalsEnabled = draft->finalsEnabled;
    // Read while the screen is known to exist, then sent along with the changed event. An event
    // missing from the last load's counts gives 0.
    const int registrations = m_registrationCounts.value(event.id, 0);
    co_await m_services.repository->updateCompEvent(updated);
    if (!self) {
        co_return;
    }
    m_services.publisher->pushEvents(m_competition.id, updated, registrations);
    co_await self->loadCompetitionDetail();
}

QCoro::Task<> CompetitionDetailScreen::deleteEvent(competition::CompEvent event)
{
    QPointer<CompetitionDetailScreen> self(this);
    const int n = m_registrationCounts.value(event.id, 0);
    ConfirmQuestion question;
    question.title = QStringLiteral("Delete Event");
    question.text = QStringLiteral("Delete \"%1\"?").arg(competition::compEventTitle(event));
    if (n >= 1) {
        question.text
            += QStringLiteral("\n\nThis will also remove %1 registrations and all relay data.").arg(n);
    }
    question.yesLabel = QStringLiteral("Delete");
    question.yesColour = kRed;
    const bool confirmed = co_await askQuestion(this, question);
    if (!self || !confirmed) {
        co_return;
    }
    // The repository can refuse in two ways. Locked relays raise an exception, which is explained
    // to the user and ends the action; a plain false leaves the web copy alone and goes on to the
    // reload.
    bool deleted = false;
    try {
        deleted = co_await m_services.repository->deleteCompEvent(event.id);
    } catch (const competition::RelaysLockedException& error) {
        if (isStillShown(self.data())) {
            showLockedRefusal(error);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    // A delete the repository refused leaves the web copy as it is.
    if (deleted) {
        m_services.publisher->deleteEventFromWeb(m_competition.id, event.id);
    }
    co_await self->loadCompetitionDetail();
}

QCoro::Task<> CompetitionDetailScreen::deleteCompetitionFromDetail()
{
    QPointer<CompetitionDetailScreen> self(this);
    ConfirmQuestion question;
    question.title = QStringLiteral("Delete Competition");
    question.text = QStringLiteral("Delete \"%1\"? This removes all events, registrations, and results.")
                        .arg(m_competition.name);
    question.yesLabel = QStringLiteral("Delete");
    question.yesColour = kRed;
    const bool confirmed = co_await askQuestion(this, question);
    if (!self || !confirmed) {
        co_return;
    }
    // Id and publisher are copied out before the delete, so the web copy can still be removed if
    // the screen is destroyed while the repository works.
    const QString id = m_competition.id;
    const auto publisher = m_services.publisher;
    bool deleted = false;
    try {
        deleted = co_await m_services.repository->deleteCompetition(id);
    } catch (const competition::RelaysLockedException& error) {
        if (isStillShown(self.data())) {
            showLockedRefusal(error);
        }
        co_return;
    }
    if (!deleted) {
        co_return;
    }
    publisher->deleteCompetitionFromWeb(id);
    // There is no record left to load, so the screen finishes instead of reloading as the other
    // actions do.
    if (isStillShown(self.data())) {
        self->finish();
    }
}

void CompetitionDetailScreen::showLockedRefusal(const competition::RelaysLockedException& error)
{
    showSnack(this, error.message() + QStringLiteral(" Unlock the relays first."), snackColours::failure);
}

QCoro::Task<> CompetitionDetailScreen::showReprintSheet()
{
    QPointer<CompetitionDetailScreen> self(this);
    const QList<Json> rows = co_await m_services.repository->getAllRelaysForCompetition(m_competition.id);
    if (!isStillShown(self.data())) {
        co_return;
    }
    // The sheet answers with a position in a list. This copy keeps that position pointing at the
    // event the user tapped, even if a reload replaces m_events while the sheet is open.
    const QList<competition::CompEvent> events = m_events;
    shell::ModalBuilder builder = [rows, events](shell::ModalOverlay* overlay) {
        // Opened at 70 % of the window, dragged between a quarter and nearly all of it.
        overlay->setSheetHeightShares(0.25, 0.7, 0.95);
        return new ReprintPdfsSheet(rows, events, overlay);
    };
    const std::optional<QVariant> tapped = co_await shell::showThemedBottomSheet(this, std::move(builder));
    if (!self || !tapped) {
        co_return;
    }
    // For a match the index counts in events, for a relay summary or scoresheets in rows. The
    // bounds are tested before either list is read.
    const ReprintChoice choice = tapped->value<ReprintChoice>();
    if (choice.kind == ReprintChoice::match && choice.index >= 0 && choice.index < events.size()) {
        co_await self->reprintMatch(events.at(choice.index));
    } else if (choice.index >= 0 && choice.index < rows.size()) {
        if (choice.kind == ReprintChoice::summary) {
            co_await self->reprintRelaySummary(rows.at(choice.index));
        } else {
            co_await self->reprintRelayScoresheets(rows.at(choice.index));
        }
    }
}

QCoro::Task<> CompetitionDetailScreen::reprintMatch(competition::CompEvent event)
{
    QPointer<CompetitionDetailScreen> self(this);
    const competition::Competition competition = m_competition;
    const auto documents = m_services.documents;
    const auto actions = m_services.actions;
    QString path;
    // The lambda writes into path and reads the other locals by reference. They stay valid because
    // this coroutine waits for the work to end before it goes on.
    const std::function<QCoro::Task<>()> work
        = [&]() -> QCoro::Task<> { path = co_await documents->matchResults(competition, event); };
    const bool done = co_await reprinted(self.data(), work);
    if (!done) {
        co_return;
    }
    // Gives a title such as "Spring Cup — 7 Results" for match number 7. An event without a number
    // has its short label in that place.
    actions->share(path,
        competition.name + QStringLiteral(" — ") + event.matchNumber.value_or(competition::compEventShortLabel(event))
            + QStringLiteral(" Results"));
}

QCoro::Task<> CompetitionDetailScreen::reprintRelaySummary(Json row)
{
    QPointer<CompetitionDetailScreen> self(this);
    competition::CompetitionRepository& repository = *m_services.repository;
    const competition::Competition competition = m_competition;
    const QString groupId = jsonString(row, "relayGroupId");
    const std::optional<competition::RelayGroup> group = co_await repository.getRelayGroup(groupId);
    const QList<competition::CompEvent> events = co_await repository.getCompEvents(competition.id);
    if (!self || !group || events.isEmpty()) {
        co_return;
    }
    // The group stores its event type as a name while an event holds the enum, so the two are
    // compared as names. The first event with that type is taken; if none has it, the
    // competition's first event stands in.
    competition::CompEvent event = events.first();
    for (const competition::CompEvent& candidate : events) {
        if (training::valueName(candidate.eventType) == group->eventType) {
            event = candidate;
            break;
        }
    }
    const competition::Relay relay = relayFromRow(row);
    const auto documents = m_services.documents;
    const auto actions = m_services.actions;
    // The scoreboard is read inside the work, so an error while reading is reported as a failed
    // reprint just like one while making the PDF. The group's relays are fetched only for their
    // number.
    const std::function<QCoro::Task<>()> work = [&]() -> QCoro::Task<> {
        const QList<Json> scoreboard = co_await repository.getScoreboard(relay.id);
        const QList<competition::Relay> relays = co_await repository.getRelaysForGroup(group->id);
        co_await shareRelayResultsPdf(
            *documents, *actions, event, competition, relay, scoreboard, int(relays.size()));
    };
    const bool done = co_await reprinted(self.data(), work);
    if (!done) {
        co_return;
    }
    showSnack(this, QStringLiteral("Relay %1 summary shared").arg(relay.relayNumber), snackColours::success);
}

QCoro::Task<> CompetitionDetailScreen::reprintRelayScoresheets(Json row)
{
    QPointer<CompetitionDetailScreen> self(this);
    const competition::Competition competition = m_competition;
    const QString groupId = jsonString(row, "relayGroupId");
    const std::optional<competition::RelayGroup> group = co_await m_services.repository->getRelayGroup(groupId);
    if (!self || !group) {
        co_return;
    }
    const competition::Relay relay = relayFromRow(row);
    const auto documents = m_services.documents;
    QString path;
    const std::function<QCoro::Task<>()> work
        = [&]() -> QCoro::Task<> { path = co_await documents->relayScoresheets(competition, relay, *group); };
    const bool done = co_await reprinted(self.data(), work);
    if (!done) {
        co_return;
    }
    // Members may be used again here: a true answer from the helper means that the screen is still
    // shown.
    m_services.actions->share(
        path, competition.name + QStringLiteral(" - Relay %1 Scoresheets").arg(relay.relayNumber));
    showSnack(
        this, QStringLiteral("Relay %1 scoresheets shared").arg(relay.relayNumber), snackColours::success);
}

} // namespace tarvex::range::contest
