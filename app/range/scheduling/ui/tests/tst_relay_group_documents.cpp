/*
 * Drives the relay group screen and the day planner the way a user would, then reads the PDFs they
 * save or share and checks file names, page counts and printed text. A screen test first writes
 * competition, relays, assignments and shots into the fixture's database, because a window loads
 * its data as it opens. The window helpers register the recording actions and the report kit
 * before a screen is built, so that the screens find them in the registry. Shares end up in
 * KeepingActions, where the shared paths and the kept copies run in step and are addressed by the
 * same index. Time arithmetic for reporting is checked directly on SchedulePdf, without a window.
 */
#include "competition/competition_documents.h"
#include "platform/paths.h"
#include "range/scheduling/ui/day_planner_screen.h"
#include "range/scheduling/ui/relay_group_screen.h"
#include "range/scheduling/ui/relay_setup_screen.h"
#include "reports/competition/report_competition_documents.h"
#include "reports/competition/schedule_pdf.h"
#include "scheduling_window.h"
#include "shell/tests/recording_system_actions.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/pdf_probe.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::competition;
using namespace tarvex::range::contest;
using namespace tarvex::range::contest::test;
using tarvex::test::waitUntil;

namespace
{

// Keeps a copy of every shared file: the screens share from folders that go away.
struct KeepingActions : shell::test::RecordingSystemActions {
    // The copy is made and listed before the base class records the share, so shared.size() is
    // still the index this share will get: the first copy is 0.pdf, the second 1.pdf. A test that
    // has waited for shared.size() == 3 can therefore read copies.at(2) at once. The numbering
    // also keeps names apart, which matters because QFile::copy does not overwrite an existing
    // file.
    std::optional<QString> share(const QString& path, const QString& subject) override
    {
        const QString copy = kept.filePath(QString::number(shared.size()) + QStringLiteral(".pdf"));
        QFile::copy(path, copy);
        copies << copy;
        return RecordingSystemActions::share(path, subject);
    }
    // Owns the copies: the folder is deleted with this object, so the paths in copies are good
    // only while the test holds its actions.
    QTemporaryDir kept;
    QStringList copies;
};

// Folds each run of blanks, line breaks included, into one space, so that expected phrases match
// wherever the PDF text happens to wrap. Blanks at either end shrink to one space but are not
// removed, which is why callers comparing a whole line also trim it.
QString words(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(text).replace(blanks, QStringLiteral(" "));
}

// The relay group screen, reached from Relay Setup's group card, over the report kit's documents.
struct DocumentsWindow : SchedulingWindow {
    // The comma expression runs prepare() while the base class's argument is evaluated, that is,
    // before SchedulingWindow builds the setup screen. Registering in the constructor body would
    // come too late for a screen that takes its services on construction. The results of the waits
    // are not checked here; if the group screen is not reached, group stays null and the test has
    // to notice.
    DocumentsWindow(SchedulingFixture& f, std::shared_ptr<KeepingActions> actions)
        : SchedulingWindow((prepare(f, actions), f), &buildRelaySetupScreen)
    {
        // A failed cast leaves setup null; the wait's condition tests for that first, so it simply
        // stays false and nothing is dereferenced.
        auto* setup = qobject_cast<RelaySetupScreen*>(screen);
        waitUntil([setup] { return setup && !setup->setup().isLoading(); });
        if (QWidget* card = find(QStringLiteral("groupCard"))) {
            QTest::mouseClick(card, Qt::LeftButton);
        }
        waitUntil([this] { return qobject_cast<RelayGroupScreen*>(navigator->top()) != nullptr; });
        group = qobject_cast<RelayGroupScreen*>(navigator->top());
        // The base class's screen still points at Relay Setup at this stage. It is moved on only
        // if the group screen was really reached, so that it does not become null.
        if (group) {
            screen = group;
        }
        waitUntil([this] { return group && !group->board().isLoading(); });
    }

