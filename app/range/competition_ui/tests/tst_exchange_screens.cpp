/*
 * Drives the contest screens through a shown window: entries, matches, leaderboards, results
 * sheets, imports and exports. A typical test fills the database of an ExchangeWindow, calls
 * openHub, which registers the services and screens, and goes on from the hub to the page under
 * test. Pages load on their own time, so the tests wait for that before they read labels. File
 * pickers, sharing and the clipboard go through recorded system actions, whose answers must be
 * queued before the click that asks for them. Several tests measure drawn pixels, to show that
 * signs and chosen chips can be told apart.
 */
#include "competition/exchange/tests/exchange_test_support.h"
#include "competition_ui_fixture.h"
#include "platform/paths.h"
#include "range/competition_ui/add_players_to_event_dialog.h"
#include "range/competition_ui/competition_detail_screen.h"
#include "range/competition_ui/competition_players_screen.h"
#include "range/competition_ui/competition_ui_registration.h"
#include "range/competition_ui/event_leaderboard_screen.h"
#include "range/competition_ui/event_registrations_screen.h"
#include "range/competition_ui/match_list_screen.h"
#include "range/competition_ui/match_results_sheet.h"
#include "range/competition_ui/matches_screen.h"
#include "range/competition_ui/results_pdf_export_dialog.h"
#include "reports/competition/report_competition_documents.h"
#include "shell/service_locator.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/role_screens.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <QCoroTimer>
#include <QDir>

#include "tests/support/pdf_probe.h"
#include "tests/support/test_registry.h"

using namespace tarvex;
using namespace tarvex::competition;
using namespace tarvex::range::contest;
using namespace tarvex::competition::test;
using namespace tarvex::range::contest::test;

namespace
{

// Writes each match's results as a small file, after a pause the test can cancel in.
class SlowResultsWriter : public CompetitionDocuments
{
public:
    QCoro::Task<QString> relayScoresheets(Competition, Relay, RelayGroup) override { return unavailable(); }
    QCoro::Task<QString> relayResults(CompEvent, Competition, Relay, QList<Json>, int, QString) override
    {
        return unavailable();
    }
    QCoro::Task<QByteArray> relayResultsBytes(CompEvent, Competition, Relay, QList<Json>, int) override
    {
        throw std::runtime_error("not written here");
    }

    explicit SlowResultsWriter(QString folder)
        : m_folder(std::move(folder))
    {
    }
    // Counts the runs begun, not the files finished: it goes up before the pause, so a test can
    // tell a match that was not begun from one that was still being written.
    int started = 0;

    QCoro::Task<QString> matchResults(Competition, CompEvent event) override
    {
        ++started;
        // The pause gives control back to the event loop, which is what lets a test click the
        // cancel button while this match is still in progress.
        co_await QCoro::sleepFor(std::chrono::milliseconds(150));
        // Named by the event's id, so that the files of different matches do not overwrite one
        // another.
        const QString path = m_folder + QLatin1Char('/') + event.id + QStringLiteral(".pdf");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("%PDF-1.4\n");
        co_return path;
    }

private:
    // The co_return after the throw is not reached, but it makes this a coroutine: the exception
    // is kept in the task and comes out when the task is awaited, not at the call.
    static QCoro::Task<QString> unavailable()
    {
        throw std::runtime_error("not written here");
        co_return QString();
    }

    QString m_folder;
};

// The hub of one competition in a shown window, with the screens registered as the application does.
struct ExchangeWindow : CompetitionUiFixture {
    // The pages the hub opens, as the application's start hands them over.
    CompetitionScreens screens;
    shell::RoleScreens roles;
    Competition c;
    // The default is the base class, whose documents are not available. A test that needs a writer
    // must replace it before openHub, which registers the pointer and puts it into the hub's
    // services.
    std::shared_ptr<CompetitionDocuments> documents = std::make_shared<CompetitionDocuments>();

