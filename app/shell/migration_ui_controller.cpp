/*
 * Holds the migration screens' state and turns the user's choice into a value that a coroutine can
 * await. showFailure() or showQuarantine() opens a decision, awaitAction() waits for it, and
 * resolveAction() supplies it, before or after the wait begins. m_pending marks an open decision
 * and m_answer keeps its first answer. State changes are announced through changed() until
 * dispose().
 */
#include "shell/migration_ui_controller.h"

#include "platform/error_text.h"

#include <QCoroSignal>

#include <stdexcept>

namespace tarvex::shell
{

MigrationUiController::MigrationUiController(std::function<bool(const QString&)> share, QObject* parent)
    : QObject(parent)
    , m_share(std::move(share))
{
}

void MigrationUiController::notify()
{
    if (!m_disposed) {
        Q_EMIT changed();
    }
}

void MigrationUiController::setProgress(const storage::MigrationProgress& progress)
{
    m_progress = progress;
    // Progress is stored at any stage but announced only while the working stage is current.
    if (m_stage == MigrationUiStage::working) {
        notify();
    }
}

void MigrationUiController::showWorking()
{
    m_stage = MigrationUiStage::working;
    m_resolved = false;
    m_errorMessage.reset();
    m_shareFeedback.reset();
    m_progress = {};
    notify();
}

void MigrationUiController::showFailure(const MigrationBootResult& result)
{
    m_stage = MigrationUiStage::failure;
    m_resolved = false;
    m_errorMessage = result.message;
    m_canRetry = result.canRetry;
    m_canContinue = result.canContinue;
    m_preservedPath = result.preservedPath;
    m_diagnosticsReport = result.diagnosticsReport;
    m_shareFeedback.reset();
    m_pending = true;
    // Clears the previous decision's answer, which would otherwise be returned at once by the next
    // awaitAction() and make resolveAction() ignore the new choice.
    m_answer.reset();
    notify();
}

void MigrationUiController::showQuarantine(const MigrationBootResult& result)
{
    m_stage = MigrationUiStage::quarantine;
    m_resolved = false;
    m_preservedPath = result.preservedPath;
    m_diagnosticsReport = result.diagnosticsReport;
    m_shareFeedback.reset();
    m_pending = true;
    m_answer.reset();
    notify();
}

QCoro::Task<MigrationUserAction> MigrationUiController::awaitAction()
{
    if (!m_pending) {
        throw std::logic_error(
            "MigrationUiController.awaitAction() was called while no decision screen was showing. The boot sequence "
            "must call showFailure() or showQuarantine() first.");
    }
    // The user answered before the wait began. actionResolved has already fired, so waiting for it
    // here would miss it.
    if (m_answer) {
        m_pending = false;
        co_return *m_answer;
    }
    const MigrationUserAction action = co_await qCoro(this, &MigrationUiController::actionResolved);
    m_pending = false;
    co_return action;
}

void MigrationUiController::resolveAction(MigrationUserAction action)
{
    if (!m_pending || m_answer) {
        return;
    }
    // State is set before either signal, so slots called directly by them already see resolved()
    // as true.
    m_resolved = true;
    m_answer = action;
    notify();
    Q_EMIT actionResolved(action);
}

void MigrationUiController::shareDiagnostics()
{
    try {
        if (!m_share) {
            throw std::runtime_error("sharing is not available");
        }
        m_shareFeedback = m_share(m_diagnosticsReport) ? QStringLiteral("Diagnostics shared.")
                                                       : QStringLiteral("Diagnostics copied to clipboard.");
    } catch (const std::exception& e) {
        m_shareFeedback = QStringLiteral("Could not share the diagnostics: ") + errorText(e);
    }
    notify();
}

void MigrationUiController::dispose()
{
    m_disposed = true;
    // Only changed() is disconnected; actionResolved can still complete a waiting awaitAction().
    disconnect(this, &MigrationUiController::changed, nullptr, nullptr);
}

} // namespace tarvex::shell

#include "moc_migration_ui_controller.cpp"
