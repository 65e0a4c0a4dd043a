/*
 * Builds match reports and certificates from made-up sessions, shows them in real widgets and
 * reads the result back through object names, pixels, files and PDF text. Requests come from
 * guestRequest or are filled in by hand, and most report tests then wrap one in ShownReport, which
 * puts the screen on a navigator in a shown window. Exports and shares run asynchronously, so
 * those tests start them, answer the dialog where there is one, and wait for a completion sign
 * before checking files. What would go to the system's share sheet lands in a recorder that is
 * also placed in the shared test registry, which is reset after every test so that nothing carries
 * over.
 */
#include "analysis/report_coach.h"
#include "analysis/ui/report_pager.h"
#include "platform/download_files.h"
#include "platform/paths.h"
#include "reports/match_report/ui/certificate_page.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "reports/match_report/ui/report_share.h"
#include "reports/match_report/ui/session_pdf_exports.h"
#include "reports/session/session_documents.h"
#include "shell/readable_ink.h"
#include "shell/service_locator.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/dark_palette.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/ui/target_face_view.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace tarvex;
using namespace tarvex::match_report;
using training::MatchMode;

namespace
{

// Day and month differ and both have one digit, so the expected texts tell the date formats apart:
// 05/03/2025, 5/3/2025 and 532025 in file names all come from this value.
const QDateTime kStart(QDate(2025, 3, 5), QTime(9, 0, 0));

// Makes a series of equal tens in a horizontal row, x growing by 1 from 1.0. Ten shots total 100
// in whole rings and 103.0 in decimals, which the summary tests rely on. Shots are 5 s apart and
// series start 60 s apart, so up to 12 shots a series stay in time order; a 13th would fall on the
// next series' first shot.
training::Series seriesWith(int shots, int index)
{
    training::Series series;
    series.index = index;
    for (int i = 0; i < shots; ++i) {
        training::Shot shot;
        shot.x = 1.0 + i;
        shot.y = -2.0;
        shot.score = 10;
        shot.decimalScore = 10.3;
        shot.timestamp = kStart.addSecs(60 * index + 5 * i);
        series.shots.append(shot);
        series.totalScore += 10;
        series.decimalTotalScore += 10.3;
    }
    return series;
}

// Sets no player, which makes the session a guest's, and leaves the request's own totals, event
// and target type untouched. Tests that read an average or an event-dependent text fill those in
// themselves. The generation is 2 unless the test changes it before building the screen.
players::ui::MatchReportRequest guestRequest(
    int seriesCount, MatchMode mode = MatchMode::match60, int shotsEach = 10)
{
    players::ui::MatchReportRequest request;
    request.generation = 2;
    request.matchMode = mode;
    request.startTime = kStart;
    for (int i = 0; i < seriesCount; ++i) {
        request.series.append(seriesWith(shotsEach, i));
    }
    return request;
}

// The screen in a window of the given size, on a navigator as the application shows it.
struct ShownReport {
    // The navigator is a child of the window but in no layout, so it has to be given its size by
    // hand. The events are processed last so that pending layout work is done before a test reads
    // or clicks anything.
    ShownReport(const players::ui::MatchReportRequest& request, QSize size,
        std::shared_ptr<shell::SystemActions> actions = nullptr)
    {
        window.resize(size);
        screen = new MatchReportScreen(request, {}, std::move(actions));
        navigator = new shell::Navigator(&window);
        navigator->resize(size);
        navigator->push(screen);
        window.show();
        screen->resize(size);
        QCoreApplication::processEvents();
    }
    QString value(const QString& label) const
    {
        auto* shown = screen->findChild<QLabel*>(QStringLiteral("reportValue_") + label);
        return shown ? shown->text() : QStringLiteral("<none>");
    }
    // Held by value, so it is destroyed at the end of the test and takes its child navigator
    // along. The two pointers below are for access and are not deleted here.
    QWidget window;
    shell::Navigator* navigator = nullptr;
    MatchReportScreen* screen = nullptr;
};

// A share sheet that records what it is handed, for the screen and in the registry for the test case.
std::shared_ptr<shell::test::RecordingSystemActions> recordingActions()
{
    // The same recorder goes into the registry and back to the caller, so a share is recorded in
    // one place whether the code uses the actions passed to the screen or looks them up. cleanup()
    // drops the registry's reference.
    auto actions = std::make_shared<shell::test::RecordingSystemActions>();
    tarvex::test::registry().registerInstance<shell::SystemActions>(actions);
    return actions;
}

// Expects a share to be under way already, since that is what opens the dialog. It returns false
// on a timeout rather than using QVERIFY, which would leave this helper but let the calling test
// run on; callers wrap it in QVERIFY themselves.
bool chooseShareTarget(ShownReport& report, const QString& value)
{
    QPushButton* entry = nullptr;
    // The entry must be visible as well as present, because a click sent to a widget that is not
    // yet shown would not choose the target. The null test comes first, as isVisible() is called
    // on the found pointer.
    if (!test::waitUntil([&] {
            return (entry = report.window.findChild<QPushButton*>(QStringLiteral("shareTarget_") + value))
                != nullptr
                && entry->isVisible();
        })) {
        return false;
    }
    QTest::mouseClick(entry, Qt::LeftButton);
    return true;
}

} // namespace

