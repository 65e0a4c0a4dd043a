#include "analysis/ui/analysis_pdf_export.h"

#include "reports/pdf_files.h"
#include "shell/service_locator.h"
#include "shell/ui/export_complete_dialog.h"
#include "shell/ui/snack_bar_messenger.h"

#include <exception>

namespace tarvex::analysis
{

QCoro::Task<> finishPdfExport(QPointer<QWidget> screen, std::function<QByteArray(AnalysisDocuments&)> build,
    QString fileName, QString unavailableText)
{
    if (!screen) {
        co_return;
    }
    auto& locator = shell::ServiceLocator::instance();
    if (!locator.isRegistered<AnalysisDocuments>()) {
        shell::SnackBarMessenger::of(screen)->showSnackBar(unavailableText, QColor(0x30, 0x36, 0x3D), 4000);
        co_return;
    }
    reports::SavedFile saved;
    try {
        const QByteArray pdf = build(*locator.lookup<AnalysisDocuments>());
        saved = reports::savePdfToDownloads(pdf, fileName);
    } catch (const std::exception& error) {
        if (screen) {
            shell::SnackBarMessenger::of(screen)->showSnackBar(
                QStringLiteral("Export failed: ") + QString::fromUtf8(error.what()), QColor(0xF4, 0x43, 0x36), 4000);
        }
        co_return;
    }
    if (screen) {
        co_await shell::showExportCompleteDialog(screen, saved.path, saved.fileName);
    }
}

} // namespace tarvex::analysis
