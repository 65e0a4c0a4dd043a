/*
 * Parses the input as one JSON object and offers it as a stored row to the shot, session metadata
 * and session readers. Shots that decode are gathered in one series, which then goes into the
 * session read, so the session is written out with shots from the same input. The two helpers turn
 * an exception a reader may not raise into a PropertyViolation.
 */
#include "fuzz_entries.h"
#include "input_text.h"
#include "property_violation.h"

#include "target/reply_parser.h"
#include "training/record_error.h"
#include "training/session.h"
#include "training/session_metadata.h"
#include "training/shot_row_decoders.h"

namespace tarvex::fuzz
{

namespace
{

// Only RecordError may leave a reader that "raises RecordError"; a reader that never throws must not.
template <typename Read> void readsOrRaisesRecordError(Read read, const char* broken)
{
    // Handlers are tried in order: a RecordError ends quietly at the first, before the wider one
    // can make a violation of it.
    try {
        read();
    } catch (const training::RecordError&) {
    } catch (const std::exception&) {
        throw PropertyViolation(QString::fromUtf8(broken));
    }
}

template <typename Read> void neverThrows(Read read, const char* broken)
{
    try {
        read();
    } catch (const std::exception&) {
        throw PropertyViolation(QString::fromUtf8(broken));
    }
}

} // namespace

void shotRows(QByteArrayView input)
{
    const std::optional<QString> text = strictUtf8(input);
    if (!text) {
        return;
    }
    // The reply reader keeps 1e999 as an infinity, as a REAL column may hold one.
    const Json row = target::parseReply(*text);
    if (!row.is_object()) {
        return;
    }

    training::Series series;
    // Three variants by two types give six reads. Each has its own guard, so a refusal by the
    // strict variant, say, leaves the others to run.
    for (const auto variant : { training::ShotRowVariant::tolerant, training::ShotRowVariant::lenient,
             training::ShotRowVariant::strict }) {
        for (const auto type : { training::ShotType::match, training::ShotType::sighting }) {
            readsOrRaisesRecordError(
                [&] {
                    // The append comes after the decode, so a refused row adds nothing. With the
                    // fromMap shot below, the series holds at most four match and three sighting
                    // shots.
                    const training::Shot shot = training::decodeShotRow(row, type, variant, true);
                    (type == training::ShotType::match ? series.shots : series.sightingShots).append(shot);
                },
                "a shot row reader raised something other than RecordError");
        }
    }
    neverThrows([&] { series.shots.append(training::Shot::fromMap(row)); }, "Shot::fromMap threw");
    neverThrows([&] { training::SessionMetadata::fromMap(row); }, "SessionMetadata::fromMap threw");
    readsOrRaisesRecordError(
        [&] {
            // The writers run under the same guard as the reader, so any exception from them other
            // than RecordError is a violation as well.
            const training::Session session = training::Session::fromMap(row, { series });
            // What was read must be writable again.
            (void)session.toMap();
            (void)session.toTransferMap();
        },
        "a session row reader raised something other than RecordError");
}

} // namespace tarvex::fuzz