// Qt Test runs each private slot as a test; one whose name ends in _data supplies the rows for the
// slot of the same name, which runs once per row. The tests share no members, so each can be run
// on its own.
class TstMatchReportScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test and every data row, including failed ones, so a recorder
    // registered by one of them cannot receive the shares of the next.
    void cleanup() { tarvex::test::registry().reset(); }

    // The overlay the report is built with lies over the first generation's session target; the
    // second generation draws its own group overlay instead.
    void theLegacyOverlayIsTheFirstGenerationsOnly_data()
    {
        QTest::addColumn<int>("generation");
        QTest::addColumn<bool>("given");
        QTest::newRow("first generation") << 1 << true;
        QTest::newRow("second generation") << 2 << false;
    }

    // Passes the screen a factory that notes the address of every painter it makes, then asks
    // whether the painter on the session target is one of them. Comparing addresses settles which
    // overlay is in use without looking at pixels.
    void theLegacyOverlayIsTheFirstGenerationsOnly()
    {
        QFETCH(int, generation);
        QFETCH(bool, given);
        struct MarkedOverlay : target::TargetPainter {
            void paint(QPainter&, QSizeF) const override { }
            // No two markers count as equal, so a check for changes cannot treat a new one as the
            // one already in place.
            bool differsFrom(const TargetPainter&) const override { return true; }
        };
        // Holds bare addresses for comparison; the painters belong to whoever receives the
        // unique_ptr. It is declared before the window, so it outlives the widgets that may call
        // the factory, which captures it by reference.
        QList<const target::TargetPainter*> made;
        players::ui::MatchReportRequest request = guestRequest(2);
        request.generation = generation;
        QWidget window;
        window.resize(1280, 800);
        auto* navigator = new shell::Navigator(&window);
        navigator->resize(window.size());
        auto overlay = [&made](const QList<training::Shot>&, double,
                           training::TargetType) -> std::unique_ptr<target::TargetPainter> {
            auto painter = std::make_unique<MarkedOverlay>();
            made << painter.get();
            return painter;
        };
        auto* screen = new MatchReportScreen(request, {}, nullptr, overlay);
        navigator->push(screen);
        window.show();
        screen->goToPage(1);
        target::TargetFaceView* face = nullptr;
        // The page is asked for again on every poll, as there may be no page widget yet or one
        // without its target.
        QVERIFY(test::waitUntil([&] {
            QWidget* page = screen->currentPageWidget();
            face = page ? page->findChild<target::TargetFaceView*>(QStringLiteral("reportSessionTarget"))
                        : nullptr;
            return face != nullptr;
        }));
        // Needed for the second generation's row: a null overlay is not in the list either, so
        // without this line a target with no overlay at all would pass as "not the legacy one".
        QVERIFY(face->overlayPainter() != nullptr);
        QCOMPARE(made.contains(face->overlayPainter()), given);
    }

    // Three series in both rows. The wide window shows two leading pages and one per series, 2 + 3
    // = 5; the tall one has a further page, 3 + 3 = 6.
    void pageCountFollowsTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("pages");
        QTest::newRow("landscape") << QSize(1280, 800) << 5;
        QTest::newRow("portrait phone") << QSize(400, 800) << 6;
    }
    void pageCountFollowsTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(int, pages);
        ShownReport report(guestRequest(3), size);
        QCOMPARE(report.screen->pageCount(), pages);
        // Page buttons are numbered from 1, so the button with the page count in its name is the
        // last one. Finding it shows that the pager bar agrees with the count.
        QVERIFY(
            report.screen->findChild<QWidget*>(QStringLiteral("reportPageButton%1").arg(pages)) != nullptr);
    }

    // Page indexes start at 0, so five steps from the summary reach index 5, the last of six
    // portrait pages. The wide layout has five pages, where index 5 no longer exists, and the
    // report must land on 4, its new last page.
    void shrinkingWindowKeepsTheLastPage()
    {
        ShownReport report(guestRequest(3), QSize(400, 800));
        for (int i = 0; i < 5; ++i) {
            report.screen->pager().showNextReportPage();
        }
        QCOMPARE(report.screen->currentPage(), 5);
        report.window.resize(1280, 800);
        // Resizing the window does not reach the navigator, which sits in no layout. Without this
        // line the screen would keep its portrait size and the page count would not change.
        report.navigator->resize(1280, 800);
        QCoreApplication::processEvents();
        QCOMPARE(report.screen->size(), QSize(1280, 800));
        QCOMPARE(report.screen->pageCount(), 5);
        QCOMPARE(report.screen->currentPage(), 4);
    }

    // Left on the first page must stay at index 0 rather than wrap or go negative. Once another
    // page is pushed on top, keys sent to that page still turn the report below it: 1 to 2 with
    // Right, and back to 1 with Left.
    void arrowKeysTurnPagesUnderAPageOnTop()
    {
        ShownReport report(guestRequest(3), QSize(1280, 800));
        QTest::keyClick(&report.window, Qt::Key_Left);
        QCOMPARE(report.screen->currentPage(), 0);
        QTest::keyClick(&report.window, Qt::Key_Right);
        QCOMPARE(report.screen->currentPage(), 1);
        auto* cover = new QWidget;
        report.navigator->push(cover);
        QTest::keyClick(cover, Qt::Key_Right);
        QCOMPARE(report.screen->currentPage(), 2);
        QTest::keyClick(cover, Qt::Key_Left);
        QCOMPARE(report.screen->currentPage(), 1);
    }

    void summaryOfAGuestSession()
    {
        // Two series of ten make 20 shots out of the mode's 60. The totals are set here because
        // the request helper does not add them up from the series.
        players::ui::MatchReportRequest request = guestRequest(2);
        request.totalScore = 200;
        request.totalDecimalScore = 206;
        // Selects whole rings, and the fixture is built so that the choice shows: 200 / 20 gives
        // 10.0 where the decimals would give 206 / 20 = 10.3, and the best series reads 100
        // instead of 103.0.
        request.decimalScoring = false;
        ShownReport report(request, QSize(1280, 800));
        QCOMPARE(report.screen->findChild<QLabel*>(QStringLiteral("reportPlayerName"))->text(),
            QStringLiteral("Guest Player"));
        // The guest's round person sign and the Match Video film sign are painted, not emoji.
        auto* avatar = report.screen->findChild<QLabel*>(QStringLiteral("reportAvatar"));
        QVERIFY(avatar->text().isEmpty());
        QVERIFY(!avatar->pixmap().isNull());
        auto* video = report.screen->findChild<QToolButton*>(QStringLiteral("reportAction_matchVideo"));
        QVERIFY(video->text().isEmpty());
        QVERIFY(!video->icon().isNull());
        QCOMPARE(report.value(QStringLiteral("Type")), QStringLiteral("60 Shot Match"));
        QCOMPARE(report.value(QStringLiteral("Shots")), QStringLiteral("20/60"));
        QCOMPARE(report.value(QStringLiteral("Average")), QStringLiteral("10.0"));
        QCOMPARE(report.value(QStringLiteral("Best Series")), QStringLiteral("100"));
        QCOMPARE(report.value(QStringLiteral("Event")), QStringLiteral("10m Air Rifle"));
        QCOMPARE(report.value(QStringLiteral("Date")), QStringLiteral("05/03/2025"));
    }

    // The request names no event, so Auto has nothing to derive a zoom from. Choosing it must
    // still switch the automatic mode on, while the target keeps the 3x picked by hand just
    // before.
    void autoWithoutAnEventKeepsTheManualZoom()
    {
        ShownReport report(guestRequest(2), QSize(1280, 800));
        report.screen->pager().showNextReportPage();
        // Looks the target up on the current page at each call, so it does not depend on the view
        // surviving a zoom change. The -1.0 for a missing view matches no expected zoom and makes
        // the comparison fail.
        const auto zoomShown = [&] {
            auto* view = report.screen->currentPageWidget()->findChild<QWidget*>(
                QStringLiteral("reportSessionTarget"));
            return view ? view->property("reportZoom").toDouble() : -1.0;
        };
        QCOMPARE(zoomShown(), 1.0);
        QTest::mouseClick(
            report.screen->currentPageWidget()->findChild<QPushButton*>(QStringLiteral("reportZoom3x")),
            Qt::LeftButton);
        QCOMPARE(zoomShown(), 3.0);
        QTest::mouseClick(
            report.screen->currentPageWidget()->findChild<QPushButton*>(QStringLiteral("reportZoomAuto")),
            Qt::LeftButton);
        QVERIFY(report.screen->autoZoom());
        QCOMPARE(zoomShown(), 3.0);
    }

    // Each series has 7 shots, more than any of its tables shows, so the row counts of 5, 5 and 2
    // come from the finals layout and not from running out of shots.
    void finalsSeriesHaveFiveFiveThenTwoRows()
    {
        ShownReport report(guestRequest(3, MatchMode::finals, 7), QSize(400, 800));
        QList<int> rows;
        // The loop variable is the page index. The report opens at 0 and series pages begin at 2,
        // so the first pass turns twice and the later ones once. Table numbers start at 1, hence
        // page - 1: page 2 holds seriesTable1 and page 4 holds seriesTable3.
        for (int page = 2; page <= 4; ++page) {
            report.screen->pager().showNextReportPage();
            if (page == 2) {
                report.screen->pager().showNextReportPage();
            }
            QWidget* table = report.screen->currentPageWidget()->findChild<QWidget*>(
                QStringLiteral("seriesTable%1").arg(page - 1));
            QVERIFY(table != nullptr);
            rows.append(table->property("rowCount").toInt());
        }
        QCOMPARE(rows, (QList<int> { 5, 5, 2 }));
        // The third series holds 7 shots; only two rows show them.
        QVERIFY(report.screen->findChild<QLabel*>(QStringLiteral("seriesCell3_3_score")) == nullptr);
    }

    // The "Pos" arrow points from the centre towards the shot: its ink lies on the shot's side.
    void thePositionArrowPointsAtTheShot_data()
    {
        // y grows downwards, as in a picture: a shot with y = -4 is at 12 o'clock and one with y =
        // 4 at 6 o'clock. The arrow's pixels can therefore be compared with the shot's direction
        // without flipping an axis.
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("10-11 o'clock") << -3.0 << -3.0;
        QTest::newRow("3 o'clock") << 4.0 << 0.0;
        QTest::newRow("6 o'clock") << 0.0 << 4.0;
        QTest::newRow("12 o'clock") << 0.0 << -4.0;
        QTest::newRow("4-5 o'clock") << 3.0 << 3.0;
    }
    // Judges the arrow by where its ink lies, not by its name or character. The session has a
    // single shot, so the one arrow looked up on the page is certainly that shot's.
    void thePositionArrowPointsAtTheShot()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        players::ui::MatchReportRequest request = guestRequest(1, MatchMode::match60, 1);
        request.generation = 1;
        request.series[0].shots[0].x = x;
        request.series[0].shots[0].y = y;
        ShownReport report(request, QSize(1280, 800));
        // Summary, analysis, then the series pages.
        report.screen->goToPage(2);
        QCoreApplication::processEvents();
        auto* arrow = report.screen->currentPageWidget()->findChild<QLabel*>(QStringLiteral("shotArrow"));
        QVERIFY(arrow != nullptr);
        const QImage ink = arrow->pixmap().toImage();
        QVERIFY(!ink.isNull());
        // The centre of the ink's weight, from the middle of the picture, in the shot's direction.
        double sx = 0.0;
        double sy = 0.0;
        double weight = 0.0;
        for (int py = 0; py < ink.height(); ++py) {
            for (int px = 0; px < ink.width(); ++px) {
                // Opacity is the weight, so soft edges count in part and the arrow's colour does
                // not matter. Half a pixel is added to measure from pixel centres; without it a
                // symmetrical picture would seem to lean up and to the left.
                const double a = ink.pixelColor(px, py).alphaF();
                sx += a * (px + 0.5 - ink.width() / 2.0);
                sy += a * (py + 0.5 - ink.height() / 2.0);
                weight += a;
            }
        }
        // A fully transparent picture has no centre of weight, and the divisions below would be by
        // zero.
        QVERIFY(weight > 0.0);
        // Splits the ink's mean offset, in pixels, into a part along the shot's direction and a
        // part at right angles to it. For a shot at (-3, -3), an offset of (-1, -1) gives 6 / 4.24
        // = 1.41 along and 0 across. An arrow pointing the opposite way gives a negative value,
        // and across < along keeps it within 45 degrees.
        const double along = (sx * x + sy * y) / (weight * std::hypot(x, y));
        const double across = std::abs(sx * y - sy * x) / (weight * std::hypot(x, y));
        QVERIFY2(along > 0.5 && across < along, qPrintable(QStringLiteral("%1 %2").arg(along).arg(across)));
    }

    // Shots 10, 2 and 28 s apart (a 13 s average): an even, a fast and a slow gap, each readable
    // on the dark report.
    void theShotRhythmReadsOnTheDarkReport_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("colour");
        QTest::newRow("even") << 2 << QStringLiteral("#9CA3AF");
        QTest::newRow("fast") << 3 << QStringLiteral("#FB923C");
        QTest::newRow("slow") << 4 << QStringLiteral("#7C98B3");
    }
    void theShotRhythmReadsOnTheDarkReport()
    {
        QFETCH(int, row);
        QFETCH(QString, colour);
        players::ui::MatchReportRequest request = guestRequest(1, MatchMode::match60, 4);
        // Seconds after the start. A gap is shown in the row of the shot that ends it, and rows
        // count from 1: row 2 has 10 s, row 3 has 2 s and row 4 has 28 s, against an average of 40
        // / 3 = 13.3 s. That is why the data begins at row 2.
        const int seconds[] = { 0, 10, 12, 40 };
        for (int i = 0; i < 4; ++i) {
            request.series[0].shots[i].timestamp = kStart.addSecs(seconds[i]);
        }
        ShownReport report(request, QSize(1280, 800));
        report.screen->goToPage(2);
        QCoreApplication::processEvents();
        auto* table = report.screen->currentPageWidget()->findChild<QWidget*>(QStringLiteral("seriesTable1"));
        QVERIFY(table != nullptr);
        auto* cell = table->findChild<QLabel*>(QStringLiteral("seriesCell1_%1_time").arg(row));
        QVERIFY(cell != nullptr);
        // The colour is looked for in the label's style sheet, ignoring case, and the whole sheet
        // is printed on failure so that the colour really used can be seen.
        QVERIFY2(cell->styleSheet().contains(colour, Qt::CaseInsensitive), qPrintable(cell->styleSheet()));
        // On both faces of the dark report: the page and its cards.
        const double ink = test::relativeLuminance(QColor(colour));
        for (const QColor& face : { shell::darkPalette.background, shell::darkPalette.surface }) {
            const double ground = test::relativeLuminance(face);
            // The WCAG contrast ratio, lighter over darker with 0.05 added to each, so it is at
            // least 1 whichever of the two is the ink. Luminances of 0.36 and 0.01 give 0.41 /
            // 0.06 = 6.8; 4.5 is the WCAG AA minimum for normal text.
            const double contrast = (std::max(ink, ground) + 0.05) / (std::min(ink, ground) + 0.05);
            QVERIFY2(contrast >= 4.5,
                qPrintable(QStringLiteral("%1 on %2: %3").arg(colour, face.name()).arg(contrast)));
        }
    }

    void firstGenerationCapsSeriesPages()
    {
        // Seven series would need 2 + 7 = 9 pages at one page each, yet the first generation stops
        // at 6.
        players::ui::MatchReportRequest request = guestRequest(7);
        request.generation = 1;
        players::Player player;
        player.name = QStringLiteral("Ann");
        request.player = player;
        ShownReport report(request, QSize(1280, 800));
        QCOMPARE(report.screen->pageCount(), 6);
        // All seven series are equal, so the worst is also 103.0, ten shots of 10.3; decimal
        // scoring is left as the request has it by default. The date below comes without leading
        // zeros, unlike the second generation's 05/03/2025.
        QCOMPARE(report.value(QStringLiteral("Worst Series")), QStringLiteral("103.0"));
        QCOMPARE(report.value(QStringLiteral("Date")), QStringLiteral("5/3/2025"));
    }

    // A session without a player is filed under "Player", and the date goes into the name as day,
    // month and year without zeros or separators: 5, 3, 2025 becomes 532025.
    void csvDataWritesTheFileAndShowsExportComplete()
    {
        test::TestHome home;
        ShownReport report(guestRequest(1, MatchMode::practice, 2), QSize(1280, 800));
        report.screen->findChild<QAction*>(QStringLiteral("csvData"))->trigger();
        QLabel* file = nullptr;
        QVERIFY(test::waitUntil([&] {
            // Searched from the window, not the screen, because the completion dialog may lie
            // above the screen instead of inside it.
            return (file = report.window.findChild<QLabel*>(QStringLiteral("exportCompleteFile"))) != nullptr;
        }));
        QCOMPARE(file->text(), QStringLiteral("File:  Player-AR10m-Practice-532025.csv"));
        QVERIFY(QFile::exists(downloadsDirectory() + QStringLiteral("/Player-AR10m-Practice-532025.csv")));
    }

    void csvDataIntoAnUnwritableFolderShowsTheError()
    {
        test::TestHome home;
        // Puts a plain file where each folder was, so nothing can be created below that path. This
        // also holds for a user whom folder permissions would not stop. Both folders are blocked
        // so that neither can take the export.
        for (const QString& folder : { downloadsDirectory(), Paths::documents() }) {
            QDir(folder).removeRecursively();
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        ShownReport report(guestRequest(1, MatchMode::practice, 2), QSize(1280, 800));
        report.screen->findChild<QAction*>(QStringLiteral("csvData"))->trigger();
        shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(report.screen);
        QVERIFY(test::waitUntil(
            [&] { return messenger->currentText().startsWith(QStringLiteral("Error exporting CSV: ")); }));
        // An error message alone would not be enough: the export must not announce its completion
        // as well.
        QVERIFY(report.window.findChild<QLabel*>(QStringLiteral("exportCompleteFile")) == nullptr);
    }

    void shareAsImageCapturesThePageAreaAtThreeTimesItsSize()
    {
        test::TestHome home;
        auto actions = recordingActions();
        ShownReport report(guestRequest(2), QSize(1280, 800), actions);
        // Removes a picture left by an earlier run, so the size check at the end can only be met
        // by a file written in this test.
        QFile::remove(tarvex::Paths::temporary() + QStringLiteral("/review_session_page.png"));
        bool done = false;
        // Starts the share and returns once it first has to wait; the lambda runs when it has
        // finished. The dialog can then be answered from here while the share is suspended.
        QCoro::connect(shareMatchReport(report.screen), report.screen, [&] { done = true; });
        QVERIFY(chooseShareTarget(report, QStringLiteral("image")));
        QVERIFY(test::waitUntil([&] { return done; }));
        const QString path = tarvex::Paths::temporary() + QStringLiteral("/review_session_page.png");
        // The recorder holds lists, so comparing with a one-element list also proves that the
        // sheet was opened exactly once. The accompanying text is expected on the clipboard, apart
        // from the file.
        QCOMPARE(actions->shared, QStringList { path });
        QCOMPARE(actions->sharedSubjects, QStringList { QStringLiteral("Shooting Session Review") });
        QCOMPARE(
            actions->clipboard, QStringList { QStringLiteral("Check out my shooting session results!") });
        QCOMPARE(QImage(path).size(), report.screen->pageArea()->size() * 3);
    }

    // Follows a whole PDF share: the report is taken through its pages, each becomes one PDF page,
    // and the single file is handed over. Its name carries the match type with underscores for
    // spaces.
    void generalShareWritesOnePdfPagePerReportPage()
    {
        test::TestHome home;
        auto actions = recordingActions();
        players::ui::MatchReportRequest request = guestRequest(3);
        ShownReport report(request, QSize(1280, 800), actions);
        bool done = false;
        QCoro::connect(shareMatchReport(report.screen,
                           ReportPageCapture(std::chrono::milliseconds(0), std::chrono::milliseconds(10))),
            report.screen, [&] { done = true; });
        QVERIFY(chooseShareTarget(report, QStringLiteral("general")));
        // Five pages drawn at three times the screen's scale and encoded as pictures on the one UI
        // thread: about 5 s of plain computing alone, which a machine running three times as many
        // programs as it has cores stretched past 26 s. The wait ends at the share itself; its
        // budget only guards against a share that never ends.
        QVERIFY(test::waitUntil([&] { return done; }, 90000));
        const QString pdf
            = tarvex::Paths::temporary() + QStringLiteral("/Player-AR10m-60_Shot_Match-532025.pdf");
        QCOMPARE(actions->shared, QStringList { pdf });
        // Capturing turns the real pages of the visible report, and the report is left on the last
        // one, index 4 of five.
        QCOMPARE(report.screen->currentPage(), report.screen->pageCount() - 1);
        QProcess info;
        // An outside program reads the file, so page count and size are not judged by the code
        // that wrote them. It has to be installed and on the path; if it cannot start, the wait
        // returns false and the test fails here.
        info.start(QStringLiteral("pdfinfo"), { pdf });
        QVERIFY(info.waitForFinished(20000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("\\nPages:\\s+5\\n"))), qPrintable(out));
        // A4 in landscape, in points of 1/72 inch.
        QVERIFY2(out.contains(QStringLiteral("841.89 x 595.28")), qPrintable(out));
    }

    // Under the application's style the share and the handset of the "Share to" entries are the
    // kit's painted signs in the caption's ink, which reads on the entry's face, beside the bare
    // caption: no entry holds a picture character.
    void theShareEntriesDrawTheKitsSigns()
    {
        const QString previousStyle = qApp->styleSheet();
        qApp->setStyleSheet(shell::darkStyleSheet());
        // The style sheet belongs to the whole application, so it must go back even when a QVERIFY
        // returns early. The guard is declared before the report and therefore runs after the
        // report's widgets are gone.
        const auto restore = qScopeGuard([&] { qApp->setStyleSheet(previousStyle); });
        test::TestHome home;
        auto actions = recordingActions();
        ShownReport report(guestRequest(1), QSize(1280, 800), actions);
        bool done = false;
        QCoro::connect(shareMatchReport(report.screen), report.screen, [&] { done = true; });
        QWidget* dialog = nullptr;
        QVERIFY(test::waitUntil([&] {
            return (dialog = report.window.findChild<QWidget*>(QStringLiteral("shareTargetDialog")))
                != nullptr
                && dialog->isVisible();
        }));
        for (const auto& [value, sign, caption] :
            { std::tuple {
                  QStringLiteral("general"), shell::KitIcon::share, QStringLiteral("General Share") },
                std::tuple {
                    QStringLiteral("whatsapp"), shell::KitIcon::telephone, QStringLiteral("WhatsApp") } }) {
            auto* entry = dialog->findChild<QPushButton*>(QStringLiteral("shareTarget_") + value);
            QVERIFY(entry != nullptr);
            QCOMPARE(entry->text(), caption);
            // The ink is read from the entry's own palette and then used to draw the expected
            // sign, so the picture comparison below fails for a wrong colour as well as for a
            // wrong sign.
            const QColor ink = entry->palette().color(QPalette::ButtonText);
            QVERIFY2(shell::contrastRatio(ink, entry->palette().color(QPalette::Button)) >= 4.5,
                qPrintable(ink.name()));
            QCOMPARE(entry->icon().pixmap(20, 20).toImage(),
                shell::kitIcon(sign, ink, 20).pixmap(20, 20).toImage());
        }
        QVERIFY2(test::shownPictureCharacters(*dialog).isEmpty(),
            qPrintable(test::shownPictureCharacters(*dialog).join(QLatin1Char('|'))));
        // An invalid QVariant closes the dialog without a choice. The share can then run to its
        // end, which the next line waits for, and the recorder must have been given nothing.
        report.window.findChild<shell::ModalOverlay*>()->close(QVariant());
        QVERIFY(test::waitUntil([&] { return done; }));
        QVERIFY(actions->shared.isEmpty());
    }

    void theShareReportActionIsTheKitsShareSign_data()
    {
        QTest::addColumn<int>("generation");
        QTest::newRow("first generation") << 1;
        QTest::newRow("second generation") << 2;
    }

    // Both generations' bars offer Share Report as the kit's painted share sign in the bar's light
    // grey, not an arrow character.
    void theShareReportActionIsTheKitsShareSign()
    {
        QFETCH(int, generation);
        ShownReport report(guestRequest(generation), QSize(1280, 800));
        auto* share = report.screen->findChild<QToolButton*>(QStringLiteral("reportAction_shareReport"));
        QVERIFY(share != nullptr && share->isVisible());
        QVERIFY(share->text().isEmpty());
        QCOMPARE(share->toolTip(), QStringLiteral("Share Report"));
        // Both icons are drawn at the same size and compared pixel by pixel, so another sign, or
        // the same sign in another grey, fails.
        QCOMPARE(share->icon().pixmap(20, 20).toImage(),
            shell::kitIcon(shell::KitIcon::share, QColor(0xE5, 0xE7, 0xEB), 20).pixmap(20, 20).toImage());
        // The object name prefix picks out the report's own actions; other tool buttons on the
        // screen are passed over.
        for (QToolButton* action : report.screen->findChildren<QToolButton*>()) {
            if (action->objectName().startsWith(QStringLiteral("reportAction_"))) {
                QVERIFY2(!test::holdsPictureCharacter(action->text()), qPrintable(action->objectName()));
            }
        }
    }

    // Closing the dialog must still let the share finish, or the wait for done would time out.
    void dismissingTheShareDialogWritesNothing()
    {
        test::TestHome home;
        auto actions = recordingActions();
        ShownReport report(guestRequest(1), QSize(1280, 800), actions);
        bool done = false;
        QCoro::connect(shareMatchReport(report.screen), report.screen, [&] { done = true; });
        shell::ModalOverlay* overlay = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (overlay = report.window.findChild<shell::ModalOverlay*>()) != nullptr; }));
        overlay->close(QVariant());
        QVERIFY(test::waitUntil([&] { return done; }));
        QVERIFY(actions->shared.isEmpty());
        // The notice goes up before a target is chosen. Still finding it here shows that neither
        // an error nor a success message followed the dismissal.
        QCOMPARE(shell::SnackBarMessenger::of(report.screen)->currentText(),
            QStringLiteral("Preparing to share, please wait..."));
    }

    // The target can be picked but cannot be served here. The failure must end as a message on the
    // screen, with the share still completing so that done is set, and nothing may reach the share
    // sheet.
    void instagramEndsInTheError()
    {
        test::TestHome home;
        auto actions = recordingActions();
        ShownReport report(guestRequest(1), QSize(1280, 800), actions);
        bool done = false;
        QCoro::connect(shareMatchReport(report.screen,
                           ReportPageCapture(std::chrono::milliseconds(0), std::chrono::milliseconds(5))),
            report.screen, [&] { done = true; });
        QVERIFY(chooseShareTarget(report, QStringLiteral("instagram")));
        QVERIFY(test::waitUntil([&] { return done; }, 20000));
        QVERIFY(actions->shared.isEmpty());
        QCOMPARE(shell::SnackBarMessenger::of(report.screen)->currentText(),
            QStringLiteral(
                "Error sharing: Exception: Instagram sharing is only supported on mobile platforms"));
    }

    // With no widget the origin falls back to the unit rectangle at (0, 0). With a widget it is a
    // 1 by 1 rectangle inside its area; a QWidget has a default size even before it is shown, so
    // the left edge is already above 0.
    void originRectangles()
    {
        QCOMPARE(shareOriginRect(nullptr), QRectF(0, 0, 1, 1));
        QWidget hidden;
        const QRectF centre = shareOriginRect(&hidden);
        QCOMPARE(centre.size(), QSizeF(1, 1));
        QVERIFY(centre.left() > 0);
    }

    void certificateSaveWritesThePictureOfTheCard()
    {
        test::TestHome home;
        players::ui::CertificateRequest request { QStringLiteral("Ann"), 17, QStringLiteral("60 Shot Match"),
            QStringLiteral("612.4/654.0"), QDateTime(QDate(2025, 3, 5), QTime(10, 0)) };
        QWidget window;
        window.resize(900, 900);
        // No share actions are passed, since saving does not hand anything over.
        auto* page = new CertificatePage(request, nullptr, &window);
        page->resize(900, 900);
        window.show();
        QCoreApplication::processEvents();
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("certificateTitle"))->text(),
            QStringLiteral("Congratulations!"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("certificateDate"))->text(),
            QStringLiteral("on March 05, 2025"));
        // Clears any certificate saved earlier under the same name, so the picture loaded at the
        // end is the one this click wrote.
        QFile::remove(CertificatePage::certificateFilePath());
        auto* save = page->findChild<QPushButton*>(QStringLiteral("certificateSave"));
        auto* share = page->findChild<QPushButton*>(QStringLiteral("certificateShare"));
        // Painted signs for the save button and the footer's web and e-mail rows, not emoji.
        QCOMPARE(save->text(), QStringLiteral("Save"));
        QVERIFY(!save->icon().isNull());
        QCOMPARE(share->text(), QStringLiteral("Share"));
        QCOMPARE(share->icon().pixmap(18, 18).toImage(),
            shell::kitIcon(shell::KitIcon::share, QColor(0x0D, 0x11, 0x17), 18).pixmap(18, 18).toImage());
        QVERIFY2(test::shownPictureCharacters(*page).isEmpty(),
            qPrintable(test::shownPictureCharacters(*page).join(QLatin1Char('|'))));
        // Both rows name their sign label alike, so each is looked up inside its own row; a search
        // from the page could return the same label twice.
        for (const char* row : { "certificateWeb", "certificateMail" }) {
            auto* line = page->findChild<QWidget*>(QString::fromLatin1(row));
            QVERIFY(line != nullptr);
            QVERIFY(!line->findChild<QLabel*>(QStringLiteral("certificateContactSign"))->pixmap().isNull());
        }
        QTest::mouseClick(save, Qt::LeftButton);
        // Checked straight after the click, before events run again: saving must lock both buttons
        // at once, so that neither can start a second run over the same file. They are freed when
        // the work ends.
        QVERIFY(!save->isEnabled());
        QVERIFY(!share->isEnabled());
        QVERIFY(test::waitUntil([&] { return !page->isProcessing(); }));
        QVERIFY(save->isEnabled());
        // The file is named after the day of saving, not the day printed on the certificate, which
        // is March 05, 2025 here.
        QVERIFY(CertificatePage::certificateFilePath().endsWith(QStringLiteral("/tarvex_certificate_")
            + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".png")));
        const QImage picture(CertificatePage::certificateFilePath());
        // The picture holds the card alone at three times its size on screen, without the page
        // around it.
        QCOMPARE(picture.size(), page->card()->size() * 3);
        QCOMPARE(shell::SnackBarMessenger::of(page)->currentText(),
            QStringLiteral("Certificate saved successfully!"));
    }

    void certificateShareHandsTheFileAndTextToTheShareSheet()
    {
        test::TestHome home;
        auto actions = recordingActions();
        players::ui::CertificateRequest request { QStringLiteral("Ann"), 17, QStringLiteral("60 Shot Match"),
            QStringLiteral("590/600"), QDateTime::currentDateTime() };
        QWidget window;
        window.resize(900, 900);
        auto* page = new CertificatePage(request, actions, &window);
        page->resize(900, 900);
        window.show();
        QCoreApplication::processEvents();
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("certificateShare")), Qt::LeftButton);
        // Relies on the click having marked the page as busy before it returned; otherwise this
        // wait would be over before the share had begun.
        QVERIFY(test::waitUntil([&] { return !page->isProcessing(); }));
        QCOMPARE(actions->shared, QStringList { CertificatePage::certificateFilePath() });
        QCOMPARE(actions->sharedSubjects, QStringList { QStringLiteral("My Tarvex Achievement") });
        // The text is put together from the request's score and match name, so it must follow the
        // values given above.
        QCOMPARE(actions->clipboard,
            QStringList { QStringLiteral("Check out my achievement on Tarvex! 590/600 in 60 Shot Match") });
    }

    void oneSessionReadsTheSameFiguresInBothGenerationsAndItsDocument_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("figure");
        // A 40-shot pistol match scored by whole rings: 370 (390.0 in decimals) over 40 shots; its
        // group's smallest circle (25.51 worked out apart; its widest pair is 25.07) and its hits' mean
        // distance from their centre (8.67).
        QTest::newRow("average") << QStringLiteral("Average Score") << QStringLiteral("9.3");
        QTest::newRow("group size") << QStringLiteral("Group Size") << QStringLiteral("25.5 mm");
        QTest::newRow("mean radius") << QStringLiteral("Mean Radius") << QStringLiteral("8.7 mm");
        // From its first shot to its last, whatever duration it stored.
        QTest::newRow("duration") << QStringLiteral("Duration") << QStringLiteral("0h 3m 45s");
    }

    // One pistol session opened in either generation of the report, and its pie-chart document:
    // each measure is the same figure everywhere.
    void oneSessionReadsTheSameFiguresInBothGenerationsAndItsDocument()
    {
        QFETCH(QString, label);
        QFETCH(QString, figure);
        players::ui::MatchReportRequest request;
        request.matchMode = MatchMode::match40;
        request.startTime = kStart;
        request.decimalScoring = false;
        request.eventType = training::EventType::airPistol10m;
        request.targetType = training::TargetType::airPistol;
        for (int s = 0; s < 4; ++s) {
            training::Series series;
            series.index = s;
            for (int i = 0; i < 10; ++i) {
                const int n = s * 10 + i;
                const double angle = n * 2.399963;
                // The square root spreads the 40 shots evenly over a disc of radius 13 instead of
                // crowding its middle: the first lies at 1.45 and the last at 12.9, each turned on
                // from the one before by the fixed angle. Moving any shot changes the expected
                // group size and mean radius.
                const double r = 13.0 * std::sqrt((n + 0.5) / 40.0);
                training::Shot shot;
                shot.x = r * std::cos(angle);
                shot.y = r * std::sin(angle);
                // Every fourth shot is a ten: 10 x 10 + 30 x 9 = 370 in rings, and 10 x 10.2 + 30
                // x 9.6 = 390 in decimals.
                shot.score = n % 4 == 0 ? 10 : 9;
                shot.decimalScore = shot.score == 10 ? 10.2 : 9.6;
                shot.timestamp = kStart.addSecs(60 * s + 5 * i);
                series.shots.append(shot);
                series.totalScore += shot.score;
                series.decimalTotalScore += shot.decimalScore;
                request.totalScore += shot.score;
                request.totalDecimalScore += shot.decimalScore;
            }
            request.series.append(series);
        }
        // Guards the fixture itself, so that a change to the scores fails here and not as a
        // puzzling figure further down.
        QCOMPARE(request.totalScore, 370.0);
        request.duration = std::chrono::seconds(96);
        QStringList seen;
        for (int generation : { 1, 2 }) {
            request.generation = generation;
            ShownReport report(request, QSize(1280, 800));
            // The summary has its own average under a shorter label, and it is read before the
            // report leaves that page.
            if (label == QLatin1String("Average Score")) {
                seen << report.value(QStringLiteral("Average"));
            }
            // The duration is read without turning a page; the other measures are looked up after
            // going to the analysis page, index 1.
            if (label != QLatin1String("Duration")) {
                report.screen->goToPage(1);
            }
            QVERIFY(test::waitUntil([&] { return report.value(label) != QLatin1String("<none>"); }));
            seen << report.value(label);
            if (generation == 1 && label == QLatin1String("Average Score")) {
                // The document is built from the open screen's data and read back as text. It is
                // needed once, so the first generation's pass does it, for the average alone.
                // mid(9) cuts off "Average: ", which is nine characters long.
                const test::PdfProbe pdf = test::PdfProbe::read(reports::session::buildShotAnalysisDocument(
                    sessionReportInputOf(*report.screen, analysis::ReportCoachParts {})));
                QVERIFY(pdf.valid);
                QCOMPARE(pdf.containing(QStringLiteral("Average: ")).size(), 1);
                seen << pdf.containing(QStringLiteral("Average: ")).first().text.mid(9);
            }
        }
        // If all places agree, one entry is left and it must be the expected figure. A place that
        // differs stays in the list, so the failure shows its text.
        seen.removeDuplicates();
        QCOMPARE(seen, QStringList { figure });
    }

    void bothGenerationsHeadASessionWithItsOwnEvent_data()
    {
        QTest::addColumn<int>("generation");
        QTest::newRow("first generation") << 1;
        QTest::newRow("second generation") << 2;
    }

    // A rifle shooter, signed in for the rifle, opens one of his pistol matches: the report is headed
    // with the pistol, in either generation.
    void bothGenerationsHeadASessionWithItsOwnEvent()
    {
        QFETCH(int, generation);
        players::ui::MatchReportRequest request = guestRequest(4, MatchMode::match40);
        request.generation = generation;
        request.eventType = training::EventType::airPistol10m;
        request.targetType = training::TargetType::airPistol;
        players::Player player;
        player.id = QStringLiteral("p");
        player.name = QStringLiteral("Ana");
        player.eventType = training::EventType::airRifle10m;
        player.selectedEventType = training::EventType::airRifle10m;
        request.player = player;
        ShownReport report(request, QSize(1280, 800));
        const QString heading = report.screen->findChild<QLabel*>(QStringLiteral("reportPlayerLine"))->text();
        QVERIFY2(
            heading.contains(QStringLiteral("10m Air Pistol")) && !heading.contains(QStringLiteral("Rifle")),
            qPrintable(heading));
        // The report's copy of the player has taken on the session's event, so parts that read the
        // event from the player agree with the heading.
        QCOMPARE(report.screen->request().player->selectedEventType, training::EventType::airPistol10m);
    }

    // With no series, the three portrait pages that do not depend on one remain. Practice has no
    // set length, so the shot count is a bare 0 without a slash. The share of a score must read
    // 0.0% although there are no shots to divide by.
    void anEmptySessionOpens()
    {
        ShownReport report(guestRequest(0, MatchMode::practice), QSize(400, 800));
        QCOMPARE(report.screen->pageCount(), 3);
        QCOMPARE(report.value(QStringLiteral("Shots")), QStringLiteral("0"));
        QCOMPARE(report.value(QStringLiteral("Lowest Series")), QStringLiteral("0"));
        report.screen->pager().showNextReportPage();
        report.screen->pager().showNextReportPage();
        QCOMPARE(report.screen->findChild<QLabel*>(QStringLiteral("scoreDistribution_0_share"))->text(),
            QStringLiteral("0.0%"));
    }
};

// The moc file is included after the class because a Q_OBJECT class declared in a .cpp file needs
// its generated code compiled in the same unit.
TARVEX_TEST_MAIN(TstMatchReportScreen)
#include "tst_match_report_screen.moc"
