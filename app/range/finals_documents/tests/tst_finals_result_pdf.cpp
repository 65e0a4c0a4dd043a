/*
 * Drives the finals list as an officer would: opens it on a fixture final, triggers a PDF entry of
 * the card's menu and reads back the document that was shared. The documents' registration puts
 * its steps into m_steps, the list screen gets a pointer to that same struct, and a recording
 * SystemActions keeps the shared paths and subjects. A trigger says nothing about the outcome, so
 * the tests wait for a shared path or a snack message first. The files are then checked as text,
 * and one page also as a rendered image.
 */
#include "competition/competition_records.h"
#include "competition/competition_repository.h"
#include "range/finals_ui/finals_list_screen.h"
#include "range/finals_ui/finals_screens.h"
#include "platform/paths.h"
#include "range/finals_documents/finals_pdf_actions.h"
#include "shell/service_locator.h"
#include "shell/tests/recording_system_actions.h"
#include "storage/database.h"
#include "storage/tests/fixture_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include "range/finals_ui/tests/finals_screen_rig.h"
#include "tests/support/pdf_contrast.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::finals;
using namespace tarvex::range::finals_ui;
using tarvex::range::finals_ui::test::FinalsScreenRig;

namespace
{

// Looks up card, button and entry by object name, so "pdf" is sought as "menu_pdf". A gap anywhere
// in that chain gives null, which the caller reports as a failed step.
QAction* cardMenuAction(QWidget* screen, const QString& value)
{
    QWidget* card = screen->findChild<QWidget*>(QStringLiteral("finalCard_airRifle10m"));
    auto* button = card ? card->findChild<QToolButton*>(QStringLiteral("menuButton")) : nullptr;
    return button && button->menu() ? button->menu()->findChild<QAction*>(QStringLiteral("menu_") + value)
                                    : nullptr;
}

// Gaps and line breaks in extracted text follow the layout. Collapsing each run of white space
// into one space lets a single expected string span several cells.
QString words(const QString& text)
{
    return text.simplified();
}

} // namespace

class tst_FinalsResultPdf : public QObject
{
    Q_OBJECT

private:
    // Holds the database, session service and navigation that the rest of the fixture points into,
    // so cleanup drops it last.
    std::unique_ptr<FinalsScreenRig> m_screens;
    std::unique_ptr<competition::CompetitionRepository> m_competitions;
    std::shared_ptr<shell::test::RecordingSystemActions> m_actions;
    // The PDF steps the documents' registration fills, as the application's start hands them over.
    FinalsScreens m_steps;

    // Pushes the list for competition c1 over a plain page and waits until it has loaded, since
    // the cards are looked up right after. Null means that the wait ran out.
    FinalsListScreen* openList()
    {
        FinalsListServices services;
        // The rig keeps ownership: the empty deleters let these shared pointers go without
        // destroying its repository and session service.
        services.repository
            = std::shared_ptr<FinalsRepository>(m_screens->fx->repo.get(), [](FinalsRepository*) {});
        services.session = std::shared_ptr<FinalsSessionService>(
            m_screens->rig->service.get(), [](FinalsSessionService*) {});
        services.connectedLanes = [] { return QList<int> {}; };
        services.screens = &m_steps;
        // Built by hand and not read from the database, so the list can open even when the
        // competition's row has been deleted.
        competition::Competition competition;
        competition.id = QStringLiteral("c1");
        competition.name = QStringLiteral("St. Mary's Cup / 2026");
        m_screens->nav->push(new QWidget);
        auto* screen = new FinalsListScreen(services, competition);
        m_screens->nav->push(screen);
        if (!tarvex::test::waitUntil([screen] { return !screen->isLoading(); })) {
            return nullptr;
        }
        return screen;
    }

