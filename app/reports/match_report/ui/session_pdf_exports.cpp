/*
 * Turns the report on screen into PDF documents and delivers them through the share sheet, the
 * print dialog or the Downloads folder. Each export is a coroutine started by a screen action: it
 * announces itself with a snack bar, gathers the values through sessionReportInputOf, builds the
 * bytes, delivers them and reports the outcome. The screen may be destroyed while a coroutine is
 * suspended, so it is held by QPointer and tested again after each wait before it is used.
 * Standard exceptions end in a snack bar if the screen is still there, and otherwise quietly.
 */
#include "reports/match_report/ui/session_pdf_exports.h"
#include "platform/download_files.h"
#include "platform/exported_file.h"

#include "analysis/coaching/mentorix_service.h"
#include "analysis/records/rag_service.h"
#include "analysis/report_coach.h"
#include "pdf/pdf_files.h"
#include "platform/debug_log.h"
#include "platform/paths.h"
#include "reports/match_report/report_figures.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "reports/match_report/ui/report_share.h"
#include "reports/session/session_analysis_documents.h"
#include "reports/session/session_report_figures.h"
#include "reports/ui/session_saved_dialogs.h"
#include "shell/system_actions.h"
#include "shell/ui/export_complete_dialog.h"
#include "shell/ui/snack_bar_messenger.h"
#include "training/match_span.h"
#include "training/stored_names.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <stdexcept>

namespace tarvex::match_report
{

namespace
{

using reports::session::SessionReportInput;

const QColor kDocumentSnack(0x32, 0x32, 0x32);

// When no messenger is found for the widget the notice is dropped, so an export goes on without
// its messages.
void documentSnack(QWidget* on, const QString& text)
{
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(on)) {
        messenger->showSnackBar(text, kDocumentSnack, 4000);
    }
}

// "Exception: <message>", or the message as it is when it already names its kind.
QString failureText(const std::exception& error)
{
    // Keeps the prefix from doubling: "disk full" becomes "Exception: disk full", while "Bad
    // state: no pages" stays as it is.
    const QString message = QString::fromStdString(error.what());
    if (message.startsWith(QStringLiteral("Bad state: ")) || message.startsWith(QStringLiteral("Exception: "))) {
        return message;
    }
    return QStringLiteral("Exception: ") + message;
}

// Writes the bytes into the system temporary folder under the name, replacing a file of that name.
QString writeTemporaryFile(const QString& fileName, const QByteArray& bytes)
{
    const QString path = QDir(Paths::temporary()).filePath(fileName);
    writeExportedFile(path, bytes);
    return path;
}

// Text for the debug log only: "null" without a record, or for example "loaded(12 sessions)".
QString recordState(const std::optional<analysis::PlayerPerformanceRag>& record)
{
    if (!record) {
        return QStringLiteral("null");
    }
    return QStringLiteral("loaded(") + QString::number(record->universalStats.sessionCount) + QStringLiteral(" sessions)");
}

// The fallback covers both a guest and a player whose name is empty. It ends up in file and job
// names: the full report passes "Shooter", the other documents "Player".
QString playerNameOr(const players::ui::MatchReportRequest& request, const QString& fallback)
{
    return request.player && !request.player->name.isEmpty() ? request.player->name : fallback;
}

} // namespace

