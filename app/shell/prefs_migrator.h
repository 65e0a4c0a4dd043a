#pragma once

#include <QMap>
#include <QString>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::storage
{
class Database;
}

namespace tarvex::shell
{

enum class RenameOutcome { written, noTrainingValue, skippedProWins, typeMismatch };
enum class PrefsValueKind { boolValue, stringValue };

struct AccountLinksResult {
    int inserted = 0;
    int skipped = 0;
    bool malformed = false;
};

struct PrefsMigrationReport {
    QMap<QString, QString> renamed;
    QMap<QString, QString> skippedProWins;
    QMap<QString, QString> typeMismatches;
    int accountLinksInserted = 0;
    bool accountLinksMalformed = false;
};

// Carries the older training edition's machine-local settings over: six renamed keys (this
// edition's value wins where it has one) and the account links, which become rows of
// `account_player_link`. Only copies; a second run writes nothing. Logs to the start-up trace.
class PrefsMigrator
{
public:
    explicit PrefsMigrator(PreferenceStore& store);

    // Errors of the store or the database reach the caller.
    PrefsMigrationReport migratePreferences(storage::Database& db);

    RenameOutcome renameKey(const QString& oldKey, const QString& newKey, PrefsValueKind kind);
    AccountLinksResult translateAccountLinks(storage::Database& db);

private:
    PreferenceStore& m_store;
};

} // namespace tarvex::shell
