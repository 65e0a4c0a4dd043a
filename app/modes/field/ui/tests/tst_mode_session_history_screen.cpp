/*
 * Checks the session history page end to end against a database file under a test home. A test
 * files rows through the repository, builds the page over the same database helper, waits for its
 * load to end, and then reads labels and tiles by object name. Tests that tap something also push
 * the page onto a navigator, because the result pages and the way back are judged by what is on
 * top of it. The rows must be filed before the page is built, and the home must outlive the page.
 */
#include "modes/academy/academy_mode_repository.h"
#include "modes/field/field_details.h"
#include "modes/field/ui/champ_sim_result_screen.h"
#include "modes/field/ui/field_screens.h"
#include "modes/field/ui/mode_session_history_screen.h"
#include "modes/field/ui/rank_me_result_screen.h"
#include "modes/field/ui/tests/field_result_fixtures.h"
#include "modes/field/ui/tx_finals_result_screen.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "shell/service_locator.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"

#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::field;

namespace
{

// Member order matters: helper takes its path from home, so home has to be constructed first, and
// it is destroyed last, after the helper that uses the file.
struct HistoryHome {
    test::TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings {
        home.filePath(QStringLiteral("tarvex.db")) } };

    // The empty deleter makes this a non-owning handle, since helper is a plain member. Screens
    // that receive it must be gone before the HistoryHome is, which is why tests declare h first.
    std::shared_ptr<storage::DatabaseHelper> shared()
    {
        return std::shared_ptr<storage::DatabaseHelper>(&helper, [](storage::DatabaseHelper*) {});
    }
    storage::Database& db() { return *QCoro::waitFor(helper.database()); }

    // Files one session for player p1 in a field of 10. An absent position stores both position
    // and outcome as null, and detail goes in as given, either null or JSON text.
    void file(const QString& modeKey, qint64 date, double score, std::optional<int> position, Json detail,
        Json opponentScore = nullptr)
    {
        Json row = Json::object();
        row["playerId"] = "p1";
        row["modeKey"] = modeKey.toStdString();
        row["eventCode"] = "APM";
        row["date"] = date;
        // The cast drops the fraction, so 575.4 is stored here as 575 while playerDecimal keeps
        // 575.4. Expected scores such as "you 575.4" can therefore come only from the decimal
        // column.
        row["playerScore"] = static_cast<int>(score);
        row["playerDecimal"] = score;
        row["opponentLabel"] = "World Class";
        row["opponentScore"] = opponentScore;
        row["position"] = position ? Json(*position) : Json(nullptr);
        row["fieldSize"] = 10;
        // The outcome is derived from the place, not passed in, so the two cannot disagree. The
        // tests below expect GOLD for 1, SILVER for 2 and BRONZE for 3.
        row["outcome"]
            = position ? Json(academy::academyModeOutcome(*position, 10).toStdString()) : Json(nullptr);
        row["detailJson"] = detail;
        academy::AcademyModeRepository repository(helper);
        // Blocks until the insert has finished, so the row is there for a screen created right
        // after this call.
        QCoro::waitFor(repository.insertAcademyModeSession(row));
    }
};

// Waits only for loading to end, not for it to succeed; the failed-load test relies on that and
// looks for the error label afterwards.
bool loaded(ModeSessionHistoryScreen& screen)
{
    return test::waitUntil([&] { return !screen.isLoading(); });
}

QString shown(QWidget& page, const QString& name)
{
    const auto* label = page.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

QString detailText(const Json& detail)
{
    return QString::fromStdString(detail.dump());
}

} // namespace

