/*
 * Cuts the input at each kPieceSeparator and feeds the pieces, like separate network reads,
 * through one frame reader, router and shot intake to lane 1. After a piece that leaves no object
 * open, it feeds a valid shot of its own, a sentinel. The lane's shot callback collects what was
 * taken, and the totals are judged once the event loop has run: each expected sentinel exactly
 * once, no shot twice. The lane is configured and its match session started before the first
 * piece, so that shots have a running session to land in.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "range/controller/controller_shot_intake.h"
#include "range/controller/lane_manager.h"
#include "range/controller/stress_counting.h"
#include "range/controller/target_frame_reader.h"
#include "range/controller/target_message_router.h"
#include "range/ops/ops_log.h"
#include "training/zero_review_log.h"

#include <QCoreApplication>

#include <cmath>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace tarvex::fuzz
{

namespace
{

// The sentinel number is added to this, so no two sentinels of a run share a time or look like
// repeats of each other: number 2 carries 4102444800002.
constexpr qint64 kSentinelBaseMs = 4102444800000;

// For k = 3 the line holds x 103.25, y -7.5 and ts 4102444800003. The lane is expected to report y
// as 7.5, so the change of sign on the way is checked too. The fractions .25 and .5 are exact in
// binary, which lets the caller compare the doubles with plain equality.
QByteArray sentinelLine(int k)
{
    // A line feed first: the sentinel is never read as a relayed (">") object.
    return QByteArrayLiteral("\n{\"x\":") + QByteArray::number(100 + k)
        + QByteArrayLiteral(".25,\"y\":-7.5,\"ts\":") + QByteArray::number(kSentinelBaseMs + k)
        + QByteArrayLiteral(",\"shot\":1}\n");
}

} // namespace

void rangeIntake(QByteArrayView input)
{
    range::LaneManager lanes;
    range::OpsLog opsLog(nullptr);
    range::InactiveUsbBackup usb;
    range::DisabledLivePublishing live;
    range::NoDisplays displays;
    range::ControllerShotIntake intake(lanes, opsLog, nullptr, nullptr, nullptr, usb, live, displays);
    lanes.addOrUpdateLane(1, QStringLiteral("127.0.0.2"));
    players::Player shooter;
    shooter.name = QStringLiteral("Fuzz");
    lanes.configureLane(1, shooter, training::EventType::airRifle10m, range::SessionType::unlimited,
        range::RuleSet::issf, true);
    lanes.startLaneSession(1, training::MatchPhase::match);

    // A multiset keeps a second copy of an equal shot, so a double take shows as a count of 2; a
    // set would hide it.
    std::multiset<std::tuple<qint64, double, double>> taken;
    lanes.setOnShot([&taken](int, const training::Shot& shot, bool) {
        taken.insert({ shot.timestamp.toMSecsSinceEpoch(), shot.x, shot.y });
    });
    range::TargetRouteHandlers handlers;
    handlers.shot = [&intake](const QString&, int lane, const Json& object) {
        // The zero-score review reads the same object's sensor timings.
        const training::SensorTimings timings = training::parseSensorTimings(object);
        promise(!timings.t || std::isfinite(*timings.t), "a sensor temperature is not finite");
        intake.handleTargetShot(lane, object);
    };
    handlers.sensorReject = [](int, const Json& object) {
        const range::SensorReject reject = range::readSensorReject(object);
        promise(!reject.missing.isEmpty(), "a reject names no missing sensor");
    };
    handlers.displayRelay = [](const QString&, int, const Json&) {};
    const range::TargetMessageRouter router(handlers);
    range::TargetFrameReader reader;

    // One read: the size limit is checked before routing, and all objects of the read share one
    // intake batch. The try block sits inside the loop, so an object that fails to parse does not
    // stop those behind it.
    const auto feed = [&](const QByteArray& bytes) {
        const range::TargetFrameReader::Result framed = reader.appendBytes(bytes);
        promise(reader.pendingSize() <= range::TargetFrameReader::kBufferLimit,
            "more than 10,000 characters wait after a read");
        intake.beginBatch();
        for (const range::FramedObject& object : framed.objects) {
            try {
                const Json value = parseJson(object.text);
                if (value.is_object()) {
                    router.route(QStringLiteral("127.0.0.2"), 1, value, object.relayMark);
                }
            } catch (const std::exception&) {
                // The receive path logs and goes on with the next object.
            }
        }
        intake.endBatch();
    };

    QList<std::tuple<qint64, double, double>> expected;
    int sentinels = 0;
    qsizetype from = 0;
    // The comparison includes the end, so empty input still makes one empty read, and so does a
    // separator in last place.
    while (from <= input.size()) {
        qsizetype to = input.indexOf(kPieceSeparator, from);
        if (to < 0) {
            to = input.size();
        }
        feed(input.sliced(from, to - from).toByteArray());
        // Inside an open object the sentinel's bytes would become part of that object, and its
        // loss would prove nothing.
        if (!reader.insideObject()) {
            const int k = sentinels++;
            const std::tuple<qint64, double, double> key { kSentinelBaseMs + k, 100 + k + 0.25, 7.5 };
            // A sentinel the input already placed on the lane is a duplicate, rightly skipped.
            if (taken.count(key) == 0) {
                // Looked up before the sentinel is fed, because afterwards its own shot could be
                // the one found.
                expected.append(key);
            }
            feed(sentinelLine(k));
        }
        from = to + 1;
    }
    // A shot delivered through the event loop has to arrive before the counts are judged.
    QCoreApplication::processEvents();
    for (const auto& key : expected) {
        promise(taken.count(key) == 1, "a valid shot after a complete object was not taken exactly once");
    }
    // Going on from upper_bound skips all equal copies, so each distinct shot is counted once.
    for (auto it = taken.begin(); it != taken.end(); it = taken.upper_bound(*it)) {
        promise(taken.count(*it) == 1, "one shot was taken twice");
    }
    const range::LaneState* lane = lanes.lanePointer(1);
    promise(lane != nullptr && lane->matchShotCount == static_cast<qint64>(lane->matchShots.size()),
        "the lane's shot count and list differ");
}

} // namespace tarvex::fuzz