// Collects the values for all the documents. The first generation gets its coaching, records and
// focus values here from the screen's coach context; for the second only the focus flag is set,
// and exportSessionReportPdf adds coaching and records itself once they are loaded. Building is
// synchronous, so the screen reference only has to hold for the call.
SessionReportInput sessionReportInputOf(MatchReportScreen& screen, const analysis::ReportCoachParts& parts)
{
    const players::ui::MatchReportRequest& request = screen.request();
    const bool second = screen.isSecondGeneration();
    SessionReportInput input;
    input.generation = second ? 2 : 1;
    input.series = request.series;
    input.player = request.player;
    // The second generation passes the request's event on even when it is absent, whereas the
    // first always has a value, the screen's effective event.
    input.eventType = second ? request.eventType : std::optional<training::EventType>(screen.effectiveEvent());
    input.targetType = request.targetType;
    input.matchMode = request.matchMode;
    input.modeLabel = request.modeLabel;
    input.date = request.startTime;
    input.duration = training::matchSpan(request.series, request.duration);
    input.integerTotal = request.totalScore;
    input.decimalTotal = request.totalDecimalScore;
    input.decimalScoring = request.decimalScoring;
    input.plannedShots = request.expectedShots;
    input.logo = reports::session::loadReportLogo();
    // A first-generation report without a coach context skips both branches, and its coaching,
    // records and focus fields keep their defaults.
    if (second) {
        input.focusFlag = hasFocusData(request.series);
    } else if (const analysis::ReportCoachContext* coach = screen.coachContext()) {
        input.coaching = coach->analysis();
        input.records = coach->records();
        input.modeRecord = coach->modeRecord();
        input.commonRecord = coach->commonRecord();
        if (const auto& focus = coach->focusValues()) {
            input.focusFlag = true;
            // The coach numbers the match shots from 1 in series order; a shot is found by its time.
            QHash<qint64, double> byTime;
            // Counting runs on across series and also over shots without a focus value, since the
            // coach's numbers do so too. With ten shots in the first series, the third shot of the
            // second is number 13.
            int number = 0;
            for (const training::Series& series : request.series) {
                for (const training::Shot& shot : series.shots) {
                    ++number;
                    if (focus->contains(number)) {
                        // The key is the shot's time in milliseconds, so of two shots with the
                        // same timestamp the later value replaces the earlier.
                        byTime.insert(shot.timestamp.toMSecsSinceEpoch(), focus->value(number));
                    }
                }
            }
            // The table is captured by value because the function object travels with the input
            // and is called after this function has returned. A shot that is not in the table
            // gives no value rather than zero, so a missing reading stays distinct from a reading
            // of zero.
            input.focusAtShot = [byTime](const training::Shot& shot) -> std::optional<double> {
                const auto found = byTime.constFind(shot.timestamp.toMSecsSinceEpoch());
                return found == byTime.constEnd() ? std::nullopt : std::optional<double>(*found);
            };
        }
    }
    if (parts.coach) {
        // Comes last because it reads the event, player and generation already placed in the
        // input. Without a coach there are no baselines, and the reference keeps its default.
        input.paceReference = reports::session::paceReferenceFor(
            &parts.coach->baselines(), input.eventType, input.player, input.generation);
    }
    return input;
}

// Two separate flows by generation. The first builds and shares without suspending; the second
// waits for the coach and then for the player's records before it builds, so that the document
// contains them. The arguments are taken by value because the coroutine outlives the call that
// started it.
QCoro::Task<> exportSessionReportPdf(
    QPointer<MatchReportScreen> screen, analysis::ReportCoachParts parts, std::shared_ptr<shell::SystemActions> actions)
{
    // From here on there are actions to call, as a missing set is replaced by the desktop's.
    actions = shell::orDesktopSystemActions(std::move(actions));
    if (!screen) {
        co_return;
    }
    documentSnack(screen, QStringLiteral("Generating PDF, please wait..."));
    try {
        if (!screen->isSecondGeneration()) {
            SessionReportInput input = sessionReportInputOf(*screen, parts);
            const QByteArray pdf = reports::session::buildSessionReportPdf(input);
            const QString fileName = reports::session::sessionReportFileName(
                playerNameOr(screen->request(), QStringLiteral("Shooter")), input.modeLabel, input.date);
            const QString path = writeTemporaryFile(fileName, pdf);
            // An exception from the share sheet goes to the handler at the end, so the success
            // notice below appears only if sharing returned normally.
            shareFiles(actions, { path }, QString(), fileName, std::nullopt, screen);
            // Sharing hands control to code outside this function, so the pointer is tested once
            // more before the notice.
            if (screen) {
                documentSnack(screen, QStringLiteral("PDF generated successfully!"));
            }
            co_return;
        }
        // The coach is optional; without one the export goes on with whatever result the screen
        // already has.
        if (parts.coach) {
            co_await parts.coach->initMentorixService();
        }
        if (!screen) {
            co_return;
        }
        // The player and mode are copied out before the next wait, so the log lines and record
        // lookups that follow do not depend on the screen still existing.
        const std::optional<players::Player> player = screen->request().player;
        const training::MatchMode mode = screen->request().matchMode;
        if (!player) {
            debugLog("MatchReport", QStringLiteral(">>> PDF EXPORT: player=null, id=null, event=null"));
            debugLog("MatchReport", QStringLiteral(">>> PDF EXPORT: player is NULL - RAG skipped"));
        } else {
            // Records are loaded under the player's primary event, which need not be the event of
            // the session being exported.
            const QString event = training::toStoredName(players::primaryEventType(*player));
            debugLog("MatchReport", QStringLiteral(">>> PDF EXPORT: player=") + player->name + QStringLiteral(", id=")
                    + player->id + QStringLiteral(", event=") + event);
            if (parts.records) {
                co_await parts.records->loadForPlayer(player->id, event);
            }
            // These two lookups serve the log line alone; the document's records are read again
            // further down, after the screen has been tested.
            const auto modeRecord = parts.records ? parts.records->recordFor(training::toStoredName(mode)) : std::nullopt;
            const auto commonRecord = parts.records ? parts.records->recordFor(QStringLiteral("COMMON")) : std::nullopt;
            debugLog("MatchReport", QStringLiteral(">>> RAG STATE: modeRag=") + recordState(modeRecord)
                    + QStringLiteral(", commonRag=") + recordState(commonRecord));
        }
        // Loading the records may have suspended, and the next lines dereference the screen. No
        // further wait comes before the file is saved, so this one test covers them all.
        if (!screen) {
            co_return;
        }
        SessionReportInput input = sessionReportInputOf(*screen, parts);
        // Read only now, after the service was initialised and the records loaded, because
        // sessionReportInputOf leaves the coaching empty for this generation.
        input.coaching = screen->coachAnalysis();
        // Nothing was loaded above for a guest, so a guest's document gets no records even when a
        // records service is present.
        if (parts.records && player) {
            input.records = parts.records->records();
            input.modeRecord = parts.records->recordFor(training::toStoredName(mode));
            input.commonRecord = parts.records->recordFor(QStringLiteral("COMMON"));
        }
        const QByteArray pdf = reports::session::buildSessionReportPdf(input);
        const pdf::SavedFile saved = pdf::savePdfToDownloads(pdf,
            reports::session::sessionReportFileName(playerNameOr(screen->request(), QStringLiteral("Shooter")),
                input.modeLabel, input.date));
        if (screen) {
            co_await shell::showExportCompleteDialog(screen, saved.path, saved.fileName, actions);
        }
    } catch (const std::exception& error) {
        // With the screen gone there is nowhere to show the message, and the error ends here.
        if (screen) {
            documentSnack(screen, QStringLiteral("Error generating PDF: ") + failureText(error));
        }
    }
}

