/*
 * Checks the mode tables of the training module: the labels and keys of each listed mode, the shot
 * counts and durations a lane session starts with, and the entries of the Academy launcher. Two
 * tests are driven by rows from their `_data` partner, which Qt Test runs first. The launcher test
 * links the tables by sending keys back through `matchModeForSoloModeKey`, so a key changed in one
 * table but not the other fails here.
 */
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/match_mode_titles.h"
#include "training/solo_mode_rules.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::training;

class tst_SoloModeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs one mode with its labels, its two classification flags and its solo mode key.
    // Finals-type rows also set the match flag, while the two plain match modes set only the match
    // flag.
    void namesEveryMode_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<QString>("longLabel");
        QTest::addColumn<QString>("laneSpoken");
        QTest::addColumn<QString>("desktopSpoken");
        QTest::addColumn<bool>("finalsType");
        QTest::addColumn<bool>("matchType");
        QTest::addColumn<QString>("key");
        // Qt Test checks streamed values against the declared columns, so this order has to follow
        // the addColumn calls above. A new column needs a change in both places and in the slot
        // that fetches it.
        const auto row = [](const char* name, MatchMode mode, const char* title, const char* lane,
                             const char* desktop, bool finals, bool match, const char* key) {
            QTest::newRow(name) << mode << QString::fromUtf8(title) << QString::fromUtf8(lane)
                                << QString::fromUtf8(desktop) << finals << match << QString::fromUtf8(key);
        };
        row("practice", MatchMode::practice, "Practice", "Practice", "Practice", false, false, "");
        row("match60", MatchMode::match60, "60 Shot Match", "Match 60", "Match 60", false, true, "");
        row("match40", MatchMode::match40, "40 Shot Match", "Match 40", "Match 40", false, true, "");
        // Unlike the match modes above, plain finals has a solo mode key, so it also goes through
        // the reverse lookup.
        row("finals", MatchMode::finals, "Finals", "Finals", "Finals", true, true, "solo_finals");
        row("txAcademy", MatchMode::txAcademy, "Tarvex Academy", "VE Divodavodo", "VE Divodavodo", false,
            false, "solo_tx_trainer");
        // The desktop names catchMe by its own label, not the Academy's.
        row("catchMe", MatchMode::catchMe, "Zirav Ov If You Can", "Zirav Ov", "Zirav Ov", false, false,
            "solo_catch_me");
        row("txSpread", MatchMode::txSpread, "DI Vedevu", "DI Vedevu", "DI Vedevu", false, false,
            "solo_tx_spread");
        row("shadowMatch", MatchMode::shadowMatch, "Vidovu Rizod", "Vidovu Rizod", "Vidovu Rizod", false,
            false, "solo_shadow_match");
        row("championshipSim", MatchMode::championshipSim, "Championship Sim", "Championship Sim",
            "Championship Sim", false, false, "solo_champ_sim");
        // This mode sets both flags just as plain finals does, although it is started from the
        // launcher; the key does not decide the classification.
        row("txFinalsComp", MatchMode::txFinalsComp, "TX Finals", "TX Finals", "TX Finals", true, true,
            "solo_tx_finals");
        row("rankMe", MatchMode::rankMe, "Zive Da", "Zive Da", "Zive Da", false, false, "solo_rank_me");
        row("shadowFinals", MatchMode::shadowFinals, "Rizuro Vorize", "Rizuro Vorize", "Rizuro Vorize", true,
            true, "solo_shadow_finals");
    }
    void namesEveryMode()
    {
        QFETCH(MatchMode, mode);
        QFETCH(QString, longLabel);
        QFETCH(QString, laneSpoken);
        QFETCH(QString, desktopSpoken);
        QFETCH(bool, finalsType);
        QFETCH(bool, matchType);
        QFETCH(QString, key);
        QCOMPARE(matchModeLongLabel(mode), longLabel);
        QCOMPARE(matchModeTitle(mode), longLabel);
        // Both spoken columns are compared with the same function, so a row can pass only if its
        // lane and desktop labels are equal.
        QCOMPARE(matchModeShortLabel(mode), laneSpoken);
        QCOMPARE(matchModeShortLabel(mode), desktopSpoken);
        QCOMPARE(isFinalsTypeMode(mode), finalsType);
        QCOMPARE(isMatchTypeMode(mode), matchType);
        const std::optional<QString> modeKey = soloModeKeyFor(mode);
        // A mode without a key yields an empty optional, replaced by a default QString so that one
        // comparison covers both cases.
        QCOMPARE(modeKey.value_or(QString()), key);
        if (modeKey) {
            // The round trip proves that the key leads back to the same mode, which two modes
            // sharing a key would break.
            QCOMPARE(matchModeForSoloModeKey(*modeKey), std::optional<MatchMode>(mode));
        }
    }

    // The rows vary mode and event together, because the series length depends on both while the
    // durations follow the mode.
    void givesLaneSessionDefaults_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<EventType>("event");
        QTest::addColumn<int>("totalShots");
        QTest::addColumn<int>("shotsPerSeries");
        QTest::addColumn<int>("matchSeconds");
        QTest::addColumn<int>("sightingSeconds");
        // 86400 seconds is 24 hours, and 999 shots is the practice limit with the usual series of
        // 10.
        QTest::newRow("practice, a day without sighting")
            << MatchMode::practice << EventType::airRifle10m << 999 << 10 << 86400 << 0;
        // The 25 m event cuts the series to 5, so 60 shots make 12 series; the 10 m row below gets
        // 6 series of 10 from the same mode.
        QTest::newRow("match60 on a 25 m event")
            << MatchMode::match60 << EventType::rapidFire25m << 60 << 5 << 4500 << 900;
        QTest::newRow("match60 on a 10 m event")
            << MatchMode::match60 << EventType::airPistol10m << 60 << 10 << 4500 << 900;
        QTest::newRow("match40 on a 50 m event")
            << MatchMode::match40 << EventType::rifle3P50m << 40 << 10 << 3000 << 900;
        // Finals use series of 5 even on a 10 m event. 24 shots are not a multiple of 5: four full
        // series leave 4 shots over.
        QTest::newRow("finals on a 10 m event")
            << MatchMode::finals << EventType::airRifle10m << 24 << 5 << 3000 << 300;
        QTest::newRow("tx finals on a 25 m event")
            << MatchMode::txFinalsComp << EventType::sportsPistol25m << 24 << 5 << 3000 << 300;
        QTest::newRow("shadow finals on a 50 m event")
            << MatchMode::shadowFinals << EventType::freePistol50m << 24 << 5 << 3000 << 300;
        // An Academy mode that is neither match nor finals type gets the same numbers as match60
        // on a 25 m event.
        QTest::newRow("an academy mode on a 25 m event")
            << MatchMode::rankMe << EventType::centreFire25m << 60 << 5 << 4500 << 900;
    }
    void givesLaneSessionDefaults()
    {
        QFETCH(MatchMode, mode);
        QFETCH(EventType, event);
        QFETCH(int, totalShots);
        QFETCH(int, shotsPerSeries);
        QFETCH(int, matchSeconds);
        QFETCH(int, sightingSeconds);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments. The last member is expected to be 0 in all rows.
        QCOMPARE(laneSessionDefaults(mode, event),
            (LaneSessionDefaults { totalShots, shotsPerSeries, matchSeconds, sightingSeconds, 0 }));
        // This function takes no event, so rows that share a mode must also share their durations,
        // as the two match60 rows do.
        QCOMPARE(standaloneFormatDefaults(mode), (ModeDurations { matchSeconds, sightingSeconds, 0 }));
    }

    void listsTheLauncherKeys()
    {
        QStringList keys;
        for (const AcademyLauncherEntry& entry : academyLauncherEntries()) {
            keys << entry.key;
            // Every launcher key starts a mode with its own lane adapter.
            QCOMPARE(matchModeForSoloModeKey(entry.soloModeKey), std::optional<MatchMode>(entry.mode));
        }
        // The list comparison is sensitive to order, so moving a launcher entry fails the test
        // just as adding or removing one does.
        QCOMPARE(keys,
            QStringList({ "challenger", "spread", "catchMe", "shadowMatch", "shadowFinals", "championshipSim",
                "rankMe", "txFinals" }));
        const std::optional<AcademyLauncherEntry> spread = academyLauncherEntry(QStringLiteral("spread"));
        // QVERIFY leaves the test function on failure, so the dereferences below run only when an
        // entry was found.
        QVERIFY(spread);
        QCOMPARE(spread->mode, MatchMode::txSpread);
        QCOMPARE(spread->soloModeKey, QStringLiteral("solo_tx_spread"));
        QCOMPARE(spread->choice, LauncherChoice::stage);
        QCOMPARE(academyLauncherEntry(QStringLiteral("txFinals"))->choice, LauncherChoice::historicalFinal);
        // Launcher keys and solo mode keys are separate sets: "spread" finds the entry, its solo
        // key "solo_tx_spread" does not, and a launcher key is no valid input for the mode lookup
        // either.
        QVERIFY(!academyLauncherEntry(QStringLiteral("solo_tx_spread")));
        QVERIFY(!matchModeForSoloModeKey(QStringLiteral("challenger")));
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it for the
// Q_OBJECT parts to be defined.
TARVEX_TEST_GUILESS_MAIN(tst_SoloModeRules)
#include "tst_solo_mode_rules.moc"
