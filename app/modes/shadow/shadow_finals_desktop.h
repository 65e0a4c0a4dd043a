#pragma once

#include "modes/mode_timers.h"
#include "modes/records/shadow_finals_result.h"
#include "modes/shadow/shadow_desktop_race.h"
#include "modes/shadow/shadow_finals.h"
#include "modes/shadow/shadow_reveal_clock.h"
#include "solo/screen/solo_shadow_finals_steps.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::shadow
{

// What the desktop race shows and plays; the widget layer fills it.
struct ShadowFinalsDesktopPresenter {
    // Replaces the shooting screen with the result page; the player id only when the race had a player.
    std::function<void(
        solo::HomeScreenController&, const mode_records::ShadowFinalsResult&, std::optional<QString>)>
        showResult;
    // "AR" or "AP"; unset, the race plays it through its own shot sounds.
    std::function<void(const QString& kind)> playShotSound;
};

// The Rizuro Vorize race on the solo shooting screen: the medalist and tier from the match options,
// the user's match shots into the engine, the medalist's reveals, and at the end the result filed
// (with a player and a session) and shown.
class ShadowFinalsDesktop : public solo::SoloShadowFinalsSteps, private ShadowDesktopRace
{
    Q_OBJECT

public:
    ShadowFinalsDesktop(solo::HomeScreenController& screen, modes::ModeTimerSource& timers,
        std::shared_ptr<storage::DatabaseHelper> database, ShadowFinalsDesktopPresenter presenter = {});
    ~ShadowFinalsDesktop() override;

    void init() override;
    void onShot(const training::Shot& shot) override;
    void complete() override;
    void cancelTimers() override;
    std::optional<QList<QList<training::Shot>>> opponentShotsBySeries() const override;

    void revealOpponentShot();
    ShadowFinals& engine() { return m_engine; }
    // The medalist's revealed shots per stage, for the target drawing.
    const QList<QList<training::Shot>>& revealedShots() const { return m_revealed; }

Q_SIGNALS:
    // The race was filed, or filing failed or was skipped; the result page follows.
    void completed();

private:
    bool running() const;
    QCoro::Task<> finish(mode_records::ShadowFinalsResult result);

    ShadowFinalsDesktopPresenter m_presenter;
    ShadowFinals m_engine;
    ShadowRevealClock m_clock;
    QList<QList<training::Shot>> m_revealed;
    QString m_eventCode;
    QMetaObject::Connection m_finalsWatch;
    bool m_completing = false;
};

} // namespace tarvex::shadow
