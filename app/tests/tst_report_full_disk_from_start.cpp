/*
 * Drives the Match Report screens of two generations through an export that succeeds and then the
 * same export under a FileSizeLimit. The good pass gives a reference, the one file in the target
 * folder and its bytes, and the failing pass is judged against it, so the order of the two
 * matters. The small helpers above the class poll the running window for snack bars and modal
 * dialogs, since the results turn up there some time after the click. The data rows choose the
 * document and the expected message, and init and cleanup give every row its own pages and
 * database helper.
 */
#include "first_generation_report.h"
#include "report_pages.h"
#include "shell/service_locator.h"
#include "solo_trainer_app.h"

#include "reports/match_report/ui/match_csv_export.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "reports/session/session_report_figures.h"
#include "players/ui/match_report_slot.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace tst_report_full_disk_from_start
{

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using tarvex::test::SoloTrainerApp;

namespace
{

// Gives an empty string when no messenger is found for the widget, so a startsWith check on it
// simply stays false and polling can go on.
QString snackText(QWidget* on)
{
    SnackBarMessenger* messenger = SnackBarMessenger::of(on);
    return messenger ? messenger->currentText() : QString();
}

// The overlay is looked up again on every poll, because the dialog may open only after the export
// has finished.
QWidget* shownDialog(QWidget& window, const QString& name)
{
    QWidget* content = nullptr;
    tarvex::test::waitUntil([&] {
        ModalOverlay* overlay = tarvex::test::openOverlay(window);
        content = overlay ? overlay->findChild<QWidget*>(name) : nullptr;
        return content != nullptr && content->isVisible();
    });
    return content;
}

// Fires the action by its object name without opening the menu on screen. False means that the
// menu or the entry is missing, so the caller's QVERIFY stops there and not later at a wait for a
// dialog. The CSV entry is looked up in this same menu, whatever the menu's name suggests.
bool trigger(match_report::MatchReportScreen& report, const QString& name)
{
    auto* menu = report.findChild<QMenu*>(QStringLiteral("pdfExportMenu"));
    if (menu == nullptr) {
        return false;
    }
    for (QAction* action : menu->actions()) {
        if (action->objectName() == name) {
            action->trigger();
            return true;
        }
    }
    return false;
}

// An unreadable file and an empty one give the same result. The tests therefore check that the
// first read is not empty before they compare a later one with it; otherwise two failed reads
// would count as equal.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Closes the open dialog through its "OK" button; false when none is shown.
bool closeShownDialog(QWidget& window)
{
    // Filled by the polling lambda below and clicked after it, so it has to live outside the
    // lambda.
    QPushButton* ok = nullptr;
    if (!tarvex::test::waitUntil([&] {
            ModalOverlay* overlay = tarvex::test::openOverlay(window);
            if (overlay == nullptr) {
                return false;
            }
            // Buttons are matched by their text and visibility, not by object name, so one helper
            // serves the dialogs of different exports.
            for (QPushButton* button : overlay->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("OK") && button->isVisible()) {
                    ok = button;
                }
            }
            return ok != nullptr;
        })) {
        return false;
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    // Waits for the overlay to go, so that the next export starts from a bare window and a later
    // check for no open overlay is not met by this dialog.
    return tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(window) == nullptr; });
}

} // namespace