// The second generation saves straight to Downloads. The first offers a print preview and falls
// back to a Downloads copy if building or printing raises an exception.
QCoro::Task<> exportPerformanceReportPdf(
    QPointer<MatchReportScreen> screen, analysis::ReportCoachParts parts, std::shared_ptr<shell::SystemActions> actions)
{
    actions = shell::orDesktopSystemActions(std::move(actions));
    if (!screen) {
        co_return;
    }
    documentSnack(screen, QStringLiteral("Generating single-page PDF, please wait..."));
    try {
        SessionReportInput input = sessionReportInputOf(*screen, parts);
        if (screen->isSecondGeneration()) {
            const QByteArray pdf = reports::session::buildSessionSummaryDocument(input);
            const pdf::SavedFile saved = pdf::savePdfToDownloads(pdf,
                reports::session::singlePageDownloadName(
                    playerNameOr(screen->request(), QStringLiteral("Player")), input.modeLabel, input.date));
            if (screen) {
                co_await shell::showExportCompleteDialog(screen, saved.path, saved.fileName, actions);
            }
            co_return;
        }
        const QString playerName = playerNameOr(screen->request(), QStringLiteral("Player"));
        // Carries the outcome out of the inner try: a failed preview is written to the log and
        // leads to the fallback, instead of reaching the outer handler and ending the export.
        bool previewed = false;
        try {
            const QByteArray pdf = reports::session::buildPerformanceReportDocument(input);
            // The callback holds its own copy of the bytes, so it stays valid for as long as the
            // print code keeps it.
            co_await actions->printPdfDocument(
                reports::session::performanceReportJobName(playerName, input.modeLabel, input.date),
                [pdf] { return pdf; });
            previewed = true;
        } catch (const std::exception& error) {
            debugLog("MatchReport", QStringLiteral("Single-page preview failed: ") + QString::fromStdString(error.what()));
        }
        if (previewed) {
            if (screen) {
                documentSnack(screen, QStringLiteral("Single-page PDF preview opened successfully!"));
            }
            co_return;
        }
        // The temporary folder goes with the process: a file the dialog calls saved is kept in Downloads.
        QByteArray document;
        // The first document was local to the inner try, and its building may have been what
        // failed, so it is built again. A second failure leaves the array empty, which the check
        // below turns into one fixed error.
        try {
            document = reports::session::buildPerformanceReportDocument(input);
        } catch (const std::exception&) {
            document.clear();
        }
        if (document.isEmpty()) {
            // The outer handler shows this as "Error generating single-page PDF: Exception: Failed
            // to generate PDF file".
            throw std::runtime_error("Failed to generate PDF file");
        }
        // Uses only values held by the coroutine itself, so the copy is written even if the screen
        // was closed during the preview; only the dialog is then left out.
        const QString path = writeBytesToDownloads(
            document, reports::session::performanceReportFileName(playerName, input.modeLabel, input.date));
        if (screen) {
            reports::showSinglePageSavedDialog(screen, path);
        }
    } catch (const std::exception& error) {
        if (screen) {
            documentSnack(screen, QStringLiteral("Error generating single-page PDF: ") + failureText(error));
        }
    }
}

