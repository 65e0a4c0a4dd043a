/*
 * Checks the functions that turn plain facts about the range into what the dashboard shows: grid
 * columns, header and title texts, app bar controls, menu entries, tooltips, clock and load gauge.
 * A slot ending in _data fills a table, and the slot with the same base name runs once per row of
 * it. The other slots call the functions directly, and several of them change one AppBarFacts step
 * by step, so their checks depend on the facts set earlier in the same slot. No widget is created;
 * inputs and results are values.
 */
#include "range/controller/competition_context.h"
#include "range/dashboard/dashboard_layout.h"
#include "range/dashboard/lane_card_model.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using tarvex::shell::RangeType;

// Test table columns hold their values as meta-types, so addColumn and QFETCH need this list type
// to be known there.
Q_DECLARE_METATYPE(QList<AppBarControl>)

namespace
{

using C = AppBarControl;

} // namespace

// The class carries Q_OBJECT inside a .cpp file, so its moc output has to be included after the
// definition, at the end of the file.
class tst_DashboardLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Covers both ways the column count is limited: by the window width when there are many lanes,
    // and by the lane count when there are few.
    void gridColumnsFollowWidthAndLaneCount_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lanes");
        QTest::addColumn<int>("columns");
        // Five lanes in 3 columns make a row of 3 and a row of 2, although the window has the
        // width for a single longer row.
        QTest::newRow("5 lanes at 1200 fill two rows") << 1200 << 5 << 3;
        QTest::newRow("40 lanes at 800") << 800 << 40 << 4;
        QTest::newRow("3 lanes at 2500") << 2500 << 3 << 2;
        // One lane could do with one column, but the lower limit of 2 holds here as well as in a
        // narrow window.
        QTest::newRow("1 lane keeps two columns") << 1200 << 1 << 2;
        QTest::newRow("narrow window clamps to 2") << 300 << 40 << 2;
        QTest::newRow("very wide clamps to 8") << 4000 << 256 << 8;
        // One more pixel lowers the count from 5 to 3, because 900 starts the next width class.
        // The column count therefore does not simply grow with the width.
        QTest::newRow("899 is narrow") << 899 << 40 << 5;
        QTest::newRow("900 is wide") << 900 << 40 << 3;
    }
    void gridColumnsFollowWidthAndLaneCount()
    {
        QFETCH(int, width);
        QFETCH(int, lanes);
        QFETCH(int, columns);
        QCOMPARE(laneGridColumns(width, lanes), columns);
    }

    // The label needs both a relay and an event. If either is missing the result is empty, not a
    // shortened label.
    void relayHeaderNamesTheRelayAndItsEventTitle_data()
    {
        QTest::addColumn<bool>("hasRelay");
        QTest::addColumn<bool>("hasEvent");
        QTest::addColumn<QString>("label");
        QTest::newRow("relay and event")
            << true << true << QStringLiteral("Relay 3 — M4 - Women's 10m Air Rifle 60 - Junior (NR)");
        QTest::newRow("no event") << true << false << QString();
        QTest::newRow("no relay") << false << true << QString();
    }
    void relayHeaderNamesTheRelayAndItsEventTitle()
    {
        QFETCH(bool, hasRelay);
        QFETCH(bool, hasEvent);
        QFETCH(QString, label);
        // The context is active in each row, so only the presence of the relay and of the event
        // decides the outcome.
        CompetitionContext context;
        context.active = true;
        if (hasRelay) {
            tarvex::competition::Relay relay;
            relay.relayNumber = 3;
            context.relay = relay;
        }
        if (hasEvent) {
            tarvex::competition::CompEvent event;
            // These fields supply the label's parts: the match number gives "M4", gender
            // "Women's", event type "10m Air Rifle 60", category "Junior" and rule set "(NR)".
            event.matchNumber = QStringLiteral("M4");
            event.eventType = tarvex::training::EventType::airRifle10m;
            event.gender = tarvex::competition::Gender::women;
            event.participantCategory = tarvex::competition::ParticipantCategory::junior;
            event.ruleSet = tarvex::competition::RuleSet::nr;
            context.event = event;
        }
        QCOMPARE(relayHeaderLabel(context), label);
    }

    // The limits belong to the upper class: 899 is still narrow and 900 is wide, 1499 is still
    // wide and 1500 is full.
    void widthClassesStartAt900And1500()
    {
        QCOMPARE(widthClassFor(899), WidthClass::narrow);
        QCOMPARE(widthClassFor(900), WidthClass::wide);
        QCOMPARE(widthClassFor(1499), WidthClass::wide);
        QCOMPARE(widthClassFor(1500), WidthClass::full);
    }

    // The widths 850, 1200 and 1600 stand for the three width classes. The lists are compared
    // element by element, so a control in the wrong place fails just like a missing one.
    void appBarControlsByWidthAndMode_data()
    {
        QTest::addColumn<bool>("competition");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<AppBarControl>>("controls");
        QTest::newRow("practice 850")
            << false << 850
            << QList<C> { C::identityChip, C::players, C::practiceFinals, C::academyHistory, C::scan,
                   C::laneDisplays, C::tvDisplays, C::opsButton, C::zeroReviews, C::more };
        // Compared with the narrow bar, the wide one gains the lane counters and the load gauge;
        // the rest keeps its order.
        QTest::newRow("practice 1200")
            << false << 1200
            << QList<C> { C::identityChip, C::players, C::practiceFinals, C::academyHistory, C::scan,
                   C::laneCounters, C::laneDisplays, C::tvDisplays, C::loadGauge, C::opsButton,
                   C::zeroReviews, C::more };
        // The full bar has no "more" button. The six controls it adds over the wide bar are the
        // ones the more menu holds in practice mode.
        QTest::newRow("practice 1600")
            << false << 1600
            << QList<C> { C::identityChip, C::players, C::squads, C::practiceFinals, C::academyHistory,
                   C::pastSessions, C::scan, C::laneCounters, C::laneDisplays, C::tvDisplays, C::loadGauge,
                   C::opsButton, C::opsBrowser, C::settings, C::firmwareUpdate, C::stressTest,
                   C::zeroReviews };
        // Competition mode drops practiceFinals and academyHistory and puts exitCompetition last.
        QTest::newRow("competition 850")
            << true << 850
            << QList<C> { C::identityChip, C::players, C::scan, C::laneDisplays, C::tvDisplays, C::opsButton,
                   C::zeroReviews, C::more, C::exitCompetition };
        QTest::newRow("competition 1200")
            << true << 1200
            << QList<C> { C::identityChip, C::players, C::scan, C::laneCounters, C::laneDisplays,
                   C::tvDisplays, C::loadGauge, C::opsButton, C::zeroReviews, C::more, C::exitCompetition };
        // Only opsBrowser and firmwareUpdate take the place of "more" here, which agrees with the
        // two menu items expected in competition mode further down.
        QTest::newRow("competition 1600")
            << true << 1600
            << QList<C> { C::identityChip, C::players, C::scan, C::laneCounters, C::laneDisplays,
                   C::tvDisplays, C::loadGauge, C::opsButton, C::opsBrowser, C::firmwareUpdate,
                   C::zeroReviews, C::exitCompetition };
    }
    void appBarControlsByWidthAndMode()
    {
        QFETCH(bool, competition);
        QFETCH(int, width);
        QFETCH(QList<AppBarControl>, controls);
        // The facts not set here keep their defaults, under which syncAllDisplays stays out of the
        // bar.
        AppBarFacts facts;
        facts.competition = competition;
        facts.width = widthClassFor(width);
        QCOMPARE(appBarControls(facts), controls);
    }

    // Readiness alone is not enough: the control appears once there is also a lane display to
    // sync.
    void syncAllShowsOnlyWithReadyDisplays()
    {
        AppBarFacts facts;
        facts.displaySyncReady = true;
        QVERIFY(!appBarControls(facts).contains(C::syncAllDisplays));
        facts.laneDisplayCount = 2;
        QVERIFY(appBarControls(facts).contains(C::syncAllDisplays));
    }

    void moreMenuHoldsTheHiddenControlsWithReasons()
    {
        AppBarFacts facts;
        facts.width = WidthClass::wide;
        facts.anySessionActive = true;
        const QList<MoreMenuItem> items = moreMenuItems(facts);
        QStringList values;
        for (const MoreMenuItem& item : items) {
            values.append(item.value);
        }
        // Fixes the menu order before the items are read by index. QCOMPARE leaves the slot on
        // failure, so the indexes 3 to 5 below are reached only when all six items exist.
        QCOMPARE(
            values, QStringList({ "squads", "past_sessions", "ops_browser", "settings", "ota", "stress" }));
        // Index 3 is "settings", 4 is "ota" and 5 is "stress". With a session active they carry a
        // reason on the second line or are disabled.
        QVERIFY(!items[3].enabled);
        QCOMPARE(items[3].secondLine, QStringLiteral("Stop all sessions to access"));
        QCOMPARE(items[4].secondLine, QStringLiteral("Stop sessions to update firmware"));
        QVERIFY(!items[5].enabled);

        // With no session active, the firmware item moves on to its next obstacle: no target is
        // connected, since anyTargetConnected was never set.
        facts.anySessionActive = false;
        facts.stressTestRunning = true;
        const QList<MoreMenuItem> running = moreMenuItems(facts);
        QCOMPARE(running[4].secondLine, QStringLiteral("Connect targets first"));
        QCOMPARE(running[5].label, QStringLiteral("Stress test (running)"));
        // A running stress test keeps its entry enabled, so the user can still get to it; the
        // label tells that it is running.
        QVERIFY(running[5].enabled);

        facts.competition = true;
        QCOMPARE(moreMenuItems(facts).size(), 2);
    }

    // Walks through the order in which reasons win, by taking away one obstacle at a time from the
    // same facts.
    void guardedTooltipsGiveTheReason()
    {
        AppBarFacts facts;
        // Both conditions hold at first. The running stress test wins over the active session for
        // the stress test button, while settings still name the session as the reason.
        facts.anySessionActive = true;
        facts.stressTestRunning = true;
        QCOMPARE(stressTestTooltip(facts), QStringLiteral("Stress test running — open panel"));
        QVERIFY(stressTestEnabled(facts));
        QCOMPARE(settingsTooltip(facts), QStringLiteral("Stop all sessions to access settings"));
        facts.stressTestRunning = false;
        QCOMPARE(stressTestTooltip(facts), QStringLiteral("Stop sessions to run stress test"));
        facts.anySessionActive = false;
        QCOMPARE(firmwareTooltip(facts), QStringLiteral("Connect targets first"));
        // With sessions stopped and a target connected no obstacle is left, so the tooltip falls
        // back to the plain name and the button is enabled.
        facts.anyTargetConnected = true;
        QCOMPARE(firmwareTooltip(facts), QStringLiteral("Firmware Update"));
        QVERIFY(firmwareEnabled(facts));
    }

    // Blanks around the word and upper case are accepted. A blank inside the word, a missing
    // letter or empty input is refused.
    void exitConfirmationIgnoresBlanksAndCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("blanks around") << " exit " << true;
        QTest::newRow("upper") << "EXIT" << true;
        QTest::newRow("short") << "EXI" << false;
        QTest::newRow("inner blank") << "EX IT" << false;
        QTest::newRow("empty") << "" << false;
    }
    void exitConfirmationIgnoresBlanksAndCase()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QCOMPARE(exitConfirmationMatches(typed), accepted);
    }

    void titlesNameTheRange()
    {
        QCOMPARE(dashboardTitle(false, RangeType::range10m), QStringLiteral("10M RANGE DASHBOARD"));
        QCOMPARE(dashboardTitle(false, RangeType::range50m), QStringLiteral("50M RANGE DASHBOARD"));
        // In competition mode the range type has no effect on the title: a 25 m range is not
        // mentioned.
        QCOMPARE(dashboardTitle(true, RangeType::range25m), QStringLiteral("COMPETITION DASHBOARD"));
    }

    // The text depends on the remaining time alone; the colour also needs the expired flag.
    void relayClockTextAndColour_data()
    {
        QTest::addColumn<qint64>("remainingMs");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        const QColor white(Qt::white);
        const QColor orange(0xFF, 0x6B, 0x35);
        const QColor red(0xF8, 0x51, 0x49);
        // Minutes are not carried over into hours: 75 * 60000 ms shows as 75:00.
        QTest::newRow("75 min") << qint64(75 * 60000) << false << "75:00" << white;
        QTest::newRow("5:00") << qint64(300000) << false << "05:00" << white;
        // 299000 ms is 4 whole minutes and 59 seconds. Five minutes exactly is still white, one
        // second less is orange.
        QTest::newRow("4:59") << qint64(299000) << false << "04:59" << orange;
        QTest::newRow("4:05") << qint64(245000) << false << "04:05" << orange;
        QTest::newRow("0:59") << qint64(59000) << false << "00:59" << red;
        // Zero remaining time without the flag is white, not red like 0:59, so red at zero has to
        // come from the expired flag.
        QTest::newRow("0:00 not expired") << qint64(0) << false << "00:00" << white;
        QTest::newRow("expired") << qint64(0) << true << "00:00" << red;
    }
    void relayClockTextAndColour()
    {
        QFETCH(qint64, remainingMs);
        QFETCH(bool, expired);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(relayClockText(remainingMs), text);
        QCOMPARE(relayClockColour(remainingMs, expired), colour);
    }

    // The levels start at their limits: 160 is already high and 159 is not. Against the 200 shown
    // in the gauge text, 160 is 80 % and 190 is 95 %.
    void loadGaugeLevels()
    {
        QCOMPARE(loadLevel(190), LoadLevel::critical);
        QCOMPARE(loadLevel(160), LoadLevel::high);
        QCOMPARE(loadLevel(159), LoadLevel::normal);
        QCOMPARE(loadGaugeText(8), QStringLiteral("Server Load: 8 / 200"));
        QCOMPARE(loadGaugeTooltip(8, 1, 2), QStringLiteral("Targets: 8 · TVs: 1 · Lane Displays: 2"));
        // The count changes the noun and the verb together: "1 lane has" but "3 lanes have".
        QCOMPARE(missingPrimaryTitle(1), QStringLiteral("1 lane has no Primary Lane Display"));
        QCOMPARE(missingPrimaryTitle(3), QStringLiteral("3 lanes have no Primary Lane Display"));
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_DashboardLayout)
#include "tst_dashboard_layout.moc"