    // The fixed id lets a test expect a call such as "pushAllPlayers:c1". decimalAir is stored
    // with the competition, so it has to be known here, before the row is inserted.
    explicit ExchangeWindow(bool decimalAir = false)
    {
        c = newCompetition(QStringLiteral("Spring Open"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        c.id = QStringLiteral("c1");
        c.useDecimalScoringForAR = decimalAir;
        db->insert(QStringLiteral("competitions"), competitionToMap(c));
    }

    // This body runs before the members and the base are destroyed, so the registry is reset while
    // the fixture still holds the repository it was lent. It also keeps one test's services from
    // reaching the next.
    ~ExchangeWindow()
    {
        tarvex::test::registry().reset();
    }

    // Registers the services, then the screens that draw on them, and pushes the hub and waits for
    // it to load. The members of screens are empty until this has run, so a page built from them
    // earlier would be the fallback page.
    CompetitionDetailScreen* openHub()
    {
        auto& locator = tarvex::test::registry();
        // The fixture goes on owning the repository. The deleter that does nothing stops the
        // registry's shared pointer from deleting it a second time.
        locator.registerInstance<CompetitionRepository>(
            std::shared_ptr<CompetitionRepository>(repo.get(), [](CompetitionRepository*) {}));
        locator.registerInstance<CompetitionDocuments>(documents);
        locator.registerInstance<shell::SystemActions>(actions);
        locator.registerInstance<FirebaseCompetitionSyncService>(publisher);
        registerCompetitionScreens(roles, tarvex::test::registry(), screens);
        // A copy of the fixture's services, completed by hand. The hub and the registry are given
        // the same documents object, so a page opened by either route works with the same writer.
        CompetitionUiServices s = services();
        s.documents = documents;
        s.screens = &screens;
        auto* hub = new CompetitionDetailScreen(s, c);
        nav->push(hub);
        tarvex::test::waitUntil([&] { return !hub->isLoading(); });
        return hub;
    }

    // A numbered 10 m rifle event with one shooter, "Already In", entered.
    CompEvent rifleWithOneEntry()
    {
        const CompEvent rifle = numbered(training::EventType::airRifle10m, QStringLiteral("101"));
        registration(rifle, player(c.id, QStringLiteral("Already In"), 5));
        return rifle;
    }

    // An event's registrations, opened from its card on the hub.
    EventRegistrationsScreen* openRegistrations(CompetitionDetailScreen* hub, const CompEvent& event)
    {
        // The link has the same name from card to card, so the search goes through the card of
        // this event, which is found by its id.
        click(hub->findChild<QWidget*>(QStringLiteral("eventCard_") + event.id)
                  ->findChild<QPushButton*>(QStringLiteral("registrationLink")));
        return topAs<EventRegistrationsScreen>();
    }

    // Stores the event at once and returns the same values, id included, for registrations and
    // look-ups. Left alone, the defaults give a men's ISSF event. The match number is text, which
    // decides its order in the lists.
    CompEvent numbered(training::EventType type, const QString& number, RuleSet ruleSet = RuleSet::issf,
        Gender gender = Gender::men)
    {
        CompEvent e = newCompEvent(
            c.id, type, training::MatchMode::match60, gender, ParticipantCategory::open, ruleSet);
        e.matchNumber = number;
        db->insert(QStringLiteral("comp_events"), compEventToMap(e));
        return e;
    }

    // Stores an assignment with its totals, then sets sixty shots and the inner tens in a second
    // step. The status stays what the caller passed, so a lane can have its shots while it is
    // still marked as shooting. Returns the row's id, which a later update needs.
    qint64 fired(const Relay& r, const CompPlayer& p, int lane, AssignmentStatus status, double total,
        double decimal, int tens = 0)
    {
        const qint64 id = assignment(r, p, lane, status, total, decimal);
        db->execute(
            QStringLiteral("UPDATE player_assignments SET shotsFired = 60, innerTens = ? WHERE id = ?"),
            { tens, id });
        return id;
    }

    // Waits for a widget of this name that can be seen. The same name may occur on several pages
    // of the window, and a plain findChild could return a hidden one. Gives null when the wait
    // runs out.
    template <typename T = QWidget> T* shown(const QString& name)
    {
        T* found = nullptr;
        tarvex::test::waitUntil([&] {
            for (T* candidate : window.findChildren<T*>(name)) {
                if (candidate->isVisible()) {
                    found = candidate;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // Reads the labels as they are now, without waiting, and leaves out hidden ones. A visible
    // label without text still counts as an empty entry, which is how a withheld place or rank
    // appears in the comparisons.
    QStringList texts(QWidget* root, const QString& name)
    {
        QStringList all;
        for (QLabel* label : root->findChildren<QLabel*>(name)) {
            if (label->isVisible()) {
                all << label->text();
            }
        }
        return all;
    }
};

// On a null widget QVERIFY records the failure and returns from this function alone; the caller
// runs on.
void tapWidget(QWidget* widget)
{
    QVERIFY(widget != nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
}

} // namespace

class tst_ExchangeScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leaderboardCountsTheEntrants()
    {
        ExchangeWindow w;
        const CompEvent rifle = w.numbered(training::EventType::airRifle10m, QStringLiteral("101"));
        const RelayGroup g = w.group(w.c.id);
        const Relay r = w.relay(g, 1);
        const CompPlayer a = w.player(w.c.id, QStringLiteral("Arin"), 11);
        const CompPlayer b = w.player(w.c.id, QStringLiteral("Brisa"), 12);
        const CompPlayer z = w.player(w.c.id, QStringLiteral("Zoe"), std::nullopt);
        for (const CompPlayer& p : { a, b, z }) {
            w.registration(rifle, p);
        }
        // Arin has shot, Brisa has a lane but no shots, and Zoe is entered without a lane, so the
        // three sections get one shooter apiece. The counters read 3, 2 and 1, because a fired
        // lane still counts as assigned. Arin's status is still shooting, yet she counts as fired:
        // a completed status is not needed for that.
        w.fired(r, a, 1, AssignmentStatus::shooting, 572, 590.1, 9);
        const qint64 late = w.assignment(r, b, 2, AssignmentStatus::assigned);
        auto* hub = w.openHub();
        tapWidget(hub->findChild<QWidget*>(QStringLiteral("eventCard_") + rifle.id));
        auto* board = w.topAs<EventLeaderboardScreen>();
        QVERIFY(board);
        QVERIFY(tarvex::test::waitUntil([&] { return !board->isLoading(); }));
        const auto counter = [&](const char* name) {
            return board->findChild<QWidget*>(QLatin1String(name))
                ->findChild<QLabel*>(QStringLiteral("counterValue"))
                ->text();
        };
        QCOMPARE(counter("registeredCounter"), QStringLiteral("3"));
        QCOMPARE(counter("assignedCounter"), QStringLiteral("2"));
        QCOMPARE(counter("firedCounter"), QStringLiteral("1"));
        QCOMPARE(w.texts(board, QStringLiteral("place")), QStringList { QStringLiteral("#1") });
        QCOMPARE(w.texts(board, QStringLiteral("score")), QStringList { QStringLiteral("572 (590.1)") });
        // The fired row shows no lane chip, so two are left. The extra parentheses keep the
        // preprocessor from taking the comma inside the braces as the start of another macro
        // argument.
        QCOMPARE(w.texts(board, QStringLiteral("laneChip")),
            (QStringList { QStringLiteral("Relay 1 · Lane 2"), QStringLiteral("Unassigned") }));
        QCOMPARE(w.texts(board, QStringLiteral("nameLine")),
            (QStringList {
                QStringLiteral("11 · Arin"), QStringLiteral("12 · Brisa"), QStringLiteral("Zoe") }));
        // The three sections' titles lead with the kit's painted medal, hourglass and person.
        QCOMPARE(w.texts(board, QStringLiteral("sectionTitle")),
            (QStringList { QStringLiteral("Leaderboard"), QStringLiteral("Assigned — not yet fired"),
                QStringLiteral("Unassigned") }));
        // A painted sign has no text to compare, so its label carries the KitIcon number in a
        // property. An empty text together with a filled pixmap shows that the sign is drawn and
        // not typed.
        QList<int> signs;
        for (QLabel* sign : board->findChildren<QLabel*>(QStringLiteral("sectionSign"))) {
            QVERIFY(sign->text().isEmpty() && !sign->pixmap().isNull());
            signs << sign->property("sign").toInt();
        }
        QCOMPARE(signs,
            (QList<int> { static_cast<int>(shell::KitIcon::medal),
                static_cast<int>(shell::KitIcon::hourglass), static_cast<int>(shell::KitIcon::person) }));

        // Brisa's result is written straight to the database with her status left at assigned.
        // After the reload she counts as fired and leads, since 580 beats 572, and Arin moves from
        // #1 to #2.
        w.db->execute(
            QStringLiteral(
                "UPDATE player_assignments SET shotsFired = 60, totalScore = 580, totalDecimalScore = 595.5 "
                "WHERE id = ?"),
            { late });
        board->findChild<QAction*>(QStringLiteral("menu_reload"))->trigger();
        // The reload finishes later, in the event loop, so the counter and the places are polled
        // until they match. The scores are then compared without a retry, because the rows are
        // already there.
        QTRY_COMPARE(counter("firedCounter"), QStringLiteral("2"));
        QTRY_COMPARE(w.texts(board, QStringLiteral("place")), (QStringList { "#1", "#2" }));
        QCOMPARE(w.texts(board, QStringLiteral("score")),
            (QStringList { QStringLiteral("580 (595.5)"), QStringLiteral("572 (590.1)") }));
    }

    void leaderboardKeepsTheDnfPositionWithoutAPlace_data()
    {
        // Both rows use the same three results and turn on decimal scoring for air rifle. Under
        // ISSF the decimal total then stands alone, "600.2"; under NR the whole-ring total still
        // leads and the decimal one follows in brackets, "585 (600.2)".
        QTest::addColumn<bool>("decimalAir");
        QTest::addColumn<RuleSet>("ruleSet");
        QTest::addColumn<QStringList>("scores");
        QTest::newRow("decimal air rifle")
            << true << RuleSet::issf << QStringList { "600.2", "580.3", "560.0" };
        QTest::newRow("NR air rifle")
            << true << RuleSet::nr << QStringList { "585 (600.2)", "572 (580.3)", "549 (560.0)" };
    }

    void leaderboardKeepsTheDnfPositionWithoutAPlace()
    {
        QFETCH(bool, decimalAir);
        QFETCH(RuleSet, ruleSet);
        QFETCH(QStringList, scores);
        ExchangeWindow w(decimalAir);
        const CompEvent rifle = w.numbered(training::EventType::airRifle10m, QStringLiteral("101"), ruleSet);
        const Relay r = w.relay(w.group(w.c.id), 1);
        const CompPlayer a = w.player(w.c.id, QStringLiteral("A"), 1);
        const CompPlayer d = w.player(w.c.id, QStringLiteral("D"), 2);
        const CompPlayer c = w.player(w.c.id, QStringLiteral("C"), 3);
        for (const CompPlayer& p : { a, d, c }) {
            w.registration(rifle, p);
        }
        // D's 572 lies between A's 585 and C's 549, and the same holds for the decimal totals, so
        // the unfinished result takes the second row. Its place is blank but still used up: the
        // places read #1, nothing, #3, and C does not move up to #2.
        w.fired(r, a, 1, AssignmentStatus::completed, 585, 600.2);
        w.fired(r, d, 2, AssignmentStatus::dnf, 572, 580.3);
        w.fired(r, c, 3, AssignmentStatus::completed, 549, 560.0);
        w.openHub();
        // The page is built straight from the register, which openHub has just filled. Called
        // before that, the function would return the fallback page and no leaderboard would be
        // found on top.
        w.nav->push(buildEventLeaderboardScreen(&w.screens, w.c, rifle));
        auto* board = w.topAs<EventLeaderboardScreen>();
        QVERIFY(tarvex::test::waitUntil([&] { return !board->isLoading(); }));
        QCOMPARE(w.texts(board, QStringLiteral("place")), (QStringList { "#1", "", "#3" }));
        QCOMPARE(w.texts(board, QStringLiteral("statusBadge")), QStringList { "DNF" });
        QCOMPARE(w.texts(board, QStringLiteral("score")), scores);
    }

    void matchListListsRegisteredMatchesAndFiltersResults()
    {
        ExchangeWindow w;
        const CompEvent ten = w.numbered(training::EventType::airRifle10m, QStringLiteral("10"));
        const CompEvent two = w.numbered(training::EventType::airPistol10m, QStringLiteral("2"));
        const CompEvent three = w.numbered(
            training::EventType::airPistol10m, QStringLiteral("3"), RuleSet::issf, Gender::women);
        const RelayGroup g = w.group(w.c.id);
        const Relay r = w.relay(g, 1, RelayStatus::completed);
        // These birth years go to lanes 1 to 4 in order, with totals of 599, 598, 597 and 596.
        // Lane 2, born 2010, does not finish, so the youths are one unfinished shooter and one
        // finisher with fewer points.
        const int births[] = { 2000, 2010, 1990, 2011 };
        int lane = 1;
        for (const int year : births) {
            CompPlayer p = w.player(w.c.id, QStringLiteral("P%1").arg(year), lane);
            // The birth date is not among the values given to player(), which has already stored
            // the row, so the row is updated afterwards. The results sheet needs the date to sort
            // the shooters into Senior and Youth.
            p.dob = QDateTime(QDate(year, 6, 1), QTime(0, 0));
            w.db->update(
                QStringLiteral("comp_players"), compPlayerToMap(p), QStringLiteral("id = ?"), { p.id });
            w.registration(ten, p);
            w.fired(r, p, lane, lane == 2 ? AssignmentStatus::dnf : AssignmentStatus::completed, 600 - lane,
                610 - lane);
            ++lane;
        }
        w.registration(two, w.player(w.c.id, QStringLiteral("Pistol"), 50));
        auto* hub = w.openHub();
        hub->tapStatCard(QStringLiteral("MATCHES"));
        auto* list = w.topAs<MatchListScreen>();
        QVERIFY(list);
        QVERIFY(tarvex::test::waitUntil([&] { return !list->isLoading(); }));
        QStringList numbers;
        for (const CompEvent& e : list->listed()) {
            numbers << e.matchNumber.value_or(QString());
        }
        // Two of the three matches have entries, so two are listed and the title says 2/3. The
        // numbers sort as text: "10" comes before "2", where a numeric order would turn them
        // round.
        QCOMPARE(numbers, (QStringList { "10", "2" }));
        QCOMPARE(w.shown<QLabel>(QStringLiteral("screenTitle"))->text(), QStringLiteral("Matches (2/3)"));

        // A first entry in match 3 is enough to bring it into the list, and the page takes it up
        // on reload: 2/3 becomes 3/3.
        w.registration(three, w.player(w.c.id, QStringLiteral("Late"), 60));
        list->findChild<QToolButton*>(QStringLiteral("reload"))->click();
        QTRY_COMPARE(w.shown<QLabel>(QStringLiteral("screenTitle"))->text(), QStringLiteral("Matches (3/3)"));
        QVERIFY(tarvex::test::waitUntil([&] { return !list->isLoading(); }));

        // The first card is match 10, the one with results. A card has a loading state of its own,
        // apart from the list's, so a second wait is needed before isFinal is read. The match is
        // final because its one relay is completed.
        MatchCard* card = list->cards().first();
        QVERIFY(tarvex::test::waitUntil([&] { return card->isLoaded(); }));
        QVERIFY(card->isFinal());
        card->tap();
        auto* sheet = w.shown<MatchResultsSheet>(QStringLiteral("matchResultsSheet"));
        QVERIFY(sheet);
        QVERIFY(tarvex::test::waitUntil([&] { return !sheet->isLoading(); }));
        // Born 2000 and 1990 are seniors, 2010 and 2011 youths; the 2010 shooter did not finish.
        QCOMPARE(sheet->resultCategories(), (QStringList { "Senior", "Youth" }));
        QCOMPARE(w.texts(sheet, QStringLiteral("rankCell")).size(), 4);
        tapWidget(w.shown<QPushButton>(QStringLiteral("chip_Youth")));
        QCOMPARE(sheet->categoryFilter(), QStringLiteral("Youth"));
        QCOMPARE(w.shown<QLabel>(QStringLiteral("countLine"))->text(), QStringLiteral("2 shooters (Youth)"));
        // Ranks are counted anew within the chosen category and pass over the unfinished. The
        // shooter born in 2010 leads on points with 598 but has an empty cell, and the one born in
        // 2011 gets rank 1 with 596. This differs from the leaderboard, where the blank position
        // uses up a number. With a single finisher there is a single cup.
        QTRY_COMPARE(w.texts(sheet, QStringLiteral("rankCell")), (QStringList { "", "1" }));
        // The winner's cup and the final's check are the kit's painted signs.
        QCOMPARE(sheet->findChildren<QLabel*>(QStringLiteral("rankSign")).size(), 1);
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("rankSign"))->property("sign").toInt(),
            int(shell::KitIcon::trophy));
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("statusIcon"))->property("sign").toInt(),
            int(shell::KitIcon::check));
        QVERIFY2(tarvex::test::shownPictureCharacters(*sheet).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*sheet).join(QLatin1Char('|'))));
        // The chosen chip alone is filled: on the light sheet every chip was, and the filter could not
        // be told.
        const auto face = [&](const QString& name) {
            auto* chip = w.shown<QPushButton>(name);
            // Three pixels are cut from each side, so that the chip's edge does not count towards
            // its face.
            const QImage drawn = chip->grab().toImage();
            return tarvex::test::faceOf(
                tarvex::test::pictureColoursWithin(drawn, drawn.rect().adjusted(3, 3, -3, -3)));
        };
        // The first comparison is retried, because the repaint may come after the tap has
        // returned. The second makes sure that two chips which are not chosen look alike;
        // otherwise a difference between Youth and All would say nothing about the choice.
        QTRY_VERIFY(face(QStringLiteral("chip_Youth")) != face(QStringLiteral("chip_All")));
        QCOMPARE(face(QStringLiteral("chip_All")), face(QStringLiteral("chip_Senior")));
    }

