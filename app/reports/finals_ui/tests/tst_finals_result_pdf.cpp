/*
 * Drives the finals list through its card menu and checks what comes out: a shared PDF or a snack
 * text. Before each test a new rig is built, rows for one competition and one ranked final are
 * seeded, and services are placed in the global locator; afterwards that global state is emptied.
 * The sheet's wording is read back from the written PDF, so the checks cover the way from database
 * rows to the file on disk.
 */
#include "competition/competition_records.h"
#include "competition/competition_repository.h"
#include "finals/ui/finals_list_screen.h"
#include "finals/ui/finals_screens.h"
#include "platform/paths.h"
#include "reports/finals_ui/finals_pdf_actions.h"
#include "shell/service_locator.h"
#include "shell/tests/recording_system_actions.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

#include "finals/ui/tests/finals_screen_rig.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::finals;
using tarvex::finals::test::FinalsScreenRig;

namespace
{

// Walks from the card by object name to its menu button, then to the action "menu_" plus value. A
// missing link anywhere gives null, which the tests check before triggering.
QAction* cardMenuAction(QWidget* screen, const QString& value)
{
    QWidget* card = screen->findChild<QWidget*>(QStringLiteral("finalCard_airRifle10m"));
    auto* button = card ? card->findChild<QToolButton*>(QStringLiteral("menuButton")) : nullptr;
    return button && button->menu() ? button->menu()->findChild<QAction*>(QStringLiteral("menu_") + value) : nullptr;
}

// Text taken from a PDF carries line breaks and column gaps. Squeezing each white space run to one
// blank lets a check match a whole table row as one phrase.
QString words(const QString& text)
{
    return text.simplified();
}

} // namespace

class tst_FinalsResultPdf : public QObject
{
    Q_OBJECT

private:
    // Owns the database helper that m_competitions works on, so it has to be built before
    // m_competitions and destroyed after it.
    std::unique_ptr<FinalsScreenRig> m_screens;
    std::unique_ptr<competition::CompetitionRepository> m_competitions;
    std::shared_ptr<shell::test::RecordingSystemActions> m_actions;

