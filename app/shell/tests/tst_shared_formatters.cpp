/*
 * Checks the text made for durations, scores and counts, the test for action key presses, and the
 * source tag on console log lines. All but the log test are driven by tables: the function ending
 * in _data fills the rows and its namesake runs once per row. The column names must match the
 * variables named in QFETCH.
 */
#include "shell/action_keys.h"
#include "shell/console_log.h"
#include "shell/shared_formatters.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QKeyEvent>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;
using namespace std::chrono_literals;

class tst_SharedFormatters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void durations_data();
    void durations();
    void scoreLabels_data();
    void scoreLabels();
    void countsOfTotals_data();
    void countsOfTotals();
    void actionKeyPresses_data();
    void actionKeyPresses();
    void consoleLogUsesSourceName();

private:
    tarvex::test::TestHome m_home;
};

void tst_SharedFormatters::durations_data()
{
    // Values are raw microseconds. For example, 3'725'000'000 is 3725 s, which is 3600 + 120 + 5
    // and so gives 1h 2m 5s.
    QTest::addColumn<qint64>("micros");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("0h 0m 0s");
    QTest::newRow("59 s") << qint64(59'000'000) << QStringLiteral("0h 0m 59s");
    QTest::newRow("3725 s") << qint64(3'725'000'000) << QStringLiteral("1h 2m 5s");
    QTest::newRow("90 min") << qint64(std::chrono::microseconds(90min).count())
                            << QStringLiteral("1h 30m 0s");
    // Hours run on past 24 instead of turning into days.
    QTest::newRow("25 h") << qint64(std::chrono::microseconds(25h).count()) << QStringLiteral("25h 0m 0s");
    // This is one microsecond short of 62 s. Cutting off the fraction leaves 61 s, or 1m 1s, where
    // rounding would show 1m 2s.
    QTest::newRow("fractions are dropped") << qint64(61'999'999) << QStringLiteral("0h 1m 1s");
}

void tst_SharedFormatters::durations()
{
    QFETCH(qint64, micros);
    QFETCH(QString, text);
    QCOMPARE(formatDurationHms(std::chrono::microseconds(micros)), text);
}

void tst_SharedFormatters::scoreLabels_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<bool>("decimalOnly");
    QTest::addColumn<double>("decimal");
    QTest::addColumn<QString>("text");
    QTest::newRow("both") << 10 << false << 10.4 << QStringLiteral("10 (10.4)");
    // 9.96 becomes 10.0 at one decimal place. The whole score of 9 is left out here, so the text
    // may show a higher number than the score passed in.
    QTest::newRow("decimal only rounds") << 9 << true << 9.96 << QStringLiteral("10.0");
    // A decimal score of zero is still printed in the brackets, not dropped.
    QTest::newRow("no decimal score") << 8 << false << 0.0 << QStringLiteral("8 (0.0)");
}

void tst_SharedFormatters::scoreLabels()
{
    QFETCH(int, score);
    QFETCH(bool, decimalOnly);
    QFETCH(double, decimal);
    QFETCH(QString, text);
    QCOMPARE(formatScoreLabel(score, decimalOnly, decimal), text);
}

void tst_SharedFormatters::countsOfTotals_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("match") << 60 << 40 << QStringLiteral("40/60");
    // This row and the next fix the border: 998 is still shown as a total, while from 999 upwards
    // only the count appears.
    QTest::newRow("last planned total") << 998 << 3 << QStringLiteral("3/998");
    QTest::newRow("open-ended") << 999 << 987 << QStringLiteral("987");
    QTest::newRow("beyond") << 1200 << 5 << QStringLiteral("5");
}

void tst_SharedFormatters::countsOfTotals()
{
    QFETCH(int, total);
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(formatCountOfTotal(total, count), text);
}

void tst_SharedFormatters::actionKeyPresses_data()
{
    // Event type and key travel as ints, so the rows convert the enum values and the test casts
    // the type back when it builds the event.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<bool>("action");
    const int down = QEvent::KeyPress;
    const int up = QEvent::KeyRelease;
    QTest::newRow("Space down") << down << int(Qt::Key_Space) << false << true;
    // Holding a key sends further KeyPress events marked as auto-repeat. They are refused, so one
    // long press acts once.
    QTest::newRow("Space held") << down << int(Qt::Key_Space) << true << false;
    QTest::newRow("Space up") << up << int(Qt::Key_Space) << false << false;
    QTest::newRow("Enter") << down << int(Qt::Key_Return) << false << true;
    QTest::newRow("keypad Enter") << down << int(Qt::Key_Enter) << false << true;
    QTest::newRow("Page Down") << down << int(Qt::Key_PageDown) << false << true;
    QTest::newRow("Arrow Up") << down << int(Qt::Key_Up) << false << true;
    QTest::newRow("Volume Down") << down << int(Qt::Key_VolumeDown) << false << true;
    QTest::newRow("Play/Pause") << down << int(Qt::Key_MediaTogglePlayPause) << false << true;
    QTest::newRow("Select") << down << int(Qt::Key_Select) << false << true;
    // Arrow keys are not accepted as a group: Up counts as an action key, Left does not.
    QTest::newRow("Arrow Left") << down << int(Qt::Key_Left) << false << false;
    QTest::newRow("letter") << down << int(Qt::Key_A) << false << false;
}

void tst_SharedFormatters::actionKeyPresses()
{
    QFETCH(int, type);
    QFETCH(int, key);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, action);
    const QKeyEvent event(QEvent::Type(type), key, Qt::NoModifier, QString(), autoRepeat);
    QCOMPARE(isActionKeyDown(event), action);
    // The rows accept eight different keys, so the total of 11 also catches a key added to or
    // removed from the set without a row here. A change to the set needs a new number.
    QCOMPARE(actionKeys().size(), 11);
}

void tst_SharedFormatters::consoleLogUsesSourceName()
{
    // The capture has to exist before the first log call for that line to be collected.
    tarvex::test::LogCapture log;
    appLogToConsole(QStringLiteral("stage 2 reached"));
    appLogToConsole(QStringLiteral("streak 4"), QStringLiteral("CatchMe"));
    // Comparing the whole list also fails on an extra line or a changed order.
    QCOMPARE(log.lines(),
        QStringList({ QStringLiteral("[AppLogger] stage 2 reached"), QStringLiteral("[CatchMe] streak 4") }));
}

TARVEX_TEST_MAIN(tst_SharedFormatters)
#include "tst_shared_formatters.moc"
