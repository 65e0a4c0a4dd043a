/*
 * Adapts the RankMe engine to the shared lane run of SoloFieldMode, which calls the protected
 * overrides at start, at shot checks and at completion. It keeps the base's empty onChecked(), so
 * there is no rank until the run completes.
 */
#pragma once

#include "modes/field/rank_me.h"
#include "modes/field_hosts/solo_field_mode.h"

#include <optional>

namespace tarvex::field
{

// Zive Da on a lane display: the lane's 60-shot session ranked inside the chosen tier's athletes.
class SoloRankMe : public SoloFieldMode
{
public:
    SoloRankMe(QList<historical::TierAthlete> athletes, QString tier, QString eventCode);

    QString soloModeKey() const override { return QStringLiteral("rankMe"); }
    RankMe& engine() { return m_engine; }
    const std::optional<RankMeResult>& result() const { return m_result; }

protected:
    bool startEngine() override;
    void logInert() override;
    // Gates the queued shot checks: while this is false they neither count shots nor complete the
    // run.
    bool engineActive() const override { return m_engine.isRankMeActive(); }
    Json completeWith(const SeriesStats& stats, const QString& name, QString& spoken) override;
    const char* nationKey() const override { return "rankMeNation"; }
    training::MatchMode historyMode() const override { return training::MatchMode::rankMe; }
    QString historyEventCode() const override { return m_eventCode; }
    std::optional<FieldRowColumns> historyColumns() const override
    {
        // Empty until completeWith() has run; the base then writes no history row.
        return m_result ? std::optional<FieldRowColumns>(rankMeRowColumns(*m_result)) : std::nullopt;
    }

private:
    QList<historical::TierAthlete> m_athletes;
    QString m_tier;
    QString m_eventCode;
    RankMe m_engine;
    std::optional<RankMeResult> m_result;
};

} // namespace tarvex::field