    // Gives null when the list is still loading after the wait. The competition is built in memory
    // with the id and name that init stores, so opening the list does not depend on the stored
    // row.
    FinalsListScreen* openList()
    {
        FinalsListServices services;
        // The empty deleter makes this a borrowed pointer: the rig's fixture keeps ownership, and
        // a real deleter here would free the repository twice.
        services.repository = std::shared_ptr<FinalsRepository>(m_screens->fx->repo.get(), [](FinalsRepository*) {});
        services.session
            = std::shared_ptr<FinalsSessionService>(m_screens->rig->service.get(), [](FinalsSessionService*) {});
        services.connectedLanes = [] { return QList<int> {}; };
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

private Q_SLOTS:
    void init()
    {
        m_screens = std::make_unique<FinalsScreenRig>(QSize(1280, 800), 0);
        m_competitions = std::make_unique<competition::CompetitionRepository>(*m_screens->fx->helper);
        m_actions = std::make_shared<shell::test::RecordingSystemActions>();
        auto& locator = shell::ServiceLocator::instance();
        // The locator borrows the two repositories through empty deleters, but shares ownership of
        // the recording actions. The borrowed ones are valid only while m_competitions and
        // m_screens live.
        locator.registerInstance<competition::CompetitionRepository>(std::shared_ptr<competition::CompetitionRepository>(
            m_competitions.get(), [](competition::CompetitionRepository*) {}));
        locator.registerInstance<FinalsRepository>(
            std::shared_ptr<FinalsRepository>(m_screens->fx->repo.get(), [](FinalsRepository*) {}));
        locator.registerInstance<shell::SystemActions>(m_actions);
        // Needed before every test, since cleanup replaces finalsScreens() with an empty set.
        reports::registerFinalsDocuments();
        competition::Competition comp
            = competition::newCompetition(QStringLiteral("St. Mary's Cup / 2026"), QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
        // Replaces the id from newCompetition with the fixed one that openList uses and the error
        // text of the missing competition test expects.
        comp.id = QStringLiteral("c1");
        m_screens->fx->db->insert(QStringLiteral("competitions"), competition::competitionToMap(comp));
        m_screens->fx->final(FinalsStatus::complete, 8);
        // Ranked 1 to 8; 1 and 2 tied after shot 20 and split in the second shoot-off round.
        for (int i = 1; i <= 8; ++i) {
            // Entry 1 gets 250 - 1 + 1 = 250.0, entry 2 gets 248.0 and entry 3 gets 247.0, so
            // totals fall in rank order.
            m_screens->fx->db->execute(
                QStringLiteral("UPDATE finals_entries SET finalRank = ?, finalTotal = ? WHERE id = ?"),
                { i, 250.0 - i + (i == 1 ? 1.0 : 0.0), QStringLiteral("f1-e%1").arg(i).toStdString() });
        }
        // Only the first entry has a club, so the sheet is checked both with a club name and with
        // the dash that stands in for a missing one.
        m_screens->fx->db->execute(QStringLiteral("UPDATE finals_entries SET club = 'North Club' WHERE id = 'f1-e1'"));
        const auto shootOff = [this](int entry, double score, int round, qint64 at, bool flagged = false) {
            FinalsShot s = m_screens->fx->shot(QStringLiteral("f1"), QStringLiteral("f1-e%1").arg(entry), score, at);
            s.isShootOff = true;
            s.afterShot = 20;
            s.soRound = round;
            s.flagged = flagged;
            m_screens->fx->db->insert(QStringLiteral("finals_shots"), finalsShotToMap(s));
        };
        // Round 1 is level at 10.1, so round 2 has to decide: 10.6 beats 9.8.
        shootOff(1, 10.1, 1, 1000);
        shootOff(2, 10.1, 1, 1001);
        shootOff(1, 10.6, 2, 2000);
        shootOff(2, 9.8, 2, 2001);
        // Flagged and higher than the winning 10.6: if it were counted, entry 2 would win the
        // round, so a leak would show in the sheet.
        shootOff(2, 10.9, 2, 2002, true);
    }

    void cleanup()
    {
        // Global state goes first, as the locator still points at the repositories destroyed
        // below. The competition repository then goes before the rig whose database helper it
        // uses.
        finalsScreens() = FinalsScreens();
        shell::ServiceLocator::instance().reset();
        m_competitions.reset();
        m_screens.reset();
    }

    void theResultPdfIsSavedAndShared()
    {
        FinalsListScreen* screen = openList();
        QVERIFY(screen);
        QAction* pdf = cardMenuAction(screen, QStringLiteral("pdf"));
        QVERIFY(pdf);
        pdf->trigger();
        // The share call is the last step awaited, so the path it recorded can be read from here
        // on.
        QVERIFY(tarvex::test::waitUntil([&] { return m_actions->shared.size() == 1; }));
        const QString path = m_actions->shared.first();
        // The name is cleaned as in sanitizeFileName: " / " ends up as a single "_", while the
        // full stop and the apostrophe stay. It appears twice, as the folder and as the start of
        // the file name.
        QCOMPARE(path,
            Paths::documents()
                + QStringLiteral("/Tarvex Results/St._Mary's_Cup_2026/St._Mary's_Cup_2026_AR_10m_Final_Results.pdf"));
        QCOMPARE(m_actions->sharedSubjects.first(), QStringLiteral("Finals Result PDF"));
        // A4 landscape: 297 by 210 mm at 72 points to the inch.
        QVERIFY(tarvex::test::pdfInfo(path).contains(QStringLiteral("841.89 x 595.28 pts")));
        const QString text = words(tarvex::test::pdfToText(path));
        QVERIFY2(text.contains(QStringLiteral("10m Air Rifle Final FINAL RESULTS")), qPrintable(text));
        // The bracket holds the deciding second round score, not the 10.1 from the first.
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

    void aFinalWithoutItsCompetitionWritesNothing()
    {
        // Removes the row after init has seeded it, so the final f1 still names c1 but the lookup
        // finds nothing.
        m_screens->fx->db->execute(QStringLiteral("DELETE FROM competitions"));
        FinalsListScreen* screen = openList();
        QVERIFY(screen);
        QAction* pdf = cardMenuAction(screen, QStringLiteral("pdf"));
        QVERIFY(pdf);
        pdf->trigger();
        QVERIFY(tarvex::test::waitUntil([&] {
            return m_screens->snackText() == QStringLiteral("PDF generation failed: Competition c1 not found for final f1");
        }));
        QVERIFY(m_actions->shared.isEmpty());
        // resultsFolder creates the folder as soon as it is called, so its absence shows that the
        // failure came before any path was prepared.
        QVERIFY(!QFileInfo::exists(Paths::documents() + QStringLiteral("/Tarvex Results")));
    }

    // The menu offers the detailed report, and choosing it must answer with a message.
    void theDetailedReportIsStillToCome()
    {
        FinalsListScreen* screen = openList();
        QVERIFY(screen);
        QAction* detailed = cardMenuAction(screen, QStringLiteral("detailed_pdf"));
        QVERIFY(detailed);
        detailed->trigger();
        QVERIFY(tarvex::test::waitUntil(
            [&] { return m_screens->snackText() == QStringLiteral("Detailed Report PDF is not available yet."); }));
    }
};

TARVEX_TEST_MAIN(tst_FinalsResultPdf)
#include "tst_finals_result_pdf.moc"
