/*
 * Turns an open match report into a CSV file and tells the user how it went. The inputs and the
 * file name are read from the screen's request, the content is made and saved in one go, and the
 * screen's generation decides which dialog closes the export. An exception while the file is made
 * becomes a red snack bar instead of leaving the coroutine.
 */
#include "reports/match_report/ui/match_csv_export.h"

#include "players/player_labels.h"
#include "reports/match_report/report_figures.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "reports/ui/session_saved_dialogs.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/export_complete_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/snack_bar_messenger.h"
#include "training/match_span.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace tarvex::match_report
{

namespace
{

void csvSnack(QWidget* on, const QString& text, const QColor& colour)
{
    // No messenger for the widget means no message; the export goes on either way.
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(on)) {
        messenger->showSnackBar(text, colour, 4000);
    }
}

void showCsvExportSuccessful(QWidget* context, const QString& path)
{
    reports::showSavedFileDialog(context,
        { QStringLiteral("csvExportSuccessfulDialog"), QStringLiteral("csvExportFile"), QStringLiteral("csvExportOk") },
        QStringLiteral("CSV Export Successful"), { QStringLiteral("CSV file has been exported successfully.") }, path);
}

} // namespace

MatchCsvInputs matchCsvInputsOf(const MatchReportScreen& screen)
{
    const auto& request = screen.request();
    const bool second = screen.isSecondGeneration();
    MatchCsvInputs inputs;
    inputs.series = request.series;
    inputs.sessionDate = request.startTime;
    inputs.prepTimeIncluded = request.includedPrepTime;
    inputs.sightingTimeIncluded = request.includedSightingTime;
    inputs.matchDuration = training::matchSpan(request.series, request.duration);
    inputs.matchTypeLabel = request.modeLabel;
    // A session without a player still exports, with "Unknown" for name and event; the file name
    // below uses "Player" instead.
    inputs.playerName = request.player ? request.player->name : QStringLiteral("Unknown");
    inputs.categoryText
        = request.player ? players::eventFullName(*request.player) : QStringLiteral("Unknown");
    inputs.requiredShots = request.expectedShots;
    // Only the second generation fills the two times. For the first they keep their defaults,
    // while the two included flags above are set for both.
    if (second) {
        inputs.prepTime = request.preparationTime;
        inputs.sightingTime = request.sightingTime;
    }
    return inputs;
}

QString matchCsvFileNameOf(const MatchReportScreen& screen)
{
    const auto& request = screen.request();
    return matchCsvFileName(request.player ? request.player->name : QStringLiteral("Player"),
        screen.categoryCode(), request.modeLabel, request.startTime);
}

QCoro::Task<> exportMatchCsv(QPointer<MatchReportScreen> screen)
{
    if (!screen) {
        co_return;
    }
    csvSnack(
        screen, QStringLiteral("Generating CSV export, please wait..."), QColor(QStringLiteral("#2563EB")));
    // Generation and file name are taken before the file is made, so later steps need no second
    // look at the screen for them.
    const bool second = screen->isSecondGeneration();
    const QString fileName = matchCsvFileNameOf(*screen);
    QString path;
    try {
        path = saveMatchCsvFile(matchCsvContent(matchCsvInputsOf(*screen)), fileName, second);
    } catch (const std::exception& error) {
        if (screen) {
            csvSnack(screen,
                QStringLiteral("Error exporting CSV: Exception: ") + QString::fromStdString(error.what()),
                QColor(QStringLiteral("#DC2626")));
        }
        co_return;
    }
    if (!screen) {
        co_return;
    }
    if (second) {
        // The dialog gets the part after the last slash: "/tmp/a.csv" gives "a.csv". Without a
        // slash lastIndexOf answers -1, and mid(0) keeps the whole text.
        co_await shell::showExportCompleteDialog(
            screen, path, path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
        co_return;
    }
    showCsvExportSuccessful(screen, path);
    csvSnack(screen, QStringLiteral("CSV exported successfully!"), QColor(QStringLiteral("#16A34A")));
}

} // namespace tarvex::match_report