    void theResultsSheetDrawsTheKitsSigns_data()
    {
        // The status column holds the KitIcon number expected in the status line. The cups column
        // counts painted trophies: three among the four shooters of a final, none while the match
        // is under way.
        QTest::addColumn<bool>("isFinal");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("cups");
        QTest::newRow("final") << true << int(shell::KitIcon::check) << 3;
        QTest::newRow("under way") << false << int(shell::KitIcon::history) << 0;
    }

    // The status line leads with a painted check once the match is final, a painted clock while
    // relays are still to come, and only a final's podium carries the painted cup; the range
    // machine's fonts drew those characters in colour or as empty boxes.
    void theResultsSheetDrawsTheKitsSigns()
    {
        QFETCH(bool, isFinal);
        QFETCH(int, status);
        QFETCH(int, cups);
        ExchangeWindow w;
        const CompEvent rifle = w.numbered(training::EventType::airRifle10m, QStringLiteral("7"));
        const Relay r = w.relay(w.group(w.c.id), 1, RelayStatus::completed);
        for (int lane = 1; lane <= 4; ++lane) {
            const CompPlayer p = w.player(w.c.id, QStringLiteral("P%1").arg(lane), lane);
            w.registration(rifle, p);
            w.fired(r, p, lane, AssignmentStatus::completed, 600 - lane, 610 - lane);
        }
        // The relay numbers and the final flag are handed in and not read from the single relay
        // stored above, so both states can be shown over the same results. No hub is needed, as
        // the sheet takes the repository directly. Declared after w, the sheet is destroyed before
        // the window and database it depends on.
        MatchResultsSheet sheet(rifle, w.c, w.services().repository, 2, isFinal ? 2 : 1, isFinal);
        sheet.resize(520, 640);
        sheet.show();
        QVERIFY(tarvex::test::waitUntil([&] { return !sheet.isLoading(); }));
        // The totals 599 to 596 give ranks 1 to 4 whether or not the match is final. Just the cups
        // and the status sign follow the final flag.
        QCOMPARE(w.texts(&sheet, QStringLiteral("rankCell")), (QStringList { "1", "2", "3", "4" }));
        auto* icon = sheet.findChild<QLabel*>(QStringLiteral("statusIcon"));
        QVERIFY(icon != nullptr && icon->text().isEmpty() && !icon->pixmap().isNull());
        QCOMPARE(icon->property("sign").toInt(), status);
        const QList<QLabel*> cupSigns = sheet.findChildren<QLabel*>(QStringLiteral("rankSign"));
        QCOMPARE(cupSigns.size(), cups);
        for (QLabel* cup : cupSigns) {
            QCOMPARE(cup->property("sign").toInt(), int(shell::KitIcon::trophy));
            QVERIFY(!cup->pixmap().isNull());
        }
        QVERIFY2(tarvex::test::shownPictureCharacters(sheet).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(sheet).join(QLatin1Char('|'))));
    }

