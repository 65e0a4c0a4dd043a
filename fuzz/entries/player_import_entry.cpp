#include "fuzz_entries.h"
#include "input_text.h"
#include "property_violation.h"

#include "platform/json.h"
#include "players/athlete_results.h"
#include "players/biometric_rows.h"
#include "players/player_bundle_codec.h"
#include "players/player_file_names.h"
#include "training/session.h"

#include <stdexcept>

namespace tarvex::fuzz
{

void playerImport(QByteArrayView input)
{
    const std::optional<QString> text = strictUtf8(input);
    if (!text) {
        return;
    }
    try {
        // As the import reads a file: past any of its bounds, the file fails as a whole.
        Json document = players::PlayerBundleCodec::parseFileText(input.toByteArray());
        if (players::isAthleteResultsDocument(document)) {
            document = players::convertAthleteResults(document);
            promise(
                document.is_object() && document["sessions"].is_array(), "a converted document has sessions");
        }
        const players::PlayerBundle bundle
            = players::PlayerBundleCodec::decodePlayerBundle(document, [](const QString&, const QString&) {});
        promise(players::isSafeRecordId(bundle.player.id), "a decoded player id names no path");
        for (const training::Session& session : bundle.sessions) {
            promise(players::isSafeRecordId(session.id), "a decoded session id names no path");
            promise(session.playerId == bundle.player.id, "a decoded session belongs to the decoded player");
            promise(
                session.status != QLatin1String("completed"), "an imported finished session reads complete");
        }
        for (auto it = bundle.biometrics.cbegin(); it != bundle.biometrics.cend(); ++it) {
            try {
                players::biometricSectionToRows(it.value(), it.key());
            } catch (const std::runtime_error&) {
                // A value of the wrong kind: the import skips that session's streams.
            }
        }
    } catch (const PropertyViolation&) {
        throw;
    } catch (const std::runtime_error&) {
        // A file that fails as a whole gets its "Error: " message.
    } catch (const std::exception& e) {
        throw PropertyViolation(
            QStringLiteral("the import decoder raised an unexpected error: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace tarvex::fuzz
