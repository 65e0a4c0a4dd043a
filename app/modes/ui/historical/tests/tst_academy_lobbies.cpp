/*
 * Drives the five lobby screens and their picker sheets through real widgets, found by object
 * name, against fixture packs loaded into a training instance. A typical test builds a lobby,
 * shows it, turns the event loop until isLoading() is false, and then compares the shown widgets
 * with the screen's accessors. Reads of opponents and favourites can be swapped for coroutines
 * that answer at once, fail, or wait on a gate, so a test decides the order in which loads end.
 * The favourites test instead writes to an SQLite file in a temporary home and reads the rows back
 * from that file.
 */
#include "modes/historical/chooser_loads.h"
#include "modes/historical/tests/historical_fixture.h"
#include "modes/ui/historical/lane/champ_sim_chooser.h"
#include "modes/ui/historical/lane/rank_me_chooser.h"
#include "modes/ui/historical/lobbies/championship_sim_lobby_screen.h"
#include "modes/ui/historical/lobbies/competition_picker_sheet.h"
#include "modes/ui/historical/lobbies/rank_me_lobby_screen.h"
#include "modes/ui/historical/lobbies/shadow_finals_lobby_screen.h"
#include "modes/ui/historical/lobbies/shadow_match_lobby_screen.h"
#include "modes/ui/historical/lobbies/tx_finals_lobby_screen.h"
#include "modes/ui/historical/tests/shown_children.h"
#include "platform/signal_wait.h"
#include "shell/readable_ink.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/painted_sign_ink.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QComboBox>
#include <QFrame>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::historical;

namespace
{

// Event and gender are what the lobbies' event group is made from. The id stays at its default, so
// a test that stores favourites has to set one itself.
players::Player lobbyPlayer(training::EventType event, bool isMale)
{
    players::Player player;
    player.name = QStringLiteral("Ana");
    player.isMale = isMale;
    player.eventType = event;
    return player;
}

// The fixture packs in a training instance.
struct LobbyData {
    // Must stay declared before data: members are destroyed in reverse order, so the folder
    // outlives the CompetitionData whose loader came from it.
    tarvex::test::PackFolder packs;
    std::unique_ptr<CompetitionData> data;

    // Passing false leaves the folder without packs. The lobbies then still finish loading, but
    // with nothing to offer, which is how the empty-state tests get their screens.
    explicit LobbyData(bool withPacks = true)
    {
        if (withPacks) {
            historical::test::writeFixtureData(packs);
        }
        data = std::make_unique<CompetitionData>(CompetitionDataRole::training, packs.loader());
    }
};

// Replaces the random draw with index 0 whatever the count, so the drawn opponent is the first of
// its list and can be named in a comparison.
qsizetype firstIndex(qsizetype)
{
    return 0;
}

// Shows the lobby as the hub would and waits for its load.
template <typename Lobby> bool showLoaded(Lobby& screen)
{
    screen.resize(900, 1400);
    screen.show();
    // The wait turns the event loop, which the load needs in order to go on. A false result means
    // the lobby was still loading when the wait gave up, so callers put this call inside QVERIFY.
    return tarvex::test::waitUntil([&] { return !screen.isLoading(); });
}

// Holds a lobby's reads until the test lets each go, in any order.
class ReadGate : public QObject
{
    Q_OBJECT

public:
    // A Qt signal is not remembered, so this wakes only a read that is already waiting on the
    // gate. Tests therefore wait for gates to grow before they release anything.
    void release() { emit released(); }

signals:
    void released();
};

// State shared between a test and the reads it replaces. The inputs and the suspended reads keep a
// plain pointer to it, so it has to be declared before the lobbies that use it and outlive their
// pending reads.
struct HeldReads {
    // Held through unique_ptr so that growing the vector moves the pointers and not the gates; a
    // suspended read keeps the address of its gate. Gates are never removed, so an index is the
    // order in which the held reads began.
    std::vector<std::unique_ptr<ReadGate>> gates;
    // The answers by level name. A level without an entry here answers with an empty list, which
    // the lobby treats as having no opponents.
    std::map<QString, QList<HistoricalAthleteEntry>> opponents;
    // Favourite reads of these levels fail.
    QSet<QString> failingLevels;

    // Called by a read just before it suspends, so the growth of gates is also the sign that the
    // read has started.
    ReadGate* nextGate()
    {
        gates.push_back(std::make_unique<ReadGate>());
        return gates.back().get();
    }
};

// The level is taken by value because the coroutine may resume long after its caller has returned;
// a reference could dangle by then.
QCoro::Task<QList<HistoricalAthleteEntry>> heldOpponents(HeldReads* held, bool hold, QString level)
{
    if (hold) {
        ReadGate* gate = held->nextGate();
        // Waits without a time limit, so a held read ends only by its gate and can't slip through
        // on its own during a slow run.
        co_await SignalWait::withoutLimit().on(gate, &ReadGate::released);
    }
    // Looked up after the gate, so the answer is what the map holds at release. find() is used
    // because operator[] would add an empty entry for an unknown level.
    const auto found = held->opponents.find(level);
    co_return found == held->opponents.end() ? QList<HistoricalAthleteEntry> {} : found->second;
}

// Favourites follow the same gate rule as heldOpponents, but can also fail, and otherwise report
// that nothing is a favourite.
QCoro::Task<QList<QString>> heldFavourites(HeldReads* held, bool hold, QString level)
{
    if (hold) {
        ReadGate* gate = held->nextGate();
        co_await SignalWait::withoutLimit().on(gate, &ReadGate::released);
    }
    // Thrown after the gate, so a failure can be held back like an answer. The text comes back in
    // the lobbies' error messages, where aFailingReloadEndsOnTheErrorView compares it word for
    // word.
    if (held->failingLevels.contains(level)) {
        throw std::runtime_error("database is locked");
    }
    co_return QList<QString> {};
}

// Reads that answer at once, or wait for their gate when hold is set.
OpponentLobbyInputs heldInputs(
    HeldReads& held, bool holdOpponents, bool holdFavourites, RandomIndex random = firstIndex)
{
    OpponentLobbyInputs inputs;
    inputs.random = std::move(random);
    HeldReads* reads = &held;
    // A plain lambda that calls a coroutine, not a coroutine itself: the captured values are
    // copied into the coroutine's own frame as arguments, so a suspended read doesn't depend on
    // the lambda object staying alive. The unnamed argument is ignored and the level alone decides
    // the answer.
    inputs.shadowOpponents = [reads, holdOpponents](QString, QString level) {
        return heldOpponents(reads, holdOpponents, level);
    };
    // Only the last argument counts here too. The match lobby passes a level name in it and the
    // finals lobby passes the key made by shadowFinalsKey, so failingLevels can hold either kind.
    inputs.favoriteNames = [reads, holdFavourites](QString, QString, QString level) {
        return heldFavourites(reads, holdFavourites, level);
    };
    return inputs;
}

// The total follows from the rank, in text and number alike: rank 1 gives 589 and rank 3 gives
// 587. Competition, city and date stay empty unless a test is about the competition line.
HistoricalAthleteEntry shadowEntry(const QString& name, int rank, const QString& competition = {},
    const QString& city = {}, const QString& date = {})
{
    HistoricalAthleteEntry entry;
    entry.rank = rank;
    entry.name = name;
    entry.nation = QStringLiteral("GER");
    entry.total = QString::number(590 - rank);
    entry.totalNumeric = 590 - rank;
    // The same six series for every entry, whatever its total; the card test counts them and
    // expects six labels.
    entry.series = { 98, 97, 99, 98, 99, 99 };
    entry.competition = competition;
    entry.city = city;
    entry.date = date;
    return entry;
}

// When the count is not exactly one, the returned text states it, such as "<0 shown>", so a failed
// comparison tells a missing label from a doubled one.
QString shownText(QWidget* root, const QString& key)
{
    const QList<QLabel*> found = historical::test::shownChildren<QLabel>(root, key);
    return found.size() == 1 ? found.first()->text() : QStringLiteral("<%1 shown>").arg(found.size());
}

// The one shown sign of that name: its kit sign, or -1 when none or more than one is shown or it
// holds no painted picture.
int shownSign(QWidget* root, const QString& key)
{
    const QList<QLabel*> found = historical::test::shownChildren<QLabel>(root, key);
    if (found.size() != 1 || found.first()->pixmap().isNull()) {
        return -1;
    }
    // A label without this property would read as 0, because an invalid QVariant converts to 0;
    // the -1 above is kept for the cases where no single painted label is shown.
    return found.first()->property("kitSign").toInt();
}

// The ink of a painted sign.
QColor signInk(QWidget* root, const QString& key)
{
    // Unlike shownSign this takes the first of several matches. With no match it returns an
    // invalid colour, which callers have to test before computing a contrast.
    const QList<QLabel*> found = historical::test::shownChildren<QLabel>(root, key);
    return found.isEmpty() ? QColor() : tarvex::test::paintedSignInk(found.first()->pixmap());
}

// An empty result means no picture characters are shown. Otherwise the characters are joined by a
// bar, so the failure message can print which ones were found.
QString pictureCharactersOf(QWidget& root)
{
    return tarvex::test::shownPictureCharacters(root).join(QLatin1Char('|'));
}

// A database of the favourites in a temporary home, and the sqlite3 view of its rows.
struct FavouritesDatabase {
    // The members initialise one another in declaration order: the home gives the file path, the
    // path opens the helper, and the helper feeds the store. Reordering them would use a member
    // before it is built.
    tarvex::test::TestHome home;
    QString file = home.filePath(QStringLiteral("tarvex.db"));
    storage::DatabaseHelper helper { storage::StorageSettings { file } };
    std::shared_ptr<FavoriteOpponentStore> store = std::make_shared<FavoriteOpponentStore>(helper);

    // Each row comes back with its columns joined by bars and rows are separated by line breaks,
    // as in "p1|Bea|APM|Beginner". Sorting by id keeps an earlier favourite ahead of a later one.
    QString rows()
    {
        return tarvex::test::sqliteRead(file,
            QStringLiteral(
                "SELECT player_id, opponent_name, event_type, difficulty_level FROM favorite_opponents "
                "ORDER BY id"));
    }

