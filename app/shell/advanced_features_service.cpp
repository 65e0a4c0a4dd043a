/*
 * Grants the unlock for the current run, limits how often it can be tried and keeps an audit
 * trail. The attempt count and the time of the last attempt live in the preference store, so the
 * limit survives a restart. unlockAdvancedFeatures drives the rest: it asks canAttemptUnlock,
 * counts the attempt, stores the unlock, announces it by signals and then writes the audit row.
 * The object may be destroyed during a co_await, so a QPointer is tested before members are used
 * again.
 */
#include "shell/advanced_features_service.h"

#include "platform/app_logger.h"
#include "platform/json.h"
#include "platform/preference_store.h"
#include "storage/database.h"
#include "storage/database_exception.h"
#include "platform/error_text.h"

#include <QPointer>

#include <stdexcept>

namespace tarvex::shell
{

namespace
{

const QString kAdvancedFeaturesServiceTag = QStringLiteral("AdvancedFeatures");

void log(const QString& message, LogLevel level = LogLevel::info, std::optional<QString> error = {})
{
    AppLogger::log(message, kAdvancedFeaturesServiceTag, level, std::move(error));
}

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

AdvancedFeaturesService::AdvancedFeaturesService(
    const QString& preferenceFile, DatabaseSource database, Clock clock, QObject* parent)
    : QObject(parent)
    , m_store(std::make_unique<PreferenceStore>(preferenceFile))
    , m_database(std::move(database))
    , m_clock(std::move(clock))
{
    // Empty sources are replaced so that later code can call them without a test. The substitute
    // database source throws when awaited, which logFeatureActivation catches and logs; its
    // co_return is never reached but makes the lambda a coroutine.
    if (!m_database) {
        m_database = []() -> QCoro::Task<storage::Database*> {
            throw storage::DatabaseException(QStringLiteral("No database was handed to the advanced features"));
            co_return nullptr;
        };
    }
    if (!m_clock) {
        m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    }
}

// Defined here because deleting through the unique_ptr needs the complete PreferenceStore type,
// which the header only forward-declares.
AdvancedFeaturesService::~AdvancedFeaturesService() = default;

qint64 AdvancedFeaturesService::now() const
{
    return m_clock();
}

// Called before reads, so that a broken store raises an error instead of passing for zero
// attempts, and after writes, so that a failed write is noticed.
void AdvancedFeaturesService::checkStore()
{
    if (!m_store->sync()) {
        throw std::runtime_error(
            "the preference store could not be read or written: " + m_store->filePath().toStdString());
    }
}

QCoro::Task<bool> AdvancedFeaturesService::canAttemptUnlock()
{
    if (m_unlocked) {
        co_return false;
    }
    try {
        checkStore();
        const int attempts = m_store->getInt(key(kAttemptsKey), 0);
        if (m_store->contains(key(kLastAttemptKey))) {
            const qint64 last = m_store->getInt64(key(kLastAttemptKey), 0);
            // The hour runs from the last attempt, not the first. With 3 attempts and the last one
            // at time 0, a call at 3,599,999 ms is refused; at 3,600,000 ms the count goes back to
            // 0 and the attempt is allowed.
            if (now() - last >= kAttemptWindowMs) {
                m_store->setInt(key(kAttemptsKey), 0);
                checkStore();
                co_return true;
            }
        }
        co_return attempts < kMaxAttempts;
    } catch (const std::exception& e) {
        log(QStringLiteral("Error checking unlock attempts: ") + errorText(e), LogLevel::error);
        co_return false;
    }
}

QCoro::Task<int> AdvancedFeaturesService::remainingUnlockAttempts()
{
    try {
        checkStore();
        const int attempts = m_store->getInt(key(kAttemptsKey), 0);
        // Stays in range whatever number is stored: 5 attempts give -2, which becomes 0, and -1
        // gives 4, which becomes 3.
        co_return qBound(0, kMaxAttempts - attempts, kMaxAttempts);
    } catch (const std::exception&) {
        co_return 0;
    }
}

QCoro::Task<void> AdvancedFeaturesService::recordUnlockAttempt()
{
    try {
        checkStore();
        const int attempts = m_store->getInt(key(kAttemptsKey), 0) + 1;
        m_store->setInt(key(kAttemptsKey), attempts);
        // canAttemptUnlock needs this time to let the limit expire; without the key a full count
        // would stay full.
        m_store->setInt64(key(kLastAttemptKey), now());
        checkStore();
        log(QStringLiteral("Unlock attempt recorded - Total attempts: ") + QString::number(attempts));
    } catch (const std::exception& e) {
        log(QStringLiteral("Error recording unlock attempt: ") + errorText(e), LogLevel::error);
    }
    co_return;
}

QCoro::Task<void> AdvancedFeaturesService::logFeatureActivation()
{
    QPointer<AdvancedFeaturesService> self(this);
    try {
        storage::Database* db = co_await m_database();
        if (!self) {
            co_return;
        }
        if (db == nullptr) {
            throw std::runtime_error("no database");
        }
        db->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS feature_activation_log ("
                                   "id TEXT PRIMARY KEY, "
                                   "feature_name TEXT NOT NULL, "
                                   "player_id TEXT, "
                                   "activation_type TEXT NOT NULL, "
                                   "timestamp INTEGER NOT NULL, "
                                   "reason TEXT, "
                                   "device_id TEXT)"));
        const qint64 at = now();
        Json row = Json::object();
        row["id"] = QString::number(at);
        row["feature_name"] = "shot_correction_system";
        row["player_id"] = nullptr;
        row["activation_type"] = "app_unlock";
        row["timestamp"] = at;
        row["reason"] = "LED long-press activation";
        row["device_id"] = nullptr;
        db->insert(QStringLiteral("feature_activation_log"), row);
        log(QStringLiteral("Activation logged to database"));
    } catch (const std::exception& e) {
        log(QStringLiteral("Failed to log activation: ") + errorText(e), LogLevel::warning);
    }
}

QCoro::Task<bool> AdvancedFeaturesService::unlockAdvancedFeatures()
{
    QPointer<AdvancedFeaturesService> self(this);
    try {
        if (m_unlocked) {
            log(QStringLiteral("Advanced features already unlocked"));
            co_return true;
        }
        if (!co_await canAttemptUnlock()) {
            if (!self) {
                co_return false;
            }
            const int remaining = co_await remainingUnlockAttempts();
            if (self) {
                log(QStringLiteral("Unlock blocked by rate limiting - Attempts remaining: ")
                        + QString::number(remaining),
                    LogLevel::warning);
            }
            co_return false;
        }
        if (!self) {
            co_return false;
        }
        // Counted before the unlock is stored, so a try that fails further down uses up an attempt
        // too.
        co_await recordUnlockAttempt();
        if (!self) {
            co_return false;
        }

        const qint64 at = now();
        m_store->setBool(key(kUnlockedKey), true);
        m_store->setInt64(key(kUnlockTimeKey), at);
        checkStore();

        // Members change and signals go out only once checkStore has accepted the writes; an
        // exception there leaves the service locked.
        m_unlocked = true;
        m_unlockTime = QDateTime::fromMSecsSinceEpoch(at);
        Q_EMIT unlockedChanged(true);
        Q_EMIT unlockTimeChanged(m_unlockTime);

        // A failed audit row does not undo the unlock, because logFeatureActivation catches its
        // own errors.
        co_await logFeatureActivation();
        if (self) {
            log(QStringLiteral("✅ Advanced features unlocked successfully"));
        }
        co_return true;
    } catch (const std::exception& e) {
        const QString error = errorText(e);
        log(QStringLiteral("Failed to unlock advanced features: ") + error, LogLevel::error, error);
        co_return false;
    }
}

} // namespace tarvex::shell

#include "moc_advanced_features_service.cpp"