    // Static, so that the planner's window can call it before it has an object of its own. It
    // replaces the system actions, the sync service and the documents in the test registry.
    static void prepare(SchedulingFixture& f, const std::shared_ptr<KeepingActions>& actions)
    {
        auto& locator = tarvex::test::registry();
        locator.registerInstance<shell::SystemActions>(actions);
        locator.registerInstance<FirebaseCompetitionSyncService>(f.publisher);
        // The repository belongs to the fixture. The shared pointer therefore gets a deleter that
        // does nothing, and the registered documents must not be used after the fixture is gone.
        locator.registerInstance<CompetitionDocuments>(
            std::make_shared<competition_reports::ReportCompetitionDocuments>(
                std::shared_ptr<CompetitionRepository>(f.repo.get(), [](CompetitionRepository*) {})));
    }

    // Triggers an entry of a relay card's menu by its object name, without opening the menu. The
    // card is a zero-based position among the shown cards, so menu(1, ...) means Relay 2 when the
    // relays are numbered from 1. Card and entry must exist, as the chain dereferences each
    // result.
    void menu(int card, const QString& key)
    {
        shown<QWidget>(QStringLiteral("relayCard"))
            .value(card)
            ->findChild<QMenu*>(QStringLiteral("relayMenu"))
            ->findChild<QAction*>(key)
            ->trigger();
    }

    // Null until the constructor has reached the group screen; tests that use it directly check it
    // first.
    RelayGroupScreen* group = nullptr;
};

// The day planner over the report kit's documents.
struct PlannerDocumentsWindow : SchedulingWindow {
    // Bases are initialised before members, so screen already holds the planner screen when the
    // cast in the initialiser list reads it. As in DocumentsWindow, the services are registered
    // inside the base's argument.
    PlannerDocumentsWindow(SchedulingFixture& f, std::shared_ptr<KeepingActions> actions)
        : SchedulingWindow((DocumentsWindow::prepare(f, actions), f), &buildDayPlannerScreen)
        , planner(qobject_cast<DayPlannerScreen*>(screen))
    {
        waitUntil([this] { return planner && !planner->planner().isLoading(); });
    }

    DayPlannerScreen* planner = nullptr;
};

// Writes a relay straight into the table, past the screens, and returns the same values for use in
// assignments. Without a day or time those columns stay unset, which the schedules have to cope
// with. The number in the id's suffix keeps differently numbered relays apart whatever newRelay
// gives as the start of the id.
Relay addRelay(SchedulingFixture& f, const RelayGroup& g, int number, std::optional<int> day = std::nullopt,
    std::optional<QString> time = std::nullopt, int targetCount = 10)
{
    Relay r = newRelay(g.id, number);
    r.id += QStringLiteral("_d") + QString::number(number);
    r.targetCount = targetCount;
    r.scheduledDay = day;
    r.scheduledTime = time;
    f.db->insert(QStringLiteral("relays"), relayToMap(r));
    return r;
}

// Sixty match shots: the inner tens at 10.9, the rest as given, all in one table row each.
void fire(SchedulingFixture& f, qint64 assignment, int innerTens, const QList<double>& others)
{
    // One counter runs through both loops, so the shots are numbered from 1 without a gap: with 19
    // inner tens the other scores start at shot 20.
    int number = 0;
    for (int i = 0; i < innerTens; ++i) {
        CompShot s = f.shot(assignment, ++number, 10.9);
        f.db->insert(QStringLiteral("comp_shots"), compShotToMap(s));
    }
    for (double score : others) {
        CompShot s = f.shot(assignment, ++number, score);
        f.db->insert(QStringLiteral("comp_shots"), compShotToMap(s));
    }
}

// Expands pairs of count and score into a flat list, in the order given. { 23, 10.0 }, { 18, 9.9 }
// gives 41 scores, which with 19 inner tens make 60 shots; a count of 0 adds nothing.
QList<double> repeated(std::initializer_list<std::pair<int, double>> runs)
{
    QList<double> scores;
    for (const auto& [count, score] : runs) {
        for (int i = 0; i < count; ++i) {
            scores.append(score);
        }
    }
    return scores;
}

} // namespace

