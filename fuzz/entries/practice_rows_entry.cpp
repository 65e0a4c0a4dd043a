/*
 * Reads one JSON text as a practice template row, as a session group row and as a template
 * configuration. Each reader may refuse it, but only with std::runtime_error; another exception
 * type is reported as a violation. For the two record types, what was read is also written and
 * read again.
 */
#include "fuzz_entries.h"
#include "input_text.h"
#include "property_violation.h"

#include "range/lane_tools/practice_session_group.h"
#include "range/lane_tools/practice_template_service.h"

#include <stdexcept>

namespace tarvex::fuzz
{

namespace
{

// A row reader either refuses the row with std::runtime_error or reads a record whose map reads back
// to the same map.
template <typename Record> void practiceRowReadsBack(const Json& row, const char* name)
{
    Json written;
    try {
        // The row itself is not compared with the result, since reading may drop or fill in
        // fields. This first written map is the baseline for the second pass.
        written = Record::fromMap(row).toMap();
    } catch (const std::runtime_error&) {
        return;
    } catch (const std::exception&) {
        throw PropertyViolation(
            QStringLiteral("%1 raised something other than runtime_error").arg(QString::fromLatin1(name)));
    }
    try {
        if (Record::fromMap(written).toMap() != written) {
            throw PropertyViolation(
                QStringLiteral("%1 did not read back what it wrote").arg(QString::fromLatin1(name)));
        }
    } catch (const std::runtime_error& e) {
        // Refusal was allowed for the input, but not for a map the record has just produced.
        throw PropertyViolation(QStringLiteral("%1 refused its own map: %2")
                                    .arg(QString::fromLatin1(name), QString::fromUtf8(e.what())));
    }
}

} // namespace

void practiceRows(QByteArrayView input)
{
    const std::optional<QString> text = strictUtf8(input);
    if (!text) {
        return;
    }
    const Json row = parseJson(*text);
    // Only text that is not JSON stops here; a bare number or a list still goes to the readers,
    // which must cope with it.
    if (row.is_discarded()) {
        return;
    }
    practiceRowReadsBack<range::PracticeTemplate>(row, "PracticeTemplate::fromMap");
    practiceRowReadsBack<range::PracticeSessionGroup>(row, "PracticeSessionGroup::fromMap");
    // This parser takes the raw text and not the parsed row, and its result is unused: only the
    // kind of exception matters.
    try {
        (void)range::parseTemplateConfigJson(*text);
    } catch (const std::runtime_error&) {
    } catch (const std::exception&) {
        throw PropertyViolation(
            QStringLiteral("parseTemplateConfigJson raised something other than runtime_error"));
    }
}

} // namespace tarvex::fuzz
