#include "fuzz_entries.h"
#include "property_violation.h"

#include "modes/records/academy_history_row.h"
#include "modes/records/shadow_match_result.h"

namespace tarvex::fuzz
{

// A stored Academy history detail text of a Vidovu Rizod, read by its strict reader.
void modeHistoryDetails(QByteArrayView input)
{
    const QString text = QString::fromUtf8(input);
    const auto result = mode_records::shadowMatchResultFromDetailJson(text);
    if (!result) {
        return;
    }
    const auto again = mode_records::shadowMatchResultFromDetailJson(
        QString::fromStdString(mode_records::shadowMatchDetailMap(*result).dump()));
    promise(again.has_value() && again->opponent == result->opponent && again->userSeries == result->userSeries
            && again->totalShots == result->totalShots,
        "a detail does not read back");
}

} // namespace tarvex::fuzz
