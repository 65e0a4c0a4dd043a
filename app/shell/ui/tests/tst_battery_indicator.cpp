/*
 * Checks the battery chip against a scripted battery and time that is moved by hand. A test queues
 * the levels, builds the indicator, which reads the first one at once, and then advances the
 * ticker by kPollMs for each further reading. The levels therefore have to be queued before
 * makeIndicator() is called. Warnings are recorded as text in the order they fire, so a test can
 * compare the whole sequence.
 */
#include "shell/tests/fake_battery_service.h"
#include "shell/ui/battery_indicator.h"
#include "shell/ui/manual_ticker.h"
#include "tests/support/test_home.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;
using tarvex::shell::test::FakeBatteryService;

// Makes the enum usable as a test data column. The macro has to stand outside any namespace, with
// the type's full name.
Q_DECLARE_METATYPE(tarvex::shell::BatteryIcon)

class tst_BatteryIndicator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void warningsOnTicks_data();
    void warningsOnTicks();
    void firstReadingIsShownButNotChecked();
    void failedReadingsKeepTheChip();
    void followsChargingState();
    void iconAndColourByLevel_data();
    void iconAndColourByLevel();
    void removalCancelsPollAndSubscription();

private:
    BatteryIndicator* makeIndicator();

    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<ManualTicker> m_ticker;
    std::unique_ptr<FakeBatteryService> m_battery;
    std::unique_ptr<BatteryIndicator> m_indicator;
    // Thresholds of the warnings fired so far, oldest first; init() empties it for each slot.
    QStringList m_warnings;
};

void tst_BatteryIndicator::init()
{
    m_home = std::make_unique<tarvex::test::TestHome>();
    m_ticker = std::make_unique<ManualTicker>(nullptr, 1000);
    m_battery = std::make_unique<FakeBatteryService>();
    m_warnings.clear();
}

void tst_BatteryIndicator::cleanup()
{
    // The indicator is destroyed first because it was given plain pointers to the battery and the
    // ticker and has a poll and a subscription to cancel on them.
    m_indicator.reset();
    m_battery.reset();
    m_ticker.reset();
    m_home.reset();
}

// The callbacks are given in the order 20, 10, 5, and each records its own threshold. m_indicator
// keeps ownership, so the returned pointer is valid until cleanup or the next call.
BatteryIndicator* tst_BatteryIndicator::makeIndicator()
{
    BatteryIndicator::Warnings warnings {
        [this] { m_warnings << QStringLiteral("20"); },
        [this] { m_warnings << QStringLiteral("10"); },
        [this] { m_warnings << QStringLiteral("5"); },
    };
    m_indicator = std::make_unique<BatteryIndicator>(m_battery.get(), warnings, m_ticker.get());
    return m_indicator.get();
}

void tst_BatteryIndicator::warningsOnTicks_data()
{
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("falling") << QList<int> { 30, 19, 19, 9, 4 } << QStringList { "20", "10", "5" };
    // A level of 4 is below all three limits, but a tick fires one warning at most, the most
    // urgent first: 5, then 10, then 20, and nothing on the fourth tick.
    QTest::newRow("first tick already at 4") << QList<int> { 4, 4, 4, 4 } << QStringList { "5", "10", "20" };
    // Rising to 25 is not enough to let the 20 warning fire again, so the second 19 stays silent;
    // the next row shows that 26 is.
    QTest::newRow("25 does not re-arm") << QList<int> { 19, 25, 19 } << QStringList { "20" };
    QTest::newRow("26 re-arms all three")
        << QList<int> { 19, 9, 26, 19, 9 } << QStringList { "20", "10", "20", "10" };
    // The limits are inclusive: 20, 10 and 5 fire, while 21, 11 and 6 add nothing.
    QTest::newRow("exact thresholds")
        << QList<int> { 21, 20, 11, 10, 6, 5 } << QStringList { "20", "10", "5" };
}

void tst_BatteryIndicator::warningsOnTicks()
{
    QFETCH(QList<int>, ticks);
    QFETCH(QStringList, warnings);
    // The reading taken during construction; the ticks start with the level after it.
    m_battery->queueLevels({ 80 });
    for (int level : ticks) {
        m_battery->queueLevels({ level });
    }
    BatteryIndicator* indicator = makeIndicator();
    QCOMPARE(indicator->level(), 80);
    for (int level : ticks) {
        m_ticker->advance(BatteryIndicator::kPollMs);
        QCOMPARE(indicator->level(), level);
    }
    QCOMPARE(m_warnings, warnings);
}

void tst_BatteryIndicator::firstReadingIsShownButNotChecked()
{
    m_battery->queueLevels({ 4 });
    BatteryIndicator* indicator = makeIndicator();
    QCOMPARE(indicator->level(), 4);
    QCOMPARE(indicator->text(), QStringLiteral("4%"));
    QVERIFY(m_warnings.isEmpty());
    // Stops 1000 ms before the first poll, so the next step lands exactly on it and the warning
    // can be tied to that poll.
    m_ticker->advance(BatteryIndicator::kPollMs - 1000);
    QVERIFY(m_warnings.isEmpty());
    m_ticker->advance(1000);
    QCOMPARE(m_warnings, QStringList { "5" });
}

