/*
 * Leaves the running session for the home screen or the match selection: it shows a saving dialog,
 * saves, disconnects the target, cleans up, closes the dialog and then navigates. Saving and
 * disconnecting have time limits, and a failure in either, or in the clean-up, is logged without
 * stopping the way out. After each wait the flow checks that it still exists before using its
 * members, and it gives up if the screen is no longer shown.
 */
#include "solo/screen/mode_change_flow.h"

#include "platform/app_logger.h"
#include "platform/error_text.h"
#include "platform/time_limit.h"

#include <QPointer>

#include <QCoroTimer>

#include <exception>

namespace tarvex::solo
{

namespace
{

const QString kModeChangeFlowTag = QStringLiteral("HomeScreen");

void logModeChange(const QString& message, LogLevel level = LogLevel::info)
{
    AppLogger::log(message, kModeChangeFlowTag, level);
}

} // namespace

ModeChangeFlow::ModeChangeFlow(Steps steps, Timings timings, QObject* parent)
    : QObject(parent)
    , m_steps(std::move(steps))
    , m_timings(timings)
{
    // Closes the saving dialog if the steps it covers take too long. The flow itself carries on,
    // and its later call to closeSavingDialog then does nothing.
    m_emergencyTimer.setSingleShot(true);
    m_emergencyTimer.setInterval(m_timings.savingDialogEmergency);
    connect(&m_emergencyTimer, &QTimer::timeout, this, [this]() {
        try {
            if (m_savingDialogShown) {
                closeSavingDialog();
            }
        } catch (const std::exception& e) {
            logModeChange(QStringLiteral("Emergency dialog cleanup error: ") + errorText(e), LogLevel::error);
        }
    });
}

ModeChangeFlow::~ModeChangeFlow() = default;

// Starts the flow one step later instead of inside the caller. The timer is bound to this object,
// so nothing runs if it is destroyed in the meantime.
void ModeChangeFlow::choose(bool goHome, std::optional<training::MatchMode> targetMode)
{
    QTimer::singleShot(m_timings.step, this, [this, goHome, targetMode]() {
        if (shown()) {
            run(goHome, targetMode);
        }
    });
}

void ModeChangeFlow::closeSavingDialog()
{
    if (!m_savingDialogShown) {
        return;
    }
    // Cleared before the signal, so a listener that calls back into this function does not cause a
    // second dismissal.
    m_savingDialogShown = false;
    Q_EMIT savingDialogDismissed();
}

QCoro::Task<> ModeChangeFlow::run(bool goHome, std::optional<training::MatchMode> targetMode)
{
    QPointer<ModeChangeFlow> self(this);
    try {
        logModeChange(QStringLiteral("Starting mode change"));
        m_savingDialogShown = true;
        Q_EMIT savingDialogRequested();
        m_emergencyTimer.start();

        // Gives the dialog a moment to appear before the save begins.
        co_await QCoro::sleepFor(m_timings.step);
        if (!self) {
            co_return;
        }
        if (!shown()) {
            m_emergencyTimer.stop();
            co_return;
        }

        bool saveFailed = false;
        QString saveError;
        try {
            co_await withTimeLimit(m_steps.save(), m_timings.saveLimit, QStringLiteral("Session save timeout"));
        } catch (const TimeLimitExceeded&) {
            // A save that runs over its limit is handed to saveLater, and the user is not kept
            // waiting for it.
            if (self) {
                m_steps.saveLater();
            }
        } catch (const std::exception& e) {
            saveFailed = true;
            saveError = errorText(e);
        }
        // The save may have outlived this object. The error text was copied into a local, so it
        // could be kept past the handler until this check is done.
        if (!self) {
            co_return;
        }
        logModeChange(QStringLiteral("Session save complete"));
        if (saveFailed) {
            logModeChange(QStringLiteral("Error saving session: ") + saveError, LogLevel::error);
            m_steps.saveLater();
        }

        // The emergency close covers only the opening pause and the save. The disconnect that
        // follows has its own limit.
        m_emergencyTimer.stop();
        if (!shown()) {
            co_return;
        }

        if (m_steps.isConnected()) {
            try {
                co_await withTimeLimit(
                    m_steps.disconnect(), m_timings.disconnectLimit, QStringLiteral("Disconnect timeout"));
            } catch (const std::exception& e) {
                if (self) {
                    logModeChange(QStringLiteral("Error disconnecting: ") + errorText(e), LogLevel::error);
                }
            }
            if (!self) {
                co_return;
            }
            // Sent after a failed or timed-out disconnect too, so listeners refresh in either
            // case.
            Q_EMIT changed();
        }

        // Has its own handler so that a failing clean-up still leads to the dialog being closed
        // and the navigation below.
        try {
            m_steps.cleanUp();
        } catch (const std::exception& e) {
            logModeChange(QStringLiteral("Error during cleanup: ") + errorText(e), LogLevel::error);
        }

        logModeChange(QStringLiteral("Cleanup complete, navigating to match selection"));
        closeSavingDialog();

        // The dialog is dismissed one step before navigating, which gives it time to go before the
        // screen changes.
        co_await QCoro::sleepFor(m_timings.step);
        if (!self || !shown()) {
            co_return;
        }

        try {
            // Going home takes precedence, and targetMode is then ignored. Otherwise it is passed
            // on as it came, even when empty.
            if (goHome) {
                Q_EMIT navigateHome();
            } else {
                Q_EMIT navigateToMatchSelection(targetMode);
            }
        } catch (const std::exception& e) {
            logModeChange(QStringLiteral("Error during navigation: ") + errorText(e), LogLevel::error);
        }
    } catch (const std::exception& e) {
        if (!self) {
            co_return;
        }
        logModeChange(QStringLiteral("Error during mode change: ") + errorText(e), LogLevel::error);
        // Without this the dialog could stay up, since the normal close was not reached. If it had
        // already been closed, the call does nothing.
        closeSavingDialog();
        if (shown()) {
            Q_EMIT snackBar(QStringLiteral("Error changing mode: ") + errorText(e), true, 3000);
        }
    }
}

} // namespace tarvex::solo

#include "moc_mode_change_flow.cpp"
