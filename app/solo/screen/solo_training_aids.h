#pragma once

#include "platform/json.h"
#include "players/player.h"
#include "shell/stamina_settings.h"
#include "solo/screen/tabata_state.h"
#include "target/stamina_progression.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace tarvex::solo
{

struct HomeScreenState;
class PhaseTimer;
class SoloProfileSettings;
class SoloServiceHooks;
class SoloTargetLink;

// A stamina drill the training controls started: its settings, the hold it is at and its step.
struct StaminaRunState {
    shell::StaminaSettings settings {};
    bool pyramid = false;
    int currentHoldTime = 0;
    bool running = true;
    int step = 0;
};

// The target's time between two settings lines.
struct TrainingAidTimings {
    std::chrono::milliseconds afterProgrammesOff { 50 };
    std::chrono::milliseconds beforeRestore { 100 };
};

// The training aids of the target as the solo screen runs them: follow-through, the rhythm
// (tabata) timer and the stamina drill, at most one at a time; what the target sheets send and the
// headband control's callbacks. Settings go to the target over the screen's link, which reports a
// missing connection itself.
class SoloTrainingAids : public QObject
{
    Q_OBJECT

public:
    struct Parts {
        HomeScreenState& state;
        SoloTargetLink& link;
        SoloProfileSettings& profile;
        PhaseTimer& timer;
        SoloServiceHooks& hooks;
        std::function<bool()> isShown;
        std::function<void()> requestUpdate;
    };
    using Timings = TrainingAidTimings;

    explicit SoloTrainingAids(Parts parts, Timings timings = {}, QObject* parent = nullptr);

    // Follow-through on the target, the duration stored for the player.
    QCoro::Task<> setFollowThrough(bool on);
    // False when this object went during the pause after the programmes went off.
    QCoro::Task<bool> stopRhythmAndStamina();
    // After the target switched a programme off: follow-through back on when the player has it.
    QCoro::Task<> restoreFollowThrough();

    // What the training controls send and start.
    void onTargetSettingsEcho(const Json& settings);
    void onTabataConfigChanged(const TabataState& config);
    void startTabataTimer(std::chrono::seconds alert, std::chrono::seconds fire, std::chrono::seconds rest);
    void stopTabataTimer();
    void onStaminaStarted(const shell::StaminaSettings& settings, bool pyramid);
    // A progressive or pyramid drill the training controls started: the screen runs it on the
    // target's cycle reports.
    void acceptStaminaProgression(const target::StaminaProgressionConfig& config);
    // Every training aid of the target went off: no drill, no aid shown.
    void clearTrainingAids();
    void onTrainingPreferencesUpdated(const players::Player& player);
    // The paper sheet's command: to the target, then into the player's hardware preferences.
    void onPaperCommand(const Json& settings);

    // The headband control's callbacks.
    void toggleShotReview();
    void toggleLiveWidget();
    void onHeadbandConnected();
    void onHeadbandDisconnected();
    // The live panel's close button: hidden until switched on again, also after a restart.
    void closeLiveWidget();
    // The Shot Review panel's close button hides it for now.
    void closeShotReview();

    const std::optional<StaminaRunState>& staminaRun() const { return m_staminaRun; }

private:
    void sendSettings(const Json& settings);

    Parts m_parts;
    Timings m_timings;
    std::optional<StaminaRunState> m_staminaRun;
};

} // namespace tarvex::solo