    void pdfDialogStartsWithEverythingChosen()
    {
        // One ISSF and one NR event, both chosen from the start: the button therefore counts two,
        // and the other button offers to deselect.
        ResultsPdfExportDialog dialog(
            { newCompEvent(QStringLiteral("c1"), training::EventType::airRifle10m,
                  training::MatchMode::match60, Gender::men, ParticipantCategory::open, RuleSet::issf),
                newCompEvent(QStringLiteral("c1"), training::EventType::airPistol10m,
                    training::MatchMode::match60, Gender::women, ParticipantCategory::open, RuleSet::nr) },
            nullptr);
        auto* exportButton = dialog.findChild<QPushButton*>(QStringLiteral("exportButton"));
        QCOMPARE(exportButton->text(), QStringLiteral("Export 2 PDFs"));
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("selectAll"))->text(),
            QStringLiteral("Deselect All"));
        // selectAllOrNone works on the events the filter lets through. Under the ISSF filter it
        // drops the one ISSF event and leaves the hidden NR one chosen, so the label goes to the
        // singular "Export 1 PDF". Under the NR filter the same call clears that last event, and
        // with nothing chosen the export button is disabled.
        dialog.setRuleFilter(ResultsPdfExportDialog::RuleFilter::issf);
        dialog.selectAllOrNone();
        QCOMPARE(exportButton->text(), QStringLiteral("Export 1 PDF"));
        QCOMPARE(dialog.chosen().size(), 1);
        QCOMPARE(dialog.chosen().first().ruleSet, RuleSet::nr);
        dialog.setRuleFilter(ResultsPdfExportDialog::RuleFilter::nr);
        dialog.selectAllOrNone();
        QVERIFY(!exportButton->isEnabled());
    }

    void matchesBulkRunSavesUntilCancelled()
    {
        ExchangeWindow w;
        QTemporaryDir folder;
        // The writer has to be in the window before openHub registers the documents. Its pause
        // holds the bulk run inside the first match while the test looks for the cancel button.
        auto writer = std::make_shared<SlowResultsWriter>(folder.path());
        w.documents = writer;
        w.numbered(training::EventType::airRifle10m, QStringLiteral("2"));
        w.numbered(training::EventType::airRifle10m, QStringLiteral("10"), RuleSet::issf, Gender::women);
        w.numbered(training::EventType::airPistol10m, QStringLiteral("11"));
        auto* hub = w.openHub();
        click(hub->findChild<QToolButton*>(QStringLiteral("matches")));
        auto* matches = w.topAs<MatchesScreen>();
        QVERIFY(matches);
        QVERIFY(tarvex::test::waitUntil([&] { return !matches->isLoading(); }));
        // Text order again: of 2, 10 and 11, match 10 comes first.
        QCOMPARE(matches->events().first().matchNumber, std::optional<QString>(QStringLiteral("10")));
        click(matches->findChild<QToolButton*>(QStringLiteral("bulkPdfs")));
        QAbstractButton* cancel = w.dialogButton(QStringLiteral("cancelButton"));
        QVERIFY(cancel);
        QCOMPARE(writer->started, 1);
        // Cancelling takes effect between two matches, not inside one. The first is already under
        // way, so it is finished and counted in the message, while started stays at 1: the other
        // two matches are not begun.
        cancel->click();
        QVERIFY(w.waitForSnack(QStringLiteral("1 match results saved")));
        QCOMPARE(writer->started, 1);
        auto* messenger = shell::SnackBarMessenger::of(&w.window);
        QCOMPARE(messenger->currentAction(), QStringLiteral("Reveal"));
        click(messenger->findChild<QPushButton*>(QStringLiteral("snackBarAction")));
        // Reveal is given the folder that holds the results, not the path of a single file.
        QCOMPARE(w.actions->revealed, QStringList { folder.path() });
    }

    // Of the filter chips the chosen one alone is drawn filled, before a tap and after it.
    void anEmptyListShowsTheKitsSign_data()
    {
        QTest::addColumn<bool>("matchList");
        QTest::addColumn<int>("sign");
        QTest::newRow("match list") << true << static_cast<int>(shell::KitIcon::trophy);
        QTest::newRow("matches") << false << static_cast<int>(shell::KitIcon::targetCross);
    }

    // With nothing to list, the page shows the kit's painted sign: the range machine's fonts drew
    // the trophy and target characters in colour or as empty boxes.
    void anEmptyListShowsTheKitsSign()
    {
        QFETCH(bool, matchList);
        QFETCH(int, sign);
        ExchangeWindow w;
        // No event has been stored, so both pages load empty. They are reached in different ways,
        // the match list through a stat card and the matches page through a button in the hub's
        // bar.
        auto* hub = w.openHub();
        QWidget* page = nullptr;
        if (matchList) {
            hub->tapStatCard(QStringLiteral("MATCHES"));
            auto* list = w.topAs<MatchListScreen>();
            QVERIFY(list);
            QVERIFY(tarvex::test::waitUntil([&] { return !list->isLoading(); }));
            page = list;
        } else {
            click(hub->findChild<QToolButton*>(QStringLiteral("matches")));
            auto* matches = w.topAs<MatchesScreen>();
            QVERIFY(matches);
            QVERIFY(tarvex::test::waitUntil([&] { return !matches->isLoading(); }));
            page = matches;
        }
        QLabel* icon = nullptr;
        // The lambda sets icon while it tests it, so the pointer can be used once the wait has
        // succeeded. The sign may appear later than the end of loading, hence the second wait.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (icon = page->findChild<QLabel*>(QStringLiteral("emptyIcon"))) != nullptr; }));
        QVERIFY(icon->text().isEmpty());
        QVERIFY(!icon->pixmap().isNull());
        QCOMPARE(icon->property("sign").toInt(), sign);
    }

    void matchesFilterChipsShowTheChosenOneAlone()
    {
        ExchangeWindow w;
        w.numbered(training::EventType::airRifle10m, QStringLiteral("1"));
        w.numbered(training::EventType::airPistol10m, QStringLiteral("2"), RuleSet::issf, Gender::women);
        auto* hub = w.openHub();
        click(hub->findChild<QToolButton*>(QStringLiteral("matches")));
        auto* matches = w.topAs<MatchesScreen>();
        QVERIFY(matches);
        QVERIFY(tarvex::test::waitUntil([&] { return !matches->isLoading(); }));
        const QStringList chips { QStringLiteral("chip_all"), QStringLiteral("chip_ar"),
            QStringLiteral("chip_ap"), QStringLiteral("chip_issf"), QStringLiteral("chip_nr") };
        // Collects the names of the chips whose face is the primary colour, so one comparison
        // checks both that the right chip is filled and that the others are not. A chip that is
        // not shown adds a marked entry instead of dropping out, and the failure message then
        // tells which it was.
        const auto filled = [&] {
            QStringList names;
            for (const QString& name : chips) {
                QPushButton* chip = w.shown<QPushButton>(name);
                if (chip == nullptr) {
                    names << name + QStringLiteral(" not shown");
                    continue;
                }
                const QColor face = tarvex::test::faceOf(tarvex::test::pictureColoursWithin(
                    chip->grab().toImage(), chip->rect().adjusted(3, 3, -3, -3)));
                if (face == shell::palette::primary) {
                    names << name;
                }
            }
            return names;
        };
        QCOMPARE(filled(), QStringList { QStringLiteral("chip_all") });
        tapWidget(w.shown<QPushButton>(QStringLiteral("chip_issf")));
        // A rule-set chip takes over from "all" instead of joining it. The new look may be drawn
        // after the tap has returned, so the comparison is retried.
        QTRY_COMPARE(filled(), QStringList { QStringLiteral("chip_issf") });
    }

    void matchListBulkPdfsCountTheFilesWritten()
    {
        ExchangeWindow w;
        // The report writer replaces the default documents and must be in place before openHub. It
        // borrows the fixture's repository, so its shared pointer gets a deleter that does
        // nothing, as in openHub.
        w.documents = std::make_shared<competition_reports::ReportCompetitionDocuments>(
            std::shared_ptr<CompetitionRepository>(w.repo.get(), [](CompetitionRepository*) {}));
        const CompEvent one = w.numbered(training::EventType::airRifle10m, QStringLiteral("1"));
        const CompEvent two = w.numbered(training::EventType::airPistol10m, QStringLiteral("2"));
        // Match 3 has no entries. The dialog still offers it, hence "Export 3 PDFs", but no file
        // comes of it: the message and the folder both show 2. What gets reported is the number of
        // files written, not of matches chosen.
        w.numbered(training::EventType::airRifle10m, QStringLiteral("3"), RuleSet::issf, Gender::women);
        w.registration(one, w.player(w.c.id, QStringLiteral("Rifle Shooter"), 1));
        w.registration(two, w.player(w.c.id, QStringLiteral("Pistol Shooter"), 2));
        auto* hub = w.openHub();
        hub->tapStatCard(QStringLiteral("MATCHES"));
        auto* list = w.topAs<MatchListScreen>();
        QVERIFY(list);
        QVERIFY(tarvex::test::waitUntil([&] { return !list->isLoading(); }));
        click(list->findChild<QToolButton*>(QStringLiteral("exportPdfs")));
        QAbstractButton* exportButton = w.dialogButton(QStringLiteral("exportButton"));
        QVERIFY(exportButton);
        QCOMPARE(exportButton->text(), QStringLiteral("Export 3 PDFs"));
        exportButton->click();
        // The folder is named after the competition, with the space of "Spring Open" turned into
        // an underscore.
        const QString folder = Paths::documents() + QStringLiteral("/Tarvex Results/Spring_Open");
        QVERIFY(w.waitForSnack(QStringLiteral("2 PDFs saved to:\n") + folder, 10000));
        // Sorted by name, because the shared paths are compared below as an ordered list.
        const QStringList written = QDir(folder).entryList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Name);
        QCOMPARE(written.size(), 2);
        for (const QString& name : written) {
            // Registered, not yet shot: the real sheet with its empty body.
            const QString text = tarvex::test::pdfToText(folder + QLatin1Char('/') + name);
            QVERIFY2(text.contains(QStringLiteral("Spring Open")) && text.contains(QStringLiteral("No results available.")),
                qPrintable(text));
        }
        // Its Share hands over every PDF of the folder at once, with the competition's text.
        auto* messenger = shell::SnackBarMessenger::of(&w.window);
        QCOMPARE(messenger->currentAction(), QStringLiteral("Share"));
        click(messenger->findChild<QPushButton*>(QStringLiteral("snackBarAction")));
        QStringList paths;
        for (const QString& name : written) {
            paths << folder + QLatin1Char('/') + name;
        }
        QCOMPARE(w.actions->shared, paths);
        // The text that goes with the files is put on the clipboard once, not once for each PDF.
        QCOMPARE(w.actions->clipboard, QStringList { QStringLiteral("Spring Open Results") });
    }

    void matchesBulkRunWithoutAWriterSavesNothing()
    {
        ExchangeWindow w;
        w.numbered(training::EventType::airRifle10m, QStringLiteral("1"));
        auto* hub = w.openHub();
        click(hub->findChild<QToolButton*>(QStringLiteral("matches")));
        auto* matches = w.topAs<MatchesScreen>();
        QVERIFY(tarvex::test::waitUntil([&] { return !matches->isLoading(); }));
        // The documents were left at the default, which has no results to give. The run still
        // comes to its end, and the page says that nothing was generated instead of staying
        // silent.
        click(matches->findChild<QToolButton*>(QStringLiteral("bulkPdfs")));
        QVERIFY(w.waitForSnack(QStringLiteral("No match result PDFs were generated")));
    }

    void playersScreenImportsAndSummarises()
    {
        ExchangeWindow w;
        w.numbered(training::EventType::airRifle10m, QStringLiteral("101"));
        w.numbered(training::EventType::airPistol10m, QStringLiteral("102"));
        // One shooter is stored beforehand, so the 5 imported from the file make the 6 athletes of
        // the summary.
        w.player(w.c.id, QStringLiteral("Stored Shooter"), 100);
        auto* hub = w.openHub();
        hub->tapStatCard(QStringLiteral("PLAYERS"));
        auto* players = w.topAs<CompetitionPlayersScreen>();
        QVERIFY(tarvex::test::waitUntil([&] { return !players->isLoading(); }));
        // The answer is queued before the click, because the click opens the file picker and the
        // import goes on with whatever that returns.
        w.actions->openFilesAnswers << QStringList { exchangeDataFile(QStringLiteral("entries_cover.xlsx")) };
        click(players->findChild<QToolButton*>(QStringLiteral("importFile")));
        QVERIFY(w.dialogButton(QStringLiteral("okButton")));
        QCOMPARE(w.dialogText(QStringLiteral("value_imported")), QStringLiteral("5"));
        QCOMPARE(w.dialogText(QStringLiteral("value_athletes")), QStringLiteral("6"));
        QCOMPARE(w.dialogText(QStringLiteral("value_registrations")), QStringLiteral("4"));
        QCOMPARE(w.dialogText(QStringLiteral("unmatched")), QStringLiteral("999"));
        // The call is counted once for the five imported players: they are pushed together, not
        // one by one.
        QCOMPARE(w.publisher->calls.count(QStringLiteral("pushAllPlayers:c1")), 1);
        // The summary's title leads with the kit's painted check, in the green that reads on the
        // dialog's dark face.
        QWidget* summary = nullptr;
        // A closed overlay may still be in the window's tree, so the summary is taken from the
        // first overlay that has not finished.
        for (auto* overlay : w.window.findChildren<shell::ModalOverlay*>()) {
            if (!overlay->isFinished() && summary == nullptr) {
                summary = overlay->findChild<QWidget*>(QStringLiteral("importSummaryDialog"));
            }
        }
        QVERIFY(summary != nullptr);
        auto* check = summary->findChild<QLabel*>(QStringLiteral("checkIcon"));
        QVERIFY(check != nullptr && check->text().isEmpty() && !check->pixmap().isNull());
        QCOMPARE(check->property("sign").toInt(), int(shell::KitIcon::check));
        QVERIFY2(tarvex::test::shownPictureCharacters(*summary).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*summary).join(QLatin1Char('|'))));

        w.actions->openFilesAnswers << QStringList { exchangeDataFile(QStringLiteral("bad_latin1.csv")) };
        click(w.dialogButton(QStringLiteral("okButton")));
        click(players->findChild<QToolButton*>(QStringLiteral("importFile")));
        QVERIFY(
            w.waitForSnack(QStringLiteral("Import failed: line 2, column 4: the file is not UTF-8 text")));

        // The picker answers with another path than the one it suggests. The file goes to the
        // answer, while the recorded request still shows the suggested name, built from the
        // competition's.
        const QString target = w.home->filePath(QStringLiteral("players.csv"));
        w.actions->saveFileAnswers << target;
        click(players->findChild<QToolButton*>(QStringLiteral("exportCsv")));
        QVERIFY(w.waitForSnack(QStringLiteral("Saved to ") + target));
        QCOMPARE(w.actions->pickerRequests.last().title, QStringLiteral("Save Players CSV"));
        QVERIFY(w.actions->pickerRequests.last().place.endsWith(QStringLiteral("/Spring_Open_Players.csv")));

        // No picker answer is queued here, as the sample goes to the documents folder without
        // asking for a place.
        click(players->findChild<QToolButton*>(QStringLiteral("sampleCsv")));
        QVERIFY(w.waitForSnack(QStringLiteral("Sample CSV saved to ")
            + w.home->filePath(QStringLiteral("Documents/sample_import_Spring_Open.csv"))));
    }

    void hubReimportsTheRelaySchedule()
    {
        ExchangeWindow w;
        w.numbered(training::EventType::airPistol10m, QStringLiteral("101"));
        w.numbered(training::EventType::airPistol10m, QStringLiteral("102"), RuleSet::issf, Gender::women);
        w.numbered(training::EventType::airRifle10m, QStringLiteral("103"));
        auto* hub = w.openHub();
        w.actions->openFilesAnswers << QStringList { exchangeDataFile(QStringLiteral("schedule.csv")) };
        click(hub->findChild<QToolButton*>(QStringLiteral("reimportSchedule")));
        // Replacing the schedule needs a yes, so two dialogs follow one another: the question and,
        // after the import, its summary. The OK button is looked for first, so that the texts read
        // next belong to the summary and not to the question.
        QVERIFY(w.dialogButton(QStringLiteral("confirmYes")));
        QCOMPARE(w.dialogText(QStringLiteral("questionTitle")), QStringLiteral("Replace relay schedule?"));
        click(w.dialogButton(QStringLiteral("confirmYes")));
        QVERIFY(w.dialogButton(QStringLiteral("okButton")));
        QCOMPARE(w.dialogText(QStringLiteral("summary")),
            QStringLiteral("5 players · 6 regs · 2 groups · 2 relays · 5 assignments"));
        QCOMPARE(w.dialogText(QStringLiteral("warningsHeading")), QStringLiteral("Warnings (4):"));
        // The same counts appear in the dialog and, with a prefix, in the snack bar. The last
        // check holds the reported number of assignments, 5, against the rows in the table.
        QCOMPARE(w.snackText(),
            QStringLiteral("Imported: 5 players · 6 regs · 2 groups · 2 relays · 5 assignments"));
        QCOMPARE(w.count(QStringLiteral("player_assignments")), 5);
    }

    // Every search field of the competition screens shows its magnifier, and the magnifier reads
    // on the field: the stock drawing was dark on the dark face, and most fields had none.
    void everySearchFieldShowsAReadableSign_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("match list") << "match list";
        QTest::newRow("matches") << "matches";
        QTest::newRow("players") << "players";
        QTest::newRow("registrations") << "registrations";
        QTest::newRow("add players") << "add players";
    }

    void everySearchFieldShowsAReadableSign()
    {
        QFETCH(QString, where);
        ExchangeWindow w;
        const CompEvent rifle = w.rifleWithOneEntry();
        // Not entered in the event, so the add dialog has someone to offer. The shooter from
        // rifleWithOneEntry gives the match list a match to show, since matches without entries
        // are left out there.
        w.player(w.c.id, QStringLiteral("Candidate"), 112);
        auto* hub = w.openHub();
        QWidget* holder = nullptr;
        if (where == QStringLiteral("match list")) {
            hub->tapStatCard(QStringLiteral("MATCHES"));
            holder = w.topAs<MatchListScreen>();
        } else if (where == QStringLiteral("matches")) {
            click(hub->findChild<QToolButton*>(QStringLiteral("matches")));
            holder = w.topAs<MatchesScreen>();
        } else if (where == QStringLiteral("players")) {
            hub->tapStatCard(QStringLiteral("PLAYERS"));
            holder = w.topAs<CompetitionPlayersScreen>();
        } else {
            // Two cases share this branch, because the add dialog is opened from the registrations
            // page and that page has to be loaded first. A null screen makes the wait run out and
            // fail, and is not dereferenced.
            auto* screen = w.openRegistrations(hub, rifle);
            QVERIFY(tarvex::test::waitUntil([&] { return screen != nullptr && !screen->isLoading(); }));
            holder = screen;
            if (where == QStringLiteral("add players")) {
                click(screen->findChild<QToolButton*>(QStringLiteral("addPlayers")));
                holder = w.dialogContent<AddPlayersToEventDialog>();
            }
        }
        QVERIFY(holder != nullptr);
        QLineEdit* field = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            field = holder->findChild<QLineEdit*>(QStringLiteral("searchField"));
            return field != nullptr && field->isVisible();
        }));
        QVERIFY(field->findChild<QAction*>(QStringLiteral("searchSign")) != nullptr);
        // A short turn of the event loop, so that pending layout and painting are done before the
        // field's pixels are measured.
        tarvex::test::spinFor(50);
        // The sign sits at the field's start, before the hint.
        const double contrast = tarvex::test::leadingSignContrast(*field, w.window);
        // Signs have to reach a contrast of 3.0. The measured value is the message, so a failure
        // tells how far off the sign was.
        QVERIFY2(contrast >= 3.0, qPrintable(QString::number(contrast)));
    }

    // The bars of the players, registrations, match list and Matches screens carry drawn icons in the
    // theme's ink, named by their tooltips, where glyphs and words ("PDF", "CSV", "+", "☑") stood.
    void theBarActionsAreReadableIcons_data()
    {
        // The second column lists object names, which stay the same whatever the sign or the
        // tooltip says. The "detail" row is the hub itself, so it opens no further page.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("players") << "players"
                                 << QStringList { "selectPlayers", "exportCsv", "sampleCsv", "importFile",
                                        "addPlayer" };
        QTest::newRow("registrations")
            << "registrations" << QStringList { "selectPlayers", "addPlayers", "downloadPrintouts" };
        QTest::newRow("match list") << "match list" << QStringList { "exportAllCsv", "exportPdfs", "reload" };
        QTest::newRow("matches") << "matches" << QStringList { "addMoreEvents", "bulkPdfs", "reload" };
        QTest::newRow("detail") << "detail"
                                << QStringList { "matches", "reprint", "usbBackup", "export",
                                       "reimportSchedule", "shooterMovement", "webapp", "editCompetition",
                                       "deleteCompetition" };
    }

    void theBarActionsAreReadableIcons()
    {
        QFETCH(QString, where);
        QFETCH(QStringList, actions);
        ExchangeWindow w;
        const CompEvent rifle = w.rifleWithOneEntry();
        auto* hub = w.openHub();
        QWidget* screen = nullptr;
        if (where == QStringLiteral("players")) {
            hub->tapStatCard(QStringLiteral("PLAYERS"));
            screen = w.topAs<CompetitionPlayersScreen>();
        } else if (where == QStringLiteral("registrations")) {
            screen = w.openRegistrations(hub, rifle);
        } else if (where == QStringLiteral("match list")) {
            hub->tapStatCard(QStringLiteral("MATCHES"));
            screen = w.topAs<MatchListScreen>();
        } else if (where == QStringLiteral("matches")) {
            click(hub->findChild<QToolButton*>(QStringLiteral("matches")));
            screen = w.topAs<MatchesScreen>();
        } else {
            screen = hub;
        }
        QVERIFY(screen != nullptr);
        for (const QString& name : actions) {
            QToolButton* action = nullptr;
            // An action may appear some time after its page, so the wait is repeated for each name
            // in the row. The name is also the failure message, since one row covers several
            // buttons.
            QVERIFY2(tarvex::test::waitUntil([&] {
                action = screen->findChild<QToolButton*>(name);
                return action != nullptr && action->isVisible();
            }),
                qPrintable(name));
            // Without text there is no glyph left for the machine's fonts to draw. The tooltip is
            // then the one place where the action is put into words, so it must not be empty.
            QVERIFY2(action->text().isEmpty() && !action->icon().isNull(), qPrintable(name));
            QVERIFY2(!action->toolTip().isEmpty(), qPrintable(name));
            // The picture is cut from the window and not taken from the button, so the bar's face
            // behind the sign is part of it. mapTo gives the button's place in the window's
            // coordinates.
            const QRect area(action->mapTo(&w.window, QPoint(0, 0)), action->size());
            const QImage drawn = w.window.grab(area).toImage();
            const double contrast = tarvex::test::pictureContrastWithin(drawn, drawn.rect());
            QVERIFY2(contrast >= 3.0, qPrintable(name + QStringLiteral(": ") + QString::number(contrast)));
        }
    }

    // While players are picked, the bar's back button closes the picking with the kit's painted cross
    // in the bar's ink; once closed it is the back arrow again.
    void aSelectionClosesThroughThePaintedCross_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("players") << "players";
        QTest::newRow("registrations") << "registrations";
    }

    void aSelectionClosesThroughThePaintedCross()
    {
        QFETCH(QString, where);
        ExchangeWindow w;
        const CompEvent rifle = w.rifleWithOneEntry();
        auto* hub = w.openHub();
        QWidget* screen = nullptr;
        if (where == QStringLiteral("players")) {
            hub->tapStatCard(QStringLiteral("PLAYERS"));
            screen = w.topAs<CompetitionPlayersScreen>();
        } else {
            screen = w.openRegistrations(hub, rifle);
        }
        QVERIFY(screen != nullptr);
        auto* bar = screen->findChild<CompetitionTitleBar*>();
        QVERIFY(bar != nullptr);
        QToolButton* select = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            select = screen->findChild<QToolButton*>(QStringLiteral("selectPlayers"));
            return select != nullptr && select->isVisible();
        }));
        // One button serves both states, so the pointer is good for the whole test: it shows the
        // arrow as text, or the cross as an icon with no text. The text going empty, and later
        // coming back, marks the change of state.
        QToolButton* back = bar->backButton();
        QCOMPARE(back->text(), QStringLiteral("\u2190"));
        click(select);
        QVERIFY(tarvex::test::waitUntil([&] { return back->text().isEmpty(); }));
        // The icon is compared pixel by pixel with the kit's close sign, drawn at the same 24
        // pixels and in the bar's text colour. Another sign, size or ink would not match.
        QCOMPARE(back->icon().pixmap(QSize(24, 24)).toImage(),
            shell::kitIcon(shell::KitIcon::close, bar->palette().color(QPalette::WindowText), 24)
                .pixmap(QSize(24, 24))
                .toImage());
        QVERIFY2(tarvex::test::shownPictureCharacters(*bar).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*bar).join(QLatin1Char('|'))));
        // While players are being picked, this click must end the picking without leaving the
        // page. That is why the last comparison looks for the same screen on top.
        click(back);
        QVERIFY(tarvex::test::waitUntil([&] { return back->text() == QStringLiteral("\u2190"); }));
        QVERIFY(back->icon().isNull());
        QVERIFY(select->isVisible());
        QCOMPARE(w.topAs<QWidget>(), screen);
    }

    // A card's own actions are signs too: the event card's edit and its red delete on the hub, a
    // player card's red delete on the entry list.
    void theCardActionsAreReadableIcons_data()
    {
        // The first column picks the page, the second the button's object name. The third tells
        // whether the ink has to be red, which holds for the two delete signs and not for edit.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("red");
        QTest::newRow("event edit") << "detail"
                                    << "editEvent" << false;
        QTest::newRow("event delete") << "detail"
                                      << "deleteEvent" << true;
        QTest::newRow("player delete") << "players"
                                       << "deletePlayer" << true;
    }

    void theCardActionsAreReadableIcons()
    {
        QFETCH(QString, where);
        QFETCH(QString, name);
        QFETCH(bool, red);
        ExchangeWindow w;
        const CompEvent rifle = w.rifleWithOneEntry();
        // Kept as a plain QWidget because the players page may take its place. The cast below is
        // valid, since at that point the variable still points at the hub that openHub returned.
        QWidget* screen = w.openHub();
        if (where == QStringLiteral("players")) {
            static_cast<CompetitionDetailScreen*>(screen)->tapStatCard(QStringLiteral("PLAYERS"));
            screen = w.topAs<CompetitionPlayersScreen>();
        }
        QVERIFY(screen != nullptr);
        QPushButton* action = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] {
            action = screen->findChild<QPushButton*>(name);
            return action != nullptr && action->isVisible();
        }));
        QVERIFY(action->text().isEmpty() && !action->icon().isNull());
        QVERIFY(!action->toolTip().isEmpty());
        const QRect area(action->mapTo(&w.window, QPoint(0, 0)), action->size());
        const QImage drawn = w.window.grab(area).toImage();
        QVERIFY2(tarvex::test::pictureContrastWithin(drawn, drawn.rect()) >= 3.0, qPrintable(name));
        // The sign sits on the card's own face, not on a filled button's, and a delete's is red.
        const QPoint beside = action->mapTo(&w.window, QPoint(-2, action->height() / 2));
        // The sample pixel lies two to the left of the button, at half its height, and so on the
        // card. If the button painted a face of its own, the main colour of its picture would
        // differ from that pixel.
        QCOMPARE(tarvex::test::faceOf(tarvex::test::pictureColoursWithin(drawn, drawn.rect())).rgb(),
            w.window.grab(QRect(beside, QSize(1, 1))).toImage().pixelColor(0, 0).rgb());
        const QColor ink = tarvex::test::pictureInkWithin(drawn, drawn.rect());
        // Ink counts as red when its red part is more than twice its green part. For (240, 80,
        // 80), 240 is over 160 and the test holds; for a grey of (200, 200, 200), 200 is not over
        // 400. Comparing with the flag also fails an edit sign that has turned red.
        QCOMPARE(ink.red() > 2 * ink.green(), red);
    }

    void registrationsAddPlayersAndDownloadTheList()
    {
        ExchangeWindow w;
        // A men's event with three shooters around it: one already entered, one free and one
        // woman. The dialog leaves out the first and the last, so the single candidate is number
        // 112.
        CompEvent rifle = w.numbered(training::EventType::airRifle10m, QStringLiteral("101"));
        const CompPlayer in = w.player(w.c.id, QStringLiteral("Already In"), 5);
        w.registration(rifle, in);
        w.player(w.c.id, QStringLiteral("Candidate"), 112);
        // Built by hand and not with the fixture's player(), because isMale has to be changed
        // before the row is stored.
        CompPlayer woman = newCompPlayer(w.c.id, QStringLiteral("Woman"));
        woman.isMale = false;
        w.db->insert(QStringLiteral("comp_players"), compPlayerToMap(woman));
        auto* hub = w.openHub();
        auto* screen = w.openRegistrations(hub, rifle);
        QVERIFY(tarvex::test::waitUntil([&] { return !screen->isLoading(); }));
        click(screen->findChild<QToolButton*>(QStringLiteral("addPlayers")));
        auto* dialog = w.dialogContent<AddPlayersToEventDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->visibleCandidates().size(), 1);
        // The search looks inside the number: "12" finds 112 although the number does not begin
        // with it.
        dialog->setSearchText(QStringLiteral("12"));
        QCOMPARE(dialog->visibleCandidates().size(), 1);
        click(dialog->findChild<QCheckBox*>(
            QStringLiteral("candidate_") + dialog->visibleCandidates().first().id));
        QAbstractButton* add = w.dialogButton(QStringLiteral("addButton"));
        QCOMPARE(add->text(), QStringLiteral("Add 1"));
        click(add);
        // The page takes up the new entry after the dialog closes: one shooter was entered and one
        // is added, which makes 2.
        QVERIFY(tarvex::test::waitUntil([&] { return screen->players().size() == 2; }));

        // The menu's actions are triggered directly, without opening the menu. The CSV does not
        // need the document writer, so it can be saved with the default documents, under which the
        // PDF below fails.
        QAction* csv = screen->findChild<QAction*>(QStringLiteral("download_reg_csv"));
        QVERIFY(csv);
        csv->trigger();
        QVERIFY(w.waitForSnack(QStringLiteral("Registration CSV saved")));
        // The file is saved first and shared on this click, so exactly one path has been recorded
        // afterwards.
        click(shell::SnackBarMessenger::of(&w.window)->findChild<QPushButton*>(
            QStringLiteral("snackBarAction")));
        QCOMPARE(w.actions->shared.size(), 1);
        QVERIFY(w.actions->shared.first().endsWith(
            QStringLiteral("/101_101_AR_10m_60_M_Sr_ISSF_Registration.csv")));

        // The default documents cannot give this PDF. The failure has to reach the user as a snack
        // bar message, with the reason after "Error: ".
        screen->findChild<QAction*>(QStringLiteral("download_reg_public_pdf"))->trigger();
        QVERIFY(w.waitForSnack(QStringLiteral("Error: PDF documents are not available yet.")));
    }
};

TARVEX_TEST_MAIN(tst_ExchangeScreens)
#include "tst_exchange_screens.moc"
