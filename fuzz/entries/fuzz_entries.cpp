/*
 * Turns an entry's text name into its function, through one fixed table that pairs the two. The
 * caller looks a name up once and then calls the pointer with as many inputs as it likes.
 */
#include "fuzz_entries.h"

#include <utility>

namespace tarvex::fuzz
{

Entry entryNamed(const QString& name)
{
    // Built on the first call and kept for the life of the program. A new entry needs its
    // declaration in the header and a row here; without the row it still compiles, but its name
    // gives a null pointer.
    static const std::pair<const char*, Entry> entries[] = {
        { "target_framing", &targetFraming },
        { "shot_report", &shotReport },
        { "echo_lines", &echoLines },
        { "message_codec", &messageCodec },
        { "method_codec", &methodCodec },
        { "pref_blob", &prefBlob },
        { "rag_rows", &ragRows },
        { "data_pack", &dataPack },
        { "shot_rows", &shotRows },
        { "player_import", &playerImport },
        { "range_intake", &rangeIntake },
        { "display_link", &displayLink },
        { "display_relay", &displayRelay },
        { "migration_state", &migrationState },
        { "training_db", &trainingDb },
        { "competition_records", &competitionRecords },
        { "finals_snapshot", &finalsSnapshot },
        { "lane_display_link", &laneDisplayLink },
        { "lane_picker_text", &lanePickerText },
        { "console_lines", &consoleLines },
        { "firmware_manifest", &firmwareManifest },
        { "black_box", &blackBox },
        { "comp_replies", &compReplies },
        { "practice_rows", &practiceRows },
        { "lane_display_networked", &laneDisplayNetworked },
        { "competition_mirror", &competitionMirror },
        { "exchange_csv", &exchangeCsv },
        { "exchange_xlsx", &exchangeXlsx },
        { "entry_file_check", &entryFileCheck },
        { "schedule_file_check", &scheduleFileCheck },
        { "web_listing", &webListing },
        { "auth_replies", &authReplies },
        { "cloud_documents", &cloudDocuments },
        { "http_replies", &httpReplies },
        { "club_codes", &clubCodes },
        { "competition_file", &competitionFile },
        { "tv_messages", &tvMessages },
        { "usb_sync_meta", &usbSyncMeta },
        { "headband_packets", &headbandPackets },
        { "lane_biometrics", &laneBiometrics },
        { "historical_rows", &historicalRows },
        { "simulation_field", &simulationField },
        { "field_details", &fieldDetails },
        { "shadow_results", &shadowResults },
        { "challenge_rows", &challengeRows },
        { "mode_history_details", &modeHistoryDetails },
    };
    // Searches from the top and returns at the first equal name, so a second row with the same
    // name would never be reached.
    for (const auto& [each, entry] : entries) {
        // The comparison is exact and minds case: "echo_lines" is found, "Echo_Lines" is not.
        if (name == QLatin1String(each)) {
            return entry;
        }
    }
    // Callers have to test for null before they call the result.
    return nullptr;
}

} // namespace tarvex::fuzz
