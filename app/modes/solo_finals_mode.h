#pragma once

#include "lane_display/lane_mode_adapter.h"
#include "modes/solo_finals.h"

#include <QMetaObject>

#include <memory>
#include <optional>

namespace tarvex::modes
{

// The solo ISSF final on a lane display: the engine speaking through the lane's host, its badge on
// the lane's clock, its zeros injected as misses at the centre, late shots scored as zero. The
// finals trainer and the historical finals extend it: they call start first, then listen.
class SoloFinalsMode : public lane_display::LaneModeAdapter
{
public:
    explicit SoloFinalsMode(ModeTimerSource& timers = loopTimerSource());
    ~SoloFinalsMode() override;

    QString soloModeKey() const override { return QStringLiteral("solo_finals"); }
    void attach(lane_display::SoloModeHost* host) override { m_host = host; }
    void start(const lane_display::SoloModeStartContext& context) override;
    QString ignoresShot(bool isSighting) const override;
    std::optional<training::Shot> transformShot(const training::Shot& shot, bool isSighting) override;
    bool listensToShots() const override;
    void onShot(const training::Shot& shot, bool isSighting) override;
    void onShowSightingShotsChanged(bool show) override;
    bool takesPhaseSkip() const override { return m_engine != nullptr; }
    void skipModePhase() override;
    void stop(lane_display::SoloModeStopReason reason) override;
    void dispose() override;
    bool isDisposed() const override { return m_disposed; }

    SoloFinals* engine() const { return m_engine.get(); }

protected:
    lane_display::SoloModeHost* host() const { return m_host; }

private:
    void onEngineState();
    void publishBadge();
    void injectZero(const Json& map);
    void release();

    ModeTimerSource& m_timers;
    lane_display::SoloModeHost* m_host = nullptr;
    std::unique_ptr<SoloFinals> m_engine;
    std::optional<SoloFinalsPhase> m_lastPhase;
    QList<QMetaObject::Connection> m_connections;
    bool m_disposed = false;
};

} // namespace tarvex::modes
