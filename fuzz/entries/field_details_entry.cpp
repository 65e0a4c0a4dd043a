/*
 * Reads a stored detail text and offers the decoded map to the result readers of three modes in
 * turn. A reader may decline the map, but a result it does give must survive being written to
 * text, decoded and read again.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "modes/field/field_details.h"

namespace tarvex::fuzz
{

namespace
{

// Takes one mode's writer and reader, so the same check serves results of different types; an
// empty result means the reader declined and ends the check.
template <typename Result, typename Write, typename Read>
void fieldDetailReadsBack(const std::optional<Result>& result, Write write, Read read, const char* mode)
{
    if (!result) {
        return;
    }
    const std::optional<Json> again = field::decodeFieldDetail(jsonText(write(*result)));
    const std::string what = std::string("a ") + mode + " detail does not read back equal";
    // Both sides are optionals, so a second reading that gives nothing fails the comparison as
    // well as one with a changed value.
    promise(again.has_value() && read(*again) == result, what.c_str());
}

} // namespace

// A stored history detail of the three field modes, as text: each reader takes it or gives none.
void fieldDetails(QByteArrayView input)
{
    const std::optional<Json> map = field::decodeFieldDetail(QString::fromUtf8(input));
    if (!map) {
        return;
    }
    fieldDetailReadsBack(field::rankMeResultFromDetail(*map), &field::rankMeResultToDetail,
        &field::rankMeResultFromDetail, "Zive Da");
    fieldDetailReadsBack(field::champSimResultFromDetail(*map), &field::champSimResultToDetail,
        &field::champSimResultFromDetail, "Championship Sim");
    fieldDetailReadsBack(field::txFinalsResultFromDetail(*map), &field::txFinalsResultToDetail,
        &field::txFinalsResultFromDetail, "TX Finals");
}

} // namespace tarvex::fuzz
