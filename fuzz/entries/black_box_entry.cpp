/*
 * Parses the input line by line as target messages and plays them into two consumers. The first is
 * a practice session on lane 1, whose recovered shots come back through a hook that checks their
 * coordinates. The second is the reconciliation with a target, where the first two messages serve
 * as the answers.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "platform/preference_store.h"
#include "range/controller/lane_manager.h"
#include "range/controller/practice_black_boxes.h"
#include "target/reply_parser.h"
#include "target/target_black_box.h"

#include <QTemporaryDir>

#include <cmath>

namespace tarvex::fuzz
{

namespace
{

// The reply is a by-value parameter, so the coroutine keeps its own copy, and it finishes without
// waiting for anything.
QCoro::Task<std::optional<Json>> scriptedReply(std::optional<Json> reply)
{
    co_return reply;
}

} // namespace

void blackBox(QByteArrayView input)
{
    QList<Json> messages;
    for (const QByteArrayView line : QByteArray(input.data(), input.size()).split('\n')) {
        const Json message = target::parseReply(line);
        if (!message.is_discarded()) {
            messages.append(message);
        }
    }

    // Every message of the target through a practice lane's session into the lane's shot intake.
    QTemporaryDir home;
    // The directory is declared before the store that uses a file in it, so it is removed after
    // the store is gone.
    PreferenceStore preferences(home.filePath(QStringLiteral("prefs.ini")));
    range::LaneManager lanes;
    lanes.addOrUpdateLane(1, QStringLiteral("127.0.0.1"));
    players::Player shooter;
    shooter.id = QStringLiteral("p1");
    shooter.name = QStringLiteral("Shooter");
    lanes.configureLane(1, shooter, training::EventType::airRifle10m, range::SessionType::match60,
        range::RuleSet::issf, true);
    range::PracticeBlackBoxHooks hooks;
    hooks.sendToLane = [](int, const Json&) { return true; };
    hooks.addShotToLane = [](int, const training::Shot& shot, const Json&, bool) {
        promise(
            std::isfinite(shot.x) && std::isfinite(shot.y), "a recovered shot with a non-finite coordinate");
    };
    hooks.competitionMode = [] { return false; };
    // A fixed clock keeps a run repeatable for the same input.
    hooks.nowMs = [] { return qint64(1765000000000); };
    range::PracticeBlackBoxes practice(lanes, preferences, hooks);
    practice.startPracticeBlackBox(1, training::MatchPhase::sighting);
    for (const Json& message : messages) {
        practice.offer(1, message);
    }
    practice.disposePracticeBlackBoxes();

    // The first two messages as the replies to a count check and to the shots request.
    std::optional<Json> check = messages.isEmpty() ? std::nullopt : std::optional<Json>(messages[0]);
    // With fewer than two messages the shots request gets no answer, a case the reconciliation
    // must also finish.
    std::optional<Json> shots = messages.size() < 2 ? std::nullopt : std::optional<Json>(messages[1]);
    std::optional<target::ReconcileResult> result;
    auto exchange = [&check, &shots](Json, QString name, int) {
        return scriptedReply(name == QStringLiteral("COMP_CHECK") ? check : shots);
    };
    // The closure is a named local because its coroutine uses the captures through it; a temporary
    // closure would be gone if the coroutine were ever resumed later.
    auto reconcile = [&]() -> QCoro::Task<> { result = co_await target::reconcileTarget(10, 3, exchange); };
    reconcile();
    // No event loop runs here, so the result must be set by the time reconcile() returns.
    promise(result.has_value(), "a count check with answers at hand did not finish");
    promise(!result->synced || (result->espMatch == 0 && result->missing.isEmpty()),
        "a synced check with counts");
}

} // namespace tarvex::fuzz
