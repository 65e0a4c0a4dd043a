#include "solo_trainer_app.h"

#include "reports/match_report/ui/match_csv_export.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "reports/session/session_report_figures.h"
#include "shell/ui/match_report_slot.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/test_runner.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

using namespace tarvex;
using namespace tarvex::shell;
using tarvex::test::SoloTrainerApp;

namespace
{

QString snackText(QWidget* on)
{
    SnackBarMessenger* messenger = SnackBarMessenger::of(on);
    return messenger ? messenger->currentText() : QString();
}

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

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TstReportFullDiskFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { match_report::registerMatchReportScreens(); }
    void cleanup()
    {
        matchReportBuilder() = {};
        certificateBuilder() = {};
        tarvex::test::endSoloTrainerApp();
        // The next case opens its own home's database, not this one's.
        storage::DatabaseHelper::resetInstance();
    }

    // Each document of the Match Report saved once, then again on a disk that takes no more: the
    // failure is told in the system's words and Downloads holds exactly the earlier files, whole.
    void aFullDiskTellsWhyAndKeepsTheEarlierFiles_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("error");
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
            trainer.target.sendShot(0.4 * i - 2.0, 0.3 * (i % 3), Json { { "score", 10 }, { "decimalScore", 10.1 + 0.05 * i } });
            QVERIFY(tarvex::test::waitUntil([&] { return solo->controller().match().allShotCount() == i + 1; }));
        }
        QVERIFY(trainer.clickWhenShown(QStringLiteral("reviewButton")));
        match_report::MatchReportScreen* report = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (report = qobject_cast<match_report::MatchReportScreen*>(trainer.nav->top())) != nullptr; }));
        QVERIFY(report->isSecondGeneration());

        const QDir downloads(trainer.home.filePath(QStringLiteral("Downloads")));
        QVERIFY(trigger(*report, entry));
        QWidget* saved = shownDialog(trainer.shown(), QStringLiteral("exportCompleteDialog"));
        QVERIFY(saved);
        QTest::mouseClick(saved->findChild<QPushButton*>(QStringLiteral("exportCompleteOk")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));
        const QStringList before = downloads.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QCOMPARE(before.size(), 1);
        const QByteArray earlier = contentOf(downloads.filePath(before.first()));
        QVERIFY(!earlier.isEmpty());

        {
            tarvex::test::FileSizeLimit full(256);
            QVERIFY(full.isActive());
            QVERIFY(trigger(*report, entry));
            QVERIFY2(tarvex::test::waitUntil([&] { return snackText(report).startsWith(error); }, 30000),
                qPrintable(snackText(report)));
        }
        const QString told = snackText(report);
        QVERIFY2(told.endsWith(QStringLiteral(": File too large")), qPrintable(told));
        QVERIFY(tarvex::test::openOverlay(trainer.shown()) == nullptr);
        QCOMPARE(downloads.entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
        QCOMPARE(contentOf(downloads.filePath(before.first())), earlier);
        if (entry != QStringLiteral("csvData")) {
            QVERIFY(tarvex::test::pdfPageCountOf(downloads.filePath(before.first())) >= 1);
        }
    }
};

TARVEX_TEST_MAIN(TstReportFullDiskFromStart)
#include "tst_report_full_disk_from_start.moc"
