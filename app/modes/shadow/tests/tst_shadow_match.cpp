/*
 * Tests the shot-by-shot race engine and the records made from its result: the session row, the
 * detail JSON and the way back from that JSON. A race starts with an event and a recorded athlete;
 * then opponent reveals and user shots alternate, and a result can be computed at any point while
 * the race is active. Small builders supply athletes, shots and a finished race with known
 * numbers. The engine reports through a log callback, whose lines some tests check as well.
 */
#include "modes/records/academy_history_row.h"
#include "modes/records/shadow_match_result.h"
#include "modes/shadow/shadow_finals.h"
#include "modes/shadow/shadow_match.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shadow;

namespace
{

// The total of 580 and the six series, which add up to it, are fixed and do not follow from the
// given scores. This lets a test tell a figure copied from the record from one summed over the
// shots. An empty score list gives an athlete without shots.
historical::HistoricalAthleteEntry athlete(const QList<double>& scores)
{
    historical::HistoricalAthleteEntry entry;
    entry.rank = 3;
    entry.name = QStringLiteral("Ann Lee");
    entry.nation = QStringLiteral("GER");
    entry.total = QStringLiteral("580-20x");
    entry.totalNumeric = 580;
    entry.series = { 97, 96, 98, 95, 97, 97 };
    for (int i = 0; i < scores.size(); ++i) {
        historical::HistoricalShot shot;
        shot.shotNumber = i + 1;
        shot.score = scores[i];
        shot.x = 0.001;
        shot.y = 0.002;
        entry.shots.append(shot);
    }
    entry.numShots = static_cast<int>(entry.shots.size());
    return entry;
}

// The cast cuts the decimals off, so 9.8 becomes a whole score of 9 and not 10. From 10.3 up the
// shot is also an inner ten.
training::Shot matchUserShot(double decimal)
{
    training::Shot shot;
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(decimal);
    shot.isInnerTen = decimal >= 10.3;
    return shot;
}

// The callback writes to lines through this, so lines is declared before the engine: it is built
// first and destroyed last. The object has to stay where it was created, since the callback keeps
// its address.
struct LoggedMatch {
    QStringList lines;
    ShadowMatch engine { [this](const QString& text, LogLevel) { lines << text; } };
};

// Plays a full race that the user wins, then fills in the name, inner tens, event and user shots
// by hand. The opponent's shots by series are left unset, which the detail test relies on.
mode_records::ShadowMatchResult finishedRace(training::EventType event)
{
    LoggedMatch match;
    QList<double> recorded;
    for (int i = 0; i < 60; ++i) {
        // The recorded scores cycle from 9.0 to 9.9 and the user's from 10.0 to 10.4. With decimal
        // scoring that makes 567 against 612 over sixty shots, with whole numbers 540 against 600.
        recorded << 9.0 + (i % 10) / 10.0;
    }
    match.engine.start(event, athlete(recorded));
    for (int i = 0; i < 60; ++i) {
        match.engine.revealNextOpponentShot();
        match.engine.processUserShot(matchUserShot(10.0 + (i % 5) / 10.0));
    }
    // computeResult gives nothing while no race is active, so dereferencing it here depends on the
    // start above having succeeded.
    mode_records::ShadowMatchResult result = *match.engine.computeResult();
    result.userName = QStringLiteral("Ines Ko");
    result.userInnerTens = 12;
    result.eventName = QStringLiteral("10m Air Rifle");
    result.eventType = event;
    // One series of two shots is enough to take nested lists through the JSON; it is not meant to
    // match the sixty shots fired.
    result.userShotsBySeries = mode_records::SeriesShots { { matchUserShot(10.4), matchUserShot(9.8) } };
    return result;
}

} // namespace

