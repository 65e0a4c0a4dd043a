/*
 * Loads a pack of reference statistics into one JSON document and answers lookups from it.
 * loadBaselines has to succeed first; until then the document is null and the lookups give their
 * fallbacks. Most statistics go through a copy of the event's qualification block, while the tier
 * lookups read the document directly. Null-tolerant helpers walk the JSON, so a missing or
 * mistyped member ends in a fallback instead of an exception. After a successful load the document
 * is not changed again.
 */
#include "analysis/coaching/baseline_repository.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "shell/data_pack_reader.h"

#include <QFile>

#include <cmath>
#include <stdexcept>

// The resources of a static library are registered by hand, outside any namespace.
static void initCoachingResources()
{
    Q_INIT_RESOURCE(coaching);
}

namespace tarvex::analysis
{

namespace
{

// The resource has to be registered before the file is opened, or its path would not resolve. The
// exception for an unreadable file is caught and logged in loadBaselines.
QByteArray readBuiltInPack()
{
    initCoachingResources();
    QFile file(QString::fromLatin1(BaselineRepository::kPackResource));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the baselines pack cannot be read");
    }
    return file.readAll();
}

// A null object, a non-object, a missing key and a JSON null all give nullptr, so calls can be
// nested without checks between them. The result points into the object passed in and must not
// outlive it.
const Json* baselineMember(const Json* object, const char* key)
{
    if (!object || !object->is_object()) {
        return nullptr;
    }
    const auto it = object->find(key);
    return it == object->end() || it->is_null() ? nullptr : &*it;
}

// Accepts integers as well as fractions; a number written as a string counts as absent.
std::optional<double> baselineNumber(const Json* object, const char* key)
{
    const Json* value = baselineMember(object, key);
    return value && value->is_number() ? std::optional<double>(value->get<double>()) : std::nullopt;
}

// Text for the log line alone: an integer as plain digits, a missing or null member as "null",
// other values as their JSON text, so a string keeps its quotes.
QString countText(const Json& document, const char* key)
{
    const Json* value = baselineMember(&document, key);
    if (!value) {
        return QStringLiteral("null");
    }
    if (value->is_number_integer()) {
        return QString::number(value->get<qint64>());
    }
    return QString::fromStdString(value->dump());
}

// Highest tier first. baselineTier stops at the first tier the score reaches, so another order
// would report too low a tier.
const QStringList& tierOrder()
{
    static const QStringList order { QStringLiteral("elite"), QStringLiteral("world_class"),
        QStringLiteral("international"), QStringLiteral("national"), QStringLiteral("competitive"),
        QStringLiteral("developing") };
    return order;
}

} // namespace

// An empty function is replaced by the built-in reader, so m_readPack can be called without a
// check.
BaselineRepository::BaselineRepository(PackReader readPack)
    : m_readPack(readPack ? std::move(readPack) : PackReader(&readBuiltInPack))
{
}

// There is no co_await in the body and a QCoro::Task starts at once, so reading, decoding and
// parsing run on the calling thread before the call returns.
QCoro::Task<> BaselineRepository::loadBaselines()
{
    if (m_loaded) {
        co_return;
    }
    try {
        const QString text = shell::decodeDataPack(m_readPack());
        if (m_loaded) {
            co_return;
        }
        // Parsed into a local first, so a parse error or a document that is not an object leaves
        // m_document and m_loaded as they were, and a later call can try again.
        Json document = parseJsonOrThrow(text.toStdString());
        if (!document.is_object()) {
            throw std::runtime_error("the baselines are not a JSON object");
        }
        m_document = std::move(document);
        // Set before the log line, because baselinesVersion answers "unknown" while this is false.
        m_loaded = true;
        debugPrint(QStringLiteral("Mentorix: Baselines v%1 loaded (%2 shots, %3 sessions)")
                       .arg(baselinesVersion(), countText(m_document, "total_shots_analyzed"),
                           countText(m_document, "total_sessions_analyzed")));
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("Mentorix: Failed to load baselines  -  ") + errorText(e));
    }
}

