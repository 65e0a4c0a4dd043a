/*
 * Runs the import and export actions of the competition screens as coroutines: pick or choose a
 * file, await the competition services, then report back by snack or dialog. A screen can be
 * destroyed while a flow is suspended, so the flows hold it in a QPointer and test that before
 * touching the raw pointer again. Services and competition are taken by value and so live in the
 * coroutine frame, whatever happens to the caller. Imports reload the screen's data before they
 * report success, so what is shown behind the message already includes the new rows. The two
 * dialog builders at work here are plain functions that only lay out a finished result.
 */
#include "range/competition_ui/competition_file_actions.h"

#include "competition/competition_publishing.h"
#include "competition/competition_repository.h"
#include "competition/exchange/competition_file_service.h"
#include "competition/exchange/entry_list_import.h"
#include "competition/exchange/player_list_files.h"
#include "competition/exchange/relay_schedule_import.h"
#include "competition/exchange/results_exports.h"
#include "range/competition_ui/competition_players_screen.h"
#include "platform/error_text.h"
#include "platform/paths.h"
#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/navigator.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

namespace
{

QFrame* summaryDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

// Builds the shared shape of the result dialogs: whatever fill adds, then a right-aligned OK
// button. fill runs to its end before this returns and is not stored, which is why callers may
// pass a lambda that captures their locals by reference. The widget is returned without a parent,
// so the caller has to hand it on.
QWidget* okDialog(shell::ModalOverlay* overlay, const QString& objectName,
    const std::function<void(QVBoxLayout*, QWidget*)>& fill)
{
    auto* content = new QWidget;
    content->setObjectName(objectName);
    auto* layout = new QVBoxLayout(content);
    fill(layout, content);
    auto* ok = makeButton(QStringLiteral("okButton"), QStringLiteral("OK"), content);
    ok->setFlat(true);
    // The overlay is the connection's context object, so the connection ends with the overlay and
    // the captured pointer is not used after that.
    QObject::connect(ok, &QPushButton::clicked, overlay, [overlay] { overlay->close(true); });
    layout->addWidget(ok, 0, Qt::AlignRight);
    return content;
}

} // namespace