class tst_ShadowMatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsWholeNumbersForAirPistolOnBothSides_data()
    {
        QTest::addColumn<training::EventType>("event");
        QTest::addColumn<double>("user");
        QTest::addColumn<double>("opponent");
        QTest::addColumn<QString>("text");
        // The same 9.8 is shot on both sides. Air pistol counts it as 9 for the user and for the
        // opponent, air rifle keeps the tenths.
        QTest::newRow("pistol") << training::EventType::airPistol10m << 9.0 << 9.0 << QStringLiteral("9");
        QTest::newRow("rifle") << training::EventType::airRifle10m << 9.8 << 9.8 << QStringLiteral("9.8");
    }
    void countsWholeNumbersForAirPistolOnBothSides()
    {
        QFETCH(training::EventType, event);
        QFETCH(double, user);
        QFETCH(double, opponent);
        QFETCH(QString, text);
        LoggedMatch match;
        QVERIFY(match.engine.start(event, athlete({ 9.8, 10.0 })));
        match.engine.revealNextOpponentShot();
        const auto outcome = match.engine.processUserShot(matchUserShot(9.8));
        QVERIFY(outcome);
        QCOMPARE(outcome->userScore, user);
        QCOMPARE(outcome->opponentScore, opponent);
        // Two shots are recorded but one was revealed, so the opponent's total holds the first
        // score alone.
        QCOMPARE(match.engine.opponentTotal(), opponent);
        QCOMPARE(outcome->gap, 0.0);
        const auto result = match.engine.computeResult();
        QCOMPARE(result->formatScore(result->userTotal), text);
        // Level totals are a tie and not a win, so a caller can't read a false userWon as a loss
        // without looking at isTied.
        QVERIFY(result->isTied);
        QVERIFY(!result->userWon);
    }

    void racesShotByShotAndKeepsTheClosestGap()
    {
        LoggedMatch match;
        QVERIFY(match.engine.start(training::EventType::airRifle10m, athlete({ 10.0, 10.0, 10.5 })));
        QVERIFY(
            match.lines.last().startsWith(QStringLiteral("Vidovu Rizod started: vs Ann Lee (GER) rank 3")));
        match.engine.revealNextOpponentShot();
        // The gap is the running user total minus the running opponent total, not the difference
        // of one shot: 10.5 - 10.0 = 0.5, then 20.0 - 20.0 = 0.0, then 30.5 - 30.5 = 0.0.
        QCOMPARE(match.engine.processUserShot(matchUserShot(10.5))->gap, 0.5);
        match.engine.revealNextOpponentShot();
        // QCOMPARE allows doubles a tolerance relative to their size, which shrinks to nothing at
        // zero. Comparing with 0.0 therefore demands an exact zero.
        QCOMPARE(match.engine.processUserShot(matchUserShot(9.5))->gap, 0.0);
        match.engine.revealNextOpponentShot();
        QCOMPARE(match.engine.processUserShot(matchUserShot(10.5))->gap, 0.0);
        // All three recorded shots are out, so a fourth reveal reports false; the race itself goes
        // on.
        QVERIFY(!match.engine.revealNextOpponentShot());
        // Reveals ran out: the last recorded score repeats while the gap moves on.
        const auto fourth = match.engine.processUserShot(matchUserShot(10.1));
        QCOMPARE(fourth->opponentScore, 10.5);
        // The repeated 10.5 is shown but not added to the opponent's total: 40.6 - 30.5 = 10.1.
        QCOMPARE(fourth->gap, 10.1);
        const auto result = match.engine.computeResult();
        QCOMPARE(result->closestMargin, 0.0);
        // The gap was 0.0 after the second and the third shot. The earlier one is kept, and shots
        // count from 1.
        QCOMPARE(result->closestMarginShot, 2);
        QCOMPARE(result->totalShots, 4);
        // Four shots make one unfinished series with their sum, 10.5 + 9.5 + 10.5 + 10.1 = 40.6.
        // The opponent's series are the six recorded ones, although just three of the shots are
        // known here.
        QCOMPARE(result->userSeries, QList<double>({ 40.6 }));
        QCOMPARE(result->opponentSeries, QList<double>({ 97, 96, 98, 95, 97, 97 }));
        QVERIFY(result->userWon);
        QVERIFY(match.lines.last().endsWith(QStringLiteral("(WIN)")));
    }

    // Adding the same doubles in another order can leave a different last bit. Both sides shoot
    // the same ten scores, 103.0 in all, one of them backwards, and must end level.
    void sumsInWholeTenthsWhateverTheOrder()
    {
        const QList<double> scores { 10.1, 10.2, 10.7, 9.9, 10.3, 10.6, 10.9, 9.4, 10.8, 10.1 };
        QList<double> reversed(scores.rbegin(), scores.rend());
        LoggedMatch match;
        match.engine.start(training::EventType::airRifle10m, athlete(reversed));
        for (double score : scores) {
            match.engine.revealNextOpponentShot();
            match.engine.processUserShot(matchUserShot(score));
        }
        const auto result = match.engine.computeResult();
        QCOMPARE(result->userTotal, result->opponentTotal);
        // The flags are the sharper check here: QCOMPARE forgives a tiny difference between the
        // totals, while a stray last bit could still turn a tie into a win.
        QVERIFY(result->isTied);
        QVERIFY(!result->userWon);
    }

    void weighsAsManyRecordedShotsAsTheUserFired()
    {
        LoggedMatch match;
        match.engine.start(training::EventType::airRifle10m, athlete({ 10.0, 10.2, 10.4 }));
        match.engine.revealNextOpponentShot();
        match.engine.processUserShot(matchUserShot(10.1));
        match.engine.revealNextOpponentShot();
        match.engine.processUserShot(matchUserShot(10.1));
        // The opponent is now one shot ahead, with three revealed against two fired.
        match.engine.revealNextOpponentShot();
        const auto over = match.engine.computeResultOver(match.engine.userShotCount());
        // Over two shots the opponent has 10.0 + 10.2 = 20.2, the same as the user, so nobody
        // wins. Without a limit the third score counts too and makes 30.6.
        QCOMPARE(over->opponentTotal, 20.2);
        QVERIFY(!over->userWon);
        QCOMPARE(match.engine.computeResult()->opponentTotal, 30.6);
        // A count beyond the recorded shots is no error; it takes the three there are.
        QCOMPARE(match.engine.computeResultOver(9)->opponentTotal, 30.6);
    }

    void idleAndRefusedRaces()
    {
        LoggedMatch match;
        // Before a start both calls return an empty value instead of a result full of zeros.
        QVERIFY(!match.engine.processUserShot(matchUserShot(10.0)));
        QVERIFY(!match.engine.computeResult());
        // An athlete without shots is refused: start returns false, logs the reason and leaves the
        // engine inactive.
        QVERIFY(!match.engine.start(training::EventType::airRifle10m, athlete({})));
        QCOMPARE(match.lines.last(), QStringLiteral("Cannot start Vidovu Rizod: opponent has no shot data"));
        QVERIFY(!match.engine.isActive());
        QVERIFY(match.engine.start(training::EventType::airRifle10m, athlete({ 10.0 })));
        // An active race without a shot does have a result. Its closest shot is 0, which can't be
        // mistaken for a real one because shots count from 1.
        const auto empty = match.engine.computeResult();
        QCOMPARE(empty->closestMargin, 0.0);
        QCOMPARE(empty->closestMarginShot, 0);
        QVERIFY(empty->userSeries.isEmpty());
        // Leaves a shot behind, so that the next start has something to clear. Starting again
        // without a reset must begin from zero.
        match.engine.processUserShot(matchUserShot(10.0));
        QVERIFY(match.engine.start(training::EventType::airRifle10m, athlete({ 10.0 })));
        QCOMPARE(match.engine.userShotCount(), 0);
        QCOMPARE(match.engine.userTotal(), 0.0);
        match.engine.reset();
        QVERIFY(!match.engine.isActive());
        QVERIFY(!match.engine.config());
    }

    void turnsARecordedShotIntoAShot()
    {
        historical::HistoricalShot recorded;
        recorded.x = 0.001;
        recorded.y = 0.002;
        recorded.score = 10.4;
        const training::Shot shot = ShadowFinals::historicalShotToShot(recorded, 7);
        // The recorded position is scaled by 1000 and y changes its sign, so (0.001, 0.002)
        // becomes (1.0, -2.0). The radius is taken after scaling: the root of 1 + 4.
        QCOMPARE(shot.x, 1.0);
        QCOMPARE(shot.y, -2.0);
        QCOMPARE(shot.score, 10);
        QCOMPARE(shot.decimalScore, 10.4);
        QCOMPARE(shot.radius, std::sqrt(5.0));
        QCOMPARE(shot.index, 7);
    }

    void placesAndRoundsTheRow_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("fieldSize");
        QTest::addColumn<QString>("outcome");
        // The first and third places are named by their medal; the seventh shows its rank and the
        // size of the field.
        QTest::newRow("gold") << 1 << 41 << QStringLiteral("GOLD");
        QTest::newRow("bronze") << 3 << 41 << QStringLiteral("BRONZE");
        QTest::newRow("seventh") << 7 << 41 << QStringLiteral("Rank 7/41");
    }
    void placesAndRoundsTheRow()
    {
        QFETCH(int, position);
        QFETCH(int, fieldSize);
        QFETCH(QString, outcome);
        QCOMPARE(mode_records::placementOutcome(position, fieldSize), outcome);
        // Halves round away from zero on both sides: 572.5 goes up to 573 and -2.5 goes down to
        // -3.
        QCOMPARE(mode_records::playerScore(572.5), 573);
        QCOMPARE(mode_records::playerScore(-2.5), -3);
        QCOMPARE(mode_records::playerScore(572.4), 572);
    }

    void buildsTheShadowMatchRow_data()
    {
        QTest::addColumn<double>("user");
        QTest::addColumn<double>("opponent");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("position");
        // The lead of 0.005 is above zero but below the tie limit of 0.01, so userWon and isTied
        // are both true. The row has to say WIN, which means the win is looked at before the tie.
        QTest::newRow("win below 0.01") << 580.305 << 580.3 << QStringLiteral("WIN") << 1;
        QTest::newRow("tie") << 580.3 << 580.3 << QStringLiteral("TIE") << 2;
        QTest::newRow("loss") << 572.5 << 580.3 << QStringLiteral("LOSS") << 2;
    }
    void buildsTheShadowMatchRow()
    {
        QFETCH(double, user);
        QFETCH(double, opponent);
        QFETCH(QString, outcome);
        QFETCH(int, position);
        mode_records::ShadowMatchResult result = finishedRace(training::EventType::airRifle10m);
        // Totals and flags are overwritten together, because the row is built from the result as
        // it stands and the flags of the finished race belong to other totals.
        result.userTotal = user;
        result.opponentTotal = opponent;
        result.userWon = user > opponent;
        result.isTied = std::abs(user - opponent) < 0.01;
        const Json row = mode_records::buildShadowMatchSessionRow(
            result, QStringLiteral("AR60"), QStringLiteral("p1"), QStringLiteral("s1"));
        QStringList keys;
        for (auto it = row.begin(); it != row.end(); ++it) {
            keys << QString::fromStdString(it.key());
        }
        // Joining the keys in iteration order checks their order as well as their presence.
        QCOMPARE(keys.join(QLatin1Char(',')),
            QStringLiteral("sessionId,playerId,modeKey,eventCode,playerScore,playerDecimal,opponentLabel,"
                           "opponentScore,position,fieldSize,outcome,detailJson"));
        QCOMPARE(row["modeKey"].get<std::string>(), "shadowMatch");
        QCOMPARE(row["outcome"].get<std::string>(), outcome.toStdString());
        QCOMPARE(row["position"].get<int>(), position);
        // The field is the user and the opponent. The user is therefore first on a win and second
        // otherwise, also on a tie.
        QCOMPARE(row["fieldSize"].get<int>(), 2);
        QCOMPARE(row["playerScore"].get<int>(), mode_records::playerScore(user));
        QCOMPARE(row["opponentLabel"].get<std::string>(), "Ann Lee");
    }

    void detailKeepsItsKeyOrderAndReadsBackEqual()
    {
        const mode_records::ShadowMatchResult result = finishedRace(training::EventType::airRifle10m);
        const Json detail = mode_records::shadowMatchDetailMap(result);
        QStringList keys;
        for (auto it = detail.begin(); it != detail.end(); ++it) {
            keys << QString::fromStdString(it.key());
        }
        QCOMPARE(keys.join(QLatin1Char(',')),
            QStringLiteral("userWon,isTied,userTotal,opponentTotal,opponent,userSeries,opponentSeries,"
                           "closestMargin,closestMarginShot,totalShots,isIntegerScoring,userName,userNation,"
                           "userInnerTens,eventName,eventType,userShotsBySeries,opponentShotsBySeries"));
        QCOMPARE(detail["eventType"].get<std::string>(), "airRifle10m");
        // Opponent shots that were never set are written as null under their key, so the key list
        // above stays the same for every result.
        QVERIFY(detail["opponentShotsBySeries"].is_null());
        QCOMPARE(detail["userShotsBySeries"][0][0]["shotType"].get<std::string>(), "ShotType.match");
        const auto back
            = mode_records::shadowMatchResultFromDetailJson(QString::fromStdString(detail.dump()));
        QVERIFY(back);
        // Compares the whole result after a trip through text, so a field that is written but not
        // read back, or a double that loses digits, fails here.
        QCOMPARE(*back, result);
    }

    void badDetailsReadAsNone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        // An air pistol race, because that is also the event a detail without eventType falls back
        // to; the two readable rows can then expect the same event.
        const mode_records::ShadowMatchResult result = finishedRace(training::EventType::airPistol10m);
        const Json detail = mode_records::shadowMatchDetailMap(result);
        const QString whole = QString::fromStdString(detail.dump());
        Json withoutOptional = detail;
        // These ten keys may be absent and the detail still reads. The required totalShots is
        // taken out on its own further down.
        for (const char* key : { "userSeries", "opponentSeries", "isIntegerScoring", "userName", "userNation",
                 "userInnerTens", "eventName", "eventType", "userShotsBySeries", "opponentShotsBySeries" }) {
            withoutOptional.erase(key);
        }
        Json missing = detail;
        missing.erase("totalShots");
        Json wrongType = detail;
        wrongType["userWon"] = "yes";
        Json realCount = detail;
        // A fraction where a count belongs makes the whole detail unreadable; it is not cut down
        // to 2.
        realCount["closestMarginShot"] = 2.5;
        Json badOpponent = detail;
        badOpponent["opponent"] = Json::array();
        Json badShots = detail;
        // The outer list is right but its entry is a number where a list of shots belongs, so the
        // check has to reach the inner level.
        badShots["userShotsBySeries"] = Json::array({ 3 });
        QTest::newRow("whole") << whole << true;
        QTest::newRow("optional keys missing") << QString::fromStdString(withoutOptional.dump()) << true;
        QTest::newRow("truncated") << whole.left(whole.size() / 2) << false;
        QTest::newRow("not JSON") << QStringLiteral("not json") << false;
        QTest::newRow("a list") << QStringLiteral("[1,2]") << false;
        QTest::newRow("required key missing") << QString::fromStdString(missing.dump()) << false;
        QTest::newRow("text for a flag") << QString::fromStdString(wrongType.dump()) << false;
        QTest::newRow("real for a count") << QString::fromStdString(realCount.dump()) << false;
        QTest::newRow("opponent not a map") << QString::fromStdString(badOpponent.dump()) << false;
        QTest::newRow("series not lists") << QString::fromStdString(badShots.dump()) << false;
    }
    void badDetailsReadAsNone()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        const auto back = mode_records::shadowMatchResultFromDetailJson(text);
        QCOMPARE(back.has_value(), reads);
        // Of the texts that read back, just the one without its optional keys lacks userName, so
        // the fallback values are checked for that row alone.
        if (back && !text.contains(QStringLiteral("userName"))) {
            QCOMPARE(back->userName, QStringLiteral("YOU"));
            QCOMPARE(back->eventType, training::EventType::airPistol10m);
            QVERIFY(!back->userShotsBySeries);
        }
    }

    void unknownEventNamesReadAsAirPistol()
    {
        QCOMPARE(
            mode_records::eventTypeByName(QStringLiteral("airRifle10m")), training::EventType::airRifle10m);
        // A name that is not known gives air pistol instead of an error, so a caller can't tell it
        // from a real air pistol race.
        QCOMPARE(
            mode_records::eventTypeByName(QStringLiteral("laserTag")), training::EventType::airPistol10m);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ShadowMatch)
#include "tst_shadow_match.moc"