void tst_BatteryIndicator::failedReadingsKeepTheChip()
{
    // No battery at all: 100 % and the unknown state.
    m_battery->queueLevels({ std::nullopt, 42, std::nullopt });
    // Construction uses up the first, failed reading, so the defaults are what shows.
    BatteryIndicator* indicator = makeIndicator();
    QCOMPARE(indicator->level(), 100);
    QCOMPARE(indicator->chargingState(), BatteryState::unknown);
    QCOMPARE(indicator->toolTip(), QStringLiteral("Battery: 100%"));
    m_ticker->advance(BatteryIndicator::kPollMs);
    QCOMPARE(indicator->level(), 42);
    // This reading fails too, and the last good level has to stay rather than fall back to 100.
    m_ticker->advance(BatteryIndicator::kPollMs);
    QCOMPARE(indicator->level(), 42);
    // One read at construction and one for each poll: a failed reading does not end the polling.
    QCOMPARE(m_battery->levelReads, 3);
}

void tst_BatteryIndicator::followsChargingState()
{
    m_battery->queueLevels({ 64 });
    m_battery->setState(BatteryState::discharging);
    BatteryIndicator* indicator = makeIndicator();
    QCOMPARE(indicator->chargingState(), BatteryState::discharging);
    QCOMPARE(m_battery->stateWatches(), 1);
    // No time passes here, so the change has to arrive through the subscription and not through a
    // poll.
    m_battery->setState(BatteryState::charging);
    QVERIFY(indicator->isCharging());
    QCOMPARE(indicator->toolTip(), QStringLiteral("Battery: 64% (Charging)"));
    // Full is not charging, so the suffix has to disappear again.
    m_battery->setState(BatteryState::full);
    QCOMPARE(indicator->toolTip(), QStringLiteral("Battery: 64%"));
}

void tst_BatteryIndicator::iconAndColourByLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<BatteryState>("state");
    QTest::addColumn<BatteryIcon>("icon");
    QTest::addColumn<QColor>("colour");
    const QColor red(0xF4, 0x43, 0x36);
    const QColor orange(0xFF, 0x98, 0x00);
    const QColor green(0x4C, 0xAF, 0x50);
    const QColor blue(0x21, 0x96, 0xF3);
    const auto off = BatteryState::discharging;
    QTest::newRow("9") << 9 << off << BatteryIcon::empty << red;
    QTest::newRow("10") << 10 << off << BatteryIcon::oneBar << red;
    QTest::newRow("20") << 20 << off << BatteryIcon::twoBars << red;
    // Colour and icon have separate limits: from 20 to 21 the colour turns orange while the icon
    // keeps two bars. From 50 to 51 it likewise turns green with the bars unchanged.
    QTest::newRow("21") << 21 << off << BatteryIcon::twoBars << orange;
    QTest::newRow("50") << 50 << off << BatteryIcon::fiveBars << orange;
    QTest::newRow("51") << 51 << off << BatteryIcon::fiveBars << green;
    QTest::newRow("89") << 89 << off << BatteryIcon::sixBars << green;
    QTest::newRow("90") << 90 << off << BatteryIcon::full << green;
    // Charging overrides the level, which would otherwise give an empty red icon at 5.
    QTest::newRow("charging at 5") << 5 << BatteryState::charging << BatteryIcon::chargingFull << blue;
    QTest::newRow("full state at 100") << 100 << BatteryState::full << BatteryIcon::full << green;
}

void tst_BatteryIndicator::iconAndColourByLevel()
{
    QFETCH(int, level);
    QFETCH(BatteryState, state);
    QFETCH(BatteryIcon, icon);
    QFETCH(QColor, colour);
    QCOMPARE(BatteryIndicator::iconFor(level, state), icon);
    QCOMPARE(BatteryIndicator::iconColourFor(level, state), colour);
}

void tst_BatteryIndicator::removalCancelsPollAndSubscription()
{
    m_battery->queueLevels({ 30, 19 });
    makeIndicator();
    QCOMPARE(m_ticker->pendingCalls(), 1);
    m_indicator.reset();
    QCOMPARE(m_battery->stateWatches(), 0);
    // The queued 19 would be read now and raise the 20 warning if the poll had survived its
    // indicator.
    m_ticker->advance(BatteryIndicator::kPollMs);
    QCOMPARE(m_battery->levelReads, 1);
    QVERIFY(m_warnings.isEmpty());
    // Nothing is compared afterwards; the change only must not reach the destroyed indicator.
    m_battery->setState(BatteryState::charging);
}

TARVEX_TEST_MAIN(tst_BatteryIndicator)
#include "tst_battery_indicator.moc"