// Shows the counts of a finished entry import, followed by the rows that could not be used.
// totalAthletes is passed separately because the result covers just this import; the caller takes
// it from the player list after reloading it.
void showImportSummary(QWidget* screen, const competition::EntryImportResult& result, int totalAthletes)
{
    shell::openAppDialog(
        screen,
        [result, totalAthletes](shell::ModalOverlay* overlay) {
            return okDialog(
                overlay, QStringLiteral("importSummaryDialog"), [&](QVBoxLayout* layout, QWidget* content) {
                    auto* title = new QHBoxLayout;
                    // The kit's painted check: the range machine's fonts draw the check character in
                    // colour or as an empty box.
                    title->addWidget(makeSignLabel(QStringLiteral("checkIcon"), shell::KitIcon::check,
                        content, 22, QColor(0x4C, 0xAF, 0x50)));
                    // Stretch 1 gives the text the spare width, which keeps the check mark tight
                    // against the left edge.
                    title->addWidget(makeLabel(QStringLiteral("dialogTitle"),
                                         QStringLiteral("Import Complete"), content, 16, true),
                        1);
                    layout->addLayout(title);
                    auto* list = new QWidget(content);
                    auto* rows = new QVBoxLayout(list);
                    // Adds one line with the label stretched and the number in bold at the right.
                    // The name becomes part of both object names, for example label_imported and
                    // value_imported, so it has to stay unique within the dialog for either label
                    // to be found by name.
                    const auto pair = [&](const QString& name, const QString& label, int value) {
                        auto* row = new QHBoxLayout;
                        row->addWidget(makeLabel(QStringLiteral("label_") + name, label, list), 1);
                        row->addWidget(makeLabel(
                            QStringLiteral("value_") + name, QString::number(value), list, 0, true));
                        rows->addLayout(row);
                    };
                    pair(QStringLiteral("imported"), QStringLiteral("Players imported"), result.imported);
                    // Optional counts appear only above zero; imported, athletes and registrations
                    // are shown even when they are 0.
                    if (result.skipped > 0) {
                        pair(QStringLiteral("duplicates"), QStringLiteral("Duplicates skipped"),
                            result.skipped);
                    }
                    pair(QStringLiteral("athletes"), QStringLiteral("Total athletes"), totalAthletes);
                    rows->addWidget(summaryDivider(list));
                    pair(QStringLiteral("registrations"), QStringLiteral("Total registrations"),
                        result.totalRegistrations());
                    if (result.airRifle > 0) {
                        pair(QStringLiteral("airRifle"), QStringLiteral("  Air Rifle"), result.airRifle);
                    }
                    if (result.airPistol > 0) {
                        pair(QStringLiteral("airPistol"), QStringLiteral("  Air Pistol"), result.airPistol);
                    }
                    if (result.lateRegistrations > 0) {
                        pair(QStringLiteral("autoCategory"), QStringLiteral("  Auto-category"),
                            result.lateRegistrations);
                    }
                    // The three problem lists follow the counts, each with its own divider and
                    // heading, and leave no trace when empty. Unmatched numbers are short and
                    // share one comma-separated label; the other two hold whole sentences or rows,
                    // so they get a wrapped label per entry.
                    if (!result.unmatched.isEmpty()) {
                        rows->addWidget(summaryDivider(list));
                        rows->addWidget(makeLabel(QStringLiteral("unmatchedTitle"),
                            QStringLiteral("Unmatched match numbers:"), list, 0, true,
                            QColor(0xFF, 0x98, 0x00)));
                        rows->addWidget(makeLabel(
                            QStringLiteral("unmatched"), result.unmatched.join(QStringLiteral(", ")), list));
                    }
                    if (!result.unknownEvents.isEmpty()) {
                        rows->addWidget(summaryDivider(list));
                        rows->addWidget(makeLabel(QStringLiteral("unknownEventsTitle"),
                            QStringLiteral("Events not found:"), list, 0, true, QColor(0xFF, 0x98, 0x00)));
                        for (const QString& line : result.unknownEvents) {
                            QLabel* unknown = makeLabel(QStringLiteral("unknownEvent"), line, list);
                            unknown->setWordWrap(true);
                            rows->addWidget(unknown);
                        }
                    }
                    if (!result.skippedRows.isEmpty()) {
                        rows->addWidget(summaryDivider(list));
                        rows->addWidget(makeLabel(QStringLiteral("skippedTitle"),
                            QStringLiteral("Skipped rows:"), list, 0, true, QColor(0xFF, 0x98, 0x00)));
                        for (const QString& line : result.skippedRows) {
                            QLabel* skipped = makeLabel(QStringLiteral("skippedRow"), line, list);
                            skipped->setWordWrap(true);
                            rows->addWidget(skipped);
                        }
                    }
                    // The problem lists grow with the imported file, so they scroll while the
                    // title and the OK button stay in view. setWidget comes after the layout is in
                    // place on the list, as QScrollArea requires, and takes the list over from
                    // content.
                    auto* scroll = new QScrollArea(content);
                    scroll->setWidgetResizable(true);
                    scroll->setWidget(list);
                    layout->addWidget(scroll);
                });
        },
        true);
}

