#include "fuzz_entries.h"
#include "input_text.h"
#include "property_violation.h"

#include "analysis/records/player_performance_rag.h"

namespace tarvex::fuzz
{

// A performance-record row whose six JSON columns all hold the input: read, written back and read
// again, it must stay the same, or every update would lose or change a stored figure.
void ragRows(QByteArrayView input)
{
    const std::optional<QString> stored = strictUtf8(input);
    if (!stored) {
        return;
    }
    Json row = Json::object();
    row["player_id"] = "p";
    row["event_type"] = "airPistol10m";
    row["match_mode"] = "match60";
    for (const char* column : { "universal_stats", "mode_stats", "recent_sessions", "lifetime_stats",
             "expected_target", "milestones" }) {
        row[column] = stored->toStdString();
    }
    const analysis::PlayerPerformanceRag first = analysis::ragFromMap(row);
    const Json written = analysis::ragToMap(first);
    const analysis::PlayerPerformanceRag second = analysis::ragFromMap(written);
    promise(second == first, "a performance record reads back different after it was written");
    promise(analysis::ragToMap(second) == written, "a performance record changes when written back");
}

} // namespace tarvex::fuzz
