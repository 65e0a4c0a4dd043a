/*
 * Tries the same bytes on two readers, the stage list as text and the race result as parsed JSON.
 * Whatever a reader accepts is written out and read again; a refusal by one does not keep the
 * other from running.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "modes/records/shadow_finals_result.h"

namespace tarvex::fuzz
{

// The stored stage list of a filed race and the published result of a lane race, as text.
void shadowResults(QByteArrayView input)
{
    // Malformed UTF-8 turns into replacement characters here instead of ending the run.
    const QString text = QString::fromUtf8(input);
    if (const auto stages = mode_records::shadowStageResultsFromJson(text)) {
        // Only presence and length are compared for the list.
        const auto again = mode_records::shadowStageResultsFromJson(mode_records::shadowStageResultsJson(*stages));
        promise(again.has_value() && again->size() == stages->size(), "a stage list does not read back");
    }
    // With exceptions off, malformed text gives a discarded value, which fromJson then has to cope
    // with.
    const Json map = Json::parse(input.begin(), input.end(), nullptr, false);
    if (const auto result = mode_records::ShadowFinalsResult::fromJson(map)) {
        promise(result->userStageShots.size() >= mode_records::kShadowStageCount
                && result->opponentStageShots.size() >= mode_records::kShadowStageCount,
            "a result without its nine stage lists");
        const auto again = mode_records::ShadowFinalsResult::fromJson(result->toJson());
        promise(again.has_value() && again->stageResults == result->stageResults
                && again->opponent == result->opponent,
            "a result does not read back");
    }
}

} // namespace tarvex::fuzz