// Imports an entry list into the competition and ends in one of three ways: silently when nothing
// was picked, with a single message when the outcome carries one, or with the full summary dialog.
QCoro::Task<> importEntryFileFlow(
    CompetitionPlayersScreen* screen, CompetitionUiServices services, competition::Competition competition)
{
    QPointer<CompetitionPlayersScreen> self(screen);
    QList<shell::PickedFile> picked;
    try {
        picked = services.actions->openFiles(QStringLiteral("Import File"), QString(),
            QStringLiteral("Entry lists (*.csv *.txt *.xlsx *.xls)"));
    } catch (const std::exception& e) {
        showSnack(screen, QStringLiteral("Import failed: ") + tarvex::errorText(e), snackColours::failure);
        co_return;
    }
    if (picked.isEmpty()) {
        co_return;
    }
    // The importer is a local of the coroutine, so it stays alive in the frame until the awaited
    // import has finished.
    competition::EntryListImporter importer(*services.repository, services.repository->databaseHelper());
    const QString path = picked.first().path;
    const competition::EntryFileOutcome outcome = co_await competition::importEntryFile(importer, competition, path);
    if (!self) {
        co_return;
    }
    // A message replaces the summary: nothing is reloaded or published in that case. The failure
    // colour needs both the failed flag and a text starting with "Import failed"; a failed outcome
    // worded in another way is shown as a notice.
    if (outcome.message) {
        showSnack(screen, *outcome.message,
            outcome.failed && outcome.message->startsWith(QLatin1String("Import failed"))
                ? snackColours::failure
                : snackColours::notice);
        co_return;
    }
    // Reloading has to come before the summary, because the total athletes figure is read from
    // screen->players() below.
    co_await screen->loadCompetitionPlayers();
    // This step does not touch the screen, only values held in the frame, so it also runs if the
    // screen went away during the reload. The publisher is optional.
    if (services.publisher) {
        services.publisher->pushAllPlayers(competition.id, competition.startDate.date().year());
    }
    // The reload was another suspension, so the earlier check no longer counts. The dialog is also
    // skipped when the screen is no longer on the navigator.
    if (self && shell::isOnNavigator(screen)) {
        showImportSummary(screen, outcome.result, int(screen->players().size()));
    }
}

// Writes the players now listed on the screen to a CSV file the user chooses. An empty list ends
// the flow without a message.
QCoro::Task<> exportPlayersCsvFlow(
    CompetitionPlayersScreen* screen, CompetitionUiServices services, competition::Competition competition)
{
    if (screen->players().isEmpty()) {
        co_return;
    }
    QPointer<CompetitionPlayersScreen> self(screen);
    // The list is copied before the first suspension, so the file holds the players as they were
    // at the start even if the screen reloads meanwhile.
    const QList<competition::CompPlayer> players = screen->players();
    try {
        // The text is built before the save dialog opens, so an error in building it is reported
        // without first asking for a file name, and a dismissed dialog leaves nothing written.
        const QString text = co_await competition::buildPlayersCsv(*services.repository, competition, players);
        if (!self) {
            co_return;
        }
        const std::optional<QString> path = services.actions->saveFile(QStringLiteral("Save Players CSV"),
            Paths::documents() + QLatin1Char('/') + competition::playersFileName(competition.name),
            QStringLiteral("CSV files (*.csv)"));
        if (!path) {
            co_return;
        }
        competition::writeExportFile(*path, text.toUtf8());
        showSnack(screen, QStringLiteral("Saved to ") + *path, snackColours::success);
    } catch (const std::exception& e) {
        // The exception may arrive after the suspension, when the screen could already be gone;
        // then the error is dropped.
        if (self) {
            showSnack(
                screen, QStringLiteral("Export failed: ") + tarvex::errorText(e), snackColours::failure);
        }
    }
}

// Writes a sample entry CSV without asking for a place. The location comes back from
// saveSampleCsv, so the message has to carry the path.
QCoro::Task<> saveSampleCsvFlow(QWidget* screen, CompetitionUiServices services, competition::Competition competition)
{
    QPointer<QWidget> self(screen);
    try {
        const QString path = co_await competition::saveSampleCsv(*services.repository, competition);
        if (self) {
            showSnack(screen, QStringLiteral("Sample CSV saved to ") + path, snackColours::success, 5000);
        }
    } catch (const std::exception& e) {
        if (self) {
            showSnack(screen, QStringLiteral("Failed to create sample: ") + tarvex::errorText(e),
                snackColours::failure);
        }
    }
}

