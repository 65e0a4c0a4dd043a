#pragma once

#include "modes/mode_timers.h"
#include "platform/json.h"
#include "solo/screen/solo_rifle3p_finals_controller.h"
#include "training/discipline_enums.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace tarvex::modes
{

// The 50 m rifle three-positions final of the solo screen: the kneeling sighting, the 22-minute
// kneeling and prone block, two standing series and five standing elimination shots. It speaks
// through its sink and reports to the screen through its signals.
class Finals3PController : public QObject, public solo::SoloRifle3PFinalsController
{
    Q_OBJECT

public:
    using AnnounceSink = std::function<void(const QString&)>;

    Finals3PController(AnnounceSink announce, ModeTimerSource& timers, QObject* parent = nullptr);
    ~Finals3PController() override;

    void start();
    void onFinals3PShot() override;
    void skipKneelingSighting() override;
    void skipKpSighting() override;
    void startProneMatch() override;
    void skipRifle3PPosition() override { skipKpSighting(); }
    void resumeFromShots(int matchShots) override;
    void dispose() override;

    std::chrono::seconds phaseTime() const override { return m_remaining; }
    training::Finals3PPhase phase() const override { return m_phase; }
    training::KPBlockPosition step() const override { return m_block; }
    // While its own zeros are on their way through the screen's intake, the gates let them pass
    // and the count leaves them out: the final counted them when it gave them.
    bool isBreak() const override { return m_zerosInFlight == 0 && m_isBreak; }
    bool loadShown() const override { return m_zerosInFlight == 0 && m_loadShown; }
    bool stopped() const override { return m_zerosInFlight == 0 && m_stopped; }
    bool inSightingStage() const override;

    std::chrono::seconds remaining() const { return m_remaining; }
    int seriesIndex() const { return m_seriesIndex; }
    int kneelingShots() const { return m_kneelingShots; }
    int proneShots() const { return m_proneShots; }
    int standingShots() const { return m_standingShots; }
    int standingSeriesIndex() const { return m_standingSeriesIndex; }
    int eliminationShots() const { return m_eliminationShots; }

Q_SIGNALS:
    void changed();
    void phaseEntered(tarvex::training::Finals3PPhase phase);
    void seriesIndexChanged(int seriesIndex);
    void zeroShot(const tarvex::Json& map);
    void positionChanged(tarvex::training::RiflePosition position);
    void remainingChanged();

private:
    void speak(const QString& text);
    void setRemaining(std::chrono::seconds remaining);
    void startClock(const QString& kind);
    void tick();
    void clockComplete(const QString& kind);
    void startBlock();
    void issueLoad();
    void startStandingSeries();
    void startElimination();
    void seriesBreak();
    void stageBreak(training::Finals3PPhase next);
    void eliminationBreak();
    void recordZeros(int count, int seriesIndex);
    void enter(training::Finals3PPhase phase);
    void setSeries(int index);

    AnnounceSink m_announce;
    ModeTimerSource& m_timers;
    std::unique_ptr<ModeTimer> m_clock;
    std::unique_ptr<ModeTimer> m_delay;
    QString m_clockKind;
    training::Finals3PPhase m_phase = training::Finals3PPhase::kneelingSighting;
    training::KPBlockPosition m_block = training::KPBlockPosition::kneelingMatch;
    int m_kneelingShots = 0;
    int m_proneShots = 0;
    int m_standingShots = 0;
    int m_eliminationShots = 0;
    int m_standingSeriesIndex = 0;
    int m_seriesIndex = 0;
    bool m_isBreak = false;
    bool m_loadShown = false;
    bool m_stopped = false;
    bool m_disposed = false;
    int m_zerosInFlight = 0;
    std::chrono::seconds m_remaining { 0 };
};

} // namespace tarvex::modes