// A version that is not a string, such as the number 1.2, is given as its JSON text.
QString BaselineRepository::baselinesVersion() const
{
    const Json* version = m_loaded ? baselineMember(&m_document, "version") : nullptr;
    if (!version) {
        return QStringLiteral("unknown");
    }
    return version->is_string() ? QString::fromStdString(version->get<std::string>())
                                : QString::fromStdString(version->dump());
}

// Builds the key under "events": the air pistol for men gives "AP_M", the air rifle for women
// "AR_W". Other events have no key, which leaves the lookups that depend on it without data.
std::optional<QString> BaselineRepository::baselineEventKey(training::EventType event, bool male)
{
    const QString gender = male ? QStringLiteral("M") : QStringLiteral("W");
    switch (event) {
    case training::EventType::airPistol10m:
        return QStringLiteral("AP_") + gender;
    case training::EventType::airRifle10m:
        return QStringLiteral("AR_") + gender;
    default:
        return std::nullopt;
    }
}

// Returns a copy of the block. Callers keep that copy in a local while they use pointers from
// baselineMember, since those point into the copy and not into m_document.
std::optional<Json> BaselineRepository::qualificationBaselines(training::EventType event, bool male) const
{
    if (!m_loaded) {
        return std::nullopt;
    }
    const std::optional<QString> key = baselineEventKey(event, male);
    if (!key) {
        return std::nullopt;
    }
    const Json* entry = baselineMember(baselineMember(&m_document, "events"), key->toLatin1().constData());
    const Json* block = baselineMember(entry, "qualification");
    return block && block->is_object() ? std::optional<Json>(*block) : std::nullopt;
}

// Tests for the event's entry alone, not for a qualification block inside it, so true does not
// promise that qualificationBaselines finds one.
bool BaselineRepository::hasEventBaselines(training::EventType event, bool male) const
{
    const std::optional<QString> key = baselineEventKey(event, male);
    return m_loaded && key && baselineMember(baselineMember(&m_document, "events"), key->toLatin1().constData());
}

// Gives a representative percentile for the band a value falls in, without interpolating. The two
// fallbacks differ: a metric without a distribution gives the neutral 50, while a distribution
// lacking one of the six cut points gives none.
std::optional<int> BaselineRepository::baselinePercentile(
    training::EventType event, bool male, const QString& metric, double value) const
{
    const std::optional<Json> block = qualificationBaselines(event, male);
    const Json* distribution = block ? baselineMember(&*block, metric.toLatin1().constData()) : nullptr;
    if (!distribution || !distribution->is_object()) {
        return 50;
    }
    const auto p10 = baselineNumber(distribution, "p10");
    const auto p25 = baselineNumber(distribution, "p25");
    const auto p50 = baselineNumber(distribution, "p50");
    const auto p75 = baselineNumber(distribution, "p75");
    const auto p90 = baselineNumber(distribution, "p90");
    const auto p95 = baselineNumber(distribution, "p95");
    if (!p10 || !p25 || !p50 || !p75 || !p90 || !p95) {
        return std::nullopt;
    }
    // For these metrics a small value is good, so the scale is turned round and p10 is the best
    // cut point. A metric not listed here is read as higher is better.
    static const QStringList lowerIsBetter { QStringLiteral("group_size_mm"), QStringLiteral("mpi_offset_mm"),
        QStringLiteral("mean_radius_from_mpi_mm"), QStringLiteral("score_consistency_std") };
    // With p25 = 25 and p50 = 30, a group size of 27 misses p25 but is within p50 and gives 55.
    if (lowerIsBetter.contains(metric)) {
        if (value <= *p10) {
            return 95;
        }
        if (value <= *p25) {
            return 80;
        }
        if (value <= *p50) {
            return 55;
        }
        if (value <= *p75) {
            return 30;
        }
        if (value <= *p90) {
            return 12;
        }
        return value <= *p95 ? 7 : 3;
    }
    // Tested from the top down. With the same p25 = 25 and p50 = 30, a value of 27 reaches only
    // p25 and gives 30.
    if (value >= *p95) {
        return 97;
    }
    if (value >= *p90) {
        return 93;
    }
    if (value >= *p75) {
        return 80;
    }
    if (value >= *p50) {
        return 55;
    }
    if (value >= *p25) {
        return 30;
    }
    return value >= *p10 ? 12 : 5;
}