// Exports the competition as a file and offers it for sharing. The full flag is passed to the
// export and also picks the share text: a competition named Cup is shared as "Cup (full)" or "Cup
// (template)".
QCoro::Task<> exportCompetitionFileFlow(
    QWidget* screen, CompetitionUiServices services, competition::Competition competition, bool full)
{
    QPointer<QWidget> self(screen);
    try {
        competition::CompetitionFileService service(*services.repository);
        const QString path = co_await service.exportCompetitionFile(competition, full);
        if (!self) {
            co_return;
        }
        // Without system actions the file has still been exported; just the share step is left
        // out.
        if (services.actions) {
            services.actions->share(
                path, competition.name + (full ? QStringLiteral(" (full)") : QStringLiteral(" (template)")));
        }
        // Only the full export is confirmed by a snack; a template export ends with the share
        // step. Visibility is tested again here because sharing comes in between.
        if (full && isStillShown(self)) {
            showSnack(screen, QStringLiteral("Full backup exported — save the .txc somewhere safe"),
                snackColours::success);
        }
    } catch (const std::exception& e) {
        if (isStillShown(self)) {
            showSnack(
                screen, QStringLiteral("Export failed: ") + tarvex::errorText(e), snackColours::failure);
        }
    }
}

// Creates a competition from a picked file, then refreshes the caller through reload. The function
// object is taken by value and stays in this frame, so if it is a lambda coroutine its captures
// remain valid while it is suspended.
QCoro::Task<> importCompetitionFileFlow(
    QWidget* screen, CompetitionUiServices services, std::function<QCoro::Task<>()> reload)
{
    QPointer<QWidget> self(screen);
    try {
        const QList<shell::PickedFile> picked
            = services.actions->openFiles(QStringLiteral("Import .txc File"), QString(), QString());
        if (picked.isEmpty() || picked.first().path.isEmpty()) {
            co_return;
        }
        const QString path = picked.first().path;
        // The ending is checked after picking, before the service sees the file, so another kind
        // of file gets a plain message and changes nothing.
        if (!path.endsWith(QLatin1String(".txc"))) {
            showSnack(screen, QStringLiteral("Please select a .txc file"), snackColours::failure);
            co_return;
        }
        competition::CompetitionFileService service(*services.repository);
        const std::optional<competition::Competition> made = co_await service.importCompetitionFile(path);
        if (!self) {
            co_return;
        }
        // An import can fail in two ways: an empty optional, answered here, or an exception,
        // answered in the handler below with its error text.
        if (!made) {
            if (isStillShown(self)) {
                showSnack(screen, QStringLiteral("Failed to import competition file"), snackColours::failure);
            }
            co_return;
        }
        co_await reload();
        if (isStillShown(self)) {
            showSnack(screen, QStringLiteral("Imported: ") + made->name, snackColours::success);
        }
    } catch (const std::exception& e) {
        if (isStillShown(self)) {
            showSnack(screen, QStringLiteral("Import error: ") + tarvex::errorText(e), snackColours::failure);
        }
    }
}

// Lists the errors and warnings of a schedule import under its one-line summary. Either section is
// left out when it has no entries.
void showScheduleImportDetails(QWidget* screen, const competition::ScheduleImportResult& result)
{
    shell::openAppDialog(
        screen,
        [result](shell::ModalOverlay* overlay) {
            return okDialog(
                overlay, QStringLiteral("importDetailsDialog"), [&](QVBoxLayout* layout, QWidget* content) {
                    layout->addWidget(makeLabel(
                        QStringLiteral("dialogTitle"), QStringLiteral("Import details"), content, 16, true));
                    layout->addWidget(makeLabel(
                        QStringLiteral("summary"), competition::scheduleImportSummary(result), content, 0, true));
                    QStringList lines;
                    if (!result.errors.isEmpty()) {
                        layout->addWidget(makeLabel(QStringLiteral("errorsHeading"),
                            QStringLiteral("Errors:"), content, 0, true, QColor(0xF4, 0x43, 0x36)));
                        QStringList errors;
                        for (const QString& error : result.errors) {
                            errors << QStringLiteral("• ") + error;
                        }
                        auto* text
                            = makeLabel(QStringLiteral("errors"), errors.join(QLatin1Char('\n')), content);
                        text->setWordWrap(true);
                        layout->addWidget(text);
                    }
                    if (!result.warnings.isEmpty()) {
                        layout->addWidget(makeLabel(QStringLiteral("warningsHeading"),
                            QStringLiteral("Warnings (%1):").arg(result.warnings.size()), content, 0, true,
                            QColor(0xFF, 0x98, 0x00)));
                        QStringList warnings;
                        // At most 20 warnings are listed, while the heading gives the full number.
                        // With 23 warnings it reads "Warnings (23):", followed by 20 bullets and
                        // "…and 3 more"; with exactly 20 there is no closing line. Errors are not
                        // shortened.
                        for (int i = 0; i < result.warnings.size() && i < 20; ++i) {
                            warnings << QStringLiteral("• ") + result.warnings.at(i);
                        }
                        if (result.warnings.size() > 20) {
                            warnings << QStringLiteral("…and %1 more").arg(result.warnings.size() - 20);
                        }
                        auto* text = makeLabel(
                            QStringLiteral("warnings"), warnings.join(QLatin1Char('\n')), content);
                        text->setWordWrap(true);
                        layout->addWidget(text);
                    }
                });
        },
        true);
}