// Qt Test runs init and cleanup around every data row, not once per test function, so each
// document starts from a fresh application. The class is declared in a .cpp file, which is why the
// .moc include must stay at the end.
class TstReportFullDiskFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { tarvex::test::registerReportPages(tarvex::test::registry()); }
    void cleanup()
    {
        tarvex::test::endSoloTrainerApp();
        // The next case opens its own home's database, not this one's.
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
    }

    // Each document of the Match Report saved once, then again on a disk that takes no more: the
    // failure is told in the system's words and Downloads holds exactly the earlier files, whole.
    void aFullDiskTellsWhyAndKeepsTheEarlierFiles_data()
    {
        // Column names and types must match the QFETCH lines of the test function, since Qt looks
        // the values up by name.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("error");
        // The error column holds only the start of the message. The prefixes are distinct: "Error
        // generating PDF: " does not match a message that begins "Error generating single-page
        // PDF: ".
        QTest::newRow("CSV data") << QStringLiteral("csvData") << QStringLiteral("Error exporting CSV: Exception: Cannot write ");
        QTest::newRow("full report PDF") << QStringLiteral("fullReportPdf") << QStringLiteral("Error generating PDF: ");
        QTest::newRow("single page PDF") << QStringLiteral("singlePagePdf")
                                         << QStringLiteral("Error generating single-page PDF: ");
    }
    void aFullDiskTellsWhyAndKeepsTheEarlierFiles()
    {
        QFETCH(QString, entry);
        QFETCH(QString, error);
        SoloTrainerApp trainer;
        solo::HomeScreen* solo = trainer.startConnectedPractice();
        QVERIFY(solo != nullptr);
        for (int i = 0; i < 10; ++i) {
            // The first argument runs from -2.0 to 1.6, the second cycles through 0, 0.3 and 0.6,
            // and the decimal score climbs from 10.1 to 10.55. Waiting for the count to reach i +
            // 1 makes sure that a shot has been taken in before the next one is sent.
            trainer.target.sendShot(0.4 * i - 2.0, 0.3 * (i % 3), Json { { "score", 10 }, { "decimalScore", 10.1 + 0.05 * i } });
            QVERIFY(tarvex::test::waitUntil([&] { return solo->controller().match().allShotCount() == i + 1; }));
        }
        QVERIFY(trainer.clickWhenShown(QStringLiteral("reviewButton")));
        match_report::MatchReportScreen* report = nullptr;
        // The cast stays null until the report is on top, so the assignment inside the condition
        // both waits for the screen and keeps the pointer.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (report = qobject_cast<match_report::MatchReportScreen*>(trainer.nav->top())) != nullptr; }));
        QVERIFY(report->isSecondGeneration());

        const QDir downloads(trainer.home.filePath(QStringLiteral("Downloads")));
        QVERIFY(trigger(*report, entry));
        QWidget* saved = shownDialog(trainer.shown(), QStringLiteral("exportCompleteDialog"));
        QVERIFY(saved);
        QTest::mouseClick(saved->findChild<QPushButton*>(QStringLiteral("exportCompleteOk")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));
        // Hidden files are listed too, so a leftover with a leading dot would show up in the
        // comparison after the failure. Sorting by name makes the two lists comparable.
        const QStringList before = downloads.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QCOMPARE(before.size(), 1);
        const QByteArray earlier = contentOf(downloads.filePath(before.first()));
        QVERIFY(!earlier.isEmpty());

        {
            // The limit is scoped to this block, so the files are listed and read back only after
            // the object is gone. isActive is checked first, as without a working limit the second
            // export would just succeed.
            tarvex::test::FileSizeLimit full(256);
            QVERIFY(full.isActive());
            QVERIFY(trigger(*report, entry));
            QVERIFY2(tarvex::test::waitUntil([&] { return snackText(report).startsWith(error); }, 30000),
                qPrintable(snackText(report)));
        }
        const QString told = snackText(report);
        // "File too large" is the system's text for EFBIG, the error of a write beyond a file size
        // limit. What stands between the prefix and this ending is not compared.
        QVERIFY2(told.endsWith(QStringLiteral(": File too large")), qPrintable(told));
        QVERIFY(tarvex::test::openOverlay(trainer.shown()) == nullptr);
        QCOMPARE(downloads.entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
        QCOMPARE(contentOf(downloads.filePath(before.first())), earlier);
        // The CSV file has no pages to count; for the PDFs this shows that the kept file still
        // opens as a document.
        if (entry != QStringLiteral("csvData")) {
            QVERIFY(tarvex::test::pdfPageCountOf(downloads.filePath(before.first())) >= 1);
        }
    }

    // The first-generation report's documents: each saved once into Downloads, then again on a disk
    // that takes no more; the failure is told in words and the earlier file stays whole.
    void theFirstGenerationTellsWhyAndKeepsTheEarlierFiles_data()
    {
        // Two columns more than in the test above: the ending of the message and the target folder
        // differ between these documents.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("folder");
        const QString tooLarge = QStringLiteral(": File too large");
        QTest::newRow("multi-page PDF") << QStringLiteral("multiPagePdf") << QStringLiteral("Error generating PDF: ") << tooLarge
                                        << QStringLiteral("Downloads");
        QTest::newRow("single page PDF") << QStringLiteral("singlePagePdf")
                                         << QStringLiteral("Error generating single-page PDF: ") << tooLarge
                                         << QStringLiteral("Downloads");
        QTest::newRow("pie chart PDF") << QStringLiteral("pieChartPdf") << QStringLiteral("Error generating pie chart PDF: ")
                                       << tooLarge << QStringLiteral("Downloads");
        // The first generation keeps its CSV files in a folder of their own.
        QTest::newRow("CSV") << QStringLiteral("csvData") << QStringLiteral("Error exporting CSV: ") << tooLarge
                             << QStringLiteral("Downloads/Tarvex");
        // The page capture names its failure only in the log; the user reads what could not be made.
        QTest::newRow("share as image") << QStringLiteral("image") << QStringLiteral("Error sharing: ")
                                        << QStringLiteral("Failed to capture image") << QStringLiteral("Downloads");
    }
    void theFirstGenerationTellsWhyAndKeepsTheEarlierFiles()
    {
        QFETCH(QString, action);
        QFETCH(QString, error);
        QFETCH(QString, reason);
        QFETCH(QString, folder);
        SoloTrainerApp trainer;
        MatchSelectorScreen* home = trainer.openSoloHome();
        QVERIFY(home);
        // Done before the report is opened, so that the share row can reach the test's own share
        // actions.
        tarvex::test::registry().registerInstance<SystemActions>(std::make_shared<tarvex::test::DesktopShareActions>());
        match_report::MatchReportScreen* report = tarvex::test::openStoredMatch40(trainer, *home);
        QVERIFY(report);
        // Both passes go through this one lambda, so they differ only in the limit. An action name
        // is appended to "reportAction_", so "pieChartPdf" clicks "reportAction_pieChartPdf"; the
        // image takes a second step, through the share dialog's own entry.
        const auto run = [&] {
            if (action == QStringLiteral("image")) {
                QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_shareReport")), Qt::LeftButton);
                QPushButton* entry = nullptr;
                QVERIFY(tarvex::test::waitUntil([&] {
                    ModalOverlay* overlay = tarvex::test::openOverlay(trainer.shown());
                    entry = overlay ? overlay->findChild<QPushButton*>(QStringLiteral("shareTarget_image")) : nullptr;
                    return entry != nullptr && entry->isVisible();
                }));
                QTest::mouseClick(entry, Qt::LeftButton);
            } else {
                QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_") + action), Qt::LeftButton);
            }
        };
        // Watches the row's own folder: the CSV row looks in Downloads/Tarvex, where its single
        // file is expected.
        const QDir downloads(trainer.home.filePath(folder));
        run();
        QVERIFY(closeShownDialog(trainer.shown()));
        const QStringList before = downloads.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QCOMPARE(before.size(), 1);
        const QByteArray earlier = contentOf(downloads.filePath(before.first()));
        QVERIFY(!earlier.isEmpty());

        {
            tarvex::test::FileSizeLimit full(256);
            QVERIFY(full.isActive());
            run();
            QVERIFY2(tarvex::test::waitUntil([&] { return snackText(report).startsWith(error); }, 30000),
                qPrintable(snackText(report)));
        }
        const QString told = snackText(report);
        // For the image row the prefix and this ending are "Error sharing: " and "Failed to
        // capture image"; the other rows end in the system's reason.
        QVERIFY2(told.endsWith(reason), qPrintable(told));
        QVERIFY(tarvex::test::openOverlay(trainer.shown()) == nullptr);
        QCOMPARE(downloads.entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
        QCOMPARE(contentOf(downloads.filePath(before.first())), earlier);
    }
};

TARVEX_TEST_MAIN(TstReportFullDiskFromStart)
} // namespace tst_report_full_disk_from_start
#include "tst_report_full_disk_from_start.moc"