// Events other than the air pistol share the "AR" table, unlike baselineEventKey, which refuses
// them. The pointer leads into m_document; nullptr when any level is missing.
const Json* BaselineRepository::tierBlock(training::EventType event) const
{
    const char* table = event == training::EventType::airPistol10m ? "AP" : "AR";
    return baselineMember(baselineMember(baselineMember(&m_document, "performance_tiers"), table), "qualification");
}

TierInfo BaselineRepository::baselineTier(training::EventType event, double score) const
{
    if (!m_loaded || !m_document.is_object()) {
        return { QStringLiteral("Baselines not loaded"), 0, QStringLiteral("unknown") };
    }
    const Json* tiers = tierBlock(event);
    if (!tiers) {
        return { QStringLiteral("No tier data"), 0, QStringLiteral("unknown") };
    }
    for (const QString& key : tierOrder()) {
        const Json* tier = baselineMember(tiers, key.toLatin1().constData());
        if (!tier) {
            continue;
        }
        // The threshold is cut to a whole number, so a min_score of 612.9 is reached at 612. A
        // tier without one starts at 0.
        const int minScore = static_cast<int>(std::trunc(baselineNumber(tier, "min_score").value_or(0.0)));
        if (score >= minScore) {
            const Json* description = baselineMember(tier, "description");
            return { description && description->is_string() ? QString::fromStdString(description->get<std::string>())
                                                             : QString(),
                minScore, key };
        }
    }
    // Reached when no tier in the table matched; the key is still a real tier, so nextTierGap can
    // go on from it to "competitive".
    return { QStringLiteral("Developing shooter"), 0, QStringLiteral("developing") };
}

std::optional<NextTierGap> BaselineRepository::nextTierGap(training::EventType event, double score) const
{
    const Json* tiers = m_document.is_object() ? tierBlock(event) : nullptr;
    if (!tiers) {
        return std::nullopt;
    }
    static const QStringList ascending { QStringLiteral("developing"), QStringLiteral("competitive"),
        QStringLiteral("national"), QStringLiteral("international"), QStringLiteral("world_class"),
        QStringLiteral("elite") };
    // The "unknown" key of baselineTier's fallbacks is not in the list and gives −1; the top tier
    // has nothing above it. Both end in none.
    const qsizetype at = ascending.indexOf(baselineTier(event, score).key);
    if (at < 0 || at == ascending.size() - 1) {
        return std::nullopt;
    }
    const QString next = ascending[at + 1];
    const Json* tier = baselineMember(tiers, next.toLatin1().constData());
    // A next tier missing from the table ends the search; the one above it is not tried.
    if (!tier) {
        return std::nullopt;
    }
    // Uses min_score uncut, unlike baselineTier: a next tier at 620.5 and a score of 612.5 give a
    // gap of 8.
    return NextTierGap { next, baselineNumber(tier, "min_score").value_or(0.0) - score };
}

QString BaselineRepository::scoreBandKey(training::EventType event, double score)
{
    struct Band {
        double low;
        const char* key;
    };
    // Lower bounds in falling order, each inclusive: 580 gives "580_585" and 579.9 gives
    // "575_580". The key names must match those under "score_to_group_size", where they are looked
    // up.
    static const Band pistol[] = { { 585, "above_585" }, { 580, "580_585" }, { 575, "575_580" }, { 570, "570_575" },
        { 560, "560_570" }, { 550, "550_560" }, { 540, "540_550" } };
    static const Band rifle[] = { { 630, "above_630" }, { 628, "628_630" }, { 625, "625_628" }, { 620, "620_625" },
        { 610, "610_620" }, { 600, "600_610" } };
    const bool isPistol = event == training::EventType::airPistol10m;
    if (isPistol) {
        for (const Band& band : pistol) {
            if (score >= band.low) {
                return QString::fromLatin1(band.key);
            }
        }
        return QStringLiteral("below_540");
    }
    for (const Band& band : rifle) {
        if (score >= band.low) {
            return QString::fromLatin1(band.key);
        }
    }
    return QStringLiteral("below_600");
}