// Replaces the relay schedule of a competition from a CSV file. The order is pick, confirm,
// import, reload, report; leaving at either of the first two steps leaves the stored schedule
// untouched.
QCoro::Task<> reimportRelaySchedule(QWidget* screen, CompetitionUiServices services, competition::Competition competition,
    std::function<QCoro::Task<>()> reload)
{
    QPointer<QWidget> self(screen);
    QList<shell::PickedFile> picked;
    try {
        picked = services.actions->openFiles(QStringLiteral("Re-import relay schedule CSV"), QString(),
            QStringLiteral("Schedules (*.csv *.txt)"));
    } catch (const std::exception& e) {
        showSnack(screen, QStringLiteral("Import failed: ") + tarvex::errorText(e), snackColours::failure);
        co_return;
    }
    if (picked.isEmpty() || !self) {
        co_return;
    }
    ConfirmQuestion question;
    question.title = QStringLiteral("Replace relay schedule?");
    question.text = QStringLiteral("This will DELETE all existing relay groups, relays and lane assignments "
                                   "for this competition, then rebuild "
                                   "them from the CSV. Competition players are kept.\n\nSafe to use any time "
                                   "before scoring begins. Re-importing "
                                   "the same CSV produces the same state.");
    question.yesLabel = QStringLiteral("Replace");
    question.yesColour = QColor(0xF4, 0x43, 0x36);
    // The importer must not be started before this answer, since the import discards the existing
    // groups, relays and lane assignments.
    const bool confirmed = co_await askQuestion(screen, question);
    if (!self || !confirmed) {
        co_return;
    }
    showSnack(screen, QStringLiteral("Importing relay schedule…"), QColor(0x21, 0x96, 0xF3), 2000);
    competition::RelayScheduleImporter importer(*services.repository, services.repository->databaseHelper());
    const QString competitionId = competition.id;
    const QString path = picked.first().path;
    // Declared outside the try block because the reload and the reporting after it still need the
    // result.
    competition::ScheduleImportResult result;
    try {
        result = co_await importer.importRelayScheduleFile(competitionId, path);
    } catch (const std::exception& e) {
        if (self) {
            showSnack(
                screen, QStringLiteral("Import failed: ") + tarvex::errorText(e), snackColours::failure);
        }
        co_return;
    }
    // By now the import has run, so leaving here skips only the reload and the messages, not the
    // stored changes.
    if (!self || !shell::isOnNavigator(screen)) {
        co_return;
    }
    co_await reload();
    if (!self) {
        co_return;
    }
    // A result may carry errors without an exception having been thrown. The snack then names just
    // the first one, and the details dialog lists them all.
    if (result.errors.isEmpty()) {
        showSnack(
            screen, QStringLiteral("Imported: ") + competition::scheduleImportSummary(result), snackColours::success);
    } else {
        showSnack(screen, QStringLiteral("Import finished with errors: ") + result.errors.first(),
            snackColours::failure);
    }
    // Warnings alone also open the details, on top of the success snack; a result with neither
    // stays with the snack.
    if (!result.warnings.isEmpty() || !result.errors.isEmpty()) {
        showScheduleImportDetails(screen, result);
    }
}

} // namespace tarvex::range::contest
