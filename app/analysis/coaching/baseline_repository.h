#pragma once

#include "platform/json.h"
#include "training/event_type.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::analysis
{

struct TierInfo {
    QString description {};
    int minScore = 0;
    QString key {};
    bool operator==(const TierInfo&) const = default;
};

struct NextTierGap {
    QString key {};
    double gap = 0.0;
    bool operator==(const NextTierGap&) const = default;
};

struct GroupSizeBand {
    double avgGroupSize = 0.0;
    double medianGroupSize = 0.0;
    int count = 0;
};

struct ShotIntervalReference {
    double p10 = 0.0;
    double p25 = 0.0;
    double p50 = 0.0;
    double p75 = 0.0;
    double p90 = 0.0;
};

struct MomentumReference {
    std::optional<double> avgAfter10 {};
    std::optional<double> avgAfter9 {};
    std::optional<double> avgAfterBelow9 {};
    QString label = QStringLiteral("After 10 / After 9 / After <9 (integer scoring)");
};

// The coach's reference statistics of qualification shooting, read once from the built-in pack and
// never written. Every lookup answers its fixed fallback when the data is not there.
class BaselineRepository
{
public:
    using PackReader = std::function<QByteArray()>;
    static constexpr char kPackResource[] = ":/assets/coaching/mentorix_baselines_v1.2.1.txc";

    // The reader gives the pack's bytes; by default the built-in resource.
    explicit BaselineRepository(PackReader readPack = {});

    // Reads and parses the pack unless it is loaded; a failure is logged and the next call tries again.
    QCoro::Task<> loadBaselines();
    bool isLoaded() const { return m_loaded; }
    QString baselinesVersion() const;

    static std::optional<QString> baselineEventKey(training::EventType event, bool male);
    std::optional<Json> qualificationBaselines(training::EventType event, bool male) const;
    bool hasEventBaselines(training::EventType event, bool male) const;
    std::optional<int> baselinePercentile(training::EventType event, bool male, const QString& metric, double value) const;
    TierInfo baselineTier(training::EventType event, double score) const;
    std::optional<NextTierGap> nextTierGap(training::EventType event, double score) const;
    // The band a score falls in: air pistol bands for the air pistol, air rifle bands otherwise.
    static QString scoreBandKey(training::EventType event, double score);
    std::optional<GroupSizeBand> baselineGroupSizeForScore(training::EventType event, bool male, double score) const;
    std::optional<ShotIntervalReference> baselineShotInterval(training::EventType event, bool male) const;
    std::optional<QMap<int, double>> seriesFatigueBaseline(training::EventType event, bool male) const;
    std::optional<QMap<int, double>> clockPositionBaseline(training::EventType event, bool male) const;
    std::optional<MomentumReference> shotSequenceMomentum(training::EventType event, bool male) const;

private:
    const Json* tierBlock(training::EventType event) const;

    PackReader m_readPack;
    Json m_document;
    bool m_loaded = false;
};

} // namespace tarvex::analysis
