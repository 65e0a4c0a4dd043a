/*
 * Offers one JSON row to the readers of the competition records and checks each against its own
 * writer. A row may be refused, but only with RecordError; a row that is read must give a map that
 * the same reader accepts and the writer repeats. A refusal ends just that reader's check, so the
 * next ones still get the row.
 */
#include "fuzz_entries.h"
#include "input_text.h"
#include "property_violation.h"

#include "competition/competition_records.h"
#include "training/record_error.h"

namespace tarvex::fuzz
{

namespace
{

// A reader either raises RecordError or gives a record that writes and reads back the same.
template <typename Record>
void readsBackWhatItWrites(
    const Json& row, Record (*from)(const Json&), Json (*to)(const Record&), const char* name)
{
    // Declared outside the try because the second pass reads it back.
    Json written;
    try {
        written = to(from(row));
    } catch (const training::RecordError&) {
        return;
    } catch (const std::exception&) {
        throw PropertyViolation(
            QStringLiteral("%1 raised something other than RecordError").arg(QString::fromLatin1(name)));
    }
    try {
        // The two written maps are compared, not the map and the row, since reading may normalise
        // or drop parts of the input.
        if (to(from(written)) != written) {
            throw PropertyViolation(
                QStringLiteral("%1 did not read back what it wrote").arg(QString::fromLatin1(name)));
        }
    } catch (const training::RecordError& e) {
        // A refusal was allowed for the foreign row but not here, where the reader gets its own
        // writer's output.
        throw PropertyViolation(
            QStringLiteral("%1 refused its own map: %2").arg(QString::fromLatin1(name), e.message()));
    }
}

} // namespace

void competitionRecords(QByteArrayView input)
{
    const std::optional<QString> text = strictUtf8(input);
    if (!text) {
        return;
    }
    const Json row = parseJson(*text);
    if (row.is_discarded()) {
        return;
    }
    readsBackWhatItWrites(
        row, competition::competitionFromMap, competition::competitionToMap, "competitionFromMap");
    readsBackWhatItWrites(
        row, competition::compEventFromMap, competition::compEventToMap, "compEventFromMap");
    readsBackWhatItWrites(
        row, competition::compPlayerFromMap, competition::compPlayerToMap, "compPlayerFromMap");
    readsBackWhatItWrites(
        row, competition::registrationFromMap, competition::registrationToMap, "registrationFromMap");
    readsBackWhatItWrites(
        row, competition::relayGroupFromMap, competition::relayGroupToMap, "relayGroupFromMap");
    readsBackWhatItWrites(row, competition::relayFromMap, competition::relayToMap, "relayFromMap");
    readsBackWhatItWrites(
        row, competition::assignmentFromMap, competition::assignmentToMap, "assignmentFromMap");
    readsBackWhatItWrites(row, competition::compShotFromMap, competition::compShotToMap, "compShotFromMap");
    // A row that is not an object goes in whole, because value() needs an object. This reader has
    // no permitted error: anything thrown is a violation.
    try {
        (void)competition::decodeNameList(row.is_object() ? row.value("rangeOfficers", Json()) : row);
    } catch (const std::exception&) {
        throw PropertyViolation(QStringLiteral("decodeNameList threw"));
    }
}

} // namespace tarvex::fuzz