// Each test builds its own HistoryHome, so no rows carry over from one to the next. A slot ending
// in _data supplies the table rows for the slot of the same name, which Qt Test then runs once per
// row.
class tst_ModeSessionHistoryScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anEmptyHistoryShowsDashesAndTheEmptyLine()
    {
        HistoryHome h;
        ModeSessionHistoryScreen screen(QStringLiteral("p1"), training::MatchMode::rankMe, h.shared());
        QVERIFY(loaded(screen));
        // Counts have a true value of zero on an empty history, but a best score and a best place
        // do not exist yet, hence dashes for the last two.
        QCOMPARE(screen.statValues(), (QStringList { "0", "0", "0", "–", "–" }));
        QCOMPARE(shown(screen, QStringLiteral("modeHistoryTitle")), QStringLiteral("Zive Da History"));
        QCOMPARE(
            shown(screen, QStringLiteral("modeHistoryEmpty")), QStringLiteral("No Zive Da sessions yet"));
        QCOMPARE(shown(screen, QStringLiteral("modeHistoryStat_Best score")), QStringLiteral("–"));
    }

    void aFailedLoadSaysWhy()
    {
        HistoryHome h;
        // The database still opens, but the query for sessions has no table to read, which forces
        // the load down its error path.
        h.db().execute(QStringLiteral("DROP TABLE academy_mode_sessions"));
        ModeSessionHistoryScreen screen(
            QStringLiteral("p1"), training::MatchMode::championshipSim, h.shared());
        QVERIFY(loaded(screen));
        QVERIFY(shown(screen, QStringLiteral("modeHistoryError"))
                    .startsWith(QStringLiteral("Could not load history: ")));
        // A failure must not pass for an empty history, so the "no sessions" line has to be
        // absent.
        QVERIFY(!screen.findChild<QLabel*>(QStringLiteral("modeHistoryEmpty")));
    }

    void listsNewestFirstAndCountsTheRecord()
    {
        HistoryHome h;
        // Filed out of date order, with the newest in the middle, so neither insertion order nor
        // its reverse would satisfy the checks.
        h.file(QStringLiteral("rankMe"), 1000, 570.0, 4, nullptr);
        h.file(QStringLiteral("rankMe"), 3000, 575.4, 1, nullptr);
        h.file(QStringLiteral("rankMe"), 2000, 572.0, 2, nullptr);
        // A session of another mode that is newer, better and also a win. If the mode filter let
        // it through, the count would be 4 and the best score 590.0.
        h.file(QStringLiteral("championshipSim"), 4000, 590.0, 1, nullptr);
        ModeSessionHistoryScreen screen(QStringLiteral("p1"), training::MatchMode::rankMe, h.shared());
        QVERIFY(loaded(screen));
        // From places 4, 1 and 2: three sessions, one first place, two among the medals, best
        // score 575.4 and best place 1.
        QCOMPARE(screen.statValues(), (QStringList { "3", "1", "2", "575.4", "#1" }));
        QCOMPARE(screen.sessions().size(), 3);
        QCOMPARE(screen.sessions()[0].value("playerDecimal", 0.0), 575.4);
        // The list holds no details: it never grows with them.
        QVERIFY(!screen.sessions()[0].contains("detailJson"));
        const QList<QLabel*> badges = screen.findChildren<QLabel*>(QStringLiteral("modeSessionOutcome"));
        QCOMPARE(badges.size(), 3);
        QCOMPARE(badges[0]->text(), QStringLiteral("GOLD"));
        // The gold property belongs to the first place alone; the silver badge below must not
        // carry it.
        QVERIFY(badges[0]->property("gold").toBool());
        QCOMPARE(badges[1]->text(), QStringLiteral("SILVER"));
        QVERIFY(!badges[1]->property("gold").toBool());
        QCOMPARE(shown(screen, QStringLiteral("modeSessionScore")), QStringLiteral("you 575.4"));
    }

    void aTileReopensItsResultWithoutHistory_data()
    {
        QTest::addColumn<QString>("modeKey");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("detail");
        QTest::newRow("zive da") << "rankMe" << int(training::MatchMode::rankMe)
                                 << detailText(field::rankMeResultToDetail(fixtures::rankMeAt(2, 10)));
        QTest::newRow("championship sim")
            << "championshipSim" << int(training::MatchMode::championshipSim)
            << detailText(field::champSimResultToDetail(fixtures::champSimWith(585.0, 5, false, -5.0)));
        QTest::newRow("tx finals") << "txFinalsComp" << int(training::MatchMode::txFinalsComp)
                                   << detailText(field::txFinalsResultToDetail(fixtures::txFinalsAt(8)));
    }
    void aTileReopensItsResultWithoutHistory()
    {
        QFETCH(QString, modeKey);
        QFETCH(int, mode);
        QFETCH(QString, detail);
        HistoryHome h;
        historical::ModeHistoryHooks history;
        installFieldScreens(tarvex::test::registry(), history);
        // The columns say place 2, while the Tx Finals details say place 8. The check for 8
        // further down thus holds only if the page is rebuilt from the stored details.
        h.file(modeKey, 1000, 570.0, 2, detail.toStdString());
        shell::Navigator navigator;
        navigator.resize(900, 700);
        navigator.show();
        auto* screen = new ModeSessionHistoryScreen(
            QStringLiteral("p1"), static_cast<training::MatchMode>(mode), h.shared(), &history);
        navigator.push(new QWidget);
        navigator.push(screen);
        QVERIFY(loaded(*screen));
        QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("modeSessionTile")), Qt::LeftButton);
        FieldResultPage* page = nullptr;
        // The result page appears some time after the tap, so the top page is polled. The cast
        // yields null while the history is still on top, and page keeps the match once there is
        // one.
        QVERIFY(test::waitUntil(
            [&] { return (page = qobject_cast<FieldResultPage*>(navigator.top())) != nullptr; }));
        QCOMPARE(page->flow(), FieldResultFlow::training);
        // The page was reached from the history, so it must offer no way to open the history
        // again.
        QVERIFY(!page->hasHistory());
        QVERIFY(!page->button(QStringLiteral("History")));
        if (auto* rankMe = qobject_cast<RankMeResultScreen*>(page)) {
            QCOMPARE(rankMe->result(), fixtures::rankMeAt(2, 10));
        } else if (auto* tx = qobject_cast<TxFinalsResultScreen*>(page)) {
            QCOMPARE(tx->result().userPlacement, 8);
            QCOMPARE(tx->medalText(), QStringLiteral("8th"));
        } else {
            QVERIFY(qobject_cast<ChampSimResultScreen*>(page));
        }
        QTest::mouseClick(page->button(QStringLiteral("Back to Academy")), Qt::LeftButton);
        // Leaving the result removes just that page: the history comes back, not the plain widget
        // beneath it.
        QVERIFY(test::waitUntil([&] { return navigator.top() == screen; }));
    }

    void aDetailThatDoesNotReadOpensTheRawColumns_data()
    {
        QTest::addColumn<QString>("modeKey");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("opponent");
        QTest::addColumn<bool>("throwingReader");
        // Valid details cut to half their length below, which leaves JSON that cannot be parsed.
        const QString tx = detailText(field::txFinalsResultToDetail(fixtures::txFinalsAt(3)));
        Json missing = field::champSimResultToDetail(fixtures::champSimWith(585.0, 5, false, -5.0));
        // Still well-formed JSON, but without a key the result needs, so the failure comes from
        // reading the result and not from parsing.
        missing.erase("userTotal");
        QTest::newRow("truncated") << "txFinalsComp" << int(training::MatchMode::txFinalsComp)
                                   << tx.left(tx.size() / 2) << false << false;
        QTest::newRow("not json") << "rankMe" << int(training::MatchMode::rankMe) << "not json" << false
                                  << false;
        QTest::newRow("missing key") << "championshipSim" << int(training::MatchMode::championshipSim)
                                     << detailText(missing) << false << false;
        // A null QString, unlike the "{}" further down, is turned into a null column by the isNull
        // test in the slot.
        QTest::newRow("no details") << "rankMe" << int(training::MatchMode::rankMe) << QString() << false
                                    << false;
        QTest::newRow("a mode without its reader")
            << "shadowMatch" << int(training::MatchMode::shadowMatch) << "{}" << true << false;
        QTest::newRow("a reader that gives up by throwing")
            << "shadowMatch" << int(training::MatchMode::shadowMatch) << "{\"opponent\": 3}" << true << true;
    }
    void aDetailThatDoesNotReadOpensTheRawColumns()
    {
        QFETCH(QString, modeKey);
        QFETCH(int, mode);
        QFETCH(QString, detail);
        QFETCH(bool, opponent);
        QFETCH(bool, throwingReader);
        HistoryHome h;
        historical::ModeHistoryHooks history;
        installFieldScreens(tarvex::test::registry(), history);
        // Set after installFieldScreens, so the installation cannot replace it. The exception must
        // end in the raw details like the other unreadable cases, not escape from the tap.
        if (throwingReader) {
            history.setModeSessionReopener(static_cast<training::MatchMode>(mode),
                [](const Json&) -> QWidget* { throw std::runtime_error("opponent is not a map"); });
        }
        h.file(modeKey, 1000, 572.4, 3, detail.isNull() ? Json(nullptr) : Json(detail.toStdString()),
            opponent ? Json(575.0) : Json(nullptr));
        shell::Navigator navigator;
        navigator.show();
        auto* screen = new ModeSessionHistoryScreen(
            QStringLiteral("p1"), static_cast<training::MatchMode>(mode), h.shared(), &history);
        navigator.push(new QWidget);
        navigator.push(screen);
        QVERIFY(loaded(*screen));
        // The tile shows one decimal, "575.0", whereas the raw line below prints the same opponent
        // score as "575".
        QCOMPARE(shown(*screen, QStringLiteral("modeSessionScore")),
            opponent ? QStringLiteral("you 572.4 vs 575.0") : QStringLiteral("you 572.4"));
        QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("modeSessionTile")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return screen->rawDetailsDialog() != nullptr; }));
        // The raw details are not a page on the navigator, so the history stays on top.
        QCOMPARE(navigator.top(), screen);
        QStringList lines;
        for (QLabel* label :
            screen->rawDetailsDialog()->findChildren<QLabel*>(QStringLiteral("modeSessionRawDetailLine"))) {
            lines.append(label->text());
        }
        // Order counts in this comparison. The whole-number playerScore is filed but not listed,
        // and the opponent's score has a line only when the column is set.
        QStringList expected { QStringLiteral("opponentLabel: World Class"),
            QStringLiteral("playerDecimal: 572.4") };
        if (opponent) {
            expected.append(QStringLiteral("opponentScore: 575"));
        }
        expected << QStringLiteral("position: 3") << QStringLiteral("fieldSize: 10")
                 << QStringLiteral("outcome: BRONZE") << QStringLiteral("eventCode: APM");
        QCOMPARE(lines, expected);
    }

    // The raw details open over the history in its own window, not as a window of their own: a tap
    // anywhere outside them closes them, and the history's back arrow then leaves the page.
    void theRawDetailsCloseByATapOutsideAndBackThenLeaves()
    {
        HistoryHome h;
        h.file(QStringLiteral("rankMe"), 1000, 572.4, 3, nullptr);
        shell::Navigator navigator;
        navigator.resize(900, 700);
        navigator.show();
        auto* below = new QWidget;
        navigator.push(below);
        auto* screen
            = new ModeSessionHistoryScreen(QStringLiteral("p1"), training::MatchMode::rankMe, h.shared());
        navigator.push(screen);
        QVERIFY(loaded(*screen));
        QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("modeSessionTile")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return screen->rawDetailsDialog() != nullptr; }));
        // Closing may delete the overlay, and the guarded pointer then turns null instead of
        // dangling. The wait below accepts either a deleted or a finished overlay.
        QPointer<shell::ModalOverlay> sheet(screen->rawDetailsDialog());
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->window(), navigator.window());
        QVERIFY(!sheet->isWindow());
        QVERIFY(sheet->findChild<QWidget*>(QStringLiteral("modeSessionRawDetails")));
        // A tap beside the sheet, on the dimmed page.
        const QRect surface = sheet->surface()->geometry();
        // Halfway between the overlay's left edge and the sheet: with the sheet starting at 200, x
        // is 100. A sheet flush with the edge would leave no room, which the next check catches.
        const QPoint outside(surface.left() / 2, surface.center().y());
        QVERIFY(!surface.contains(outside));
        QTest::mouseClick(sheet, Qt::LeftButton, {}, outside);
        QVERIFY(test::waitUntil([&] { return sheet.isNull() || sheet->isFinished(); }));
        // The outside tap closes the sheet only and must not reach the page as a step back.
        QCOMPARE(navigator.top(), screen);
        QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("modeHistoryBack")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return navigator.top() == below; }));
    }

    void aLongHistoryMakesItsTilesAsItScrolls()
    {
        HistoryHome h;
        for (int i = 0; i < 100; ++i) {
            // Scores rise with the date, from 230.0 at i = 0 to 239.9 at i = 99, so the score on a
            // tile tells its position in time. Places cycle through 1 to 8.
            h.file(QStringLiteral("txFinalsComp"), 1000 + i, 230.0 + i * 0.1, 1 + i % 8, nullptr);
        }
        shell::Navigator navigator;
        navigator.resize(600, 500);
        navigator.show();
        auto* screen = new ModeSessionHistoryScreen(
            QStringLiteral("p1"), training::MatchMode::txFinalsComp, h.shared());
        navigator.push(screen);
        QVERIFY(loaded(*screen));
        QCOMPARE(screen->sessions().size(), 100);
        // All 100 sessions are loaded at once, but only the first batch has widgets until the list
        // is scrolled.
        QCOMPARE(screen->builtTileCount(), ModeSessionHistoryScreen::kTileBatch);
        QCOMPARE(screen->findChildren<QWidget*>(QStringLiteral("modeSessionTile")).size(),
            ModeSessionHistoryScreen::kTileBatch);
        auto* list = screen->findChild<QScrollArea*>(QStringLiteral("modeHistoryList"));
        QVERIFY(list);
        // The cap makes a list that stops growing fail the comparison below instead of looping
        // forever. Events are processed first so that the scroll range takes in the tiles just
        // added before its maximum is read.
        for (int step = 0; step < 10 && screen->builtTileCount() < 100; ++step) {
            QApplication::processEvents();
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        }
        QCOMPARE(screen->builtTileCount(), 100);
        // The newest first, the last tile the oldest.
        const QList<QLabel*> scores = screen->findChildren<QLabel*>(QStringLiteral("modeSessionScore"));
        QCOMPARE(scores.first()->text(), QStringLiteral("you 239.9"));
        QCOMPARE(scores.last()->text(), QStringLiteral("you 230.0"));
    }

    void theLobbiesOpenTheHistoryOnceInstalled()
    {
        HistoryHome h;
        historical::ModeHistoryHooks hooks;
        installFieldScreens(tarvex::test::registry(), hooks);
        for (const training::MatchMode mode :
            { training::MatchMode::rankMe, training::MatchMode::championshipSim,
                training::MatchMode::txFinalsComp, training::MatchMode::shadowMatch }) {
            // The page is never pushed onto a navigator, so the test owns it and frees it on each
            // pass.
            std::unique_ptr<QWidget> page(hooks.lobbyHistoryPageFor(mode, QStringLiteral("p1")));
            auto* history = qobject_cast<ModeSessionHistoryScreen*>(page.get());
            QVERIFY(history);
            QCOMPARE(history->mode(), mode);
        }
        // Hooks nothing was installed into keep the not-available page.
        const historical::ModeHistoryHooks none;
        std::unique_ptr<QWidget> page(
            none.lobbyHistoryPageFor(training::MatchMode::rankMe, QStringLiteral("p1")));
        QVERIFY(!qobject_cast<ModeSessionHistoryScreen*>(page.get()));
        QVERIFY(qobject_cast<shell::NotAvailablePage*>(page.get()));
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in this source file
// and not in a header.
TARVEX_TEST_MAIN(tst_ModeSessionHistoryScreen)
#include "tst_mode_session_history_screen.moc"