std::optional<GroupSizeBand> BaselineRepository::baselineGroupSizeForScore(
    training::EventType event, bool male, double score) const
{
    const std::optional<Json> block = qualificationBaselines(event, male);
    const Json* bands = block ? baselineMember(&*block, "score_to_group_size") : nullptr;
    const Json* band = baselineMember(bands, scoreBandKey(event, score).toLatin1().constData());
    const auto avg = baselineNumber(band, "avg_group_size");
    const auto median = baselineNumber(band, "median_group_size");
    // Average and median are both required, whereas a missing count becomes 0.
    if (!avg || !median) {
        return std::nullopt;
    }
    return GroupSizeBand { *avg, *median, static_cast<int>(std::trunc(baselineNumber(band, "count").value_or(0.0))) };
}

std::optional<ShotIntervalReference> BaselineRepository::baselineShotInterval(training::EventType event, bool male) const
{
    const std::optional<Json> block = qualificationBaselines(event, male);
    const Json* interval = block ? baselineMember(&*block, "shot_interval_seconds") : nullptr;
    const auto p10 = baselineNumber(interval, "p10");
    const auto p25 = baselineNumber(interval, "p25");
    const auto p50 = baselineNumber(interval, "p50");
    const auto p75 = baselineNumber(interval, "p75");
    const auto p90 = baselineNumber(interval, "p90");
    // All five cut points or none, so a caller never gets a reference padded with the struct's
    // zeros.
    if (!p10 || !p25 || !p50 || !p75 || !p90) {
        return std::nullopt;
    }
    return ShotIntervalReference { *p10, *p25, *p50, *p75, *p90 };
}

std::optional<QMap<int, double>> BaselineRepository::seriesFatigueBaseline(training::EventType event, bool male) const
{
    const std::optional<Json> block = qualificationBaselines(event, male);
    const Json* fatigue = block ? baselineMember(&*block, "series_fatigue") : nullptr;
    if (!fatigue) {
        return std::nullopt;
    }
    QMap<int, double> means;
    // A series without a mean is left out of the map, so callers must not expect all six keys; the
    // map is empty when "series_fatigue" is there but holds no means.
    for (int n = 1; n <= 6; ++n) {
        const std::string key = "series_" + std::to_string(n);
        if (const auto mean = baselineNumber(baselineMember(fatigue, key.c_str()), "mean")) {
            means.insert(n, *mean);
        }
    }
    return means;
}

std::optional<QMap<int, double>> BaselineRepository::clockPositionBaseline(training::EventType event, bool male) const
{
    const std::optional<Json> block = qualificationBaselines(event, male);
    const Json* clock = block ? baselineMember(&*block, "clock_position_pct") : nullptr;
    if (!clock) {
        return std::nullopt;
    }
    QMap<int, double> hours;
    for (int hour = 1; hour <= 12; ++hour) {
        // Unlike the series means, a missing hour is stored as 0, so the map has all twelve keys.
        hours.insert(hour, baselineNumber(clock, std::to_string(hour).c_str()).value_or(0.0));
    }
    return hours;
}

std::optional<MomentumReference> BaselineRepository::shotSequenceMomentum(training::EventType event, bool male) const
{
    const std::optional<Json> block = qualificationBaselines(event, male);
    const Json* integer
        = baselineMember(block ? baselineMember(&*block, "shot_sequence_momentum") : nullptr, "integer_scoring");
    if (!integer) {
        return std::nullopt;
    }
    MomentumReference reference;
    // Each average is optional by itself, so a partly filled block still gives a reference.
    reference.avgAfter10 = baselineNumber(integer, "avg_after_10");
    reference.avgAfter9 = baselineNumber(integer, "avg_after_9");
    reference.avgAfterBelow9 = baselineNumber(integer, "avg_after_below_9");
    return reference;
}

} // namespace tarvex::analysis