    // Installs a trigger that aborts each later insert into the table. Reading still works and
    // rows already there stay, so a test can check that a refused write left the old state as it
    // was.
    void failWrites()
    {
        // waitFor blocks this function but keeps the event loop turning until the helper hands
        // over the database.
        storage::Database* db = QCoro::waitFor(helper.database());
        db->execute(QStringLiteral("CREATE TRIGGER no_favourites BEFORE INSERT ON favorite_opponents "
                                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }
};

// Presses the star of the browser row that names the athlete; the row is in the window's sheet.
bool pressStar(QWidget* window, const QString& rowName, const QString& starName, const QString& name)
{
    // Stays null when the wait runs out, and that is how the failure is noticed below; the result
    // of waitUntil itself is not used.
    QToolButton* star = nullptr;
    tarvex::test::waitUntil([&] {
        for (QWidget* row : window->findChildren<QWidget*>(rowName)) {
            const QList<QLabel*> labels = row->findChildren<QLabel*>();
            // The name may sit anywhere in any label of the row, so "Ana" would also match
            // "Anabel". Names given to this helper should not be part of another row's text.
            const bool named = std::any_of(
                labels.cbegin(), labels.cend(), [&](QLabel* label) { return label->text().contains(name); });
            // Asks for real visibility, not visibility relative to a parent, so a row in a browser
            // that has not opened yet is skipped and the wait goes on.
            if (named && row->isVisible()) {
                star = row->findChild<QToolButton*>(starName);
                return star != nullptr;
            }
        }
        return false;
    });
    if (star == nullptr) {
        return false;
    }
    // The click only starts the change. The write and the update of the lobby's set finish on
    // later turns of the event loop, so callers wait for their effect.
    star->click();
    return true;
}

} // namespace

// Qt Test runs each private slot as a test and takes a slot ending in _data as the row table for
// the slot of the same name. There are no members and no init or cleanup slots: every test builds
// its own data and screens, so the tests don't depend on their order.
class tst_AcademyLobbies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows separate the two halves of the group. Among these events only the 10 m air rifle
    // gives "AR", the others including the 50 m rifle give "AP", and the last letter is W or M by
    // gender.
    void theEventGroupFollowsTheRifleAndTheGender_data()
    {
        QTest::addColumn<training::EventType>("event");
        QTest::addColumn<bool>("isMale");
        QTest::addColumn<QString>("group");
        QTest::newRow("rifle woman") << training::EventType::airRifle10m << false << QStringLiteral("ARW");
        QTest::newRow("rifle man") << training::EventType::airRifle10m << true << QStringLiteral("ARM");
        QTest::newRow("air pistol woman")
            << training::EventType::airPistol10m << false << QStringLiteral("APW");
        QTest::newRow("25 m pistol man")
            << training::EventType::sportsPistol25m << true << QStringLiteral("APM");
        QTest::newRow("50 m rifle woman counts as pistol")
            << training::EventType::rifleProne50m << false << QStringLiteral("APW");
    }

    void theEventGroupFollowsTheRifleAndTheGender()
    {
        QFETCH(training::EventType, event);
        QFETCH(bool, isMale);
        QFETCH(QString, group);
        QCOMPARE(lobbyEventGroup(lobbyPlayer(event, isMale)), group);
        // Checks the screen as well as the free function, so the two can't drift apart. The group
        // is read without waiting for a load, so it has to be known from construction on.
        LobbyData lobby;
        RankMeLobbyScreen screen(lobbyPlayer(event, isMale), lobby.data.get());
        QCOMPARE(screen.eventGroup(), group);
    }

    // The spinner shows until the data is in; the first tier is chosen at once and a tier without
    // athletes keeps the start disabled.
    void ziveDaChoosesItsFirstTierAndNeedsAthletes()
    {
        LobbyData lobby;
        auto* screen
            = new RankMeLobbyScreen(lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get());
        // Owns the screen from here on. It is declared after the lobby data, so the screen is
        // deleted first and never outlives the data it points to.
        std::unique_ptr<QWidget> owner(screen);
        // Has to come before anything that turns the event loop, since the load could end there
        // and the loading state would be missed.
        QVERIFY(screen->isLoading());
        // Uses findChildren and not shownChildren for two reasons: the screen is not shown yet,
        // and shownChildren turns the event loop, which could let the load move on before the
        // spinner has been checked.
        QCOMPARE(screen->findChildren<QProgressBar*>(QStringLiteral("academyLobbyLoading")).size(), 1);
        QVERIFY(!screen->startButton()->isEnabled());
        screen->resize(900, 1200);
        screen->show();
        QVERIFY(tarvex::test::waitUntil([&] { return !screen->isLoading(); }));
        QCOMPARE(historical::test::shownChildren<QProgressBar>(screen, QStringLiteral("academyLobbyLoading"))
                     .size(),
            0);
        // Beginner comes first and is chosen although the fixture has no pistol men in it, which
        // gives the disabled start an actual case to be tested on.
        QCOMPARE(screen->selectedLevel(), std::optional<QString>(QStringLiteral("Beginner")));
        QCOMPARE(screen->athleteCount(), 0);
        QVERIFY(!screen->startButton()->isEnabled());
        // The tiers are a drop-down under "Difficulty Tier": closed, the chosen tier's symbol and
        // athletes; open, every tier with its score range and its own athlete count.
        const QList<QPushButton*> field
            = historical::test::shownChildren<QPushButton>(screen, QStringLiteral("rankMeLobbyTier"));
        QCOMPARE(field.size(), 1);
        // Reads the label afresh on each call, so the same lambda serves before the tier changes
        // and inside the wait after it.
        const auto closedText = [&](const QString& name) {
            const QList<QLabel*> labels = historical::test::shownChildren<QLabel>(screen, name);
            return labels.size() == 1 ? labels.first()->text()
                                      : QStringLiteral("<%1 shown>").arg(labels.size());
        };
        QCOMPARE(closedText(QStringLiteral("rankMeLobbyTierText")), QStringLiteral("Beginner (0 athletes)"));
        const QList<QLabel*> closedSign
            = historical::test::shownChildren<QLabel>(screen, QStringLiteral("rankMeLobbyTierIcon"));
        QCOMPARE(closedSign.size(), 1);
        QCOMPARE(
            closedSign.first()->property("kitSign").toInt(), int(rankMeTierSign(QStringLiteral("Beginner"))));
        bool headed = false;
        // A null name matches children of any name, so this walks all shown labels and finds the
        // heading by its text.
        for (QLabel* label : historical::test::shownChildren<QLabel>(screen, QString())) {
            headed = headed || label->text() == QStringLiteral("Difficulty Tier");
        }
        QVERIFY(headed);
        field.first()->click();
        // The menu is a child of the field button, so it is looked up from there, and it is waited
        // for because opening it may take a turn of the event loop.
        auto* menu = field.first()->findChild<QMenu*>(QStringLiteral("rankMeLobbyTierMenu"));
        QVERIFY(menu != nullptr);
        QVERIFY(tarvex::test::waitUntil([&] { return menu->isVisible(); }));
        QStringList lines;
        for (QLabel* line : menu->findChildren<QLabel*>(QStringLiteral("rankMeLobbyTierRowDescription"))) {
            lines.append(line->text());
        }
        QCOMPARE(lines.size(), 2); // the fixture's Beginner and Champion
        for (const QString& line : lines) {
            // Only the frame of each line is checked here; the numbers between are checked on the
            // Champion row below.
            QVERIFY2(line.startsWith(QStringLiteral("Score: ")) && line.endsWith(QStringLiteral(" athletes")),
                qPrintable(line));
        }
        // The row's object name ends in the level name, which makes a tier addressable without
        // relying on its place in the menu.
        auto* champion = menu->findChild<QPushButton*>(QStringLiteral("rankMeLobbyTierRow_Champion"));
        QVERIFY(champion != nullptr);
        QCOMPARE(champion->findChild<QLabel*>(QStringLiteral("rankMeLobbyTierRowIcon"))
                     ->property("kitSign")
                     .toInt(),
            int(shell::KitIcon::trophy));
        QCOMPARE(champion->findChild<QLabel*>(QStringLiteral("rankMeLobbyTierRowName"))->text(),
            QStringLiteral("Champion"));
        QCOMPARE(champion->findChild<QLabel*>(QStringLiteral("rankMeLobbyTierRowDescription"))->text(),
            QStringLiteral("Score: 583+  |  1 athletes"));
        // A level outside the symbol table carries the chequered flag, in grey.
        QCOMPARE(rankMeTierSign(QStringLiteral("Masters")), shell::KitIcon::flag);
        // Two names outside the table have to give one and the same accent, which shows there is a
        // single fallback and that it doesn't depend on the text.
        QCOMPARE(rankMeTierAccent(QStringLiteral("Masters")), rankMeTierAccent(QStringLiteral("Anything")));
        // Sends a real press and release to the row. The menu must be closed and the level changed
        // as soon as this returns, since the next two checks don't wait.
        QTest::mouseClick(champion, Qt::LeftButton);
        QVERIFY(!menu->isVisible());
        QCOMPARE(screen->selectedLevel(), std::optional<QString>(QStringLiteral("Champion")));
        // The closed field's text is allowed to follow a little later than the level, so it is
        // waited for before the athlete count and the start are read.
        QVERIFY(tarvex::test::waitUntil([&] {
            return closedText(QStringLiteral("rankMeLobbyTierText"))
                == QStringLiteral("Champion (1 athletes)");
        }));
        QCOMPARE(screen->athleteCount(), 1);
        QVERIFY(screen->startButton()->isEnabled());
        // MATCH DETAILS: the player's event, the tier's athletes and its open-topped range, the format.
        const auto detailText = [&](const QString& name) {
            const QList<QLabel*> labels = historical::test::shownChildren<QLabel>(screen, name);
            return labels.size() == 1 ? labels.first()->text()
                                      : QStringLiteral("<%1 shown>").arg(labels.size());
        };
        QCOMPARE(detailText(QStringLiteral("rankMeLobbyDetailsTitle")), QStringLiteral("MATCH DETAILS"));
        QCOMPARE(detailText(QStringLiteral("rankMeLobbyEvent")), QStringLiteral("10m Air Pistol"));
        QCOMPARE(detailText(QStringLiteral("rankMeLobbyCount")),
            QStringLiteral("1 athletes in Champion tier (score range: 583+)"));
        QCOMPARE(detailText(QStringLiteral("rankMeLobbyFormat")),
            QStringLiteral("60 shots  |  6 series of 10  |  75 minutes"));
    }

    // A lobby closed while the data loads is left alone when the load ends.
    void aLobbyClosedWhileLoadingIsLeftAlone()
    {
        LobbyData lobby;
        // Started by the test itself, so the load goes on when the lobby that joins it has been
        // deleted.
        QCoro::Task<> loading = lobby.data->loadCompetitionData();
        // Built and deleted with no turn of the event loop between, so the lobby is gone before
        // the load can report back to it.
        delete new RankMeLobbyScreen(lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get());
        QVERIFY(tarvex::test::waitUntil([&] { return lobby.data->isLoaded(); }));
        // One more turn delivers whatever was still queued when the load ended. There is nothing
        // to compare: the test passes when no code touches the deleted lobby.
        QCoreApplication::processEvents();
    }

    // The month is read from the part after the first dash. With no dash the year stands alone; a
    // month that is out of range or not a number leaves an empty month name but keeps the space,
    // so "2019-13-01" gives " 2019".
    void monthYearLabelReadsTheMonthPart_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("label");
        QTest::newRow("full date") << QStringLiteral("2019-08-31") << QStringLiteral("Aug 2019");
        QTest::newRow("year only") << QStringLiteral("2019") << QStringLiteral("2019");
        QTest::newRow("month out of range") << QStringLiteral("2019-13-01") << QStringLiteral(" 2019");
        QTest::newRow("no number") << QStringLiteral("2019-xx") << QStringLiteral(" 2019");
        QTest::newRow("december") << QStringLiteral("2024-12") << QStringLiteral("Dec 2024");
    }

