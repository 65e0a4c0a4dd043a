/*
 * Condenses link records and the lane list into the texts, tones and lists that the health strip
 * and the connection log show. healthStripState gathers its figures first and then settles on one
 * tone and sentence; its weak lanes come from isRssiWeak, which rests on the slope from
 * rssiTrendSlope. problemLanes merges three per-lane tables into one ranked list, and the event
 * functions format single log entries. Nothing is kept between calls, so a result describes the
 * records as they were when it was asked for.
 */
#include "range/dashboard/connection_health_summary.h"

#include "range/controller/lane_manager.h"
#include "target/connection_health.h"

#include <algorithm>
#include <cmath>

namespace tarvex::range
{

namespace
{

constexpr int kTrendMinSamples = 10;
constexpr int kTrendMaxSamples = 20;
constexpr double kWeakSlope = -0.3;

QString joinedLanes(const QList<int>& lanes)
{
    QStringList parts;
    for (int lane : lanes) {
        parts << QString::number(lane);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

std::optional<double> rssiTrendSlope(const QList<int>& samples)
{
    // The minimum also protects the division at the end: with ten samples the divisor is 10 * 285
    // - 45 * 45 = 825, while a single sample would make it zero.
    if (samples.size() < kTrendMinSamples) {
        return std::nullopt;
    }
    // The tail of the list is used, so samples must run from oldest to newest for a negative slope
    // to mean a falling signal. With 25 samples the first five are dropped.
    const QList<int> last
        = samples.size() > kTrendMaxSamples ? samples.mid(samples.size() - kTrendMaxSamples) : samples;
    const double n = static_cast<double>(last.size());
    double sumX = 0;
    double sumY = 0;
    double sumXY = 0;
    double sumXX = 0;
    for (qsizetype i = 0; i < last.size(); ++i) {
        const double x = static_cast<double>(i);
        const double y = last[i];
        sumX += x;
        sumY += y;
        sumXY += x * y;
        sumXX += x * x;
    }
    // Ten samples falling evenly from -60 to -69 give (10 * -2985 - 45 * -645) / 825 = -1, a loss
    // of one dBm per sample.
    return (n * sumXY - sumX * sumY) / (n * sumXX - sumX * sumX);
}

bool isRssiWeak(const QList<int>& samples)
{
    const std::optional<double> slope = rssiTrendSlope(samples);
    // Only the trend counts, not the level: a steady -90 has slope 0 and is not weak. Too few
    // samples also give false, and a slope of exactly -0.3 does not qualify.
    return slope && !std::isnan(*slope) && *slope < kWeakSlope;
}

HealthStripState healthStripState(const LaneManager& lanes, target::ConnectionHealth& health)
{
    HealthStripState state;
    const QList<LaneState> all = lanes.allLanes();
    state.laneCount = static_cast<int>(all.size());
    state.connected = static_cast<int>(
        std::count_if(all.begin(), all.end(), [](const LaneState& lane) { return lane.connected; }));
    state.downLanes = health.downSince().keys();
    // Hash keys come in no fixed order; without the sort the lanes in the strip's text could
    // change places between calls.
    std::sort(state.downLanes.begin(), state.downLanes.end());
    for (auto it = health.rssiSamples().cbegin(); it != health.rssiSamples().cend(); ++it) {
        if (isRssiWeak(it.value())) {
            state.weakLanes.append(it.key());
        }
    }
    std::sort(state.weakLanes.begin(), state.weakLanes.end());
    const QList<target::ConnectionEvent> events = health.events();
    state.drops = static_cast<int>(
        std::count_if(events.begin(), events.end(), [](const target::ConnectionEvent& event) {
            return event.eventType == target::ConnectionEventType::disconnected;
        }));
    // This exit comes after the gathering, so downLanes and drops may be filled although the text
    // is empty, and tappable() still follows them.
    if (state.laneCount == 0) {
        state.tone = HealthStripTone::none;
        return state;
    }
    const QString counts = QStringLiteral("%1/%2 Connected").arg(state.connected).arg(state.laneCount);
    // One condition is named at a time, and a down lane outranks a weak one. With lane 3 down and
    // lane 5 weak the text mentions only lane 3, but weakLanes still holds 5.
    if (!state.downLanes.isEmpty()) {
        state.tone = HealthStripTone::down;
        state.text = counts + QStringLiteral(" — Lane")
            + (state.downLanes.size() >= 2 ? QStringLiteral("s") : QString()) + u' '
            + joinedLanes(state.downLanes) + QStringLiteral(" DOWN");
    } else if (!state.weakLanes.isEmpty()) {
        state.tone = HealthStripTone::weak;
        state.text = counts + QStringLiteral(" — Lane")
            + (state.weakLanes.size() >= 2 ? QStringLiteral("s") : QString()) + u' '
            + joinedLanes(state.weakLanes) + QStringLiteral(" signal weak");
    } else if (state.drops > 0) {
        // Drops on record with no lane down or weak now: the suffix tells this case from a record
        // without drops, which shows the bare counts.
        state.tone = HealthStripTone::stable;
        state.text = counts + QStringLiteral(" — All Stable");
    } else {
        state.tone = HealthStripTone::stable;
        state.text = counts;
    }
    return state;
}

QString uptimeText(const QDateTime& startedAt, const QDateTime& now)
{
    // A start later than now counts as zero minutes. Hours are not folded into days: 93,900
    // seconds are 1,565 minutes, shown as "26h 5m".
    const qint64 minutes = std::max<qint64>(0, startedAt.secsTo(now) / 60);
    return QStringLiteral("%1h %2m").arg(minutes / 60).arg(minutes % 60);
}

QString ProblemLane::chipText() const
{
    return QStringLiteral("L%1: %2x (%3s)").arg(lane).arg(disconnects).arg(downtimeSeconds);
}

QList<ProblemLane> problemLanes(const target::ConnectionHealth& health)
{
    const QHash<int, int> counts = health.disconnectCount();
    const QHash<int, QDateTime> down = health.downSince();
    const QHash<int, std::chrono::milliseconds> downtime = health.totalDowntime();
    QList<int> lanes = counts.keys();
    // A lane can be down without an entry in the disconnect counts; it is added here once and
    // later shows 0 disconnects.
    for (auto it = down.cbegin(); it != down.cend(); ++it) {
        if (!lanes.contains(it.key())) {
            lanes.append(it.key());
        }
    }
    std::sort(lanes.begin(), lanes.end());
    QList<ProblemLane> problems;
    for (int lane : std::as_const(lanes)) {
        ProblemLane problem;
        problem.lane = lane;
        problem.disconnects = counts.value(lane, 0);
        problem.downtimeSeconds = downtime.value(lane, std::chrono::milliseconds(0)).count() / 1000;
        problem.downNow = down.contains(lane);
        problems.append(problem);
    }
    // Stability matters because the lanes are already ascending: lanes 2, 5 and 9 with 1, 3 and 1
    // disconnects come out as 5, 2, 9.
    std::stable_sort(problems.begin(), problems.end(),
        [](const ProblemLane& a, const ProblemLane& b) { return a.disconnects > b.disconnects; });
    return problems;
}

QString connectionEventDetail(const target::ConnectionEvent& event)
{
    if (event.eventType == target::ConnectionEventType::disconnected) {
        // Without a signal value the whole detail is empty, so the session note is left out too.
        if (!event.rssiDbm) {
            return {};
        }
        return QStringLiteral("RSSI: %1 dBm").arg(*event.rssiDbm)
            + (event.sessionActive.value_or(false) ? QStringLiteral(" (session active)") : QString());
    }
    if (!event.downtime) {
        return {};
    }
    // Part seconds are cut off: 12,700 ms reads "down 12s". The shot suffix is added only for a
    // count of at least one, so an absent count and zero look the same.
    QString text = QStringLiteral("down %1s").arg(event.downtime->count() / 1000);
    if (event.shotsRecovered.value_or(0) >= 1) {
        text += QStringLiteral(", %1 shots synced").arg(*event.shotsRecovered);
    }
    return text;
}

QString connectionEventTime(const QDateTime& at)
{
    return at.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace tarvex::range
