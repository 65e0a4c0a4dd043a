/*
 * Turns analysis data into PDF files and either saves them to Downloads or hands them to the share
 * action. The four export functions differ in the inputs they prepare, then pass a build callback
 * to finishPdfExport() or sharePdfExport(). Both of these get a builder through documentsOrSay(),
 * build inside a try block, report errors through failExport() and end with the export-complete
 * dialog where there is a file to show. The screen travels as a QPointer, which turns null when
 * the widget is destroyed, and is tested before it is used.
 */
#include "analysis/ui/analysis_pdf_export.h"
#include "platform/exported_file.h"

#include "pdf/pdf_files.h"
#include "platform/paths.h"
#include "shell/system_actions.h"
#include "shell/ui/export_complete_dialog.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <stdexcept>

namespace tarvex::analysis
{

namespace
{

// Does nothing once the screen is gone, so the error is then dropped without a notice. The text is
// read as UTF-8.
void failExport(const QPointer<QWidget>& screen, const std::exception& error)
{
    if (screen) {
        shell::SnackBarMessenger::of(screen)->showSnackBar(
            QStringLiteral("Export failed: ") + QString::fromUtf8(error.what()), QColor(0xF4, 0x43, 0x36), 4000);
    }
}

// The copies the share sheet left for the user (the desktop's Downloads); raises with the reason
// when the file could not be shared.
QStringList shareFile(const QByteArray& pdf, const QString& fileName, const std::shared_ptr<shell::SystemActions>& actions)
{
    // The share action takes paths, not bytes, so the PDF is first written to the temporary folder
    // under the name the user will see.
    const QString path = QDir(Paths::temporary()).filePath(fileName);
    writeExportedFile(path, pdf);
    actions->shareFiles({ path }, QString(), fileName, QRectF(0, 0, 1, 1));
    // Read after shareFiles() so that the list includes what this share left behind.
    return actions->sharedCopies();
}

// Gathers the inputs for both comparison routes, so a new field has to be filled here just once.
// The player is taken by reference and left intact, since the callers still need the name for the
// file name; the label, coach name and sessions are moved in.
ComparisonPdfInputs comparisonInputs(const players::Player& player, QString eventLabel, std::optional<QString> coachName,
    bool useDecimal, QList<SessionAnalysis> chosen)
{
    ComparisonPdfInputs inputs;
    inputs.playerName = player.name;
    inputs.photoPath = player.photoPath;
    inputs.club = player.club;
    inputs.coachName = std::move(coachName);
    inputs.eventLabel = std::move(eventLabel);
    inputs.eventType = players::primaryEventType(player);
    inputs.useDecimal = useDecimal;
    inputs.sessions = std::move(chosen);
    return inputs;
}

// The given builder; without one the screen says unavailableText and there is none.
std::shared_ptr<AnalysisDocuments> documentsOrSay(const QPointer<QWidget>& screen,
    const std::function<std::shared_ptr<AnalysisDocuments>()>& builder, const QString& unavailableText)
{
    // A closed screen gives null without a notice, and the builder is not even asked for.
    if (!screen) {
        return nullptr;
    }
    // The source itself may be empty or may return null; both lead to the same notice.
    std::shared_ptr<AnalysisDocuments> documents = builder ? builder() : nullptr;
    if (!documents) {
        shell::SnackBarMessenger::of(screen)->showSnackBar(unavailableText, QColor(0x30, 0x36, 0x3D), 4000);
        return nullptr;
    }
    return documents;
}

} // namespace

// Runs on parameters taken by value, which live in the coroutine frame and so stay valid while the
// dialog is awaited.
QCoro::Task<> finishPdfExport(QPointer<QWidget> screen, DocumentsSource source,
    std::function<QByteArray(AnalysisDocuments&)> build, QString fileName, QString unavailableText)
{
    // Null means that the notice was already shown or the screen is closed, so there is nothing
    // left to report.
    const std::shared_ptr<AnalysisDocuments> documents = documentsOrSay(screen, source, unavailableText);
    if (!documents) {
        co_return;
    }
    // Declared outside the try because the dialog after it needs the saved path and name.
    pdf::SavedFile saved;
    try {
        const QByteArray pdf = build(*documents);
        saved = pdf::savePdfToDownloads(pdf, fileName);
    } catch (const std::exception& error) {
        failExport(screen, error);
        co_return;
    }
    // Awaited after the try block, so an exception from the dialog is not reported as a failed
    // export.
    if (screen) {
        co_await shell::showExportCompleteDialog(screen, saved.path, saved.fileName);
    }
}

QCoro::Task<> sharePdfExport(QPointer<QWidget> screen, DocumentsSource source,
    std::function<QByteArray(AnalysisDocuments&)> build, QString fileName, QString unavailableText,
    std::shared_ptr<shell::SystemActions> actions)
{
    // Settled first, so that sharing and the dialog use the same actions object.
    actions = shell::orDesktopSystemActions(std::move(actions));
    const std::shared_ptr<AnalysisDocuments> documents = documentsOrSay(screen, source, unavailableText);
    if (!documents) {
        co_return;
    }
    QStringList copies;
    try {
        // Building and sharing stand in one try: an exception from either gives the same notice
        // and skips the dialog.
        copies = shareFile(build(*documents), fileName, actions);
    } catch (const std::exception& error) {
        failExport(screen, error);
        co_return;
    }
    // The desktop's share sheet is a copy into Downloads: the user is told where it went.
    if (screen && !copies.isEmpty()) {
        co_await shell::showExportCompleteDialog(screen, copies.first(), QFileInfo(copies.first()).fileName(), actions);
    }
}

QCoro::Task<> exportAnalysisReportPdf(QPointer<QWidget> screen, DocumentsSource source, AnalysisPdfInputs inputs,
    std::shared_ptr<shell::SystemActions> actions)
{
    // The shared report carries the coach insight and names no coach.
    inputs.coachName.reset();
    const QString fileName = analysisPdfFileName(inputs.playerName, QStringLiteral("Analysis"));
    // The callback holds its own copy of the inputs, taken after the coach name was cleared;
    // clearing it later would not reach the document.
    co_await sharePdfExport(
        screen, source, [inputs](AnalysisDocuments& documents) { return documents.buildAnalysisPdf(inputs); },
        fileName, QStringLiteral("Analysis PDF is not available yet."), std::move(actions));
}

QCoro::Task<> exportComparisonPdf(QPointer<QWidget> screen, DocumentsSource source, players::Player player,
    QString eventLabel, bool useDecimal, QList<SessionAnalysis> chosen, std::shared_ptr<shell::SystemActions> actions)
{
    const ComparisonPdfInputs inputs
        = comparisonInputs(player, std::move(eventLabel), std::nullopt, useDecimal, std::move(chosen));
    co_await sharePdfExport(
        screen, source,
        [inputs](AnalysisDocuments& documents) { return documents.buildComparisonPdf(inputs); },
        analysisPdfFileName(player.name, QStringLiteral("Comparison")),
        QStringLiteral("Comparison PDF is not available yet."), std::move(actions));
}

QCoro::Task<> exportAnalysisDocument(
    QPointer<QWidget> screen, DocumentsSource source, AnalysisPdfInputs inputs)
{
    const QString fileName = analysisPdfFileName(inputs.playerName, QStringLiteral("Analysis"));
    // Unlike the share route, the inputs go in unchanged, so a coach name set by the caller
    // reaches the document.
    co_await finishPdfExport(
        screen, source, [inputs](AnalysisDocuments& documents) { return documents.buildAnalysisPdf(inputs); },
        fileName, QStringLiteral("Analysis PDF is not available yet."));
}

QCoro::Task<> exportComparisonDocument(QPointer<QWidget> screen, DocumentsSource source,
    players::Player player, QString eventLabel, std::optional<QString> coachName, bool useDecimal,
    QList<SessionAnalysis> chosen)
{
    const ComparisonPdfInputs inputs
        = comparisonInputs(player, std::move(eventLabel), std::move(coachName), useDecimal, std::move(chosen));
    co_await finishPdfExport(
        screen, source,
        [inputs](AnalysisDocuments& documents) { return documents.buildComparisonPdf(inputs); },
        analysisPdfFileName(player.name, QStringLiteral("Comparison")),
        QStringLiteral("Comparison PDF is not available yet."));
}

} // namespace tarvex::analysis
