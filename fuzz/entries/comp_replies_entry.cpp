/*
 * Checks how a target's answers are read when shots are reconciled. One JSON value is used first
 * as the answer to a count check, against three pairs of controller counts, and then as a recorded
 * shot that is converted and scored. Input that is not JSON ends the run early.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "target/comp_reconcile.h"
#include "target/range_shot_parser.h"

#include <cmath>

namespace tarvex::fuzz
{

void compReplies(QByteArrayView input)
{
    const Json reply = parseJson(input.toByteArray());
    if (reply.is_discarded()) {
        return;
    }
    // A count check's answer against a few counts of the controller.
    for (const auto& [appMatch, appSight] :
        { std::pair { 10, 3 }, std::pair { 0, 0 }, std::pair { 60, 9 } }) {
        const target::ReconcileResult check = target::readCheckReply(reply, appMatch, appSight);
        if (check.synced && (check.espMatch != 0 || check.espSight != 0 || !check.missing.isEmpty())) {
            throw PropertyViolation(QStringLiteral("a synced answer carries counts"));
        }
        const std::optional<int> from = target::missingShotsFrom(check, appMatch, appSight);
        // When the controller has at least as many match shots and sighters as the target, there
        // is nothing to fetch.
        if (from && appMatch >= check.espMatch && appSight >= check.espSight) {
            throw PropertyViolation(QStringLiteral("shots asked for from a target that holds no more"));
        }
        // Without a list of missing shots the request starts just after the controller's total: 10
        // and 3 give 14. With a list, the start is not checked here.
        if (from && check.missing.isEmpty() && *from != appMatch + appSight + 1) {
            throw PropertyViolation(QStringLiteral("COMP_SHOTS does not start after the controller's shots"));
        }
    }
    // A Black Box record, as given or inside "CS".
    const Json record = reply.is_object() && reply.contains("CS") ? reply["CS"] : reply;
    if (!record.is_object()) {
        return;
    }
    const Json shot = target::blackBoxShotObject(record);
    if (!shot["x"].is_number() || !shot["y"].is_number() || !shot["shot"].is_number_integer()) {
        throw PropertyViolation(QStringLiteral("a record's shot object lacks its numbers"));
    }
    try {
        const training::Shot parsed
            = target::shotFromJsonWithEventType(shot, training::EventType::airRifle10m, 0);
        // NaN would pass both range comparisons, so finiteness is tested on its own.
        if (!std::isfinite(parsed.decimalScore) || parsed.decimalScore < 0.0 || parsed.decimalScore > 10.9) {
            throw PropertyViolation(QStringLiteral("a recovered shot scores outside 0 to 10.9"));
        }
    } catch (const std::invalid_argument&) {
        // The receive path logs and skips such a record.
    }
}

} // namespace tarvex::fuzz
