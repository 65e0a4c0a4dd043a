#pragma once

#include "modes/mode_timers.h"
#include "modes/records/shadow_match_result.h"
#include "modes/shadow/shadow_desktop_race.h"
#include "modes/shadow/shadow_match.h"
#include "solo/screen/solo_shadow_match_steps.h"

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::shadow
{

inline constexpr int kShadowMatchSeriesCount = 6;

// What the desktop race shows and plays; the widget layer fills it.
struct ShadowMatchDesktopPresenter {
    // Replaces the shooting screen with the result page; the player id only when the race had a player.
    std::function<void(
        solo::HomeScreenController&, const mode_records::ShadowMatchResult&, std::optional<QString>)>
        showResult;
    // "AR" or "AP"; unset, the race plays it through its own shot sounds.
    std::function<void(const QString& kind)> playShotSound;
};

// The revealed shot of 0-based reveal position into its series list; none after the sixth series.
void addRevealedShot(mode_records::SeriesShots& series, const training::Shot& shot, int position);
// The series lists cut to the first count shots, in reveal order.
mode_records::SeriesShots firstRevealedShots(const mode_records::SeriesShots& series, int count);

// Vidovu Rizod on the solo shooting screen: the athlete from the match options, the user's match
// shots into the engine, the athlete's reveals two seconds after each shot, and at the end the
// result completed, filed in the Academy history (with a player) and shown.
class ShadowMatchDesktop : public solo::SoloShadowMatchSteps, private ShadowDesktopRace
{
    Q_OBJECT

public:
    ShadowMatchDesktop(solo::HomeScreenController& screen, modes::ModeTimerSource& timers,
        std::shared_ptr<storage::DatabaseHelper> database, ShadowMatchDesktopPresenter presenter = {});
    ~ShadowMatchDesktop() override;

    void init() override;
    void onFiringStart() override;
    void onShot(const training::Shot& shot) override;
    void complete() override;
    void cancelTimers() override;
    std::optional<QList<QList<training::Shot>>> opponentShotsBySeries() const override;

    void revealOpponentShot();
    ShadowMatch& engine() { return m_engine; }
    const ShadowMatch& engine() const { return m_engine; }
    bool running() const;
    bool hasCompleted() const { return m_completed; }
    const mode_records::SeriesShots& opponentSeriesShots() const { return m_opponentSeries; }

Q_SIGNALS:
    // The result was made; the row is on its way and the result page follows.
    void completed();

private:
    void reveal(bool withSound);

    modes::ModeTimerSource& m_timers;
    ShadowMatchDesktopPresenter m_presenter;
    ShadowMatch m_engine;
    mode_records::SeriesShots m_opponentSeries;
    int m_revealCount = 0;
    bool m_completed = false;
    std::unique_ptr<modes::ModeTimer> m_revealTimer;
};

} // namespace tarvex::shadow