    void monthYearLabelReadsTheMonthPart()
    {
        QFETCH(QString, date);
        QFETCH(QString, label);
        QCOMPARE(monthYearLabel(date), label);
    }

    // The first tier with finals and its newest final open at once; a tier change clears the final and
    // picks the new tier's first, and each final brings its own seven.
    void txFinalsShowsTheChosenFinalsOwnSeven()
    {
        LobbyData lobby;
        TxFinalsLobbyScreen screen(
            lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get(), firstIndex);
        QVERIFY(showLoaded(screen));
        // International comes first of the tiers and has two finals in this fixture, so it is the
        // tier the lobby opens on.
        QCOMPARE(screen.selectedTier(), FinalsCompetitionTier::international);
        QCOMPARE(screen.selectedCompetition()->city, QStringLiteral("Baku"));
        const QList<QFrame*> seven
            = historical::test::shownChildren<QFrame>(&screen, QStringLiteral("txFinalsLobbyOpponent"));
        QCOMPARE(seven.size(), 7);
        // Each row: the seat's badge (medal colours for the first three), the nation in bold, the name
        // and the total with one decimal in the display font.
        for (int seat = 0; seat < seven.size(); ++seat) {
            const auto* badge = seven[seat]->findChild<QLabel*>(QStringLiteral("txFinalsLobbyOpponentBadge"));
            const auto* nation
                = seven[seat]->findChild<QLabel*>(QStringLiteral("txFinalsLobbyOpponentNation"));
            const auto* name = seven[seat]->findChild<QLabel*>(QStringLiteral("txFinalsLobbyOpponentName"));
            const auto* total = seven[seat]->findChild<QLabel*>(QStringLiteral("txFinalsLobbyOpponentTotal"));
            QVERIFY(badge && nation && name && total);
            const HistoricalFinalist& finalist = screen.opponents().at(seat);
            QCOMPARE(badge->text(), QString::number(seat + 1));
            // Holds just the three medal places; the condition below keeps seats 3 to 6 from
            // indexing past the end and gives them the faint white border.
            const QStringList rings { QStringLiteral("rgba(255, 179, 0, 255)"),
                QStringLiteral("rgba(192, 192, 192, 255)"), QStringLiteral("rgba(205, 127, 50, 255)") };
            QVERIFY2(badge->styleSheet().contains(QStringLiteral("border: 1px solid ")
                         + (seat < 3 ? rings[seat] : QStringLiteral("rgba(255, 255, 255, 30)"))),
                qPrintable(badge->styleSheet()));
            QCOMPARE(nation->text(), finalist.nation);
            QVERIFY(nation->font().bold());
            QCOMPARE(name->text(), finalist.name);
            // Built from the numeric total, so a whole number must still show its decimal, for
            // example 240 as "240.0".
            QCOMPARE(total->text(), QString::number(finalist.totalNumeric, 'f', 1));
            QVERIFY(total->styleSheet().contains(QStringLiteral("Iceland")));
        }
        QVERIFY(screen.startButton()->isEnabled());
        const QList<QComboBox*> tiers
            = historical::test::shownChildren<QComboBox>(&screen, QStringLiteral("txFinalsLobbyTier"));
        QCOMPARE(tiers.size(), 1);
        QStringList entries;
        for (int index = 0; index < tiers.first()->count(); ++index) {
            entries << tiers.first()->itemText(index);
        }
        // Every tier with finals is listed in fixed order with its count: 2, 1 and 3, six finals
        // for this player's group.
        QCOMPARE(entries,
            (QStringList { QStringLiteral("International (2)"), QStringLiteral("Regional (1)"),
                QStringLiteral("National / Open (3)") }));

        screen.selectFinalsTier(FinalsCompetitionTier::nationalOpen);
        // Checked without a wait, so a tier change has to pick its first final before
        // selectFinalsTier returns.
        QCOMPARE(screen.selectedCompetition(), std::optional(screen.tierCompetitions().first()));
        // The Hannover finals share their city and differ by title, so a field looked up by city
        // alone would mix them. The fixture names its finalists after their final, which shows
        // where each one came from.
        for (const FinalsCompetition& final : screen.tierCompetitions()) {
            if (final.city != QStringLiteral("Hannover")) {
                continue;
            }
            screen.selectCompetition(final);
            const QString prefix = final.title.contains(QStringLiteral("Club")) ? QStringLiteral("club")
                                                                                : QStringLiteral("spring");
            QCOMPARE(screen.opponents().size(), 7);
            for (const HistoricalFinalist& finalist : screen.opponents()) {
                QVERIFY2(finalist.name.startsWith(prefix),
                    qPrintable(final.title + QLatin1Char(':') + finalist.name));
            }
        }

        // The women's pistol finals are all regional: the list offers that tier alone.
        TxFinalsLobbyScreen women(lobbyPlayer(training::EventType::airPistol10m, false), lobby.data.get());
        // This screen is never shown: the load doesn't depend on show(), so waiting for it is
        // enough.
        QVERIFY(tarvex::test::waitUntil([&] { return !women.isLoading(); }));
        QCOMPARE(women.selectedTier(), FinalsCompetitionTier::regional);
        // A tier missing from the list can still be set by code. It is not refused; it leaves no
        // final, no opponents and a disabled start, with nothing kept over from the regional tier.
        women.selectFinalsTier(FinalsCompetitionTier::international);
        QVERIFY(!women.selectedCompetition());
        QVERIFY(women.opponents().isEmpty());
        QVERIFY(!women.startButton()->isEnabled());
    }

    // Search narrows the entries at every keystroke, in either case; a tap selects and closes.
    void thePickerFiltersAndATapSelects()
    {
        LobbyData lobby;
        TxFinalsLobbyScreen screen(
            lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get(), firstIndex);
        QVERIFY(showLoaded(screen));
        // This tier has three finals, two of which match the search word used below, so filtering
        // can be told apart from both everything and nothing.
        screen.selectFinalsTier(FinalsCompetitionTier::nationalOpen);
        const QList<QPushButton*> field = historical::test::shownChildren<QPushButton>(
            &screen, QStringLiteral("txFinalsLobbyCompetition"));
        QCOMPARE(field.size(), 1);
        field.first()->click();
        CompetitionPickerSheet* sheet = nullptr;
        // The sheet is looked up from the window and not from the screen, because it opens above
        // the lobby. The pointer is assigned inside the condition, so it is set once the wait
        // succeeds.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (sheet = screen.window()->findChild<CompetitionPickerSheet*>()) != nullptr; }));
        QCOMPARE(sheet->shownEntries().size(), 3);
        // An entry: its title in semi-bold over lighter detail lines; the chosen one alone checked.
        int checks = 0;
        for (QPushButton* row :
            historical::test::shownChildren<QPushButton>(sheet, QStringLiteral("competitionPickerEntry"))) {
            auto* title = row->findChild<QLabel*>(QStringLiteral("competitionPickerEntryTitle"));
            QVERIFY(title && !title->text().isEmpty());
            // Fonts set by a style sheet take effect when the widget is polished. Without this the
            // label could still report its default weight.
            title->ensurePolished();
            QCOMPARE(title->font().weight(), QFont::DemiBold);
            const QList<QLabel*> details = row->findChildren<QLabel*>(QStringLiteral("competitionPickerEntryDetail"));
            QVERIFY(!details.isEmpty() && details.size() <= 2);
            details.first()->ensurePolished();
            QCOMPARE(details.first()->font().weight(), QFont::Normal);
            checks += row->findChild<QLabel*>(QStringLiteral("competitionPickerEntryCheck")) != nullptr ? 1 : 0;
        }
        // Ties the number of check marks to the lobby's state: one when a final is chosen, none
        // otherwise.
        QCOMPARE(checks, screen.selectedCompetition() ? 1 : 0);
        // The search field leads with its magnifier.
        const QList<QAction*> signs = sheet->searchField()->actions();
        QCOMPARE(signs.size(), 1);
        QVERIFY(!signs.first()->icon().isNull());
        sheet->searchField()->setText(QStringLiteral("HANNOVER"));
        // The entries for the upper-case word are kept and compared with those for the lower-case
        // word, so both spellings must give the same entries in the same order.
        const QList<int> upper = sheet->shownEntries();
        sheet->searchField()->setText(QStringLiteral("hannover"));
        QCOMPARE(sheet->shownEntries(), upper);
        QCOMPARE(upper.size(), 2);
        // shownEntries holds indices into the lobby's own list, so the last shown index leads to
        // the final behind the last row. It is copied now, before the click changes the lobby.
        const FinalsCompetition wanted = screen.tierCompetitions().at(upper.last());
        // Going to no match and back to two shows that each search starts again from the full list
        // and doesn't narrow the previous result.
        sheet->searchField()->setText(QStringLiteral("no such place"));
        QVERIFY(sheet->shownEntries().isEmpty());
        sheet->searchField()->setText(QStringLiteral("hannover"));
        const QList<QPushButton*> rows
            = historical::test::shownChildren<QPushButton>(sheet, QStringLiteral("competitionPickerEntry"));
        QCOMPARE(rows.size(), 2);
        rows.last()->click();
        QPointer<CompetitionPickerSheet> closing(sheet);
        // The last row stands for the last shown index, so tapping it has to choose exactly the
        // final noted above.
        QVERIFY(
            tarvex::test::waitUntil([&] { return screen.selectedCompetition() == std::optional(wanted); }));
        // Closing may hide the sheet or delete it. The QPointer turns null on deletion, so either
        // way counts as closed.
        QVERIFY(tarvex::test::waitUntil([&] { return !closing || !closing->isVisible(); }));
    }

    // Without the data the lobby ends its loading on the empty state, its start disabled.
    void txFinalsWithoutDataShowsItsEmptyState()
    {
        LobbyData lobby(false);
        TxFinalsLobbyScreen screen(lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get());
        QVERIFY(showLoaded(screen));
        const QList<QPushButton*> field = historical::test::shownChildren<QPushButton>(
            &screen, QStringLiteral("txFinalsLobbyCompetition"));
        QCOMPARE(field.size(), 1);
        // The field's text is two lines, the caption and the value. With nothing to choose from,
        // the value states that and the field is disabled, so no empty sheet can be opened.
        QCOMPARE(field.first()->text(), QStringLiteral("Competition\nNo competitions available"));
        QVERIFY(!field.first()->isEnabled());
        QVERIFY(!screen.startButton()->isEnabled());
        QVERIFY(historical::test::shownChildren<QFrame>(&screen, QStringLiteral("txFinalsLobbyOpponent"))
                    .isEmpty());
    }

