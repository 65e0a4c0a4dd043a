/*
 * Builds a complete solo session on the tablet's own lane and handles the target's journal link
 * that goes with it. startSoloSession settles the durations, configures the lane, starts the first
 * phase and then, in this order, sets up the recording, the journal, the voice, the welcome and
 * the mode adapter. Arming and ending the journal run as background coroutines, so they guard
 * against a service or link that disappears while they wait. An ending link is taken from the
 * service and owned by its coroutine, which lets the lane's next session start without waiting for
 * it.
 */
#include "lane_display/lane_solo_session.h"

#include "audio/solo_announcer.h"
#include "lane_display/display_state_service.h"
#include "lane_display/service_log.h"
#include "platform/preference_store.h"
#include "target/target_black_box.h"
#include "training/event_rules.h"
#include "training/match_mode_titles.h"
#include "training/solo_mode_rules.h"
#include "training/solo_session_recorder.h"

#include <QPointer>

#include <chrono>

namespace tarvex::lane_display
{

namespace
{

using training::MatchMode;
using training::MatchPhase;

// Turns optional seconds into milliseconds: 300 gives 300,000, and no value stays no value, so the
// announcer can tell a missing phase from one of zero length.
std::optional<std::chrono::milliseconds> soloSeconds(std::optional<int> seconds)
{
    if (!seconds) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(qint64(*seconds) * 1000);
}

// The pointers are weak and taken by value, because the service or the link can be destroyed or
// replaced while start is awaited. That is why both are tested again afterwards.
QCoro::Task<> startSoloBlackBox(
    QPointer<DisplayStateService> service, QPointer<target::TargetBlackBoxLink> link, target::BlackBoxStart start)
{
    if (!link) {
        co_return;
    }
    co_await link->start(std::move(start));
    // The screens offer the Black Box check once the target took the match.
    if (service && link && link->armed()) {
        Q_EMIT service->changed();
    }
}

// Owns the link until the target has been told the final counts. A link that never armed has no
// competition to end and is just cancelled.
QCoro::Task<> endSoloBlackBox(
    std::unique_ptr<target::TargetBlackBoxLink> link, int matchShots, int sightingShots)
{
    if (link->armed()) {
        co_await link->end(matchShots, sightingShots);
    }
    link->cancel();
    // Waits released by the reset unwind before the link goes.
    link.release()->deleteLater();
}

} // namespace

// Accepts metadata leniently: anything but a non-empty object gives the default identity, and
// fields of the wrong type are ignored. A "simSourceRef" of "abc" gives that reference with
// isSimulation true, even beside "isSimulation": false. The flag alone gives true without a
// reference, and an empty reference alone gives the default.
SimulationIdentity simulationIdentityOf(const Json& metadata)
{
    if (!metadata.is_object() || metadata.empty()) {
        return {};
    }
    std::optional<QString> reference;
    if (const auto found = metadata.find("simSourceRef"); found != metadata.end() && found->is_string()) {
        const QString text = QString::fromStdString(found->get<std::string>());
        if (!text.isEmpty()) {
            reference = text;
        }
    }
    const auto flag = metadata.find("isSimulation");
    const bool simulation = flag != metadata.end() && flag->is_boolean() && flag->get<bool>();
    if (!reference && !simulation) {
        return {};
    }
    return SimulationIdentity { reference, true };
}

std::optional<PaperSettingsSnapshot> paperSettingsOf(
    const std::optional<shell::HardwarePreferences>& hardware)
{
    if (!hardware) {
        return std::nullopt;
    }
    // The Birch mechanism is the second of the two paper feeds.
    return PaperSettingsSnapshot { !hardware->useBirchPaper, hardware->paperTime, hardware->stepTime,
        hardware->stepCount };
}

EventConfig laneEventConfig(training::EventType event)
{
    return EventConfig { training::valueName(event), training::eventFullName(event),
        training::eventDistanceMetres(event), training::valueName(training::targetTypeForEvent(event)) };
}

// The shooter's preferences are applied before the welcome is spoken, so the welcome already
// follows them; without any, default preferences are applied.
void announceSoloWelcome(DisplayStateService& service, MatchMode mode, int matchSeconds,
    const QString& shooterName, const std::optional<shell::TrainingAppAnnouncementPreferences>& preferences,
    int totalShots, std::optional<int> sightingSeconds, std::optional<int> preparationSeconds)
{
    service.clearAnnouncedCallOuts();
    const shell::TrainingAppAnnouncementPreferences applied
        = preferences.value_or(shell::TrainingAppAnnouncementPreferences {});
    const QString label = training::matchModeShortLabel(mode);
    const auto match = std::chrono::milliseconds(qint64(matchSeconds) * 1000);
    const auto sighting = soloSeconds(sightingSeconds);
    const auto preparation = soloSeconds(preparationSeconds);
    // Captured by copy because the work may run after this function has returned, when the
    // caller's name and preferences may be gone.
    service.runWhenReady([=](audio::SoloAnnouncer& announcer) -> QCoro::Task<> {
        co_await announcer.applyPreferences(applied);
        co_await announcer.announceMatchWelcome(match, label, shooterName, preparation, sighting, totalShots);
    });
}

// Replaces the lane's journal link with a new one and starts it. The link stores its data through
// the preference store, so without a store no journal is opened and a null link is attached.
void armBlackBox(DisplayStateService& service, training::EventType event, MatchMode mode,
    const QString& shooterName, bool firstPhaseIsSighting)
{
    PreferenceStore* preferences = service.preferences();
    if (preferences == nullptr) {
        serviceLog(QStringLiteral("Black Box not armed — no preference store"));
        service.attachBlackBoxLink(nullptr);
        return;
    }
    QPointer<DisplayStateService> sender(&service);
    // Keyed by the target's own identity: a target that later takes this address is another one.
    auto link = std::make_unique<target::TargetBlackBoxLink>(
        [sender](const Json& command) { return sender && sender->connection().sendJson(command); },
        service.targetIdentity(), *preferences, QStringLiteral("BlackBox"), service.timing().blackBox);
    // Taken before the move below, since the unique_ptr is empty afterwards and the coroutine
    // still needs to reach the link.
    QPointer<target::TargetBlackBoxLink> started(link.get());
    // Resets an earlier session's link and empties the applied journal numbers.
    service.attachBlackBoxLink(std::move(link));
    target::BlackBoxStart start;
    start.eventType = event;
    start.level = QStringLiteral("SOLO");
    start.matchMode = mode;
    // The clock value sets one solo session's journal apart from another's: at 1700000000000 the
    // id is "solo-1700000000000".
    start.competitionId = QStringLiteral("solo-") + QString::number(service.now());
    start.competitionName = training::matchModeLongLabel(mode);
    start.shooterName = shooterName;
    start.phase = firstPhaseIsSighting ? QStringLiteral("SIGHTER") : QStringLiteral("MATCH");
    startSoloBlackBox(sender, started, std::move(start));
}

// Counts the shots now in the display state, so call it before that state is reset or configured
// for another session.
void disarmBlackBox(DisplayStateService& service)
{
    disarmBlackBox(service, static_cast<int>(service.state().matchShots.size()),
        static_cast<int>(service.state().sightingShots.size()));
}

void disarmBlackBox(DisplayStateService& service, int matchShots, int sightingShots)
{
    // Taking the link out of the service leaves the lane free for a new one, and a second call
    // finds nothing to end.
    std::unique_ptr<target::TargetBlackBoxLink> link = service.takeBlackBoxLink();
    if (!link) {
        return;
    }
    // What the target re-sends now belongs to the session that ended, not to the lane's next one.
    link->setShotHandler(nullptr);
    // Must come before the move below, which hands the link to the coroutine.
    service.hearEndingBlackBoxLink(link.get());
    endSoloBlackBox(std::move(link), matchShots, sightingShots);
}

// Takes start by value because the mode adapter is moved out of it. Outside stand-alone mode
// nothing is touched, and that adapter is destroyed with start.
void startSoloSession(DisplayStateService& service, SoloSessionStart start)
{
    if (!service.standaloneMode()) {
        return;
    }
    const MatchMode mode = start.mode;
    // The counts of the session this one replaces, for the end of its journal.
    const auto previousMatch = static_cast<int>(service.state().matchShots.size());
    const auto previousSighting = static_cast<int>(service.state().sightingShots.size());
    const bool finalsType = training::isFinalsTypeMode(mode);
    const training::LaneSessionDefaults defaults = training::laneSessionDefaults(mode, start.event);

    service.setShowSightingShots(false);
    service.setPaperSettings(paperSettingsOf(start.hardwarePreferences));

    // Finals-type modes ignore the requested durations: the match takes the mode's default,
    // sighting is 300 seconds and there is no preparation. Other modes use the requested values,
    // with the mode's defaults for match and sighting and 0 for a missing preparation.
    int matchSeconds = defaults.matchSeconds;
    int sightingSeconds = 300;
    int preparationSeconds = 0;
    if (!finalsType) {
        matchSeconds = start.matchSeconds.value_or(defaults.matchSeconds);
        sightingSeconds = start.sightingSeconds.value_or(defaults.sightingSeconds);
        preparationSeconds = start.preparationSeconds.value_or(0);
    }
    // Sighting needs both the request and a positive duration. With withSighting true and 0
    // seconds the session starts in the match, or in the preparation if there is one.
    const bool withSighting = start.withSighting && sightingSeconds > 0;
    const bool withPreparation = preparationSeconds > 0;

    ShooterConfig shooter;
    shooter.id = start.shooterId;
    shooter.name = start.shooterName;
    SessionTypeConfig session { training::valueName(mode), training::matchModeLongLabel(mode),
        defaults.totalShots, defaults.shotsPerSeries, sightingSeconds, matchSeconds };
    service.applyLaneConfiguration(LaneConfiguration {
        std::move(shooter), laneEventConfig(start.event), std::move(session), false, false, false });

    // The earliest phase that applies comes first. With 900 seconds of preparation and 600 of
    // sighting the clock starts at 900,000 ms in preparation, and sighting waits for the next
    // phase change.
    if (withPreparation) {
        service.startPhase(MatchPhase::preparation, qint64(preparationSeconds) * 1000);
    } else if (withSighting) {
        service.startPhase(MatchPhase::sighting, qint64(sightingSeconds) * 1000);
    } else {
        service.startPhase(MatchPhase::match, qint64(matchSeconds) * 1000);
    }

    if (training::SoloSessionRecorder* recorder = service.recorder()) {
        if (start.playerId) {
            const SimulationIdentity identity = simulationIdentityOf(start.metadata);
            const Json reference = identity.simSourceRef ? Json(*identity.simSourceRef) : Json(nullptr);
            recorder->start(start.event, mode, *start.playerId, reference, identity.isSimulation);
        } else if (recorder->isActive()) {
            recorder->complete();
        }
    }

    // A practice keeps no journal. It closes the previous session's, with the counts saved above,
    // since the state now belongs to the new session.
    if (mode == MatchMode::practice) {
        disarmBlackBox(service, previousMatch, previousSighting);
    } else {
        armBlackBox(service, start.event, mode, start.shooterName, withPreparation || withSighting);
    }

    // Finals-type sessions switch the voice on even if the shooter had turned it off. The option
    // stays on afterwards, as nothing here restores it.
    if (finalsType && !service.state().options.voiceOn) {
        DisplayOptions options = service.state().options;
        options.voiceOn = true;
        service.setOptions(options);
    }

    announceSoloWelcome(service, mode, matchSeconds, start.shooterName, start.announcementPreferences,
        defaults.totalShots, withSighting ? std::optional<int>(sightingSeconds) : std::nullopt,
        withPreparation ? std::optional<int>(preparationSeconds) : std::nullopt);

    // An adapter brought by the caller wins. Otherwise plain finals ask the service's factory,
    // which may be unset or return nothing.
    std::unique_ptr<LaneModeAdapter> adapter = std::move(start.adapter);
    if (!adapter && mode == MatchMode::finals) {
        const LaneModeFactory& factory = service.soloFinalsAdapterFactory;
        if (factory) {
            adapter = factory();
        }
    }
    if (!adapter) {
        // Without a mode of its own the session still has to end the previous one's, or that mode
        // would stay attached to the new session.
        service.endSoloSession(SoloModeStopReason::replaced);
    } else {
        SoloModeStartContext context;
        context.event = start.event;
        context.mode = mode;
        // True just when sighting is the first phase. With a preparation before it the mode has to
        // expect the preparation instead.
        context.startsInSighting = withSighting && !withPreparation;
        context.shooterName = start.shooterName;
        context.playerId = start.playerId;
        context.metadata = start.metadata;
        service.attachModeAdapter(std::move(adapter), context);
    }

    service.restartCallOutTicker();
    Q_EMIT service.stateChanged();
    Q_EMIT service.changed();
}

} // namespace tarvex::lane_display