// The test runner calls the private slots in turn, and a slot ending in _data supplies the rows
// for the slot of the same name. Each test builds its own fixture, so no rows carry over from one
// test to the next.
class tst_RelayGroupDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theGroupScreenHandsOutItsDocuments()
    {
        SchedulingFixture f;
        // The dot, the apostrophe and the slash are there to show two ways of cleaning a name. The
        // sign sheets' folder loses all three and becomes St_Marys_Cup_2026, while the other
        // documents keep dot and apostrophe and become St._Mary's_Cup_2026.
        f.comp.name = QStringLiteral("St. Mary's Cup / 2026");
        f.comp.useDecimalScoringForAR = true;
        f.db->update(
            QStringLiteral("competitions"), competitionToMap(f.comp), QStringLiteral("id = ?"), { "c1" });
        const QList<CompPlayer> s = f.shooters(2);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        const Relay one = addRelay(f, g, 1);
        const Relay two = addRelay(f, g, 2);
        // The third relay stays without shooters. It still counts in the documents, hence "Relay 2
        // of 3" and "3 relays" with 2 shooters further down.
        addRelay(f, g, 3);
        // Both on 615.3: nineteen inner tens in relay 1, twenty-four in relay 2.
        const qint64 nineteen = f.assignment(one, s[0], 1, AssignmentStatus::completed, 600, 615.3);
        fire(f, nineteen, 19, repeated({ { 23, 10.0 }, { 18, 9.9 } }));
        const qint64 twentyFour = f.assignment(two, s[1], 1, AssignmentStatus::completed, 600, 615.3);
        fire(f, twentyFour, 24, repeated({ { 1, 10.1 }, { 35, 9.7 } }));
        auto actions = std::make_shared<KeepingActions>();
        DocumentsWindow w(f, actions);
        QVERIFY(w.group);

        // Sign sheets: saved, with a Share action on the message.
        w.menu(1, QStringLiteral("scoresheets"));
        QCOMPARE(w.snack(), QStringLiteral("Relay 2 scoresheets saved"));
        auto* share = w.window.findChild<QPushButton*>(QStringLiteral("snackBarAction"));
        QVERIFY(share && share->text() == QStringLiteral("Share"));
        share->click();
        QVERIFY(waitUntil([&] { return actions->shared.size() == 1; }));
        // A relay's sign sheets go to the folder named with the plain characters of the name only.
        QCOMPARE(actions->shared.first(),
            Paths::documents() + QStringLiteral("/Tarvex Results/St_Marys_Cup_2026/Relay_2_Scoresheets.pdf"));
        QCOMPARE(actions->sharedSubjects.first(), QStringLiteral("Relay 2 Scoresheets"));
        // This file was saved under the documents folder, where it stays, so the shared path
        // itself can be read. The summary and the combined results are read from the kept copies
        // instead.
        QCOMPARE(tarvex::test::pdfPageCountOf(actions->shared.first()), 2);

        // The assigned players of relay 1, saved with a Share action.
        f.db->execute(
            QStringLiteral("UPDATE player_assignments SET bibNumber = 5 WHERE id = ?"), { nineteen });
        f.db->execute(QStringLiteral("UPDATE comp_players SET dob = '2004-02-01T00:00:00.000' WHERE id = ?"),
            { s[0].id.toStdString() });
        f.db->execute(
            QStringLiteral("UPDATE relays SET scheduledDay = 1, scheduledTime = '09:00' WHERE id = ?"),
            { one.id.toStdString() });
        // The changes above went past the screen, which still shows the rows it loaded on opening.
        // Without this reload the sheet would be made without the new bib, day and time.
        w.group->board().loadRelayGroupData();
        QVERIFY(waitUntil([&] { return !w.group->board().isLoading(); }));
        w.menu(0, QStringLiteral("assigned_players"));
        // The sign sheets' message had a Share button of the same object name. Waiting for the new
        // text first makes sure that the button clicked next belongs to this message.
        QVERIFY(waitUntil([&] { return w.snack() == QStringLiteral("Relay 1 assigned players saved"); }));
        w.window.findChild<QPushButton*>(QStringLiteral("snackBarAction"))->click();
        QVERIFY(waitUntil([&] { return actions->shared.size() == 2; }));
        QCOMPARE(actions->sharedSubjects.at(1), QStringLiteral("Relay 1 Assigned Players"));
        QVERIFY(actions->shared.at(1).endsWith(
            QStringLiteral("/St._Mary's_Cup_2026/Relay_1_Assigned_Players.pdf")));
        // The expected row starts with lane 1, then the bib number 5 padded to three digits, then
        // the name. The dashes stand where this shooter has nothing to print.
        const QString assigned = words(tarvex::test::pdfToText(actions->shared.at(1)));
        // Age 21 by the competition's year of 2025.
        QVERIFY2(assigned.contains(QStringLiteral("1 005 S1 Junior \u2014 D0 \u2014")), qPrintable(assigned));
        QVERIFY(assigned.contains(QStringLiteral("Day 1 \u00B7 09:00 \u00B7 1 lane")));

        // The relay summary under the sanitised competition name.
        w.menu(1, QStringLiteral("relay_summary"));
        QVERIFY(waitUntil([&] { return actions->shared.size() == 3; }));
        // Blanks become underscores only in the competition's part of the name; the event's "AR
        // 10m" keeps its blank.
        QCOMPARE(QFileInfo(actions->shared.at(2)).fileName(),
            QStringLiteral("St._Mary's_Cup_2026_AR 10m_Relay2_Results.pdf"));
        QVERIFY(waitUntil([&] { return w.snack() == QStringLiteral("Relay 2 summary shared"); }));
        const QString summary = words(tarvex::test::pdfToText(actions->copies.at(2)));
        QVERIFY2(summary.contains(QStringLiteral("Relay 2 of 3")), qPrintable(summary));
        QVERIFY(summary.contains(QStringLiteral("615.3")));

        // The combined results: equal totals ranked by inner tens.
        QVERIFY(w.click(QStringLiteral("combinedPdfButton")));
        QVERIFY(waitUntil([&] { return actions->shared.size() == 4; }));
        QCOMPARE(QFileInfo(actions->shared.at(3)).fileName(),
            QStringLiteral("St._Mary's_Cup_2026_AR 10m_Combined_Results.pdf"));
        QVERIFY(waitUntil([&] { return w.snack() == QStringLiteral("Combined PDF for 3 relays shared"); }));
        const QString combined = words(tarvex::test::pdfToText(actions->copies.at(3)));
        QVERIFY2(combined.contains(QStringLiteral("3 relays \u2022 2 shooters")), qPrintable(combined));
        QString first;
        QString second;
        // The raw text is split into lines before words() is applied, as words() would also fold
        // the line breaks and join the rows. The inner-ten counts pick out the two rows, since 24x
        // and 19x each belong to one shooter.
        for (const QString& line : tarvex::test::pdfToText(actions->copies.at(3)).split(QLatin1Char('\n'))) {
            if (line.contains(QStringLiteral("24x"))) {
                first = words(line).trimmed();
            } else if (line.contains(QStringLiteral("19x"))) {
                second = words(line).trimmed();
            }
        }
        // The row prints both figures for S2: the shots fired add up to 24 × 10.9 + 10.1 + 35 ×
        // 9.7 = 611.2, while the assignment holds 615.3. S1's shots give 19 × 10.9 + 23 × 10.0 +
        // 18 × 9.9 = 615.3. S2 comes first because the ranking compares the assignments' equal
        // totals and then 24 against 19 inner tens; ranking by the sum of shots would turn the
        // order round. The 10.1 does not count as an inner ten.
        QCOMPARE(first, QStringLiteral("#1 S2 R2 611.2 615.3 24x"));
        QCOMPARE(second, QStringLiteral("#2 005 S1 R1 615.3 615.3 19x"));
        QVERIFY(combined.contains(QStringLiteral("24x")) && combined.contains(QStringLiteral("19x")));
    }

    void emptyRelaysStillGiveTheCombinedPdf()
    {
        SchedulingFixture f;
        // The shooter is registered but never assigned. The call is needed all the same, since it
        // also gives the competition its event, and without an event the screen makes no such
        // document.
        f.shooters(1);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        for (int n = 1; n <= 3; ++n) {
            addRelay(f, g, n);
        }
        auto actions = std::make_shared<KeepingActions>();
        DocumentsWindow w(f, actions);
        QVERIFY(w.click(QStringLiteral("combinedPdfButton")));
        QCOMPARE(w.snack(), QStringLiteral("Combined PDF for 3 relays shared"));
        QCOMPARE(actions->copies.size(), 1);
        QVERIFY(words(tarvex::test::pdfToText(actions->copies.first()))
                    .contains(QStringLiteral("3 relays \u2022 0 shooters")));
        // An empty relay's assigned players: the page says so.
        w.menu(0, QStringLiteral("assigned_players"));
        QVERIFY(waitUntil([&] { return w.snack() == QStringLiteral("Relay 1 assigned players saved"); }));
        // Share is not pressed here, so no path is recorded and the expected one is spelled out.
        // Finding text there also proves that the file was saved before any sharing.
        const QString empty
            = Paths::documents() + QStringLiteral("/Tarvex Results/Spring_Open/Relay_1_Assigned_Players.pdf");
        const QString emptyText = words(tarvex::test::pdfToText(empty));
        QVERIFY2(emptyText.contains(QStringLiteral("0 lanes"))
                && emptyText.contains(QStringLiteral("No players assigned to this relay.")),
            qPrintable(emptyText));
    }

    void theDayPlannerSharesItsThreeSchedules()
    {
        SchedulingFixture f;
        const QList<CompPlayer> s = f.shooters(3); // districts D0, D1, D2
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        // Relay 1 is on day 1 at 09:00, relay 2 on day 2 without a time, and relay 3 on day 1 at
        // 08:00 with no targets and no players. Relay 3 exists to tell the lowest relay number
        // from the earliest time: its 08:00 would give a reporting time of 07:30, but 08:30 is
        // expected.
        const Relay first = addRelay(f, g, 1, 1, QStringLiteral("09:00"));
        const Relay second = addRelay(f, g, 2, 2);
        addRelay(f, g, 3, 1, QStringLiteral("08:00"), 0);
        f.assignment(first, s[0], 1, AssignmentStatus::assigned);
        f.assignment(first, s[1], 2, AssignmentStatus::assigned);
        f.assignment(second, s[2], 4, AssignmentStatus::assigned);
        auto actions = std::make_shared<KeepingActions>();
        PlannerDocumentsWindow w(f, actions);
        QVERIFY(w.planner);

        w.planner->findChild<QAction*>(QStringLiteral("day_overview"))->trigger();
        QVERIFY(waitUntil([&] { return actions->shared.size() == 1; }));
        QCOMPARE(QFileInfo(actions->shared.at(0)).fileName(), QStringLiteral("Spring_Open_Day_Schedule.pdf"));
        QCOMPARE(tarvex::test::pdfPageCountOf(actions->copies.at(0)), 2);
        const QString days = words(tarvex::test::pdfToText(actions->copies.at(0)));
        QVERIFY2(days.contains(QStringLiteral("Day 1 \u2014 Friday, 7 March 2025")), qPrintable(days));
        // The reporting time is the lowest relay's, not the earliest one's.
        QVERIFY(days.contains(QStringLiteral("2 relays | 2 players | Reporting time: 08:30")));
        QVERIFY(days.contains(QStringLiteral("1-20")) && days.contains(QStringLiteral("1-10")));
        QVERIFY(days.contains(QStringLiteral("Day 2 \u2014 Saturday, 8 March 2025")));

        w.planner->findChild<QAction*>(QStringLiteral("relay_sheets"))->trigger();
        QVERIFY(waitUntil([&] { return actions->shared.size() == 2; }));
        QCOMPARE(QFileInfo(actions->shared.at(1)).fileName(), QStringLiteral("Spring_Open_Relay_Sheets.pdf"));
        // "2 Lanes" counts the assigned lanes of relay 1, not its ten targets. The dash for the
        // reporting time comes from relay 2, which has no time, and relay 3 gets no sheet because
        // nobody is assigned to it.
        const QString sheets = words(tarvex::test::pdfToText(actions->copies.at(1)));
        QVERIFY2(sheets.contains(QStringLiteral("Day 1, 09:00 | 2 Lanes")), qPrintable(sheets));
        QVERIFY(sheets.contains(QStringLiteral("Reporting: 08:30")));
        QVERIFY(sheets.contains(QStringLiteral("Reporting: -")));
        QVERIFY(sheets.contains(QStringLiteral("Chief Range Officer")));
        QVERIFY(!sheets.contains(QStringLiteral("Relay 3 \u2014")));

        // The team schedules: one district, then all of them.
        w.planner->findChild<QAction*>(QStringLiteral("team_schedule"))->trigger();
        // The dialog offers one button for each district among the players, here D0, D1 and D2.
        QVERIFY(waitUntil([&] { return w.shown<QRadioButton>(QStringLiteral("team")).size() == 3; }));
        w.shown<QRadioButton>(QStringLiteral("team"))[0]->click();
        QVERIFY(w.click(QStringLiteral("exportButton")));
        QVERIFY(waitUntil([&] { return actions->shared.size() == 3; }));
        QCOMPARE(QFileInfo(actions->shared.at(2)).fileName(), QStringLiteral("Spring_Open_D0_Schedule.pdf"));
        const QString one = words(tarvex::test::pdfToText(actions->copies.at(2)));
        QVERIFY2(one.contains(QStringLiteral("Team Schedule \u2014 D0"))
                && one.contains(QStringLiteral("1 players | 1 relay slots")),
            qPrintable(one));
        QVERIFY(!one.contains(QStringLiteral("Team Schedule \u2014 D1")));
        w.planner->findChild<QAction*>(QStringLiteral("team_schedule"))->trigger();
        QVERIFY(waitUntil([&] { return w.shown<QRadioButton>(QStringLiteral("team")).size() == 3; }));
        // The reopened dialog is exported without choosing a team. That means all teams, and it
        // shows that the earlier choice of D0 was not carried over.
        QVERIFY(w.click(QStringLiteral("exportButton")));
        QVERIFY(waitUntil([&] { return actions->shared.size() == 4; }));
        QCOMPARE(QFileInfo(actions->shared.at(3)).fileName(),
            QStringLiteral("Spring_Open_All_Teams_Schedule.pdf"));
        const QString all = words(tarvex::test::pdfToText(actions->copies.at(3)));
        for (const char* team : { "D0", "D1", "D2" }) {
            QVERIFY2(
                all.contains(QStringLiteral("Team Schedule \u2014 ") + QLatin1String(team)), qPrintable(all));
        }
        // Each team starts a page of its own; the footers count the pages of the whole document.
        for (const QString& path : { actions->copies.at(0), actions->copies.at(3) }) {
            const int pages = tarvex::test::pdfPageCountOf(path);
            QVERIFY(pages >= 2);
            for (int page = 1; page <= pages; ++page) {
                // Text is taken from one page at a time, so a footer must stand on the page it
                // names. A search through the whole document would also pass with the footers in
                // the wrong order.
                const QString text = words(tarvex::test::pdfToText(path, true, page, page));
                QVERIFY2(
                    text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)), qPrintable(text));
            }
        }
    }

    void theSharedSchedulesKeepOnlyPlainCharactersOfTheNames_data()
    {
        QTest::addColumn<QString>("competition");
        QTest::addColumn<QString>("district");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("team");
        QTest::newRow("a sign at the end") << "Spring Cup 2025!"
                                           << "D0"
                                           << "Spring_Cup_2025_Day_Schedule.pdf"
                                           << "Spring_Cup_2025_D0_Schedule.pdf";
        // Dropping the sign leaves two blanks, and each blank becomes an underscore, hence A__B.
        // Runs are not folded here, unlike in the folder name of the sign sheets, where "Cup /
        // 2026" ends as Cup_2026.
        QTest::newRow("a sign between blanks") << "A & B"
                                               << "Pune & City"
                                               << "A__B_Day_Schedule.pdf"
                                               << "A__B_Pune__City_Schedule.pdf";
        // Hyphens and underscores already in a name are kept, so North-East_1 passes through
        // unchanged.
        QTest::newRow("dots, quote and slash") << "St. Mary's Cup / 2026"
                                               << "North-East_1"
                                               << "St_Marys_Cup__2026_Day_Schedule.pdf"
                                               << "St_Marys_Cup__2026_North-East_1_Schedule.pdf";
        // A name made only of signs shrinks to nothing, but the export still goes ahead with a
        // file name that starts with the underscore. Letters outside ASCII are dropped, not
        // replaced by a near letter.
        QTest::newRow("signs alone, letters outside ASCII") << "!!!"
                                                            << "Z\u00FCrich"
                                                            << "_Day_Schedule.pdf"
                                                            << "_Zrich_Schedule.pdf";
    }
    // Competition and district are cleaned by the same rule, so one row covers both. The names
    // must be in the database before the window opens, as the planner reads them from there.
    void theSharedSchedulesKeepOnlyPlainCharactersOfTheNames()
    {
        QFETCH(QString, competition);
        QFETCH(QString, district);
        QFETCH(QString, days);
        QFETCH(QString, team);
        SchedulingFixture f;
        f.comp.name = competition;
        f.db->update(
            QStringLiteral("competitions"), competitionToMap(f.comp), QStringLiteral("id = ?"), { "c1" });
        CompPlayer player = f.shooters(1).at(0);
        player.district = district;
        f.db->update(
            QStringLiteral("comp_players"), compPlayerToMap(player), QStringLiteral("id = ?"), { player.id });
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        f.assignment(addRelay(f, g, 1, 1, QStringLiteral("09:00")), player, 1, AssignmentStatus::assigned);
        auto actions = std::make_shared<KeepingActions>();
        PlannerDocumentsWindow w(f, actions);
        QVERIFY(w.planner);

        w.planner->findChild<QAction*>(QStringLiteral("day_overview"))->trigger();
        QVERIFY(waitUntil([&] { return actions->shared.size() == 1; }));
        QCOMPARE(QFileInfo(actions->shared.at(0)).fileName(), days);
        // The team list names the district as it is; only the file name is cleaned.
        w.planner->findChild<QAction*>(QStringLiteral("team_schedule"))->trigger();
        QVERIFY(waitUntil([&] { return w.shown<QRadioButton>(QStringLiteral("team")).size() == 1; }));
        QCOMPARE(w.shown<QRadioButton>(QStringLiteral("team"))[0]->text(), district);
        w.shown<QRadioButton>(QStringLiteral("team"))[0]->click();
        QVERIFY(w.click(QStringLiteral("exportButton")));
        QVERIFY(waitUntil([&] { return actions->shared.size() == 2; }));
        QCOMPARE(QFileInfo(actions->shared.at(1)).fileName(), team);
    }

    // The half hour stops at midnight, so 00:10 gives 00:00 and not 23:40 of the day before.
    // Missing minutes count as zero: "9" is read as 09:00 and gives 08:30. Text that is no time
    // gives 07:30, the same as 08:00 would, whereas a time of blanks only gives a dash.
    void reportingIsHalfAnHourBefore_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("reporting");
        QTest::newRow("09:00") << "09:00"
                               << "08:30";
        QTest::newRow("just after midnight") << "00:10"
                                             << "00:00";
        QTest::newRow("no minutes") << "9"
                                    << "08:30";
        QTest::newRow("unreadable") << "TBD"
                                    << "07:30";
        QTest::newRow("emptied") << ""
                                 << "-";
        QTest::newRow("blank") << "  "
                               << "-";
    }
    void reportingIsHalfAnHourBefore()
    {
        QFETCH(QString, time);
        QFETCH(QString, reporting);
        QCOMPARE(competition_reports::SchedulePdf::reportingTime(time), reporting);
        // A relay that has no time at all must read like one whose time is blank.
        QCOMPARE(competition_reports::SchedulePdf::reportingTime(std::nullopt), QStringLiteral("-"));
    }

    void aCompetitionWithoutEventsHasNoSummary()
    {
        SchedulingFixture f;
        // No shooters are added, and so no event is set up; that is the condition under test. The
        // relay is there only to have a card whose menu can be used.
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        addRelay(f, g, 1);
        auto actions = std::make_shared<KeepingActions>();
        DocumentsWindow w(f, actions);
        w.menu(0, QStringLiteral("relay_summary"));
        QCOMPARE(w.snack(), QStringLiteral("No events configured for this competition"));
        QVERIFY(actions->shared.isEmpty());
    }
};

// The moc include has to follow, because a class with Q_OBJECT defined in a source file needs its
// meta-object code compiled into that same file.
TARVEX_TEST_MAIN(tst_RelayGroupDocuments)
#include "tst_relay_group_documents.moc"