    // The officer's PDF action (the card menu's "pdf" or "detailed_pdf") on the air rifle final's card
    // of the finals list; false when a step does not come.
    bool askForTheResultPdf(const QString& action = QStringLiteral("pdf"))
    {
        FinalsListScreen* screen = openList();
        QAction* pdf = screen ? cardMenuAction(screen, action) : nullptr;
        if (pdf == nullptr) {
            return false;
        }
        // True only means that the entry was triggered; success or failure shows later in
        // m_actions or in the snack text.
        pdf->trigger();
        return true;
    }

private Q_SLOTS:
    void init()
    {
        m_screens = std::make_unique<FinalsScreenRig>(QSize(1280, 800), 0);
        m_competitions = std::make_unique<competition::CompetitionRepository>(*m_screens->fx->helper);
        m_actions = std::make_shared<shell::test::RecordingSystemActions>();
        auto& locator = tarvex::test::registry();
        // Non-owning again: m_competitions and the rig delete these repositories, so the registry
        // must be reset before either of them goes.
        locator.registerInstance<competition::CompetitionRepository>(
            std::shared_ptr<competition::CompetitionRepository>(
                m_competitions.get(), [](competition::CompetitionRepository*) {}));
        locator.registerInstance<FinalsRepository>(
            std::shared_ptr<FinalsRepository>(m_screens->fx->repo.get(), [](FinalsRepository*) {}));
        locator.registerInstance<shell::SystemActions>(m_actions);
        range::registerFinalsDocuments(locator, m_steps);
        competition::Competition comp = competition::newCompetition(
            QStringLiteral("St. Mary's Cup / 2026"), QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
        // Replaces the id, because the fixture's final f1 belongs to c1.
        comp.id = QStringLiteral("c1");
        m_screens->fx->db->insert(QStringLiteral("competitions"), competition::competitionToMap(comp));
        m_screens->fx->final(FinalsStatus::complete, 8);
        // Ranked 1 to 8; 1 and 2 tied after shot 20 and split in the second shoot-off round.
        for (int i = 1; i <= 8; ++i) {
            // Totals fall by one per rank, with an extra point for the winner: rank 1 gets 250 - 1
            // + 1 = 250.0, rank 2 gets 248.0, rank 8 gets 242.0.
            m_screens->fx->db->execute(
                QStringLiteral("UPDATE finals_entries SET finalRank = ?, finalTotal = ? WHERE id = ?"),
                { i, 250.0 - i + (i == 1 ? 1.0 : 0.0), QStringLiteral("f1-e%1").arg(i).toStdString() });
        }
        m_screens->fx->db->execute(
            QStringLiteral("UPDATE finals_entries SET club = 'North Club' WHERE id = 'f1-e1'"));
        const auto shootOff = [this](int entry, double score, int round, qint64 at, bool flagged = false) {
            FinalsShot s
                = m_screens->fx->shot(QStringLiteral("f1"), QStringLiteral("f1-e%1").arg(entry), score, at);
            s.isShootOff = true;
            s.afterShot = 20;
            s.soRound = round;
            s.flagged = flagged;
            m_screens->fx->db->insert(QStringLiteral("finals_shots"), finalsShotToMap(s));
        };
        // Round 1 is level at 10.1 each and round 2 goes 10.6 to 9.8. The runner-up's flagged 10.9
        // would win that round if it counted, so a sheet that let it in would differ visibly.
        shootOff(1, 10.1, 1, 1000);
        shootOff(2, 10.1, 1, 1001);
        shootOff(1, 10.6, 2, 2000);
        shootOff(2, 9.8, 2, 2001);
        shootOff(2, 10.9, 2, 2002, true);
    }

    void cleanup()
    {
        // The order matters: steps and registry let go while the objects behind them still exist,
        // then m_competitions, which was built on the rig's database helper, and the rig last.
        m_steps = FinalsScreens();
        tarvex::test::registry().reset();
        m_competitions.reset();
        m_screens.reset();
    }

    void theResultPdfIsSavedAndShared()
    {
        QVERIFY(askForTheResultPdf());
        QVERIFY(tarvex::test::waitUntil([&] { return m_actions->shared.size() == 1; }));
        const QString path = m_actions->shared.first();
        // Folder and file prefix both come from the competition's name. Spaces become underscores
        // and " / " shrinks to a single one, while dots and the apostrophe stay: "St. Mary's Cup /
        // 2026" gives "St._Mary's_Cup_2026".
        QCOMPARE(path,
            Paths::documents()
                + QStringLiteral(
                    "/Tarvex Results/St._Mary's_Cup_2026/St._Mary's_Cup_2026_AR_10m_Final_Results.pdf"));
        QCOMPARE(m_actions->sharedSubjects.first(), QStringLiteral("Finals Result PDF"));
        QVERIFY(tarvex::test::pdfInfo(path).contains(QStringLiteral("841.89 x 595.28 pts")));
        const QString text = words(tarvex::test::pdfToText(path));
        QVERIFY2(text.contains(QStringLiteral("10m Air Rifle Final FINAL RESULTS")), qPrintable(text));
        // The brackets hold the shot of the last shoot-off round, 10.6 and 9.8, not the level 10.1
        // of round 1. A finalist without a club gets a dash in its place.
        QVERIFY(text.contains(QStringLiteral("GOLD Finalist 1 \u2014 North Club 1 250.0 (10.6)")));
        QVERIFY(text.contains(QStringLiteral("SILVER Finalist 2 \u2014 \u2014 2 248.0 (9.8)")));
        QVERIFY(text.contains(QStringLiteral("BRONZE Finalist 3")));
        QVERIFY(text.contains(QStringLiteral("4 Finalist 4")));
        QVERIFY(text.contains(QStringLiteral(
            "Shoot-off after shot 20 (round 1): Finalist 1 \u2014 10.1 def. Finalist 2 \u2014 10.1.")));
        // The flagged shot is in neither the record nor the brackets.
        QVERIFY(text.contains(QStringLiteral(
            "Shoot-off after shot 20 (round 2): Finalist 1 \u2014 10.6 def. Finalist 2 \u2014 9.8.")));
        QVERIFY(!text.contains(QStringLiteral("10.9")));
    }

    void theResultSheetReadsOnEveryRowItDraws_data()
    {
        QTest::addColumn<bool>("finalists");
        QTest::addColumn<QString>("shown");
        // The medal totals stand in orange on the gold and bronze rows.
        QTest::newRow("eight ranked finalists") << true << QStringLiteral("BRONZE Finalist 3");
        QTest::newRow("no finalists") << false << QStringLiteral("No results available.");
    }
    void theResultSheetReadsOnEveryRowItDraws()
    {
        QFETCH(bool, finalists);
        QFETCH(QString, shown);
        if (!finalists) {
            // The final itself stays, so a sheet is still written, and the line that replaces the
            // rows has its contrast checked too.
            m_screens->fx->db->execute(QStringLiteral("DELETE FROM finals_entries"));
        }
        QVERIFY(askForTheResultPdf());
        QVERIFY(tarvex::test::waitUntil([&] { return m_actions->shared.size() == 1; }));
        const QString path = m_actions->shared.first();
        QVERIFY(words(tarvex::test::pdfToText(path)).contains(shown));
        const QStringList unreadable = tarvex::test::lowContrastPdfTexts(path);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
    }

    void aFinalWithoutItsCompetitionWritesNothing()
    {
        m_screens->fx->db->execute(QStringLiteral("DELETE FROM competitions"));
        QVERIFY(askForTheResultPdf());
        QVERIFY(tarvex::test::waitUntil([&] {
            return m_screens->snackText()
                == QStringLiteral("PDF generation failed: Competition c1 not found for final f1");
        }));
        QVERIFY(m_actions->shared.isEmpty());
        // Looks for the whole results folder, so even an empty directory left behind would fail.
        QVERIFY(!QFileInfo::exists(Paths::documents() + QStringLiteral("/Tarvex Results")));
    }

    void theDetailedReportGivesEachFinalistItsPages()
    {
        storage::Database& db = *m_screens->fx->db;
        const QString started = QStringLiteral("2026-03-05T10:00:00.000");
        const QDateTime start(QDate(2026, 3, 5), QTime(10, 0));
        // The final runs from 10:00 to 11:00, and the session inserted below starts inside that
        // hour, at 10:05.
        db.execute(QStringLiteral("UPDATE finals SET startedAt = ?, completedAt = ? WHERE id = 'f1'"),
            { start.toMSecsSinceEpoch(), start.addSecs(3600).toMSecsSinceEpoch() });
        // The champion's counting shots, one of them flagged for the jury; the runner-up shot in a
        // finals session whose sighters the report reads.
        for (int n = 1; n <= 24; ++n) {
            FinalsShot s = m_screens->fx->shot(
                QStringLiteral("f1"), QStringLiteral("f1-e1"), n == 3 ? 10.2 : 10.1, 100 + n);
            s.shotNo = n;
            s.x = 0.5;
            s.y = -0.5;
            db.insert(QStringLiteral("finals_shots"), finalsShotToMap(s));
        }
        // No other score here reads 3.3, so its absence from the page shows that the flagged value
        // is left out.
        FinalsShot flagged = m_screens->fx->shot(QStringLiteral("f1"), QStringLiteral("f1-e1"), 3.3, 500);
        flagged.shotNo = 25;
        flagged.flagged = true;
        db.insert(QStringLiteral("finals_shots"), finalsShotToMap(flagged));
        const QString player = QString::fromStdString(
            db.queryValue(QStringLiteral("SELECT id FROM players LIMIT 1")).get<std::string>());
        // Ties the runner-up to the player who owns the session below. The champion gets no such
        // link here, which gives the report one finalist with sighters and one without.
        db.execute(QStringLiteral("UPDATE finals_entries SET playerId = ? WHERE id = 'f1-e2'"),
            { player.toStdString() });
        // The sighters are reached through a chain of ids: shot to series fs1-s0, series to
        // session fs1, session to player.
        db.insert(QStringLiteral("sessions"),
            Json { { "id", "fs1" }, { "playerId", player.toStdString() }, { "matchType", "MatchMode.finals" },
                { "status", "SessionStatus.completed" }, { "startTime", "2026-03-05T10:05:00.000" },
                { "currentPhase", "MatchPhase.match" }, { "lastUpdated", started.toStdString() },
                { "createdAt", started.toStdString() }, { "updatedAt", started.toStdString() } });
        db.insert(QStringLiteral("series"),
            Json { { "id", "fs1-s0" }, { "sessionId", "fs1" }, { "seriesIndex", 0 } });
        storage::test::createSightingShots(db);
        for (int i = 0; i < 2; ++i) {
            db.insert(QStringLiteral("sighting_shots"),
                Json { { "seriesId", "fs1-s0" }, { "x", 0.0 }, { "y", 0.0 }, { "score", 10 },
                    { "decimalScore", i == 0 ? 10.4 : 9.8 }, { "isInnerTen", 0 }, { "timestamp", 1 + i },
                    { "shotIndex", i } });
        }
        QVERIFY(askForTheResultPdf(QStringLiteral("detailed_pdf")));
        QVERIFY(tarvex::test::waitUntil([&] { return m_actions->shared.size() == 1; }));
        const QString path = m_actions->shared.first();
        QCOMPARE(QFileInfo(path).fileName(),
            QStringLiteral("St._Mary's_Cup_2026_AR_10m_Final_Detailed_Report.pdf"));
        QCOMPARE(m_actions->sharedSubjects.first(), QStringLiteral("Finals Detailed Report PDF"));
        // Each finalist starts on a page of its own.
        QCOMPARE(tarvex::test::pdfPageCountOf(path), 8);
        // Page n has to name Finalist n, so this checks the order by rank as well as the split
        // into pages.
        for (int page = 1; page <= 8; ++page) {
            const QString text = words(tarvex::test::pdfToText(path, true, page, page));
            QVERIFY2(text.contains(QStringLiteral("Finalist %1").arg(page)), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("PER-SHOOTER REPORT")));
        }
        const QString champion = words(tarvex::test::pdfToText(path, true, 1, 1));
        QVERIFY2(
            champion.contains(QStringLiteral("GOLD")) && champion.contains(QStringLiteral("250.0 (10.6)")),
            qPrintable(champion));
        // The champion has 27 stored shots: 24 counting, two from the shoot-off and one flagged.
        // Only the first 24 are plotted.
        QVERIFY(champion.contains(QStringLiteral("24 shots plotted")));
        // The face's outermost ring, 91 pt from its centre, is drawn whole: the page body's edge
        // does not cut it off at the left.
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const tarvex::test::PdfProbe probe = tarvex::test::PdfProbe::read(file.readAll());
            // The face is a drawing and cannot be found as text, so its centre is worked out from
            // the place of its caption.
            const auto caption = std::find_if(probe.pages.at(0).cbegin(), probe.pages.at(0).cend(),
                [](const tarvex::test::PdfTextRun& run) {
                    return run.text.contains(QStringLiteral("shots plotted"));
                });
            QVERIFY(caption != probe.pages.at(0).cend());
            QTemporaryDir folder;
            const QString prefix = folder.filePath(QStringLiteral("page"));
            // At 72 dpi one pixel is one point, so the probe's positions serve as pixel
            // coordinates unchanged. With -singlefile the image is named page.png without a page
            // number. A tool that cannot start gives a negative result and fails the comparison.
            QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                         { QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                             QStringLiteral("-png"), QStringLiteral("-singlefile"), path, prefix }),
                0);
            const QImage page(prefix + QStringLiteral(".png"));
            QVERIFY(!page.isNull());
            // The 160 pt face stands over the caption: 7 pt of text, 4 pt of space.
            const int centreX = qRound(caption->x + 80.0);
            // For 7 pt text the centre lies 5.04 + 4 + 80 = 89.04 pt above the caption's baseline,
            // with 0.72 of the size taken as the height of the text.
            const int centreY = qRound(caption->y - 0.72 * caption->size - 4.0 - 80.0);
            // Starting at the centre means that a blank strip yields a distance of zero and fails
            // below.
            int leftmost = centreX;
            // Each of seven rows is scanned from the left edge to its first pixel darker than 200.
            // Three rows off the centre line a ring of 91 px has curved in by only about 0.05 px,
            // so any of these rows can show its full reach.
            for (int y = centreY - 3; y <= centreY + 3; ++y) {
                for (int x = 0; x < centreX; ++x) {
                    if (qGray(page.pixel(x, y)) < 200) {
                        leftmost = std::min(leftmost, x);
                        break;
                    }
                }
            }
            // The ring should reach 91 px out; asking for 90 leaves one pixel for rounding. That
            // is beyond the face's own half width of 80, so a ring cut at the edge of its box
            // would fail.
            QVERIFY2(leftmost <= centreX - 90,
                qPrintable(QStringLiteral("leftmost %1, centre %2").arg(leftmost).arg(centreX)));
        }
        QVERIFY(champion.contains(QStringLiteral(
            "Jury evidence: 1 flagged shot \u2014 see ops log. Values not shown in the counting table.")));
        QVERIFY(champion.contains(
            QStringLiteral("Sighters unavailable (session data not found or older data pre-finals).")));
        QVERIFY(!champion.contains(QStringLiteral("3.3")));
        // The table goes in pairs of shots, so 24 shots end with this section.
        QVERIFY(champion.contains(QStringLiteral("23\u201324")));
        const QString runnerUp = words(tarvex::test::pdfToText(path, true, 2, 2));
        QVERIFY2(runnerUp.contains(QStringLiteral("Sighters (2): 10.4 9.8")), qPrintable(runnerUp));
        QVERIFY(runnerUp.contains(QStringLiteral("DNF")));
        // Rank 8 leaves after shot 12: its table ends with the section 11–12.
        const QString last = words(tarvex::test::pdfToText(path, true, 8, 8));
        QVERIFY(last.contains(QStringLiteral("11\u201312")) && !last.contains(QStringLiteral("13\u201314")));
        QVERIFY(last.contains(QStringLiteral("12 shots")));
    }
};

TARVEX_TEST_MAIN(tst_FinalsResultPdf)
#include "tst_finals_result_pdf.moc"
