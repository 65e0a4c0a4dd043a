/*
 * Exports a finished match's report through the running application and inspects the files that
 * result. One match is shot live through the simulated target and gives a second-generation
 * report, while the first-generation tests open a stored 40-shot match. Documents are started from
 * the report's menu or tool buttons, their outcome is read from dialogs and snack bars, and the
 * PDFs are then examined for pages, text, fonts and images. Other tests grab the window and
 * measure the contrast of its texts. An export's dialog has to be gone before the next export
 * starts, since the helpers find dialogs by name in whichever overlay is open.
 */
#include "first_generation_report.h"
#include "platform/paths.h"
#include "report_pages.h"
#include "shell/application_services.h"
#include "shell/service_locator.h"
#include "solo_trainer_app.h"

#include "players/ui/player_stats_screen.h"
#include "players/ui/profile_session_history.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "reports/match_report/ui/report_share.h"
#include "reports/session/session_report_figures.h"
#include "solo/screen/phase_timer.h"
#include "shell/system_actions.h"
#include "shell/tests/recording_system_actions.h"
#include "players/ui/match_report_slot.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_registry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace tst_session_documents_from_start
{

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using tarvex::test::SoloTrainerApp;
using training::MatchMode;

namespace
{

// Gives an empty text when no messenger belongs to the widget, so a poll for a certain message
// simply goes on instead of reading through null.
QString snackText(QWidget* on)
{
    SnackBarMessenger* messenger = SnackBarMessenger::of(on);
    return messenger ? messenger->currentText() : QString();
}

// Runs the pdfimages command line tool and gives its table as text. If the tool does not start or
// takes over 30 seconds, one placeholder line comes back; the caller drops the first two lines as
// headings, so that failure counts as no images and fails its check.
QString pdfImagesList(const QString& path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdfimages"), { QStringLiteral("-list"), path });
    if (!tool.waitForFinished(30000)) {
        return QStringLiteral("<pdfimages failed>");
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Reads the session's row and its shots, joined with their series, as one text that can be
// compared before and after an export. The ordering by shot id keeps the rows in the same sequence
// in both readings, so a difference means changed data and not a changed row order.
QString storedSession(const QString& sessionId)
{
    const QString database = tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->databasePath();
    return tarvex::test::sqliteRead(database,
               QStringLiteral("SELECT * FROM sessions WHERE id = '") + sessionId + QStringLiteral("';"))
        + tarvex::test::sqliteRead(database, QStringLiteral("SELECT r.*, s.* FROM shots s JOIN series r ON s.seriesId = r.id WHERE r.sessionId = '")
            + sessionId + QStringLiteral("' ORDER BY s.id;"));
}

// The open dialog's content of that name, once shown.
QWidget* shownDialog(QWidget& window, const QString& name)
{
    // The overlay and its content are looked up anew on each poll, because the dialog may not
    // exist yet when the wait begins. The result is null when no open overlay held that name at
    // the last poll.
    QWidget* content = nullptr;
    tarvex::test::waitUntil([&] {
        ModalOverlay* overlay = tarvex::test::openOverlay(window);
        content = overlay ? overlay->findChild<QWidget*>(name) : nullptr;
        return content != nullptr && content->isVisible();
    });
    return content;
}

// Clicks the named button if both it and the content exist, and otherwise does nothing. It does
// not wait for the overlay to go away, so a caller that opens another dialog afterwards has to
// wait for that itself.
void closeDialog(QWidget* content, const QString& button)
{
    if (content) {
        if (auto* ok = content->findChild<QPushButton*>(button)) {
            QTest::mouseClick(ok, Qt::LeftButton);
        }
    }
}

match_report::MatchReportScreen* reportOnTop(Navigator* nav)
{
    match_report::MatchReportScreen* report = nullptr;
    // The predicate assigns as it tests, so after a timeout the last failed cast leaves null here
    // and the caller's QVERIFY catches it.
    tarvex::test::waitUntil([&] { return (report = qobject_cast<match_report::MatchReportScreen*>(nav->top())) != nullptr; });
    return report;
}

void triggerMenu(match_report::MatchReportScreen& report, const QString& name)
{
    auto* menu = report.findChild<QMenu*>(QStringLiteral("pdfExportMenu"));
    QAction* entry = menu ? menu->findChild<QAction*>(name) : nullptr;
    // findChild sees only actions that the menu owns as descendants. An action can also be added
    // to a menu while belonging to another object, so the menu's own action list is searched by
    // name as well.
    if (entry == nullptr && menu) {
        for (QAction* action : menu->actions()) {
            if (action->objectName() == name) {
                entry = action;
            }
        }
    }
    // On failure QVERIFY returns from this helper, so trigger() is not reached with a null entry.
    QVERIFY(entry);
    entry->trigger();
}

// Relative luminance of a colour (WCAG).
double luminanceOf(QRgb pixel)
{
    // Turns an sRGB channel into linear light. The lowest values lie on a straight line: 10 / 255
    // is 0.0392 and is divided by 12.92, while 11 / 255 is 0.0431 and already takes the power
    // curve. A middle value of 128 comes out near 0.216, not 0.5.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black 0, the range the contrast formula
    // expects.
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

// The contrast of a text on the picture of its place: its ground is the commonest colour there, the
// text the pixel that stands out most from it.
double textContrast(const QImage& place)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < place.height(); ++y) {
        for (int x = 0; x < place.width(); ++x) {
            // The alpha bits are forced to opaque, so pixels that differ in nothing but alpha are
            // counted as one colour.
            ++counts[place.pixel(x, y) | 0xFF000000u];
        }
    }
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    const double g = luminanceOf(ground);
    // Equal luminance gives a ratio of 1, the lowest there is. An empty picture has no colours to
    // compare and keeps this value, so it reads as unreadable instead of passing.
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double l = luminanceOf(it.key());
        // The lighter of the two goes on top, so light text on dark and dark text on light measure
        // alike. White on black gives 1.05 / 0.05 = 21. Taking the strongest pixel matters because
        // the smoothed edges of letters lie between text and ground and would understate the
        // contrast.
        best = std::max(best, (std::max(l, g) + 0.05) / (std::min(l, g) + 0.05));
    }
    return best;
}

// The coach card the report shows now: the report builds its pages anew as it settles.
QWidget* shownCoachCard(const match_report::MatchReportScreen& report)
{
    // Several cards of this name can exist at once while pages are rebuilt, so the first visible
    // one is taken. A pointer got here may be out of date after the next rebuild, which is why the
    // callers ask again after waiting.
    for (QWidget* card : report.findChildren<QWidget*>(QStringLiteral("reportCoachCard"))) {
        if (card->isVisible()) {
            return card;
        }
    }
    return nullptr;
}

// What is wrong with the coach card as the window draws it: its own dark panel not under its header,
// its name, headline or badge not in the accent and white, or a text of it reading under 4.5 : 1
// on what lies behind it.
QStringList coachCardFaults(QWidget& window, QWidget& card)
{
    QStringList faults;
    const QImage picture = window.grab().toImage();
    // Widget positions are in logical pixels but the grabbed picture is in device pixels. At a
    // ratio of 2, the point 10,20 of the window is found at 20,40 in the picture, so positions and
    // sizes are multiplied before sampling.
    const double ratio = picture.devicePixelRatio();
    auto* header = card.findChild<QWidget*>(QStringLiteral("coachCardHeader"));
    if (header == nullptr) {
        return { QStringLiteral("no header") };
    }
    // Samples the middle of the header as it was drawn, so a panel whose colour is set but painted
    // over by something else still shows up. The comparison is exact, so a change of the panel
    // colour has to be made here too.
    const QColor face = picture.pixelColor(
        header->mapTo(&window, QPoint(header->width() / 2, header->height() / 2)) * ratio);
    if (face != QColor(0x16, 0x1B, 0x22)) {
        faults << QStringLiteral("face ") + face.name();
    }
    // Counts the labels that were really measured. Without it, a card whose labels are all hidden
    // or empty would yield no contrast fault and pass unread.
    int read = 0;
    for (QLabel* label : card.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) {
            continue;
        }
        const QRect place(label->mapTo(&window, QPoint(0, 0)), label->size());
        // The label's whole rectangle is cut from the window picture, so the ground is what really
        // lies behind the text, including what its parents paint.
        const double contrast
            = textContrast(picture.copy(QRect(place.topLeft() * ratio, place.size() * ratio)));
        ++read;
        if (contrast < 4.5) {
            faults << QStringLiteral("%1 %2").arg(label->objectName()).arg(contrast, 0, 'f', 2);
        }
    }
    if (read < 3) {
        faults << QStringLiteral("%1 texts").arg(read);
    }
    // The ink is checked through the palette, since smoothed letters need not hold a single pixel
    // of the exact colour.
    const QList<std::pair<QString, QColor>> inks { { QStringLiteral("coachCardName"),
                                                       QColor(0x58, 0xA6, 0xFF) },
        { QStringLiteral("coachCardHeadline"), QColor(Qt::white) },
        { QStringLiteral("coachCardBadge"), QColor(0x58, 0xA6, 0xFF) } };
    for (const auto& [name, ink] : inks) {
        auto* label = card.findChild<QLabel*>(name);
        // A missing label gives an invalid colour, which equals none of the expected inks, so it
        // is listed as a fault too, written as #000000.
        const QColor written = label ? label->palette().color(QPalette::WindowText) : QColor();
        if (written != ink) {
            faults << name + QStringLiteral(" in ") + written.name();
        }
    }
    return faults;
}

// A file that cannot be opened reads as empty, so a comparison with known contents fails without a
// separate check for existence.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The open dialog's content of that name once the report's pages are captured, or null when the capture
// stops. Each page is shown for 800 ms and then drawn at three times its size and packed, which on a
// starved machine takes as long as the machine makes it (five pages took 29 s on two cores shared with six
// busy loops): the capture counts as stopped only when no page turns and no dialog comes for 30 s, far
// longer than one page takes.
QWidget* shownAfterPages(QWidget& window, const match_report::MatchReportScreen& report, const QString& name)
{
    QWidget* content = nullptr;
    // The page shown at the start is the mark that progress is measured against: the second
    // callback reports an advance once for each change of page and then moves the mark.
    int page = report.currentPage();
    tarvex::test::waitWhileAdvancing(
        [&] {
            ModalOverlay* overlay = tarvex::test::openOverlay(window);
            content = overlay ? overlay->findChild<QWidget*>(name) : nullptr;
            return content != nullptr;
        },
        [&] {
            if (report.currentPage() == page) {
                return false;
            }
            page = report.currentPage();
            return true;
        },
        30000, 20);
    return content;
}

// The "Export complete" dialog once shown: the file name and the folder it names.
QPair<QString, QString> exportCompleteNames(QWidget& window)
{
    QWidget* dialog = shownDialog(window, QStringLiteral("exportCompleteDialog"));
    if (dialog == nullptr) {
        return {};
    }
    auto* file = dialog->findChild<QLabel*>(QStringLiteral("exportCompleteFile"));
    auto* folder = dialog->findChild<QLabel*>(QStringLiteral("exportCompleteFolder"));
    const QPair<QString, QString> names { file ? file->text() : QString(), folder ? folder->text() : QString() };
    closeDialog(dialog, QStringLiteral("exportCompleteOk"));
    return names;
}

} // namespace

class TstSessionDocumentsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and puts the report pages into the registry, so they are
    // there before any application is started.
    void init() { tarvex::test::registerReportPages(tarvex::test::registry()); }
    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    // Shoots a whole match through the simulated target, then exports the full report, the single
    // page twice and the full report once more into a Downloads that refuses it. The session's
    // stored rows are read before the first export and again at the end, and must be identical.
    void aSixtyShotMatchGivesTheSessionReportInDownloads()
    {
        SoloTrainerApp trainer;
        MatchSelectorScreen* home = trainer.openSoloHome();
        QVERIFY(home);
        QVERIFY(trainer.chooseInModeDialog(*home, MatchMode::match60, QStringLiteral("matchModeDialogStart")));
        solo::HomeScreen* solo = trainer.soloScreen();
        QVERIFY(solo);
        QVERIFY(tarvex::test::waitUntil([&] { return solo->controller().state.isConnected; }, 10000));
        // Steps through the phases before the match. Four steps at most, so a phase that does not
        // move on ends in the failed comparison below and not in an endless loop.
        for (int step = 0; step < 4 && solo->controller().state.phase != training::MatchPhase::match; ++step) {
            solo->controller().phaseTimer().advancePhase();
        }
        QCOMPARE(solo->controller().state.phase, training::MatchPhase::match);
        for (int i = 0; i < 60; ++i) {
            // Spreads the shots around the target: the angle grows by 0.9 radians a shot, the
            // radius runs from 0.3 to 0.7 in nine steps, and the decimal score falls from 10.9 to
            // 9.6 in fourteen. The integer score is the decimal cut off, so shot 0 sends 10 with
            // 10.9 and shot 13 sends 9 with 9.6.
            const double angle = 0.9 * i;
            const double radius = 0.3 + 0.05 * (i % 9);
            const double decimal = 10.9 - 0.1 * (i % 14);
            trainer.target.sendShot(radius * std::cos(angle), radius * std::sin(angle),
                Json { { "score", static_cast<int>(decimal) }, { "decimalScore", decimal } });
            // Each shot has to be counted before the next is sent, which keeps them in order and
            // lets the message name the one that was lost.
            QVERIFY2(tarvex::test::waitUntil([&] { return solo->controller().match().matchShotCount() == i + 1; }),
                qPrintable(QStringLiteral("shot %1").arg(i + 1)));
        }
        QVERIFY(trainer.clickWhenShown(QStringLiteral("reviewButton")));
        match_report::MatchReportScreen* report = reportOnTop(trainer.nav);
        QVERIFY(report);
        QVERIFY(report->isSecondGeneration());
        const MatchReportRequest& request = report->request();
        QCOMPARE(report->shotCount(), 60);
        // The dark report's coach card on its own panel, its words reading there.
        QVERIFY(tarvex::test::waitUntil([&] { return shownCoachCard(*report) != nullptr; }));
        // The report may rebuild its pages shortly after the card first shows, so it gets a moment
        // to settle and the card is then looked up again, not kept from the wait above.
        QTest::qWait(50);
        const QStringList coachFaults = coachCardFaults(trainer.shown(), *shownCoachCard(*report));
        QVERIFY2(coachFaults.isEmpty(), qPrintable(coachFaults.join(QStringLiteral("; "))));
        const QString before = storedSession(request.sessionId);
        // Proves that the first reading is real. If the tool failed both times, the two failure
        // texts would be equal and the comparison at the end would pass without having compared
        // anything.
        QVERIFY2(before.contains(request.sessionId) && !before.contains(QStringLiteral("<sqlite3 failed")), qPrintable(before));

        // Has to exist before the export is triggered, because the log lines checked below are
        // written while it runs.
        tarvex::test::LogCapture log;
        triggerMenu(*report, QStringLiteral("fullReportPdf"));
        // Compared without a wait: the message must already stand when trigger() returns.
        QCOMPARE(snackText(report), QStringLiteral("Generating PDF, please wait..."));
        QWidget* done = shownDialog(trainer.shown(), QStringLiteral("exportCompleteDialog"));
        QVERIFY(done);
        QVERIFY(request.player.has_value());
        QVERIFY(log.contains(QStringLiteral(">>> PDF EXPORT: player=") + request.player->name + QStringLiteral(", id=")
            + request.player->id + QStringLiteral(", event=")));
        QVERIFY(log.contains(QStringLiteral(">>> RAG STATE: modeRag=")));
        QVERIFY(log.contains(QStringLiteral("PDF saved to: ")));
        const QString fileName = reports::session::sessionReportFileName(
            request.player ? request.player->name : QStringLiteral("Shooter"), request.modeLabel, request.startTime);
        // The date is spelled with the English locale whatever the machine's language is, so 5
        // March 2024 must end the name as "05 Mar 2024.pdf".
        QVERIFY(fileName.endsWith(QLocale(QLocale::English).toString(request.startTime.date(), QStringLiteral("dd MMM yyyy")) + QStringLiteral(".pdf")));
        QCOMPARE(done->findChild<QLabel*>(QStringLiteral("exportCompleteFile"))->text(), QStringLiteral("File:  ") + fileName);
        closeDialog(done, QStringLiteral("exportCompleteOk"));
        const QString path = QDir(trainer.home.filePath(QStringLiteral("Downloads"))).filePath(fileName);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));

        // Summary, two series pages of three series, the analysis page and, when the coach analysed
        // the session in full, its two pages; A4 portrait.
        const std::optional<analysis::InstantAnalysis> coaching = report->coachAnalysis();
        const bool coachPages = coaching && coaching->sections;
        // The page count follows the analysis the report itself holds: four pages without sections
        // from the coach, six with them. A fixed number would fail in one of the two cases.
        QCOMPARE(tarvex::test::pdfPageCountOf(path), coachPages ? 6 : 4);
        QVERIFY(tarvex::test::pdfInfo(path).contains(QStringLiteral("595.28 x 841.89 pts (A4)")));
        const QString text = tarvex::test::pdfToText(path);
        QVERIFY(text.contains(QString::number(request.totalScore, 'f', 0)));
        for (const training::Series& series : request.series) {
            QVERIFY(text.contains(QString::number(series.decimalTotalScore, 'f', 1)));
        }
        QVERIFY(text.contains(QStringLiteral("Series 1-3")) && text.contains(QStringLiteral("Series 4-6")));
        QVERIFY(text.contains(QStringLiteral("SCORE DISTRIBUTION")));
        QVERIFY(text.contains(QStringLiteral("CLOCK POSITION DISTRIBUTION")));
        // Starts as true and must come back false, so a probe that leaves the flag untouched
        // fails. The report relies on the Helvetica family that PDF viewers supply, and a font of
        // another name or an embedded one shows that some text was drawn another way.
        bool embedded = true;
        const QStringList fonts = tarvex::test::pdfFontNames(path, &embedded);
        QVERIFY(!fonts.isEmpty());
        QVERIFY(!embedded);
        for (const QString& font : fonts) {
            QVERIFY2(font.startsWith(QStringLiteral("Helvetica")), qPrintable(font));
        }
        // Two charts, the session target, six series targets, the heatmap and the radar.
        const QStringList images = pdfImagesList(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY2(images.size() >= 11, qPrintable(images.join(QLatin1Char('\n'))));

        // The single page, twice: the second copy takes " (1)".
        for (int round = 0; round < 2; ++round) {
            triggerMenu(*report, QStringLiteral("singlePagePdf"));
            QWidget* saved = shownDialog(trainer.shown(), QStringLiteral("exportCompleteDialog"));
            QVERIFY(saved);
            closeDialog(saved, QStringLiteral("exportCompleteOk"));
            // The first dialog must be gone before the second round, or shownDialog would find it
            // again and take it for the new one.
            QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));
        }
        const QString single = reports::session::singlePageDownloadName(
            request.player ? request.player->name : QStringLiteral("Player"), request.modeLabel, request.startTime);
        const QString singlePath = QDir(trainer.home.filePath(QStringLiteral("Downloads"))).filePath(single);
        QVERIFY2(QFileInfo::exists(singlePath), qPrintable(singlePath));
        QVERIFY(QFileInfo::exists(QString(singlePath).replace(QStringLiteral(".pdf"), QStringLiteral(" (1).pdf"))));
        QCOMPARE(tarvex::test::pdfPageCountOf(singlePath), 1);
        const QString singleText = tarvex::test::pdfToText(singlePath);
        QVERIFY(singleText.contains(QStringLiteral("Session Summary")));
        QVERIFY(singleText.contains(QStringLiteral("best series")));

        // A Downloads that cannot take the file: the name the next copy would take is held by a link
        // to nowhere, which a new file cannot be created over.
        const QString blocked = QString(path).replace(QStringLiteral(".pdf"), QStringLiteral(" (1).pdf"));
        QVERIFY(QFile::link(trainer.home.filePath(QStringLiteral("nowhere/report.pdf")), blocked));
        triggerMenu(*report, QStringLiteral("fullReportPdf"));
        QVERIFY(tarvex::test::waitUntil([&] { return snackText(report).startsWith(QStringLiteral("Error generating PDF: ")); }));
        // A failed export may show its error in the snack bar but must not open a dialog that
        // claims a finished file.
        QVERIFY(tarvex::test::openOverlay(trainer.shown()) == nullptr);

        // None of the exports, the failed one included, may have touched the session's rows.
        QCOMPARE(storedSession(request.sessionId), before);
    }

    // On the desktop every document of the first-generation report ends in Downloads, under a free
    // name beside the user's own files, and the user is told the file and the folder.
    void theFirstGenerationDocumentsLandInDownloadsAndSayWhere()
    {
        SoloTrainerApp trainer;
        MatchSelectorScreen* home = trainer.openSoloHome();
        QVERIFY(home);
        auto actions = std::make_shared<tarvex::test::DesktopShareActions>();
        // Registered before the report is opened, so a lookup made while the report is being built
        // already finds these actions.
        tarvex::test::registry().registerInstance<SystemActions>(actions);
        match_report::MatchReportScreen* report = tarvex::test::openStoredMatch40(trainer, *home);
        QVERIFY(report);
        const MatchReportRequest& request = report->request();
        const QDir downloads(trainer.home.filePath(QStringLiteral("Downloads")));
        // The test writes its own file here before anything has been exported, so the folder has
        // to be made first.
        QVERIFY(QDir().mkpath(downloads.path()));
        const QString folder = downloads.absolutePath();

        // The user's own file under the report's name stays as it is; the share takes the next name.
        const QString reportName
            = reports::session::sessionReportFileName(request.player->name, request.modeLabel, request.startTime);
        {
            // The surrounding block closes the file when it ends, so its bytes are on disk before
            // the export looks for a free name.
            QFile own(downloads.filePath(reportName));
            QVERIFY(own.open(QIODevice::WriteOnly));
            own.write("the user's own file");
        }
        QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_multiPagePdf")), Qt::LeftButton);
        // completeBaseName cuts off the last suffix and nothing more, so dots inside the name
        // survive: "a.b.pdf" becomes "a.b (1).pdf".
        const QString numbered = QFileInfo(reportName).completeBaseName() + QStringLiteral(" (1).pdf");
        // The dialog's texts stand clear of its edges, and the Downloads path keeps to one line.
        {
            QWidget* dialog = shownDialog(trainer.shown(), QStringLiteral("exportCompleteDialog"));
            QVERIFY(dialog);
            auto* title = dialog->findChild<QLabel*>(QStringLiteral("exportCompleteTitle"));
            auto* path = dialog->findChild<QLabel*>(QStringLiteral("exportCompleteFolder"));
            // Until the layout has run, the labels have no meaningful geometry, so the distances
            // below are read once both have a width.
            QVERIFY(tarvex::test::waitUntil([&] { return title->width() > 0 && path->width() > 0; }));
            QVERIFY2(title->geometry().left() >= 20 && title->geometry().top() >= 16,
                qPrintable(QStringLiteral("title at %1,%2").arg(title->x()).arg(title->y())));
            QVERIFY(dialog->width() - path->geometry().right() >= 20);
            // Height under two line spacings means one line: at a spacing of 16 pixels a wrapped
            // path needs 32 and fails.
            QVERIFY2(path->height() < 2 * path->fontMetrics().lineSpacing(),
                qPrintable(QStringLiteral("%1 px for %2").arg(path->height()).arg(path->text())));
        }
        QCOMPARE(exportCompleteNames(trainer.shown()), qMakePair(QStringLiteral("File:  ") + numbered, folder));
        QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));
        QCOMPARE(contentOf(downloads.filePath(reportName)), QByteArray("the user's own file"));
        QVERIFY(tarvex::test::pdfPageCountOf(downloads.filePath(numbered)) >= 4);
        // The series tables take the width beside their targets: every header and shot number whole.
        const QString seriesPage = tarvex::test::pdfToText(downloads.filePath(numbered), false, 2, 2);
        for (const QString& word : { QStringLiteral("Score"), QStringLiteral("Clock"), QStringLiteral("Interval"),
                 QStringLiteral("10") }) {
            // The page is split at white space and whole words are counted, so a header cut to
            // "Interv" does not count as "Interval", nor does "10.4" count as shot number 10. Two
            // hits are wanted, so one intact table does not hide a clipped one.
            QVERIFY2(seriesPage.split(QRegularExpression(QStringLiteral("\\s+"))).count(word) >= 2, qPrintable(word + seriesPage));
        }
        const tarvex::test::PdfProbe pages = tarvex::test::PdfProbe::read(contentOf(downloads.filePath(numbered)));
        // The summary's series table: its headers whole, "Shots" beside the score tile's own.
        QVERIFY2(pages.texts(0).count(QStringLiteral("Shots")) >= 2, qPrintable(pages.texts(0).join(u'|')));
        QVERIFY2(pages.texts(0).contains(QStringLiteral("Series")), qPrintable(pages.texts(0).join(u'|')));
        // Page numbers in the probe start at 0, so this is the second page, and the page size
        // below is taken with the same index.
        const tarvex::test::PdfTextRun* interval = pages.find(1, QStringLiteral("Interval"));
        QVERIFY(interval);
        // The column must begin in the last fifth of the page, past 480 on a page 600 wide, which
        // shows that the table uses the width left beside the target.
        QVERIFY2(interval->x > pages.pageSizes.at(1).width() * 0.8, qPrintable(QString::number(interval->x)));

        // No printer: the single page and the pie charts are kept in Downloads, the dialog names them.
        // Each saved-file dialog's texts stand clear of its card's rounded edges.
        const auto roomRound = [](QWidget* dialog, const QString& fileName) {
            auto* title = dialog->findChild<QLabel*>(QStringLiteral("savedFileTitle"));
            auto* file = dialog->findChild<QLabel*>(fileName);
            if (title == nullptr || file == nullptr
                || !tarvex::test::waitUntil([&] { return title->width() > 0 && file->width() > 0; })) {
                return QStringLiteral("no title or file line");
            }
            if (title->geometry().left() < 20 || title->geometry().top() < 16
                || dialog->width() - file->geometry().right() < 20) {
                return QStringLiteral("title at %1,%2, file line ends %3 from the edge")
                    .arg(title->x())
                    .arg(title->y())
                    .arg(dialog->width() - file->geometry().right());
            }
            return QString();
        };
        QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_singlePagePdf")), Qt::LeftButton);
        QWidget* single = shownDialog(trainer.shown(), QStringLiteral("singlePageSavedDialog"));
        QVERIFY(single);
        {
            const QString cramped = roomRound(single, QStringLiteral("savedPdfFile"));
            QVERIFY2(cramped.isEmpty(), qPrintable(cramped));
        }
        const QString singlePath = downloads.filePath(
            reports::session::performanceReportFileName(request.player->name, request.modeLabel, request.startTime));
        QCOMPARE(single->findChild<QLabel*>(QStringLiteral("savedPdfFile"))->text(), QStringLiteral("File: ") + singlePath);
        QCOMPARE(tarvex::test::pdfPageCountOf(singlePath), 1);
        closeDialog(single, QStringLiteral("savedPdfOk"));
        // Waited for after each dialog in this test, so the next tool button is clicked on the
        // report and not on a window still covered by an overlay.
        QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));
        QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_pieChartPdf")), Qt::LeftButton);
        QWidget* pie = shownDialog(trainer.shown(), QStringLiteral("analysisSavedDialog"));
        QVERIFY(pie);
        {
            const QString cramped = roomRound(pie, QStringLiteral("savedPdfFile"));
            QVERIFY2(cramped.isEmpty(), qPrintable(cramped));
        }
        const QString piePath = downloads.filePath(
            reports::session::shotAnalysisFileName(request.player->name, request.modeLabel, request.startTime));
        QCOMPARE(pie->findChild<QLabel*>(QStringLiteral("savedPdfFile"))->text(), QStringLiteral("File: ") + piePath);
        QCOMPARE(tarvex::test::pdfPageCountOf(piePath), 1);
        closeDialog(pie, QStringLiteral("savedPdfOk"));
        QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));
        // Saved again: the first file stays, the second takes the next name.
        const QByteArray firstPie = contentOf(piePath);
        QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_pieChartPdf")), Qt::LeftButton);
        pie = shownDialog(trainer.shown(), QStringLiteral("analysisSavedDialog"));
        QVERIFY(pie);
        const QString secondPie = downloads.filePath(QFileInfo(piePath).completeBaseName() + QStringLiteral(" (1).pdf"));
        QCOMPARE(pie->findChild<QLabel*>(QStringLiteral("savedPdfFile"))->text(), QStringLiteral("File: ") + secondPie);
        QCOMPARE(contentOf(piePath), firstPie);
        closeDialog(pie, QStringLiteral("savedPdfOk"));
        QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));

        // The CSV export's dialog is the same kind of card.
        QTest::mouseClick(
            report->findChild<QToolButton*>(QStringLiteral("reportAction_csvData")), Qt::LeftButton);
        QWidget* csv = shownDialog(trainer.shown(), QStringLiteral("csvExportSuccessfulDialog"));
        QVERIFY(csv);
        {
            const QString cramped = roomRound(csv, QStringLiteral("csvExportFile"));
            QVERIFY2(cramped.isEmpty(), qPrintable(cramped));
        }
        closeDialog(csv, QStringLiteral("csvExportOk"));
        QVERIFY(
            tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));

        // Share Report: the pages' PDF, then the page picture twice.
        const auto shareAs = [&](const QString& value) {
            QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_shareReport")), Qt::LeftButton);
            QPushButton* entry = nullptr;
            // The entry is fetched again on each poll and clicked only when the wait succeeded, so
            // a missing share target ends in the caller's QVERIFY and not in a click on null.
            const bool shown = tarvex::test::waitUntil([&] {
                ModalOverlay* overlay = tarvex::test::openOverlay(trainer.shown());
                entry = overlay ? overlay->findChild<QPushButton*>(QStringLiteral("shareTarget_") + value) : nullptr;
                return entry != nullptr && entry->isVisible();
            });
            if (shown) {
                QTest::mouseClick(entry, Qt::LeftButton);
            }
            return shown;
        };
        QVERIFY(shareAs(QStringLiteral("general")));
        // Each page is shown for 800 ms before its picture is taken.
        QVERIFY2(shownAfterPages(trainer.shown(), *report, QStringLiteral("exportCompleteDialog")),
            qPrintable(QStringLiteral("page %1 of %2; %3")
                           .arg(report->currentPage())
                           .arg(report->pageCount())
                           .arg(snackText(report))));
        // The shared file's name comes from the same function the report offers, so the test
        // follows the naming without repeating it.
        const QString pagesName = match_report::reportPdfFileName(*report);
        QCOMPARE(exportCompleteNames(trainer.shown()), qMakePair(QStringLiteral("File:  ") + pagesName, folder));
        // The capture makes one PDF page for each page of the report, so a skipped or doubled page
        // shows up in this count.
        QCOMPARE(tarvex::test::pdfPageCountOf(downloads.filePath(pagesName)), report->pageCount());
        QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));
        QVERIFY(!snackText(report).startsWith(QStringLiteral("Error sharing")));
        // The same picture is shared twice. The first file must remain, so the second takes " (1)"
        // before its suffix.
        for (const QString& expected : { QStringLiteral("review_session_page.png"), QStringLiteral("review_session_page (1).png") }) {
            QVERIFY(shareAs(QStringLiteral("image")));
            QCOMPARE(exportCompleteNames(trainer.shown()), qMakePair(QStringLiteral("File:  ") + expected, folder));
            QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));
            // A QImage is null when the file is missing or cannot be decoded, so this covers both.
            QVERIFY(!QImage(downloads.filePath(expected)).isNull());
        }
    }

    // Every text of every page of the first-generation report stands out from its ground, and the
    // player's name is the page's display line.
    void theFirstGenerationReportIsLegible()
    {
        SoloTrainerApp trainer;
        MatchSelectorScreen* home = trainer.openSoloHome();
        QVERIFY(home);
        match_report::MatchReportScreen* report = tarvex::test::openStoredMatch40(trainer, *home);
        QVERIFY(report);
        auto* name = report->findChild<QLabel*>(QStringLiteral("reportPlayerName"));
        auto* line = report->findChild<QLabel*>(QStringLiteral("reportPlayerLine"));
        QVERIFY(name && line);
        // QFontInfo tells the size of the font really in use, whether it was set in points or in
        // pixels. With a player line of 14 pixels the name needs 21; with one of 12 the factor
        // would allow 18, but the floor of 20 still holds.
        const int nameHeight = QFontInfo(name->font()).pixelSize();
        QVERIFY2(nameHeight >= 20 && nameHeight >= 1.5 * QFontInfo(line->font()).pixelSize(),
            qPrintable(QString::number(nameHeight)));
        QStringList faint;
        for (int page = 0; page < report->pageCount(); ++page) {
            report->goToPage(page);
            QWidget* area = report->pageArea();
            // The picture must not be taken before the report has turned to the page asked for, or
            // the texts of the page before would be measured under the wrong number.
            QVERIFY(tarvex::test::waitUntil([&] { return report->currentPage() == page; }));
            // The whole window, so that every ground under a text is in the picture.
            QWidget& window = trainer.shown();
            const QImage picture = window.grab().toImage();
            const double ratio = picture.devicePixelRatio();
            for (QLabel* label : area->findChildren<QLabel*>()) {
                // Texts with a letter or digit, and the series pages' position arrows.
                const bool arrow = label->objectName() == QStringLiteral("shotArrow");
                // Left out are hidden labels, labels that show a pixmap, rich text and texts
                // without a letter or digit, such as a lone dash. The position arrows skip those
                // last tests, because an arrow need not contain a letter, but they are still
                // measured when visible.
                if (!label->isVisible()
                    || (!arrow
                        && (!label->pixmap().isNull() || label->text().contains(QLatin1Char('<'))
                            || !label->text().contains(QRegularExpression(QStringLiteral("[A-Za-z0-9]")))))) {
                    continue;
                }
                const QRect place(label->mapTo(&window, QPoint(0, 0)), label->size());
                // A label can reach beyond the visible page area, and the window shows something
                // else there. Of a label from 580 to 620 in an area that ends at 600, only the
                // upper half is measured; one wholly outside is skipped.
                const QRect seen = place.intersected(QRect(area->mapTo(&window, QPoint(0, 0)), area->size()));
                if (seen.isEmpty()) {
                    continue;
                }
                const QImage part = picture.copy(QRect(seen.topLeft() * ratio, seen.size() * ratio));
                const double contrast = textContrast(part);
                // Faint texts are gathered over all pages and checked after the loop, so one run
                // names every one of them and not just the first.
                if (contrast < 3.0) {
                    faint << QStringLiteral("page %1 \"%2\" %3").arg(page).arg(arrow ? label->objectName() : label->text()).arg(contrast, 0, 'f', 2);
                }
            }
        }
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("; "))));
    }

    // On the light report the coach's card keeps its own dark panel, and its words their accent,
    // white and grey, each reading there, collapsed and opened alike.
    void theFirstGenerationCoachCardKeepsItsOwnFace()
    {
        SoloTrainerApp trainer;
        MatchSelectorScreen* home = trainer.openSoloHome();
        QVERIFY(home);
        match_report::MatchReportScreen* report = tarvex::test::openStoredMatch40(trainer, *home);
        QVERIFY(report);
        // Without an analysis the coach has nothing to show, so this fails at once with a clear
        // cause instead of at the end of the wait for the card.
        QVERIFY(report->coachAnalysis().has_value());
        QVERIFY(tarvex::test::waitUntil([&] { return shownCoachCard(*report) != nullptr; }));
        QWidget& window = trainer.shown();
        // The first pass checks the card as it comes and then opens it; the second checks it
        // opened. A card without a toggle has just the one view, and the loop ends after it.
        for (int view = 0; view < 2; ++view) {
            // Clicking the toggle can have the report build a new card, so each pass lets the
            // window settle and asks for the visible card again.
            QTest::qWait(50);
            QWidget* card = shownCoachCard(*report);
            QVERIFY(card);
            const QStringList faults = coachCardFaults(window, *card);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
            // Opened by its toggle, as the user does, when the analysis has sections to show.
            QWidget* toggle = card->findChild<QWidget*>(QStringLiteral("coachCardToggle"));
            if (toggle == nullptr) {
                break;
            }
            QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
            QVERIFY(tarvex::test::waitUntil([&] {
                QWidget* opened = shownCoachCard(*report);
                // After the first click the section tiles must appear before the next picture is
                // taken. After the second click nothing more is measured, so that wait is over at
                // once.
                return view == 1
                    || (opened
                        && !opened->findChildren<QWidget*>(QStringLiteral("coachSectionTile")).isEmpty());
            }));
        }
    }

    void theFirstGenerationSharesPrintsAndSavesItsDocuments()
    {
        SoloTrainerApp trainer;
        MatchSelectorScreen* home = trainer.openSoloHome();
        QVERIFY(home);
        auto actions = std::make_shared<shell::test::RecordingSystemActions>();
        tarvex::test::registry().registerInstance<SystemActions>(actions);
        match_report::MatchReportScreen* report = tarvex::test::openStoredMatch40(trainer, *home);
        QVERIFY(report);
        const MatchReportRequest& request = report->request();

        // The multi-page report goes to the share sheet.
        QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_multiPagePdf")), Qt::LeftButton);
        // This message is the signal that the export is finished, so the recorded list is read
        // after it.
        QVERIFY(tarvex::test::waitUntil([&] { return snackText(report) == QStringLiteral("PDF generated successfully!"); }));
        QCOMPARE(actions->shared.size(), 1);
        QCOMPARE(QFileInfo(actions->shared.first()).fileName(),
            reports::session::sessionReportFileName(request.player->name, request.modeLabel, request.startTime));
        // The context and its analysis may each be absent, and the chain stops at the first null
        // or empty one, which then means the report without the coach's two pages.
        const bool coachPages = report->coachContext() && report->coachContext()->analysis()
            && report->coachContext()->analysis()->sections;
        QCOMPARE(tarvex::test::pdfPageCountOf(actions->shared.first()), coachPages ? 6 : 4);

        // No printer: the single page is saved into Downloads and the dialog names it.
        QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_singlePagePdf")), Qt::LeftButton);
        QWidget* saved = shownDialog(trainer.shown(), QStringLiteral("singlePageSavedDialog"));
        QVERIFY(saved);
        const QString singlePath = QDir(trainer.home.filePath(QStringLiteral("Downloads"))).filePath(
            reports::session::performanceReportFileName(request.player->name, request.modeLabel, request.startTime));
        QCOMPARE(saved->findChild<QLabel*>(QStringLiteral("savedPdfFile"))->text(), QStringLiteral("File: ") + singlePath);
        QCOMPARE(tarvex::test::pdfPageCountOf(singlePath), 1);
        QVERIFY(tarvex::test::pdfToText(singlePath).contains(QStringLiteral("Shooting Performance Report")));
        closeDialog(saved, QStringLiteral("savedPdfOk"));
        QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));

        // The pie-chart analysis: one page, the legends' counts of the 40 shots.
        QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_pieChartPdf")), Qt::LeftButton);
        QWidget* analysis = shownDialog(trainer.shown(), QStringLiteral("analysisSavedDialog"));
        QVERIFY(analysis);
        const QString analysisName
            = reports::session::shotAnalysisFileName(request.player->name, request.modeLabel, request.startTime);
        const QString analysisPath = QDir(trainer.home.filePath(QStringLiteral("Downloads"))).filePath(analysisName);
        QCOMPARE(tarvex::test::pdfPageCountOf(analysisPath), 1);
        const QString analysisText = tarvex::test::pdfToText(analysisPath, false);
        QVERIFY(analysisText.contains(QStringLiteral("SCORE DISTRIBUTION")));
        QVERIFY(analysisText.contains(QStringLiteral("CLOCK POSITION DISTRIBUTION")));
        // 9.5 .. 9.9 score 9 (five a series), 10.0 .. 10.4 score 10.
        QVERIFY(analysisText.contains(QStringLiteral("Score 10: 20 (50.0%)")));
        // Five shots in each of four series make 20 of the 40 shots, so both scores must stand at
        // 50.0%. A count taken from rounded instead of cut-off scores would move 9.5 to 9.9 up to
        // 10 and fail here.
        QVERIFY(analysisText.contains(QStringLiteral("Score 9: 20 (50.0%)")));
        closeDialog(analysis, QStringLiteral("savedPdfOk"));
        QVERIFY(tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(trainer.shown()) == nullptr; }));

        // With a printer the documents go to the print dialog under the job names.
        actions->printerAvailable = true;
        QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_singlePagePdf")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return snackText(report) == QStringLiteral("Single-page PDF preview opened successfully!"); }));
        QTest::mouseClick(report->findChild<QToolButton*>(QStringLiteral("reportAction_pieChartPdf")), Qt::LeftButton);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return snackText(report) == QStringLiteral("Pie chart analysis PDF opened successfully!"); }));
        // The two clicks made without a printer count here too, so the jobs of the last two clicks
        // are at positions 2 and 3.
        QCOMPARE(actions->printJobs.size(), 4);
        QCOMPARE(actions->printJobs.at(2),
            reports::session::performanceReportJobName(request.player->name, request.modeLabel, request.startTime));
        QCOMPARE(actions->printJobs.at(3), analysisName);
        QCOMPARE(tarvex::test::PdfProbe::read(actions->printedDocuments.at(1)).pageCount(), 1);
    }
};

TARVEX_TEST_MAIN(TstSessionDocumentsFromStart)
} // namespace tst_session_documents_from_start
#include "tst_session_documents_from_start.moc"
