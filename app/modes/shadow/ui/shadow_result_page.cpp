/*
 * Gives a result page its button lookup, PDF export and close. The export runs a writer supplied
 * by the caller, then either offers the saved file through the shared system actions or logs the
 * failure and shows it as a status message.
 */
#include "modes/shadow/ui/shadow_result_page.h"

#include "modes/shadow/ui/shadow_record_parts.h"
#include "platform/app_logger.h"
#include "reports/ui/status_snack.h"
#include "shell/system_actions.h"
#include "shell/ui/export_complete_dialog.h"

#include <QPointer>

namespace tarvex::shadow
{

ShadowResultPage::ShadowResultPage(ShadowResultFlow flow, std::function<void()> history,
    std::shared_ptr<shell::SystemActions> actions, QWidget* parent)
    : QWidget(parent)
    , m_flow(flow)
    , m_actions(std::move(actions))
    , m_history(std::move(history))
{
}

QPushButton* ShadowResultPage::button(const QString& text) const
{
    return buttonLabelled(*this, text);
}

void ShadowResultPage::runExport(
    const QString& raceName, const std::function<std::optional<tarvex::pdf::SavedFile>()>& write)
{
    // The page can be destroyed while write runs, so this guard is read before the page is touched
    // again. A failure is logged before that check and is recorded even without a page.
    QPointer<ShadowResultPage> self(this);
    try {
        const std::optional<tarvex::pdf::SavedFile> saved = write();
        if (saved && self && isVisible()) {
            shell::showExportCompleteDialog(this, saved->path, saved->fileName, m_actions);
        }
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        AppLogger::log(raceName + QStringLiteral(" PDF export failed: ") + error, QStringLiteral("HomeScreen"),
            LogLevel::error);
        if (self) {
            reports::showStatusSnack(this, QStringLiteral("Export failed: ") + error, true);
        }
    }
}

void ShadowResultPage::close()
{
    closeIfOnTop(this);
}

} // namespace tarvex::shadow

#include "moc_shadow_result_page.cpp"