    // The rows pin which rule wins when several fit. Label and colour are checked apart, because
    // the age group can change the colour while the label stays the same.
    void competitionTierColourFollowsItsFirstRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("olympic international")
            << QStringLiteral("Olympic Games") << QStringLiteral("international") << QStringLiteral("senior")
            << QStringLiteral("INTERNATIONAL") << QColor(0xFF, 0xC1, 0x07);
        // Continental is decided before junior: this row keeps the continental blue and not the
        // junior teal, and it is the one row whose label names the age group.
        QTest::newRow("continental junior")
            << QStringLiteral("Cup") << QStringLiteral("continental") << QStringLiteral("junior")
            << QStringLiteral("CONTINENTAL JUNIOR") << QColor(0x21, 0x96, 0xF3);
        // Junior is decided before regional: the same category is teal here and orange for seniors
        // in the next row, with "REGIONAL" as the label in both.
        QTest::newRow("regional junior")
            << QStringLiteral("Cup") << QStringLiteral("regional") << QStringLiteral("junior")
            << QStringLiteral("REGIONAL") << QColor(0x00, 0x96, 0x88);
        QTest::newRow("regional senior")
            << QStringLiteral("Cup") << QStringLiteral("regional") << QStringLiteral("senior")
            << QStringLiteral("REGIONAL") << QColor(0xFF, 0x98, 0x00);
        // A category outside the known ones is labelled by its own text in capitals and coloured
        // grey, unless the junior rule applies as in the next row.
        QTest::newRow("unknown category")
            << QStringLiteral("Cup") << QStringLiteral("club") << QStringLiteral("senior")
            << QStringLiteral("CLUB") << QColor(0x9E, 0x9E, 0x9E);
        QTest::newRow("unknown category junior")
            << QStringLiteral("Cup") << QStringLiteral("club") << QStringLiteral("junior")
            << QStringLiteral("CLUB") << QColor(0x00, 0x96, 0x88);
    }

    void competitionTierColourFollowsItsFirstRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, age);
        QFETCH(QString, label);
        QFETCH(QColor, colour);
        // Only these three fields are filled in, so label and colour can't depend on the id, the
        // city or the date.
        ChampSimCompetition competition;
        competition.name = name;
        competition.category = category;
        competition.ageGroup = age;
        QCOMPARE(champSimTierLabel(competition), label);
        QCOMPARE(competitionTierColour(competition), colour);
    }

    // Counts follow the other filter; a filter leaving nothing keeps the last choice, which can still
    // be entered; the picker's sections carry their shown counts and an emptied one disappears.
    void championshipSimFiltersKeepTheLastChoice()
    {
        LobbyData lobby;
        ChampionshipSimLobbyScreen screen(
            lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get());
        QVERIFY(showLoaded(screen));
        const auto buttonText = [&](const QString& key) {
            const QList<QPushButton*> found = historical::test::shownChildren<QPushButton>(&screen, key);
            // A missing or doubled button gives a text that no expected value equals, so the
            // comparison fails instead of reading past an empty list.
            return found.size() == 1 ? found.first()->text() : QStringLiteral("<missing>");
        };
        // Puts the entries of all shown category boxes into one list. With exactly one box shown,
        // the list is its five entries, and a missing box gives an empty one.
        const auto categoryTexts = [&] {
            QStringList texts;
            for (QComboBox* box : historical::test::shownChildren<QComboBox>(
                     &screen, QStringLiteral("championshipSimCategory"))) {
                for (int index = 0; index < box->count(); ++index) {
                    texts << box->itemText(index);
                }
            }
            return texts;
        };
        // The fixture holds two competitions for this player: c1 is international and c2 is
        // national and the only senior one. The counts and choices below follow from that.
        QCOMPARE(buttonText(QStringLiteral("championshipSimAge_All")), QStringLiteral("All (2)"));
        QCOMPARE(buttonText(QStringLiteral("championshipSimAge_senior")), QStringLiteral("Seniors (1)"));
        QCOMPARE(categoryTexts(),
            (QStringList { QStringLiteral("All (2)"), QStringLiteral("International (1)"),
                QStringLiteral("Continental (0)"), QStringLiteral("Regional (0)"),
                QStringLiteral("National (1)") }));
        QCOMPARE(screen.selectedCompetition()->id, QStringLiteral("c1"));
        QCOMPARE(screen.competitorCount(), 2);
        QVERIFY(screen.startButton()->isEnabled());
        // EVENT DETAILS: the title in bold, the tier as a chip in its colour beside the grey year, the
        // field's size, and the finals cut in green.
        const auto detail = [&](const QString& name) {
            // Returns null unless exactly one label of that name is shown, so callers check the
            // pointer before they read from it.
            const QList<QLabel*> found = historical::test::shownChildren<QLabel>(&screen, name);
            return found.size() == 1 ? found.first() : nullptr;
        };
        QVERIFY(detail(QStringLiteral("championshipSimTitle"))
            && detail(QStringLiteral("championshipSimTitle"))->font().bold());
        QLabel* chip = detail(QStringLiteral("championshipSimTier"));
        QVERIFY(chip);
        QCOMPARE(chip->text(), champSimTierLabel(*screen.selectedCompetition()));
        QVERIFY(chip->font().bold());
        // The chip's face is a see-through colour; only its alpha of 30 is looked for, since the
        // colour rules have their own test.
        QVERIFY2(chip->styleSheet().contains(QStringLiteral(", 30)")), qPrintable(chip->styleSheet()));
        QVERIFY(detail(QStringLiteral("championshipSimYear")));
        QCOMPARE(detail(QStringLiteral("championshipSimFieldSize"))->text(),
            QStringLiteral("2 competitors in qualification field"));
        QLabel* cut = detail(QStringLiteral("championshipSimFinalsCut"));
        QVERIFY(cut);
        QCOMPARE(cut->text(), QStringLiteral("Top 8 qualify for finals"));
        // Reads the colour from the palette role a label draws its text with, so this doesn't
        // depend on the wording of a style sheet.
        QCOMPARE(cut->palette().color(QPalette::WindowText), QColor(0x3F, 0xB9, 0x50));

        // The counts in each filter are taken over what the other filter lets through. With
        // juniors chosen, the senior c2 drops out and National, the fifth entry, goes from 1 to 0.
        screen.setAgeFilter(QStringLiteral("junior"));
        QCOMPARE(categoryTexts().at(4), QStringLiteral("National (0)"));
        // Junior and National together fit neither competition. The visible list is empty, yet c1
        // stays chosen and the start stays open.
        screen.setCategoryFilter(QStringLiteral("National"));
        QVERIFY(screen.visibleCompetitions().isEmpty());
        QCOMPARE(screen.selectedCompetition()->id, QStringLiteral("c1"));
        QVERIFY(screen.startButton()->isEnabled());
        // Now the filters let c2 through and not the kept c1, so the choice moves to the first
        // visible competition and the competitor count goes from 2 to 1.
        screen.setAgeFilter(QStringLiteral("senior"));
        QCOMPARE(screen.selectedCompetition()->id, QStringLiteral("c2"));
        QCOMPARE(screen.competitorCount(), 1);

        // Both filters are opened again so that the sheet gets the two competitions, each in a
        // section of its own.
        screen.setCategoryFilter(QStringLiteral("All"));
        screen.setAgeFilter(QStringLiteral("All"));
        const ChampSimCompetition second = screen.visibleCompetitions().at(1);
        const QList<QPushButton*> field = historical::test::shownChildren<QPushButton>(
            &screen, QStringLiteral("championshipSimCompetition"));
        QCOMPARE(field.size(), 1);
        field.first()->click();
        CompetitionPickerSheet* sheet = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (sheet = screen.window()->findChild<CompetitionPickerSheet*>()) != nullptr; }));
        // Reads the headings anew on each call, because the search changes which sections are
        // shown.
        const auto headings = [&] {
            QStringList texts;
            for (QLabel* label :
                historical::test::shownChildren<QLabel>(sheet, QStringLiteral("competitionPickerHeading"))) {
                texts << label->text();
            }
            return texts;
        };
        QCOMPARE(headings(),
            (QStringList { champSimTierLabel(screen.visibleCompetitions().at(0)) + QStringLiteral(" (1)"),
                champSimTierLabel(second) + QStringLiteral(" (1)") }));
        // Searching in capitals checks that case is ignored for the city as well. Only the second
        // competition fits, so the first section has to vanish together with its heading.
        sheet->searchField()->setText(second.city.toUpper());
        QCOMPARE(headings(), QStringList { champSimTierLabel(second) + QStringLiteral(" (1)") });
        const QList<QPushButton*> rows
            = historical::test::shownChildren<QPushButton>(sheet, QStringLiteral("competitionPickerEntry"));
        QCOMPARE(rows.size(), 1);
        rows.first()->click();
        // Choosing in the sheet must reach the lobby as the same competition, compared as a whole
        // and not by its title.
        QVERIFY(
            tarvex::test::waitUntil([&] { return screen.selectedCompetition() == std::optional(second); }));
    }

    // Without the data: counts of 0, no choice, the start disabled.
    void championshipSimWithoutDataShowsItsEmptyState()
    {
        LobbyData lobby(false);
        ChampionshipSimLobbyScreen screen(
            lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get());
        // Even with no packs the load has to end, otherwise this wait would fail and the lobby
        // would stay on its spinner.
        QVERIFY(showLoaded(screen));
        QVERIFY(!screen.selectedCompetition());
        QVERIFY(!screen.startButton()->isEnabled());
        const QList<QPushButton*> all
            = historical::test::shownChildren<QPushButton>(&screen, QStringLiteral("championshipSimAge_All"));
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first()->text(), QStringLiteral("All (0)"));
        const QList<QPushButton*> field = historical::test::shownChildren<QPushButton>(
            &screen, QStringLiteral("championshipSimCompetition"));
        // The value line asks for a choice here, where the TX Finals lobby instead states that
        // nothing is available.
        QCOMPARE(field.first()->text(), QStringLiteral("Competition\nSelect a competition ▾"));
    }

    // Sections in the order their label first occurs; inside one, the newest date first.
    void sectionsFollowFirstOccurrenceAndNewestFirst()
    {
        const auto competition = [](const QString& id, const QString& category, const QString& date) {
            ChampSimCompetition made;
            made.id = id;
            made.category = category;
            made.date = date;
            return made;
        };
        // Given in the order a, b, c, d, with the two categories alternating, so both grouping and
        // sorting have to move entries to get the expected result.
        const auto sections = groupCompetitionsByTierLabel(
            { competition(QStringLiteral("a"), QStringLiteral("national"), QStringLiteral("2019-01-01")),
                competition(QStringLiteral("b"), QStringLiteral("regional"), QStringLiteral("2018-05-05")),
                competition(QStringLiteral("c"), QStringLiteral("national"), QStringLiteral("2023-02-02")),
                competition(QStringLiteral("d"), QStringLiteral("regional"), QStringLiteral("2024")) });
        // National comes first because a carries it. Inside it c (2023) goes before a (2019), and
        // in the regional section d goes before b, which gives c, a, d, b.
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections.at(0).first, QStringLiteral("NATIONAL / OPEN"));
        QCOMPARE(sections.at(1).first, QStringLiteral("REGIONAL"));
        QStringList ids;
        for (const auto& [key, competitions] : sections) {
            for (const ChampSimCompetition& member : competitions) {
                ids << member.id;
            }
        }
        QCOMPARE(ids,
            (QStringList {
                QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("b") }));
    }

    // The year is the first four characters of the date and is left out when the date is shorter.
    // The city counts only beside a name, so a city without one disappears from the line.
    void theCompetitionLineTakesTheYearAndTrimmedParts_data()
    {
        QTest::addColumn<QString>("competition");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("line");
        QTest::newRow("year only") << QString() << QStringLiteral("Suhl") << QStringLiteral("2019-05-01")
                                   << QStringLiteral("2019");
        // "201" has fewer than four characters, so it gives no year, and the name is trimmed
        // without leaving a separator behind.
        QTest::newRow("padded name, no city, short date")
            << QStringLiteral("  Grand Prix  ") << QString() << QStringLiteral("201")
            << QStringLiteral("Grand Prix");
        QTest::newRow("year, name and city")
            << QStringLiteral("World Cup") << QStringLiteral(" Baku ") << QStringLiteral("2019-05-01")
            << QStringLiteral("2019 · World Cup, Baku");
        // A name of blanks counts as none, which drops the city too, and "19" is too short for a
        // year, so nothing is left to show.
        QTest::newRow("no line") << QStringLiteral("   ") << QStringLiteral("Baku") << QStringLiteral("19")
                                 << QString();
    }

    void theCompetitionLineTakesTheYearAndTrimmedParts()
    {
        QFETCH(QString, competition);
        QFETCH(QString, city);
        QFETCH(QString, date);
        QFETCH(QString, line);
        QCOMPARE(opponentCompetitionLine(shadowEntry(QStringLiteral("A"), 1, competition, city, date)), line);
    }

    // The five levels keep their own colours, apart from one another and from the fallback.
    void everyShadowLevelHasItsOwnColour()
    {
        // The set starts with the fallback colour, so a level painted in that colour fails in the
        // same way as two levels sharing one.
        QSet<QRgb> colours { QColor(0x21, 0x96, 0xF3).rgb() };
        for (const ShadowLevelRow& row : shadowLevelTable()) {
            // Tested before the insert; the other way round each colour would find itself.
            QVERIFY2(!colours.contains(row.colour.rgb()), qPrintable(row.level));
            colours.insert(row.colour.rgb());
        }
        QCOMPARE(shadowLevelTable().size(), 5);
        QCOMPARE(shadowLevelColour(QStringLiteral("Beginner")), QColor(0x4C, 0xAF, 0x50));
        QCOMPARE(shadowLevelColour(QStringLiteral("Amateur")), QColor(0xFF, 0x98, 0x00));
        // A name that is not one of the five levels has to get the fallback seeded into the set
        // above.
        QCOMPARE(shadowLevelColour(QStringLiteral("Master")), QColor(0x21, 0x96, 0xF3));
    }

    // Beginner opens with a drawn opponent; the closed field counts it and only its menu row says
    // how many; a level without opponents leaves the error view without the form or START.
    void vidovuRizodOpensOnBeginnerWithAnOpponentDrawn()
    {
        LobbyData lobby;
        HeldReads held;
        held.opponents[QStringLiteral("Beginner")]
            = { shadowEntry(QStringLiteral("Ana"), 1), shadowEntry(QStringLiteral("Bea"), 2),
                  shadowEntry(QStringLiteral("Cleo"), 3, QStringLiteral("World Cup"), QStringLiteral("Baku"),
                      QStringLiteral("2019-05-01")) };
        // Draws the last index, 2 of 3 here, so Cleo being chosen shows that the lobby uses the
        // injected draw and doesn't simply take the first opponent.
        ShadowMatchLobbyScreen screen(lobbyPlayer(training::EventType::airRifle10m, false), lobby.data.get(),
            heldInputs(held, false, false, [](qsizetype count) { return count - 1; }));
        QVERIFY(!screen.startButton()->isEnabled());
        QVERIFY(showLoaded(screen));
        QCOMPARE(screen.eventGroup(), QStringLiteral("ARW"));
        QCOMPARE(screen.selectedLevel(), QStringLiteral("Beginner"));
        QCOMPARE(screen.selectedOpponent()->name, QStringLiteral("Cleo"));
        // The count is the size of the list just read for this level. The other levels have not
        // been read, which is why their menu rows below carry no number.
        QCOMPARE(
            shownText(&screen, QStringLiteral("shadowMatchLobbyLevelText")), QStringLiteral("Beginner (3)"));
        QCOMPARE(shownText(&screen, QStringLiteral("shadowMatchLobbyName")), QStringLiteral("Cleo"));
        QCOMPARE(shownText(&screen, QStringLiteral("shadowMatchLobbyNationRank")),
            QStringLiteral("GER  •  Rank #3"));
        QCOMPARE(shownText(&screen, QStringLiteral("shadowMatchLobbyCompetition")),
            QStringLiteral("2019 · World Cup, Baku"));
        // One label for each of the six series that shadowEntry fills in.
        QCOMPARE(
            historical::test::shownChildren<QLabel>(&screen, QStringLiteral("shadowMatchLobbySeries")).size(),
            6);
        QVERIFY(screen.startButton()->isEnabled());
        QCOMPARE(screen.startButton()->text(), QStringLiteral("START MATCH"));

        const QList<QPushButton*> field
            = historical::test::shownChildren<QPushButton>(&screen, QStringLiteral("shadowMatchLobbyLevel"));
        QCOMPARE(field.size(), 1);
        field.first()->click();
        QMenu* menu = field.first()->findChild<QMenu*>(QStringLiteral("shadowMatchLobbyLevelMenu"));
        QVERIFY(menu);
        QVERIFY(tarvex::test::waitUntil([&] { return menu->isVisible(); }));
        QStringList descriptions;
        // Goes through the level table and finds each row by its level name, so the texts are
        // collected in table order and a missing row is reported by its level.
        for (const ShadowLevelRow& level : shadowLevelTable()) {
            auto* row
                = menu->findChild<QPushButton*>(QStringLiteral("shadowMatchLobbyLevelRow_") + level.level);
            QVERIFY2(row, qPrintable(level.level));
            descriptions
                << row->findChild<QLabel*>(QStringLiteral("shadowMatchLobbyLevelRowDescription"))->text();
        }
        QCOMPARE(descriptions,
            (QStringList { QStringLiteral("Club-level shooters (3 athletes)"),
                QStringLiteral("National-level shooters"), QStringLiteral("International competitors"),
                QStringLiteral("World-class athletes"),
                QStringLiteral("Olympic medalists & World Champions") }));

        // Pro has no opponents: the error view alone.
        menu->findChild<QPushButton*>(QStringLiteral("shadowMatchLobbyLevelRow_Pro"))->click();
        QVERIFY(tarvex::test::waitUntil([&] { return !screen.isLoading(); }));
        QCOMPARE(screen.selectedLevel(), QStringLiteral("Pro"));
        // The previous level's opponent must not survive the change, or a match could be started
        // against someone from Beginner.
        QVERIFY(!screen.selectedOpponent());
        QCOMPARE(shownText(&screen, QStringLiteral("shadowMatchLobbyError")),
            QStringLiteral("No opponents with shot data found for Pro level"));
        // The level field goes away with the form here. The Rizuro Vorize lobby differs: its tier
        // chips stay beside the error, as aFailingReloadEndsOnTheErrorView shows.
        QVERIFY(historical::test::shownChildren<QPushButton>(&screen, QStringLiteral("shadowMatchLobbyLevel"))
                    .isEmpty());
        // Asks for visibility relative to the screen, so the answer concerns the button being
        // hidden by its own lobby and not whether the window is on screen.
        QVERIFY(!screen.startButton()->isVisibleTo(&screen));
    }

    // START MATCH leads with the kit's painted play in its words' ink on the blue accent and, while
    // the opponents still load, in the closed words' grey on the closed panel; the style's stock
    // drawing was dark on both faces.
    void vidovuRizodsStartLeadsWithTheKitsPlay()
    {
        LobbyData lobby;
        HeldReads held;
        held.opponents[QStringLiteral("Beginner")] = { shadowEntry(QStringLiteral("Ana"), 1) };
        ShadowMatchLobbyScreen screen(lobbyPlayer(training::EventType::airRifle10m, false), lobby.data.get(),
            heldInputs(held, false, false));
        QPushButton* start = screen.startButton();
        // Signs are compared as rendered images: the button's icon in a given mode against a
        // freshly drawn sign in the expected ink. A wrong shape or a wrong colour therefore fails
        // alike.
        const auto drawn
            = [start](QIcon::Mode mode) { return start->icon().pixmap(QSize(18, 18), mode).toImage(); };
        const auto play = [](const QColor& ink) {
            return shell::kitIcon(shell::KitIcon::play, ink, 18).pixmap(QSize(18, 18)).toImage();
        };
        QCOMPARE(start->property("sign").toInt(), int(shell::KitIcon::play));
        // Checked before the event loop turns, while the opponents are still to come, so the
        // closed look is the one tested first.
        QVERIFY(!start->isEnabled());
        const QColor closedFace(0x30, 0x36, 0x3D);
        const QColor closed = shell::disabledTextOn(closedFace);
        QVERIFY(shell::contrastRatio(closed, closedFace) >= 4.5);
        QCOMPARE(drawn(QIcon::Disabled), play(closed));
        // The closed words in the same grey, as drawn (the theme's closed grey read 3.95 : 1 there).
        screen.resize(480, 800);
        screen.show();
        // The button has to be on screen before its contrast is measured from what is actually
        // drawn and not from the colours it was given.
        QVERIFY(tarvex::test::waitUntil([&] { return start->isVisible(); }));
        QVERIFY(start->styleSheet().contains(closed.name()));
        QVERIFY2(tarvex::test::drawnContrast(*start) >= 4.5,
            qPrintable(QString::number(tarvex::test::drawnContrast(*start))));
        // Hidden again so that showLoaded resizes and shows the lobby from a closed state before
        // the open look is checked.
        screen.hide();

        QVERIFY(showLoaded(screen));
        QVERIFY(start->isEnabled());
        const QColor accent(0x21, 0x96, 0xF3);
        // The same helper that gives the words their ink gives the expected sign, so sign and
        // words can't differ without this failing.
        const QColor ink = shell::readableTextOn(accent);
        QVERIFY(shell::contrastRatio(ink, accent) >= 4.5);
        QCOMPARE(drawn(QIcon::Normal), play(ink));
    }

    // Quick changes with the first load answering last show the last choice's lists, in both lobbies.
    void theLastLevelOrTierChosenWins()
    {
        LobbyData lobby;
        HeldReads held;
        held.opponents[QStringLiteral("Beginner")] = { shadowEntry(QStringLiteral("Ana"), 1) };
        held.opponents[QStringLiteral("Amateur")]
            = { shadowEntry(QStringLiteral("Amy"), 1), shadowEntry(QStringLiteral("Abi"), 2) };
        // Only the opponents are held and the favourites answer at once, so each gate stands for
        // exactly one load of a level.
        ShadowMatchLobbyScreen match(lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get(),
            heldInputs(held, true, false));
        match.show();
        // The first gate belongs to the Beginner load, which the lobby starts by itself.
        QVERIFY(tarvex::test::waitUntil([&] { return held.gates.size() == 1; }));
        // The level changes while that first load is still waiting. The second gate shows that a
        // new load begins without waiting for the old one.
        match.selectLevel(QStringLiteral("Amateur"));
        QVERIFY(tarvex::test::waitUntil([&] { return held.gates.size() == 2; }));
        // The newer load is let go first and must by itself end the loading state, even with the
        // older one still open.
        held.gates.at(1)->release();
        QVERIFY(tarvex::test::waitUntil([&] { return !match.isLoading(); }));
        // Now the outdated Beginner answer arrives. It has to be dropped, or the lobby would show
        // its single opponent under the Amateur level.
        held.gates.at(0)->release();
        // There is no change to wait for when an answer is ignored, so the loop simply runs for 50
        // ms to give a late one the chance to do harm.
        tarvex::test::spinFor(50);
        QCOMPARE(match.selectedLevel(), QStringLiteral("Amateur"));
        // Two opponents and Amy mean the Amateur list; the Beginner list would give one and Ana.
        QCOMPARE(match.opponents().size(), 2);
        QCOMPARE(match.selectedOpponent()->name, QStringLiteral("Amy"));
        QVERIFY(!match.isLoading());

        // A fresh set of gates, so the indices start again at 0 and can't be confused with those
        // of the match lobby.
        HeldReads finalsHeld;
        // Here the favourites are held and not the opponents: the gold medalists come from the
        // loaded competition data, so the favourites are the read that can be overtaken.
        ShadowFinalsLobbyScreen finals(lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get(),
            heldInputs(finalsHeld, false, true));
        finals.show();
        QVERIFY(tarvex::test::waitUntil([&] { return finalsHeld.gates.size() == 1; }));
        // The tier is already settled while its favourites are still waiting, so it can be checked
        // before any gate opens.
        QCOMPARE(finals.selectedTier(), FinalsCompetitionTier::international);
        finals.selectFinalsTierChip(FinalsCompetitionTier::regional);
        QVERIFY(tarvex::test::waitUntil([&] { return finalsHeld.gates.size() == 2; }));
        finalsHeld.gates.at(1)->release();
        QVERIFY(tarvex::test::waitUntil([&] { return !finals.isLoading(); }));
        finalsHeld.gates.at(0)->release();
        tarvex::test::spinFor(50);
        QCOMPARE(finals.selectedTier(), FinalsCompetitionTier::regional);
        // The list is compared with a direct query for the same tier, so an international leftover
        // would show at once.
        QCOMPARE(finals.tierMedalists(),
            goldMedalists(*lobby.data, QStringLiteral("APM"), FinalsCompetitionTier::regional));
        QVERIFY(finals.selectedMedalist());
        QCOMPARE(finals.selectedMedalist()->name, QStringLiteral("sea1"));

        // A lobby gone before its load ends is left alone.
        auto* closing = new ShadowMatchLobbyScreen(lobbyPlayer(training::EventType::airPistol10m, true),
            lobby.data.get(), heldInputs(held, true, false));
        // Two gates are left over from the first lobby, so the third one, at index 2, belongs to
        // this lobby. It is never shown, and its load starts all the same.
        QVERIFY(tarvex::test::waitUntil([&] { return held.gates.size() == 3; }));
        // Deleted while its read is suspended and only then released. The gate and the held lists
        // belong to the test and are still alive; the test passes when the resumed read doesn't
        // touch the lobby.
        delete closing;
        held.gates.at(2)->release();
        tarvex::test::spinFor(50);
    }

    // A reload after a level or tier change whose favourites cannot be read ends on the error, not the
    // spinner; the Rizuro Vorize chips still lead back.
    void aFailingReloadEndsOnTheErrorView()
    {
        LobbyData lobby;
        HeldReads held;
        held.opponents[QStringLiteral("Beginner")] = { shadowEntry(QStringLiteral("Ana"), 1) };
        held.opponents[QStringLiteral("Elite")] = { shadowEntry(QStringLiteral("Eve"), 1) };
        // The finals lobby asks for favourites under a key made from the tier, so that key goes
        // into the same set as the plain level name.
        held.failingLevels
            = { QStringLiteral("Elite"), shadowFinalsKey(FinalsCompetitionTier::nationalOpen) };
        ShadowMatchLobbyScreen match(lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get(),
            heldInputs(held, false, false));
        // The first load has to succeed, so the failure below is one of a reload with an opponent
        // already chosen.
        QVERIFY(showLoaded(match));
        QVERIFY(match.selectedOpponent());
        // Elite does have an opponent, so the error can only come from its favourites.
        match.selectLevel(QStringLiteral("Elite"));
        QVERIFY(tarvex::test::waitUntil([&] { return !match.isLoading(); }));
        // The message is the lobby's own words followed by the text of the exception thrown in
        // heldFavourites.
        QCOMPARE(shownText(&match, QStringLiteral("shadowMatchLobbyError")),
            QStringLiteral("Failed to load competition data: database is locked"));
        QVERIFY(historical::test::shownChildren<QProgressBar>(&match, QStringLiteral("academyLobbyLoading"))
                    .isEmpty());
        // The opponent chosen before the failure is cleared, so nothing from the previous level
        // can be started behind the error.
        QVERIFY(!match.selectedOpponent());

        ShadowFinalsLobbyScreen finals(lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get(),
            heldInputs(held, false, false));
        QVERIFY(showLoaded(finals));
        finals.selectFinalsTierChip(FinalsCompetitionTier::nationalOpen);
        QVERIFY(tarvex::test::waitUntil([&] { return !finals.isLoading(); }));
        QCOMPARE(shownText(&finals, QStringLiteral("shadowFinalsLobbyError")),
            QStringLiteral("Failed to load finals data: database is locked"));
        QVERIFY(historical::test::shownChildren<QProgressBar>(&finals, QStringLiteral("academyLobbyLoading"))
                    .isEmpty());
        QVERIFY(!finals.startButton()->isEnabled());
        // The chips have to stay shown and enabled next to the error, because they are the only
        // way back to a tier that can be read.
        const QList<QPushButton*> chip = historical::test::shownChildren<QPushButton>(
            &finals, QStringLiteral("shadowFinalsLobbyTier_international"));
        QCOMPARE(chip.size(), 1);
        QVERIFY(chip.first()->isEnabled());
        chip.first()->click();
        // Waits for a medalist as well as for the end of loading, so the error view, which is not
        // loading either, can't satisfy the condition.
        QVERIFY(tarvex::test::waitUntil([&] { return !finals.isLoading() && finals.selectedMedalist(); }));
        QVERIFY(!finals.errorMessage());
        QVERIFY(finals.startButton()->isEnabled());
    }

    // The chips count each tier's gold medalists; the card reads one decimal; without any gold
    // medalist International stays chosen, every chip is off and the start asks for one.
    void rizuroVorizeChipsCountTheGoldMedalists()
    {
        LobbyData lobby;
        HeldReads held;
        ShadowFinalsLobbyScreen screen(lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get(),
            heldInputs(held, false, false));
        // Read before the load ends: with nobody chosen yet the button asks for a medalist, and it
        // returns to this text when a tier has none.
        QCOMPARE(screen.startButton()->text(), QStringLiteral("PICK A GOLD MEDALIST"));
        QVERIFY(showLoaded(screen));
        // The same counting the chips are meant to show. International is pinned to 3 as well, so
        // the test can't pass with all counts wrong in the same way.
        const std::map<FinalsCompetitionTier, int> counts
            = goldMedalistCountsByTier(*lobby.data, QStringLiteral("APM"));
        QCOMPARE(counts.at(FinalsCompetitionTier::international), 3);
        QStringList chips;
        for (FinalsCompetitionTier tier : kFinalsTiers) {
            // A chip is named after the stored name of its tier, so the loop finds each one
            // without knowing its caption.
            const QList<QPushButton*> chip = historical::test::shownChildren<QPushButton>(
                &screen, QStringLiteral("shadowFinalsLobbyTier_") + toStoredName(tier));
            QCOMPARE(chip.size(), 1);
            chips << chip.first()->text();
        }
        QCOMPARE(chips,
            (QStringList { QStringLiteral("International  3"),
                QStringLiteral("Regional  %1").arg(counts.at(FinalsCompetitionTier::regional)),
                QStringLiteral("National  %1").arg(counts.at(FinalsCompetitionTier::nationalOpen)) }));
        // heldInputs draws index 0 by default, so the medalist shown is the first of this list.
        const HistoricalFinalist gold
            = goldMedalists(*lobby.data, QStringLiteral("APM"), FinalsCompetitionTier::international).first();
        QCOMPARE(*screen.selectedMedalist(), gold);
        // The score line is the total with one decimal, then the nine parts of the final joined by
        // dots. The same row covers the order of the parts and the two spaces around the first
        // dot.
        QCOMPARE(shownText(&screen, QStringLiteral("shadowFinalsLobbyScore")),
            QString::number(gold.totalNumeric, 'f', 1)
                + QStringLiteral("  ·  50.1 · 50.2 · 20.1 · 20.2 · 20.3 · 20.4 · 20.5 · 20.6 · 20.7"));
        QCOMPARE(screen.startButton()->text(), QStringLiteral("START RIZURO VORIZE"));
        QVERIFY(screen.startButton()->isEnabled());
        const QList<QPushButton*> browse = historical::test::shownChildren<QPushButton>(
            &screen, QStringLiteral("shadowFinalsLobbyBrowse"));
        QCOMPARE(browse.first()->text(), QStringLiteral("Browse 3 Gold Medalists"));

        // A second data set without packs. Each lobby keeps a pointer to its own, so both sets
        // have to live to the end of the test.
        LobbyData empty(false);
        ShadowFinalsLobbyScreen none(lobbyPlayer(training::EventType::airPistol10m, true), empty.data.get(),
            heldInputs(held, false, false));
        QVERIFY(showLoaded(none));
        QCOMPARE(none.selectedTier(), FinalsCompetitionTier::international);
        for (FinalsCompetitionTier tier : kFinalsTiers) {
            const QList<QPushButton*> chip = historical::test::shownChildren<QPushButton>(
                &none, QStringLiteral("shadowFinalsLobbyTier_") + toStoredName(tier));
            // A tier with nobody in it can't be chosen, but its chip still shows its 0.
            QVERIFY(!chip.first()->isEnabled());
            QVERIFY(chip.first()->text().endsWith(QStringLiteral("  0")));
        }
        // The message names both the tier and the event group, which tells an empty tier from a
        // player whose whole group is empty.
        QCOMPARE(shownText(&none, QStringLiteral("shadowFinalsLobbyError")),
            QStringLiteral("No gold medalists in International for APM"));
        QCOMPARE(none.startButton()->text(), QStringLiteral("PICK A GOLD MEDALIST"));
        QVERIFY(!none.startButton()->isEnabled());
    }

    // The header sign is passed as a number because the kitSign property is compared as one. The
    // two shadow lobbies get a second row without data, since that is where they show their error
    // sign.
    void everyLobbysSignsAreTheKits_data()
    {
        QTest::addColumn<QString>("lobby");
        QTest::addColumn<bool>("withData");
        QTest::addColumn<int>("header");
        QTest::newRow("Zive Da") << QStringLiteral("rankMe") << true << int(shell::KitIcon::medal);
        QTest::newRow("TX Finals") << QStringLiteral("txFinals") << true << int(shell::KitIcon::trophy);
        QTest::newRow("Championship Simulation")
            << QStringLiteral("championshipSim") << true << int(shell::KitIcon::chart);
        QTest::newRow("Vidovu Rizod") << QStringLiteral("shadowMatch") << true << int(shell::KitIcon::groups);
        QTest::newRow("Vidovu Rizod without opponents")
            << QStringLiteral("shadowMatch") << false << int(shell::KitIcon::groups);
        QTest::newRow("Rizuro Vorize")
            << QStringLiteral("shadowFinals") << true << int(shell::KitIcon::trophy);
        QTest::newRow("Rizuro Vorize without gold medalists")
            << QStringLiteral("shadowFinals") << false << int(shell::KitIcon::trophy);
    }

    // Each lobby's header, drop-down, card, error and browse signs, and those of its competition
    // sheet, are the kit's painted ones, reading on the dark page: the range machine's fonts drew
    // the picture characters in colour or as empty boxes.
    void everyLobbysSignsAreTheKits()
    {
        QFETCH(QString, lobby);
        QFETCH(bool, withData);
        QFETCH(int, header);
        LobbyData data(withData);
        HeldReads held;
        // Without data no opponents are given either, so the match lobby finds Beginner empty and
        // shows its error view.
        if (withData) {
            held.opponents[QStringLiteral("Beginner")]
                = { shadowEntry(QStringLiteral("Ana"), 1), shadowEntry(QStringLiteral("Bea"), 2) };
        }
        const players::Player player = lobbyPlayer(training::EventType::airPistol10m, true);
        // Held by the common base, which is enough for the checks all lobbies share. Where one
        // lobby needs more, qobject_cast brings back its own type.
        std::unique_ptr<AcademyLobbyFrame> screen;
        if (lobby == QLatin1String("rankMe")) {
            screen = std::make_unique<RankMeLobbyScreen>(player, data.data.get());
        } else if (lobby == QLatin1String("txFinals")) {
            screen = std::make_unique<TxFinalsLobbyScreen>(player, data.data.get(), firstIndex);
        } else if (lobby == QLatin1String("championshipSim")) {
            screen = std::make_unique<ChampionshipSimLobbyScreen>(player, data.data.get());
        } else if (lobby == QLatin1String("shadowMatch")) {
            screen = std::make_unique<ShadowMatchLobbyScreen>(
                player, data.data.get(), heldInputs(held, false, false));
        } else {
            screen = std::make_unique<ShadowFinalsLobbyScreen>(
                player, data.data.get(), heldInputs(held, false, false));
        }
        QVERIFY(showLoaded(*screen));
        // True only when the sign is there and its ink reaches 4.5 : 1 against the given face. The
        // page background is the default, and signs inside a drop-down pass the face of that field
        // instead.
        const auto readsOnPage = [&](const QString& key, const QColor& face = shell::palette::background) {
            const QColor ink = signInk(screen.get(), key);
            return ink.isValid() && shell::contrastRatio(ink, face) >= 4.5;
        };
        QCOMPARE(shownSign(screen.get(), QStringLiteral("academyLobbyHeaderSign")), header);
        // The title bar's track record is the kit's amber clock of past runs.
        auto* record = screen->findChild<QToolButton*>(QStringLiteral("academyLobbyTrackRecord"));
        QVERIFY(record != nullptr && record->text().isEmpty());
        // Compared as rendered images at the same size, which covers the shape and the amber in
        // one check.
        QCOMPARE(record->icon().pixmap(22, 22).toImage(),
            shell::kitIcon(shell::KitIcon::history, QColor(0xFF, 0xB3, 0x00), 22).pixmap(22, 22).toImage());
        QVERIFY(readsOnPage(QStringLiteral("academyLobbyHeaderSign")));
        const QColor dropDownFace(0x16, 0x1B, 0x22);
        if (lobby == QLatin1String("rankMe")) {
            QCOMPARE(shownSign(screen.get(), QStringLiteral("rankMeLobbyTierIcon")),
                int(rankMeTierSign(QStringLiteral("Beginner"))));
            QVERIFY(readsOnPage(QStringLiteral("rankMeLobbyTierIcon"), dropDownFace));
        } else if (lobby == QLatin1String("shadowMatch") && withData) {
            QCOMPARE(shownSign(screen.get(), QStringLiteral("shadowMatchLobbyLevelIcon")),
                int(shell::KitIcon::walking));
            QVERIFY(readsOnPage(QStringLiteral("shadowMatchLobbyLevelIcon"), dropDownFace));
            QList<QPushButton*> field = historical::test::shownChildren<QPushButton>(
                screen.get(), QStringLiteral("shadowMatchLobbyOpponent"));
            QCOMPARE(field.size(), 1);
            QVERIFY(!field.first()->icon().isNull());
            auto* match = qobject_cast<ShadowMatchLobbyScreen*>(screen.get());
            QVERIFY(match->selectedOpponent().has_value());
            // The field ends in two spaces and the opponent's total as stored text, so the total
            // is not formatted a second time.
            QVERIFY2(field.first()->text().endsWith(QStringLiteral("  ") + match->selectedOpponent()->total),
                qPrintable(field.first()->text()));
            // Open, every level's row leads with its painted sign, Pro with the chequered flag.
            field = historical::test::shownChildren<QPushButton>(
                screen.get(), QStringLiteral("shadowMatchLobbyLevel"));
            field.first()->click();
            auto* menu = field.first()->findChild<QMenu*>(QStringLiteral("shadowMatchLobbyLevelMenu"));
            QVERIFY(menu != nullptr);
            QVERIFY(tarvex::test::waitUntil([&] { return menu->isVisible(); }));
            QList<int> signs;
            // Signs are gathered in table order, so the expected list checks which level has which
            // sign and not only that each has one.
            for (const ShadowLevelRow& level : shadowLevelTable()) {
                auto* row = menu->findChild<QPushButton*>(
                    QStringLiteral("shadowMatchLobbyLevelRow_") + level.level);
                QVERIFY2(row != nullptr, qPrintable(level.level));
                signs << row->findChild<QLabel*>(QStringLiteral("shadowMatchLobbyLevelRowIcon"))
                             ->property("kitSign")
                             .toInt();
            }
            QCOMPARE(signs,
                (QList<int> { int(shell::KitIcon::walking), int(shell::KitIcon::running),
                    int(shell::KitIcon::flag), int(shell::KitIcon::medal), int(shell::KitIcon::trophy) }));
            // Checked while the menu is open, because only shown text is looked at. Closing it
            // afterwards leaves the lobby as it was for the remaining checks.
            QVERIFY2(pictureCharactersOf(*menu).isEmpty(), qPrintable(pictureCharactersOf(*menu)));
            menu->close();
        } else if (lobby == QLatin1String("shadowMatch")) {
            QCOMPARE(shownSign(screen.get(), QStringLiteral("shadowMatchLobbyErrorSymbol")),
                int(shell::KitIcon::warning));
            QVERIFY(readsOnPage(QStringLiteral("shadowMatchLobbyErrorSymbol")));
        } else if (lobby == QLatin1String("shadowFinals") && withData) {
            QCOMPARE(shownSign(screen.get(), QStringLiteral("shadowFinalsLobbyTrophy")),
                int(shell::KitIcon::trophy));
            QVERIFY(readsOnPage(QStringLiteral("shadowFinalsLobbyTrophy")));
            const QList<QPushButton*> browse = historical::test::shownChildren<QPushButton>(
                screen.get(), QStringLiteral("shadowFinalsLobbyBrowse"));
            QCOMPARE(browse.size(), 1);
            QVERIFY(!browse.first()->icon().isNull());
        } else if (lobby == QLatin1String("shadowFinals")) {
            QCOMPARE(shownSign(screen.get(), QStringLiteral("shadowFinalsLobbyErrorSymbol")),
                int(shell::KitIcon::warning));
            QVERIFY(readsOnPage(QStringLiteral("shadowFinalsLobbyErrorSymbol")));
        }
        // A race's draw is the kit's shuffle sign, not a character the fonts lack.
        if (withData && (lobby == QLatin1String("shadowMatch") || lobby == QLatin1String("shadowFinals"))) {
            const QList<QToolButton*> shuffle = historical::test::shownChildren<QToolButton>(
                screen.get(), lobby + QStringLiteral("LobbyShuffle"));
            QCOMPARE(shuffle.size(), 1);
            QVERIFY(shuffle.first()->text().isEmpty());
            QCOMPARE(shuffle.first()->icon().pixmap(22, 22).toImage(),
                shell::kitIcon(shell::KitIcon::shuffle, shell::palette::text, 22).pixmap(22, 22).toImage());
        }
        QVERIFY2(pictureCharactersOf(*screen).isEmpty(), qPrintable(pictureCharactersOf(*screen)));
        // The rest is about the competition sheet, which only these two lobbies open.
        if (lobby != QLatin1String("txFinals") && lobby != QLatin1String("championshipSim")) {
            return;
        }

        // The competition sheet: the chosen entry's check, a simulation's kind before its title, a
        // final's gold medal before its winner.
        QString fieldKey = QStringLiteral("championshipSimCompetition");
        // Finals move to the tier with three entries, so the sheet has unchecked rows beside the
        // checked one.
        if (auto* finals = qobject_cast<TxFinalsLobbyScreen*>(screen.get())) {
            finals->selectFinalsTier(FinalsCompetitionTier::nationalOpen);
            fieldKey = QStringLiteral("txFinalsLobbyCompetition");
        }
        const QList<QPushButton*> field
            = historical::test::shownChildren<QPushButton>(screen.get(), fieldKey);
        QCOMPARE(field.size(), 1);
        if (auto* simulation = qobject_cast<ChampionshipSimLobbyScreen*>(screen.get())) {
            QVERIFY(simulation->selectedCompetition().has_value());
            QVERIFY(!field.first()->icon().isNull());
            // The field carries the kind as a painted icon, so its text must be the caption and
            // the plain title, with no sign character before them.
            QCOMPARE(field.first()->text(),
                QStringLiteral("Competition\n%1 ▾")
                    .arg(champSimCompetitionTitle(*simulation->selectedCompetition())));
        }
        field.first()->click();
        CompetitionPickerSheet* sheet = nullptr;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return (sheet = screen->window()->findChild<CompetitionPickerSheet*>()) != nullptr; }));
        // Gives the sheet time to lay out and show its rows; they are counted and walked below,
        // and a row not yet shown would be left out.
        tarvex::test::spinFor(50);
        const QList<QPushButton*> rows
            = historical::test::shownChildren<QPushButton>(sheet, QStringLiteral("competitionPickerEntry"));
        QVERIFY(!rows.isEmpty());
        int checks = 0;
        for (QPushButton* row : rows) {
            auto* check = row->findChild<QLabel*>(QStringLiteral("competitionPickerEntryCheck"));
            if (check != nullptr) {
                ++checks;
                QCOMPARE(check->property("kitSign").toInt(), int(shell::KitIcon::check));
                QVERIFY(!check->pixmap().isNull());
            }
            const QList<QLabel*> titleSigns
                = row->findChildren<QLabel*>(QStringLiteral("competitionPickerEntrySign"));
            const QList<QLabel*> detailSigns
                = row->findChildren<QLabel*>(QStringLiteral("competitionPickerEntryDetailSign"));
            // The two lobbies put their sign in different places: a simulation has one before its
            // title and none in the details, a final has none before its title and one medal in
            // the details.
            if (lobby == QLatin1String("championshipSim")) {
                QCOMPARE(titleSigns.size(), 1);
                QVERIFY(!titleSigns.first()->pixmap().isNull());
                QVERIFY(detailSigns.isEmpty());
            } else {
                QVERIFY(titleSigns.isEmpty());
                QCOMPARE(detailSigns.size(), 1);
                QCOMPARE(detailSigns.first()->property("kitSign").toInt(), int(shell::KitIcon::medal));
                QVERIFY(!detailSigns.first()->pixmap().isNull());
            }
        }
        // Exactly one row carries the check, so neither a lost choice nor a doubled mark gets
        // through.
        QCOMPARE(checks, 1);
        if (auto* simulation = qobject_cast<ChampionshipSimLobbyScreen*>(screen.get())) {
            const QList<ChampSimCompetition> shown = simulation->visibleCompetitions();
            QList<int> kinds;
            QList<int> expected;
            for (QPushButton* row : rows) {
                kinds << row->findChild<QLabel*>(QStringLiteral("competitionPickerEntrySign"))
                             ->property("kitSign")
                             .toInt();
            }
            // The rows follow the sections, not the order of the visible list, so the expected
            // signs are collected through the same grouping. Comparing ordered lists also checks
            // that each sign sits on its own row.
            for (const auto& [key, competitions] : groupCompetitionsByTierLabel(shown)) {
                for (const ChampSimCompetition& competition : competitions) {
                    expected << int(champSimKindSign(competition));
                }
            }
            QCOMPARE(kinds, expected);
        }
        QVERIFY2(pictureCharactersOf(*sheet).isEmpty(), qPrintable(pictureCharactersOf(*sheet)));
        // Closes the sheet and waits until the window has no overlay left, so none is still open
        // when the screen is destroyed at the end of the test.
        tarvex::test::openOverlay(*screen->window())->dismiss();
        QVERIFY(
            tarvex::test::waitUntil([&] { return tarvex::test::openOverlay(*screen->window()) == nullptr; }));
    }

    // A star in either browser writes its row first and only then changes the lobby's set, which the
    // open browser shows; a failing write changes nothing.
    void browserStarsWriteTheirRowBeforeTheSet()
    {
        LobbyData lobby;
        FavouritesDatabase db;
        players::Player player = lobbyPlayer(training::EventType::airPistol10m, true);
        // The id becomes the first column of the stored row, so it needs a known value here.
        player.id = QStringLiteral("p1");
        HeldReads held;
        held.opponents[QStringLiteral("Beginner")]
            = { shadowEntry(QStringLiteral("Ana"), 1), shadowEntry(QStringLiteral("Bea"), 2) };
        OpponentLobbyInputs matchInputs = heldInputs(held, false, false);
        // Opponents still come from the held lists, while the stars work on the database of this
        // test.
        matchInputs.favorites = db.store;
        // Takes out the reader set by heldInputs, which reports no favourites, so that the store
        // is what the lobby works with.
        matchInputs.favoriteNames = {};
        ShadowMatchLobbyScreen match(player, lobby.data.get(), matchInputs);
        QVERIFY(showLoaded(match));
        match.openOpponentBrowser();
        QVERIFY(pressStar(match.window(), QStringLiteral("opponentRow"), QStringLiteral("opponent_row_star"),
            QStringLiteral("Bea")));
        // Waits for the name in the lobby's set and then reads the table without waiting. If the
        // set changed before the row was written, the comparison below could find the table empty.
        QVERIFY(
            tarvex::test::waitUntil([&] { return match.favouriteNames().contains(QStringLiteral("Bea")); }));
        QCOMPARE(db.rows(), QStringLiteral("p1|Bea|APM|Beginner"));

        // Starts from plain inputs, since the medalists come from the competition data; only the
        // store and a fixed draw are needed.
        OpponentLobbyInputs finalsInputs;
        finalsInputs.favorites = db.store;
        finalsInputs.random = firstIndex;
        ShadowFinalsLobbyScreen finals(player, lobby.data.get(), finalsInputs);
        QVERIFY(showLoaded(finals));
        finals.openGoldMedalistBrowser();
        const QString gold = finals.tierMedalists().first().name;
        QVERIFY(pressStar(
            finals.window(), QStringLiteral("medalistRow"), QStringLiteral("medalist_row_star"), gold));
        QVERIFY(tarvex::test::waitUntil([&] { return finals.favouriteNames().contains(gold); }));
        // The new row follows the older one by id. Both lobbies share the table, and the level
        // column keeps them apart: a level name for the match lobby, the tier's key for the
        // finals.
        QCOMPARE(db.rows(),
            QStringLiteral("p1|Bea|APM|Beginner\np1|") + gold
                + QStringLiteral("|APM|shadow_finals:international"));

        // Installed after two successful writes, so there is a state that the failed one could
        // damage.
        db.failWrites();
        // The international tier has three medalists in this fixture, so a second one exists and
        // differs from the starred one.
        const QString second = finals.tierMedalists().at(1).name;
        QVERIFY(pressStar(
            finals.window(), QStringLiteral("medalistRow"), QStringLiteral("medalist_row_star"), second));
        // A failed write leaves nothing to wait for, so the loop runs for a fixed time before the
        // unchanged state is checked.
        tarvex::test::spinFor(200);
        // Compares the whole set: the earlier favourite has to stay and the refused one must not
        // have been added ahead of its row.
        QCOMPARE(finals.favouriteNames(), QSet<QString> { gold });
        QVERIFY(!db.rows().contains(second));
    }

    // The sheet opens at 70 % of the window, a drag on its handle sizes it between 40 % and 90 %, and
    // dragged down to the minimum it closes with the lobby's choice unchanged.
    void thePickerSheetIsDraggedBetweenItsBounds()
    {
        LobbyData lobby;
        TxFinalsLobbyScreen screen(
            lobbyPlayer(training::EventType::airPistol10m, true), lobby.data.get(), firstIndex);
        QVERIFY(showLoaded(screen));
        screen.selectFinalsTier(FinalsCompetitionTier::nationalOpen);
        // Kept as the reference for the end of the test, where dragging the sheet shut must leave
        // this choice in place.
        const std::optional<FinalsCompetition> before = screen.selectedCompetition();
        QVERIFY(before);
        historical::test::shownChildren<QPushButton>(&screen, QStringLiteral("txFinalsLobbyCompetition"))
            .first()
            ->click();
        CompetitionPickerSheet* sheet = nullptr;
        // Being created is not enough here: the heights below are measured, so the sheet has to be
        // visible as well.
        QVERIFY(tarvex::test::waitUntil([&] {
            return (sheet = screen.window()->findChild<CompetitionPickerSheet*>()) != nullptr
                && sheet->isVisible();
        }));
        shell::ModalOverlay* overlay = tarvex::test::openOverlay(*screen.window());
        QVERIFY(overlay);
        // The shares are measured against the overlay's height, and all distances below are given
        // in parts of it, so the test doesn't depend on the window's size.
        const int full = overlay->height();
        // Waits for the opening height to be reached and allows 2 pixels for rounding. For a
        // height of 1000 the surface has to be between 698 and 702.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return std::abs(overlay->surface()->height() - qRound(0.7 * full)) <= 2; }));
        auto* handle = sheet->findChild<QFrame*>(QStringLiteral("competitionPickerHandle"));
        QVERIFY(handle);
        // Presses near the handle's top left corner and moves by the given distance; a positive
        // distance goes down and makes the sheet smaller.
        const auto drag = [&](int by, bool release) {
            QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 2));
            QTest::mouseMove(handle, QPoint(5, 2 + by));
            if (release) {
                QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(5, 2 + by));
            }
        };
        // A drag far past the top is cut off at the maximum. At a height of 1000 the sheet would
        // go from 700 to 1700 and stops at 900.
        drag(-full, true);
        QCOMPARE(sheet->heightShare(), CompetitionPickerSheet::kMaxShare);
        QCOMPARE(overlay->surface()->height(), qRound(0.9 * full));
        QVERIFY(!overlay->isFinished());
        // From 0.9 down by a fifth of the height gives 0.7, with a small tolerance because the
        // drag is made in whole pixels. This is above the minimum, so the sheet stays open.
        drag(qRound(0.2 * full), true);
        QVERIFY(std::abs(sheet->heightShare() - 0.7) < 0.01);
        QVERIFY(!overlay->isFinished());
        // Taken before the last drag, because that drag may delete the overlay; the pointer then
        // turns null instead of dangling.
        QPointer<shell::ModalOverlay> closing(overlay);
        // From 0.7 a full height down passes the minimum of 0.4, which closes the sheet instead of
        // leaving it small.
        drag(full, true);
        QVERIFY(tarvex::test::waitUntil([&] { return !closing || closing->isFinished(); }));
        // Lets anything the closing sheet still reports arrive before the choice is compared with
        // the one from the start.
        tarvex::test::spinFor(50);
        QCOMPARE(screen.selectedCompetition(), before);
    }
};

// The moc include that follows is needed because ReadGate and the test class carry Q_OBJECT in a
// source file and not in a header; without it their meta-object code would not be linked in.
TARVEX_TEST_MAIN(tst_AcademyLobbies)
#include "tst_academy_lobbies.moc"
