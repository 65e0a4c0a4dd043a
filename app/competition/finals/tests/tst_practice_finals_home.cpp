/*
 * Checks that the practice finals home is made once, under the fixed id "practice_finals", and
 * that its roster follows the local players. Each test builds a PracticeHomeRig with its own
 * database, adds players of a chosen age with addLocal, calls ensure and reads the result back
 * through the repositories. Nothing but the database carries over from one ensure to the next.
 */
#include "competition/competition_repository.h"
#include "competition/finals/practice_finals_home.h"
#include "players/player_repository.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"
#include "training/record_values.h"

#include <QTest>

using namespace tarvex;
using namespace tarvex::finals;

namespace
{

// Local players and the practice home over one fresh database.
struct PracticeHomeRig {
    // The order of these members matters: the helper needs a path inside home and the repositories
    // need the helper. They are destroyed the other way round, so the folder outlasts the
    // database.
    tarvex::test::TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings {
        home.filePath(QStringLiteral("tarvex.db")) } };
    std::shared_ptr<competition::CompetitionRepository> competitions
        = std::make_shared<competition::CompetitionRepository>(helper);
    std::shared_ptr<players::PlayerRepository> players = std::make_shared<players::PlayerRepository>(helper);

    PracticeHomeRig()
    {
        // Only the players a test adds: the built-in athletes are left out.
        storage::Database* db = *storage::test::run(helper.database())->value;
        db->execute(QStringLiteral("DELETE FROM players"));
    }

    // Runs the task to its end and rethrows its exception in the test, so a failing query shows
    // its own error instead of a read from an empty value.
    template <typename T> T await(QCoro::Task<T>&& task)
    {
        auto done = storage::test::run(std::move(task));
        if (done->error) {
            std::rethrow_exception(done->error);
        }
        return *done->value;
    }

    // Five minutes ago becomes now minus 300 seconds. The value is written twice, since the insert
    // does not keep it.
    void addLocal(const QString& name, bool male, int minutesAgo)
    {
        players::Player player;
        player.name = name;
        player.isMale = male;
        player.pin = QStringLiteral("1234");
        player.lastActive = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
        const QString id = await(players->insertPlayerRow(player));
        // The insert stamps now; the test sets when the player was last active.
        storage::Database* db = *storage::test::run(helper.database())->value;
        db->execute(QStringLiteral("UPDATE players SET lastActive = ? WHERE id = ?"),
            { training::isoJson(player.lastActive), id.toStdString() });
    }

    // Makes a new PracticeFinalsHome for each call, so a repeated call can recognise earlier work
    // just by what is stored.
    competition::Competition ensure()
    {
        PracticeFinalsHome practice(competitions, players);
        return await(practice.ensurePracticeFinalsHome());
    }

    // Entries look like "Asha Rao:f". Sorting frees the expectations from the order in which the
    // repository returns rows.
    QStringList roster()
    {
        QStringList names;
        for (const competition::CompPlayer& p :
            await(competitions->getCompPlayers(QStringLiteral("practice_finals")))) {
            names << p.name + (p.isMale ? QStringLiteral(":m") : QStringLiteral(":f"));
        }
        names.sort();
        return names;
    }

    // Counts by id, not by the displayed name.
    int competitionsNamedPractice()
    {
        int count = 0;
        for (const competition::Competition& c : await(competitions->getCompetitions())) {
            count += c.id == QLatin1String("practice_finals") ? 1 : 0;
        }
        return count;
    }
};

} // namespace

class tst_PracticeFinalsHome : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstUseMakesTheHomeWithEveryLocalPlayer()
    {
        PracticeHomeRig rig;
        rig.addLocal(QStringLiteral("Asha Rao"), false, 1);
        rig.addLocal(QStringLiteral("Vik Patel"), true, 5);
        const competition::Competition home = rig.ensure();
        QCOMPARE(home.id, QStringLiteral("practice_finals"));
        QCOMPARE(home.name, QStringLiteral("Practice Finals"));
        const auto stored = rig.await(rig.competitions->getCompetition(QStringLiteral("practice_finals")));
        QVERIFY(stored.has_value());
        QCOMPARE(stored->status, competition::CompetitionStatus::created);
        QCOMPARE(stored->level, competition::CompetitionLevel::club);
        // Compares the start of the note alone, so its later wording may change; a missing note
        // reads as empty and fails.
        QVERIFY(stored->notes.value_or(QString()).startsWith(
            QStringLiteral("Auto-created standalone finals home")));
        QCOMPARE(rig.roster(), (QStringList { QStringLiteral("Asha Rao:f"), QStringLiteral("Vik Patel:m") }));
    }

    void namesDifferingInCaseAndSpacesAddOnePlayerUnderTheRecentOnesName()
    {
        PracticeHomeRig rig;
        // Trimmed and without regard to case, the first two names are equal. The one active 1
        // minute ago wins over the one from 30 minutes ago and gives both the name, spaces
        // included, and the gender; the blank name adds no player.
        rig.addLocal(QStringLiteral("  Meera Iyer "), false, 1);
        rig.addLocal(QStringLiteral("MEERA IYER"), true, 30);
        rig.addLocal(QStringLiteral("   "), true, 40);
        rig.ensure();
        QCOMPARE(rig.roster(), QStringList { QStringLiteral("  Meera Iyer :f") });
    }

    void aSecondCallAddsNothingAndTheRosterOnlyGrows()
    {
        PracticeHomeRig rig;
        rig.addLocal(QStringLiteral("Asha Rao"), false, 1);
        rig.ensure();
        // The repeated call must leave one competition and one Asha Rao. A player added later
        // joins at the next call, and those already there stay.
        rig.ensure();
        QCOMPARE(rig.competitionsNamedPractice(), 1);
        QCOMPARE(rig.roster(), QStringList { QStringLiteral("Asha Rao:f") });
        rig.addLocal(QStringLiteral("Dev Nair"), true, 2);
        rig.ensure();
        QCOMPARE(rig.roster(), (QStringList { QStringLiteral("Asha Rao:f"), QStringLiteral("Dev Nair:m") }));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_PracticeFinalsHome)
#include "tst_practice_finals_home.moc"
