/*
 * Checks how unfinished sessions are found again and given up, using sessions that a real screen
 * has saved to the fixture's database. A helper plays and saves a session and closes its screen;
 * SoloResume then works on the same store with no screen open. Giving up a session has two
 * outcomes, decided by its shots: with some it is kept as complete, with none it is deleted.
 */
#include "flow_fixture.h"
#include "solo/screen/solo_resume.h"
#include "training/session_reader.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using namespace tarvex::solo::test;
using training::MatchMode;

namespace
{

// Leaves a session of the mode in the middle: n match shots, saved, screen closed.
QString leaveSession(FlowFixture& f, const players::Player& player, MatchMode mode, int shots)
{
    HomeScreenController& screen = f.open(FlowFixture::preset(mode, 60), nullptr, player);
    for (int i = 0; i < shots; ++i) {
        // Scores rise by a tenth, 9.0, 9.1, 9.2, so the shots of a session differ.
        f.fire(9.0 + i * 0.1);
    }
    // Set by hand, so the save below doesn't depend on whether any shots were fired.
    screen.state.needsSave = true;
    run(screen.saveSessionState());
    // Copied before the reset, which destroys the screen and leaves the reference above unusable.
    const QString id = screen.state.sessionId;
    f.screen.reset();
    // Lets the event loop run once the screen is gone, before the caller opens another or reads
    // the store.
    tarvex::test::spinFor(10);
    return id;
}

} // namespace

class tst_SoloResume : public QObject
{
    Q_OBJECT

    std::unique_ptr<FlowFixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<FlowFixture>(); }
    void cleanup() { f.reset(); }

    void findsTheLatestSessionOfTheModeWhole()
    {
        const players::Player player = f->storePlayer();
        const QString older = leaveSession(*f, player, MatchMode::match60, 2);
        // Keeps the times of the two sessions apart, so that "latest" has one clear answer.
        QTest::qWait(5);
        const QString latest = leaveSession(*f, player, MatchMode::match60, 3);
        // Saved last of all but in another mode, so the search would return it if it ignored the
        // mode.
        leaveSession(*f, player, MatchMode::match40, 1);

        SoloResume resume(*f->sessions);
        // value_or folds a missing result and a search that found nothing into one empty optional.
        const std::optional<training::Session> found
            = run(resume.latestInProgressSession(player.id, MatchMode::match60))->value.value_or(std::nullopt);
        QVERIFY(found);
        QCOMPARE(found->id, latest);
        QVERIFY(found->id != older);
        // Counting the shots proves that the session comes back with its content and not just its
        // id.
        int shots = 0;
        for (const training::Series& series : found->series) {
            shots += static_cast<int>(series.shots.size());
        }
        QCOMPARE(shots, 3);
        QVERIFY(!run(resume.latestInProgressSession(QStringLiteral("nobody"), MatchMode::match60))
                     ->value.value_or(std::nullopt));
    }

    void abandonCompletesASessionWithShots()
    {
        const players::Player player = f->storePlayer();
        const QString id = leaveSession(*f, player, MatchMode::match60, 2);
        SoloResume resume(*f->sessions);
        {
            auto abandoned = run(resume.abandonSession(id));
            QVERIFY(abandoned->done && !abandoned->error);
        }

        training::SessionReader reader(*f->sessions);
        // Read by id, because a completed session no longer turns up in the search for unfinished
        // ones.
        const std::optional<training::Session> stored
            = run(reader.getSessionById(id))->value.value_or(std::nullopt);
        QVERIFY(stored);
        QCOMPARE(stored->status, QString(training::kSessionComplete));
        QCOMPARE(stored->series.first().shots.size(), 2);
        QVERIFY(!run(resume.latestInProgressSession(player.id, MatchMode::match60))->value.value_or(std::nullopt));
    }

    void abandonDeletesAnEmptySession()
    {
        const players::Player player = f->storePlayer();
        const QString id = leaveSession(*f, player, MatchMode::match40, 0);
        SoloResume resume(*f->sessions);
        {
            auto abandoned = run(resume.abandonSession(id));
            QVERIFY(abandoned->done && !abandoned->error);
        }
        // Queries the table itself, so the row must be gone and not merely carry another status.
        QVERIFY(f->db->query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { Json(id) }).isEmpty());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SoloResume)
#include "tst_solo_resume.moc"