// Building happens outside the inner try, unlike in the single-page export: a document that cannot
// be built goes straight to the error notice, and only a failed print dialog leads to Downloads.
QCoro::Task<> exportShotAnalysisPdf(
    QPointer<MatchReportScreen> screen, analysis::ReportCoachParts parts, std::shared_ptr<shell::SystemActions> actions)
{
    actions = shell::orDesktopSystemActions(std::move(actions));
    if (!screen) {
        co_return;
    }
    documentSnack(screen, QStringLiteral("Generating pie chart analysis PDF, please wait..."));
    try {
        const SessionReportInput input = sessionReportInputOf(*screen, parts);
        const QByteArray pdf = reports::session::buildShotAnalysisDocument(input);
        const QString fileName = reports::session::shotAnalysisFileName(
            playerNameOr(screen->request(), QStringLiteral("Player")), input.modeLabel, input.date);
        bool printed = false;
        try {
            // The file name doubles as the print job's name, and the same bytes are used again if
            // printing fails.
            co_await actions->printPdfDocument(fileName, [pdf] { return pdf; });
            printed = true;
        } catch (const std::exception& error) {
            debugLog("MatchReport", QStringLiteral("Pie chart print dialog failed: ") + QString::fromStdString(error.what()));
        }
        if (printed) {
            if (screen) {
                documentSnack(screen, QStringLiteral("Pie chart analysis PDF opened successfully!"));
            }
            co_return;
        }
        const QString path = writeBytesToDownloads(pdf, fileName);
        if (screen) {
            reports::showShotAnalysisSavedDialog(screen, path);
        }
    } catch (const std::exception& error) {
        if (screen) {
            documentSnack(screen, QStringLiteral("Error generating pie chart PDF: ") + failureText(error));
        }
    }
}

// Turns each export into a screen action. The stored actions hold their own copy of coachParts, so
// they remain usable after this function returns, but whatever that function refers to must live
// as long as the actions do.
void wireSessionPdfActions(MatchReportScreen& screen, std::function<analysis::ReportCoachParts()> coachParts)
{
    // The coach's parts are read when a document is asked for, as each document needs them.
    const auto run
        = [coachParts](QCoro::Task<> (*flow)(QPointer<MatchReportScreen>, analysis::ReportCoachParts,
              std::shared_ptr<shell::SystemActions>)) {
              // Runs on each press: it fetches fresh coach parts, or empty ones when no function
              // was given, and starts the coroutine with a QPointer to the screen. The empty
              // continuation is bound to the screen, while the export itself runs on independently
              // of it.
              return [flow, coachParts](MatchReportScreen& on) {
                  QCoro::connect(flow(QPointer<MatchReportScreen>(&on),
                                     coachParts ? coachParts() : analysis::ReportCoachParts {}, on.desktopActions()),
                      &on, [] {});
              };
          };
    // The generation is read once, at wiring time, and decides which keys exist: "fullReportPdf"
    // for the second, "multiPagePdf" and "pieChartPdf" for the first. "singlePagePdf" is set for
    // both, and its export picks the document when it runs.
    if (screen.isSecondGeneration()) {
        screen.action(QStringLiteral("fullReportPdf")) = run(&exportSessionReportPdf);
    } else {
        screen.action(QStringLiteral("multiPagePdf")) = run(&exportSessionReportPdf);
        screen.action(QStringLiteral("pieChartPdf")) = run(&exportShotAnalysisPdf);
    }
    screen.action(QStringLiteral("singlePagePdf")) = run(&exportPerformanceReportPdf);
}

} // namespace tarvex::match_report
