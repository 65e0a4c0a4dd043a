#pragma once

#include "shell/migration_boot_result.h"
#include "storage/migration_vocabulary.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::shell
{

enum class MigrationUiStage { working, failure, quarantine };
enum class MigrationUserAction { retry, continueWithoutMigrating, acknowledge };

// The state the migration screens show while the boot gate works or waits for the user's answer.
// Each showFailure or showQuarantine opens one decision; the first answer closes it, later ones are
// ignored.
class MigrationUiController : public QObject
{
    Q_OBJECT

public:
    // share: true when the report was shared, false when it went to the clipboard; throws on failure.
    explicit MigrationUiController(std::function<bool(const QString&)> share = {}, QObject* parent = nullptr);

    MigrationUiStage stage() const { return m_stage; }
    storage::MigrationProgress progress() const { return m_progress; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    bool canRetry() const { return m_canRetry; }
    bool canContinue() const { return m_canContinue; }
    std::optional<QString> preservedPath() const { return m_preservedPath; }
    QString diagnosticsReport() const { return m_diagnosticsReport; }
    std::optional<QString> shareFeedback() const { return m_shareFeedback; }
    bool resolved() const { return m_resolved; }
    bool disposed() const { return m_disposed; }
    bool hasPendingDecision() const { return m_pending; }

    void setProgress(const storage::MigrationProgress& progress);
    void showWorking();
    void showFailure(const MigrationBootResult& result);
    void showQuarantine(const MigrationBootResult& result);
    // Throws std::logic_error when no decision screen is showing.
    QCoro::Task<MigrationUserAction> awaitAction();
    void resolveAction(MigrationUserAction action);
    void shareDiagnostics();
    void dispose();

Q_SIGNALS:
    void changed();
    void actionResolved(tarvex::shell::MigrationUserAction action);

private:
    void notify();

    std::function<bool(const QString&)> m_share;
    MigrationUiStage m_stage = MigrationUiStage::working;
    storage::MigrationProgress m_progress;
    std::optional<QString> m_errorMessage;
    bool m_canRetry = false;
    bool m_canContinue = false;
    std::optional<QString> m_preservedPath;
    QString m_diagnosticsReport;
    std::optional<QString> m_shareFeedback;
    bool m_resolved = false;
    bool m_pending = false;
    std::optional<MigrationUserAction> m_answer;
    bool m_disposed = false;
};

} // namespace tarvex::shell
