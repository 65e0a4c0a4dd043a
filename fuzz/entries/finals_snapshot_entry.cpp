/*
 * Reads a finals session snapshot and, if it is accepted, proves that it can be written and read
 * again without loss. Text that is not strict UTF-8 or that raises RecordError ends the run
 * quietly.
 */
#include "fuzz_entries.h"
#include "input_text.h"
#include "property_violation.h"

#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_snapshot.h"
#include "training/record_error.h"

namespace tarvex::fuzz
{

void finalsSnapshot(QByteArrayView input)
{
    const std::optional<QString> text = strictUtf8(input);
    if (!text) {
        return;
    }
    finals::FinalsSessionSnapshot read;
    // The two try blocks judge RecordError differently: here it refuses outside input, while in
    // the second the text is the program's own and a refusal is a violation.
    try {
        read = finals::readSessionSnapshot(*text);
    } catch (const training::RecordError&) {
        return;
    } catch (const std::exception& e) {
        throw PropertyViolation(
            QStringLiteral("the snapshot reader raised something other than RecordError: ")
            + QString::fromUtf8(e.what()));
    }
    try {
        // Both forms: the session snapshot as written, and its engine part as the bare older form.
        const QString written = finals::sessionSnapshotText(read);
        if (!(finals::readSessionSnapshot(written) == read)) {
            throw PropertyViolation(QStringLiteral("a snapshot did not read back equal"));
        }
        const finals::FinalsSessionSnapshot bare
            = finals::readSessionSnapshot(finals::engineStateText(written));
        // The bare form carries the engine alone, so the countdown and the awaited confirmation
        // must come back unset even when the first snapshot had them.
        if (!(bare.engine == read.engine) || bare.countdownRemaining || bare.awaitingConfirm) {
            throw PropertyViolation(QStringLiteral("the bare engine state did not read back equal"));
        }
    } catch (const training::RecordError& e) {
        throw PropertyViolation(QStringLiteral("the reader refused its own snapshot: ") + e.message());
    }
}

} // namespace tarvex::fuzz
