#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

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

// The hidden hardware-troubleshooting tools. Unlocking is counted against a
// limit of three attempts an hour (kept in the preference store across runs)
// and written to the feature_activation_log table; the unlocked state itself
// lives only for the run.
class AdvancedFeaturesService : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxAttempts = 3;
    static constexpr qint64 kAttemptWindowMs = 60 * 60 * 1000;

    static constexpr const char* kUnlockedKey = "advanced_features_unlocked";
    static constexpr const char* kUnlockTimeKey = "advanced_features_unlock_time";
    static constexpr const char* kAttemptsKey = "advanced_features_attempts";
    static constexpr const char* kLastAttemptKey = "advanced_features_last_attempt";

    using DatabaseSource = std::function<QCoro::Task<storage::Database*>()>;
    // Milliseconds since the Unix epoch.
    using Clock = std::function<qint64()>;

    // An empty store path means the application's preference file; without a
    // database source the audit row cannot be written (logged like any failed write).
    explicit AdvancedFeaturesService(const QString& preferenceFile = {}, DatabaseSource database = {},
        Clock clock = {}, QObject* parent = nullptr);
    ~AdvancedFeaturesService() override;

    bool isUnlocked() const { return m_unlocked; }
    std::optional<QDateTime> unlockTime() const { return m_unlockTime; }

    // False while unlocked, after three attempts within the hour, and when the
    // store cannot be read.
    QCoro::Task<bool> canAttemptUnlock();
    // 0..3; 0 when the store cannot be read.
    QCoro::Task<int> remainingUnlockAttempts();
    // Counts one attempt; errors are logged, never raised.
    QCoro::Task<void> recordUnlockAttempt();
    // Writes the audit row; errors are logged, never raised.
    QCoro::Task<void> logFeatureActivation();
    // True when unlocked afterwards; false when refused or failed (logged).
    QCoro::Task<bool> unlockAdvancedFeatures();

Q_SIGNALS:
    void unlockedChanged(bool unlocked);
    void unlockTimeChanged(std::optional<QDateTime> time);

private:
    qint64 now() const;
    // Throws when the store reports an error.
    void checkStore();

    std::unique_ptr<PreferenceStore> m_store;
    DatabaseSource m_database;
    Clock m_clock;
    bool m_unlocked = false;
    std::optional<QDateTime> m_unlockTime;
};

} // namespace tarvex::shell
