/*
 * Feeds target replies as JSON text to ShotReportParser and checks the shot that comes out
 * together with the messages logged on the way. Table rows run through parseCurrent for the flat
 * reply form and parseLegacy for the form nested under "shot", each with a context made by
 * contextOf. Further tests cover the count of corrupt reports, which the parser keeps between
 * calls and which triggers the reset steps, and the lines that reach the application log. The last
 * test goes through ConnectionHandler to check that a calibration sink is called before the
 * owner's shot callback.
 */
#include "link_recorder.h"

#include "platform/app_logger.h"
#include "target/connection_handler.h"
#include "target/device_detection.h"
#include "target/reply_parser.h"
#include "target/shot_report_parser.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QTest>

#include <cmath>
#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::Json;
using tarvex::training::EventType;
using tarvex::training::Shot;
using tarvex::training::ShotType;
using tarvex::training::TargetType;

namespace
{

// Marks a context value that is to be left unset. The table columns are plain ints and cannot hold
// an empty optional, so contextOf compares against this number and skips the field.
constexpr int kNone = -1;
// A device record without a MODEL number.
constexpr int kLegacyDevice = 0;

// Turns a row's three ints into the context the parser reads. With kNone as deviceModel the device
// stays unset, as before the first ECHO answer; with kLegacyDevice there is a device whose echo
// lacks MODEL. The two must stay distinct, since a 25 m event is refused with a different message
// in each case.
ShotContext contextOf(int event, int targetType, int deviceModel)
{
    ShotContext context;
    if (event != kNone) {
        context.event = static_cast<EventType>(event);
    }
    if (targetType != kNone) {
        context.targetType = static_cast<TargetType>(targetType);
    }
    if (deviceModel != kNone) {
        Json echo = Json { { "ECHO", 1 } };
        if (deviceModel != kLegacyDevice) {
            echo["MODEL"] = deviceModel;
        }
        context.device
            = std::make_shared<const DeviceInfo>(DeviceInfo::fromEcho(echo, QStringLiteral("127.0.0.1")));
    }
    return context;
}

// True when every expected line appears, in this order.
bool containsInOrder(const QStringList& lines, const QStringList& expected)
{
    // The search goes on after the previous hit, so a line expected twice has to be logged twice.
    // Other lines may stand between the hits, and an empty expectation is true at once.
    qsizetype from = 0;
    for (const QString& line : expected) {
        const qsizetype at = lines.indexOf(line, from);
        if (at < 0) {
            return false;
        }
        from = at + 1;
    }
    return true;
}

QString shotJson(const char* text)
{
    return QString::fromUtf8(text);
}

// Plain ints, because the event and targetType columns also have to carry kNone; contextOf casts
// them back to the enums.
const int AP = static_cast<int>(EventType::airPistol10m);
const int RF = static_cast<int>(EventType::rapidFire25m);
const int tAP = static_cast<int>(TargetType::airPistol);
const int tAR = static_cast<int>(TargetType::airRifle);

} // namespace

class tst_ShotReport : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

private Q_SLOTS:
    // Qt Test calls init and cleanup around every test function and every data row, so each row
    // gets a TestHome of its own and inherits nothing from the row before.
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    // In a row without a shot the expected score, flags and position are placeholders: the test
    // returns once it has seen that no shot came out, and does not compare them.
    void readsTheCurrentReplyForm_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("targetType");
        QTest::addColumn<int>("deviceModel");
        QTest::addColumn<bool>("isShot");
        QTest::addColumn<int>("score");
        QTest::addColumn<double>("decimalScore");
        QTest::addColumn<bool>("innerTen");
        QTest::addColumn<bool>("miss");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // The whole message log of the report, or, with "...", lines that appear in this order.
        QTest::addColumn<QStringList>("lines");

        // The recorded y has the opposite sign of the one sent, here -0.8 becoming 0.8, while the
        // PROCESSING line shows the raw values. The distance is the root of 1.44 + 0.64 = 2.08,
        // printed as 1.44.
        QTest::newRow("scored report used as sent")
            << shotJson(R"({"x":1.2,"y":-0.8,"score":10,"decimalScore":10.4,"isInnerTen":false})") << AP << tAP
            << kNone << true << 10 << 10.4 << false << false << 1.2 << 0.8
            << QStringList { ">> PROCESSING SHOT: x=1.2, y=-0.8",
                   ">> SHOT DETECTED: Score=10.4 | x=1.2, y=0.8 | distance=1.44" };
        // The shot holds the rounded position, not the sent one: 1.2345 becomes 1.23, and
        // -0.8000000001 becomes 0.8 after the sign change.
        QTest::newRow("position kept to a hundredth of a millimetre")
            << shotJson(R"({"x":1.2345,"y":-0.8000000001,"score":10,"decimalScore":10.4,"isInnerTen":false})")
            << AP << tAP << kNone << true << 10 << 10.4 << false << false << 1.23 << 0.8
            << QStringList { "...", ">> SHOT DETECTED: Score=10.4 | x=1.23, y=0.8 | distance=1.47" };
        // With neither score nor decimalScore sent, the parser scores the position itself, and 8
        // mm from the centre of the pistol face gives exactly 10.0.
        QTest::newRow("unscored air pistol at 8 mm")
            << shotJson(R"({"x":8.0,"y":0.0})") << AP << tAP << kNone << true << 10 << 10.0 << false << false << 8.0
            << 0.0
            << QStringList { ">> PROCESSING SHOT: x=8.0, y=0.0",
                   ">> SHOT DETECTED: Score=10.0 | x=8.0, y=0.0 | distance=8.00" };
        // Integers in the reply are logged as sent (y=4), but the shot line prints doubles
        // (y=-4.0). The star after 10.5 marks an inner ten, which the row at 8 mm does not get.
        QTest::newRow("unscored air pistol at 4 mm")
            << shotJson(R"({"x":0,"y":4})") << AP << tAP << kNone << true << 10 << 10.5 << true << false << 0.0
            << -4.0
            << QStringList { ">> PROCESSING SHOT: x=0, y=4",
                   ">> SHOT DETECTED: Score=10.5* | x=0.0, y=-4.0 | distance=4.00" };
        // A position of (0,0) alone is accepted as a perfect hit with 10.9 and gets a note in the
        // log. The next row adds an error key to the same position, and that is enough to have the
        // report rejected.
        QTest::newRow("zero point is a centre shot")
            << shotJson(R"({"x":0,"y":0})") << AP << tAP << kNone << true << 10 << 10.9 << true << false << 0.0
            << 0.0
            << QStringList { ">> PROCESSING SHOT: x=0, y=0", ">> NOTE: Valid center shot detected (0,0)",
                   ">> SHOT DETECTED: Score=10.9* | x=0.0, y=0.0 | distance=0.00" };
        QTest::newRow("zero point with an error flag is filtered")
            << shotJson(R"({"x":0,"y":0,"error":"E1"})") << AP << tAP << kNone << false << 0 << 0.0 << false << false
            << 0.0 << 0.0
            << QStringList { ">> PROCESSING SHOT: x=0, y=0",
                   ">> WARNING: (0,0) coordinates with explicit error flag",
                   ">> FILTERED: Invalid shot data detected with invalid coordinates" };
        // The miss overrides the scores that came along, so 7 and 7.5 end as 0, yet the position
        // is kept and y is still flipped. The sides 30 and 40 give the distance 50.00.
        QTest::newRow("a miss drops the sent score")
            << shotJson(R"({"x":30.0,"y":40.0,"miss":1,"score":7,"decimalScore":7.5})") << AP << tAP << kNone << true
            << 0 << 0.0 << false << true << 30.0 << -40.0
            << QStringList { ">> PROCESSING SHOT: x=30.0, y=40.0", ">> MISS SHOT DETECTED: miss=1 -> Score=0",
                   ">> SHOT DETECTED: Score=0.0 | x=30.0, y=-40.0 | distance=50.00" };
        QTest::newRow("miss at the zero point")
            << shotJson(R"({"x":0,"y":0,"miss":1})") << AP << tAP << kNone << true << 0 << 0.0 << false << true
            << 0.0 << 0.0 << QStringList { "...", ">> MISS SHOT: (0,0) coordinates due to miss condition" };
        // In this reply form the boolean true does not count as a miss, and the shot is scored
        // 10.0 from its position. The older form takes the same value as a miss, so one miss test
        // cannot serve both forms.
        QTest::newRow("miss true is not a miss")
            << shotJson(R"({"x":8.0,"y":0.0,"miss":true})") << AP << tAP << kNone << true << 10 << 10.0 << false
            << false << 8.0 << 0.0 << QStringList { "..." };
        // Read as 0 it would be recorded as a shot at the centre: a damaged report records nothing.
        QTest::newRow("a text coordinate is a corrupted report")
            << shotJson(R"({"x":"3","y":4.0})") << AP << tAP << kNone << false << 0 << 0.0 << false << false << 0.0
            << 0.0
            << QStringList { "...", ">> PROCESSING SHOT: x=3, y=4.0",
                   ">> CRITICAL: Invalid coordinate values detected (x=\"3\", y=4.0)",
                   ">> Raw Data: x=\"3\", y=4.0",
                   ">> FILTERED: Invalid shot data detected with invalid coordinates" };
        QTest::newRow("null coordinates are a corrupted report")
            << shotJson(R"({"x":null,"y":null})") << AP << tAP << kNone << false << 0 << 0.0 << false << false
            << 0.0 << 0.0
            << QStringList { "...", ">> CRITICAL: Invalid coordinate values detected (x=null, y=null)",
                   ">> FILTERED: Invalid shot data detected with invalid coordinates" };
        // The miss is detected and logged first, but it does not excuse a bad coordinate: the
        // report still ends as filtered and no shot comes out.
        QTest::newRow("a coordinate object is a corrupted report, a miss too")
            << shotJson(R"({"x":1.0,"y":{"v":2},"miss":1})") << AP << tAP << kNone << false << 0 << 0.0 << false
            << false << 0.0 << 0.0
            << QStringList { "...", ">> MISS SHOT DETECTED: miss=1 -> Score=0",
                   ">> CRITICAL: Invalid coordinate values detected (x=1.0, y={\"v\":2})",
                   ">> FILTERED: Invalid shot data detected with invalid coordinates" };
        // The number -1e999 is beyond the range of a double and has to reach the parser as minus
        // infinity instead of failing the whole reply. The message shows it with the sign that was
        // sent, not the flipped one.
        QTest::newRow("a negative overflow is reported and filtered")
            << shotJson(R"({"x":0.5,"y":-1e999,"score":9})") << AP << tAP << kNone << false << 0 << 0.0 << false
            << false << 0.0 << 0.0
            << QStringList { "...", ">> CRITICAL: Invalid coordinate values detected (x=0.5, y=-Infinity)",
                   ">> FILTERED: Invalid shot data detected with invalid coordinates" };
        // Negative zero compares equal to zero, so this report takes the (0,0) path and gets the
        // same 10.9 as a plain zero point.
        QTest::newRow("negative zero is the centre")
            << shotJson(R"({"x":-0.0,"y":-0.0})") << AP << tAP << kNone << true << 10 << 10.9 << true << false << 0.0
            << 0.0 << QStringList { "...", ">> NOTE: Valid center shot detected (0,0)" };
        // An infinite decimalScore must neither be stored nor block scoring by position: the shot
        // gets 10.0 from its 8 mm, as if the key were absent.
        QTest::newRow("an overflowing decimal score reads as not sent")
            << shotJson(R"({"x":8.0,"y":0.0,"decimalScore":1e999})") << AP << tAP << kNone << true << 10 << 10.0
            << false << false << 8.0 << 0.0 << QStringList { "..." };
        QTest::newRow("an overflowing coordinate is reported and filtered")
            << shotJson(R"({"x":1e999,"y":2.0})") << AP << tAP << kNone << false << 0 << 0.0 << false << false << 0.0
            << 0.0
            << QStringList { "...", ">> PROCESSING SHOT: x=Infinity, y=2.0",
                   ">> CRITICAL: Invalid coordinate values detected (x=Infinity, y=2.0)",
                   ">> ⚠️  DATA CORRUPTION DETECTED! ⚠️", ">> Raw Data: x=Infinity, y=2.0",
                   ">> 🔄 Multiple corruptions trigger detailed reset steps",
                   ">> FILTERED: Invalid shot data detected with invalid coordinates" };
        // The exponent at the top of a long long: its sum with the digits' count overflowed, and the
        // coordinate read as too small, a shot at x = 0.
        QTest::newRow("an overflowing coordinate with the largest exponent is filtered too")
            << shotJson(R"({"x":1e9223372036854775807,"y":2.0})") << AP << tAP << kNone << false << 0 << 0.0 << false
            << false << 0.0 << 0.0
            << QStringList { "...", ">> PROCESSING SHOT: x=Infinity, y=2.0",
                   ">> CRITICAL: Invalid coordinate values detected (x=Infinity, y=2.0)",
                   ">> ⚠️  DATA CORRUPTION DETECTED! ⚠️", ">> Raw Data: x=Infinity, y=2.0",
                   ">> 🔄 Multiple corruptions trigger detailed reset steps",
                   ">> FILTERED: Invalid shot data detected with invalid coordinates" };
        QTest::newRow("missing y") << shotJson(R"({"x":1.0})") << AP << tAP << kNone << false << 0 << 0.0 << false
                                   << false << 0.0 << 0.0
                                   << QStringList { ">> PROCESSING SHOT: x=1.0, y=null",
                                          ">> ERROR: Invalid shot data: missing x/y coordinates" };
        // Good coordinates do not save a report whose isInnerTen is a text: no shot comes out.
        QTest::newRow("inner ten of the wrong kind fails the report")
            << shotJson(R"({"x":1.0,"y":1.0,"isInnerTen":"yes"})") << AP << tAP << kNone << false << 0 << 0.0
            << false << false << 0.0 << 0.0 << QStringList { "...", ">> PROCESSING SHOT: x=1.0, y=1.0" };
        // The kNone in the device column means that no ECHO has arrived. A 25 m event is refused
        // until the model is known, even when the report carries scores; the air pistol rows above
        // pass in the same state.
        QTest::newRow("25 m event before any ECHO is blocked")
            << shotJson(R"({"x":1.0,"y":1.0,"score":9,"decimalScore":9.1})") << RF << tAP << kNone << false << 0
            << 0.0 << false << false << 0.0 << 0.0
            << QStringList { ">> PROCESSING SHOT: x=1.0, y=1.0",
                   ">> SHOT BLOCKED: Device compatibility not confirmed for rapidFire25m",
                   ">> Waiting for device info... Ensure target sends ECHO response" };
        QTest::newRow("25 m event on a 10 m model is blocked")
            << shotJson(R"({"x":1.0,"y":1.0})") << RF << tAP << 1 << false << 0 << 0.0 << false << false << 0.0
            << 0.0
            << QStringList { ">> PROCESSING SHOT: x=1.0, y=1.0",
                   ">> SHOT BLOCKED: 10m Air target does not support rapidFire25m" };
        // An echo without MODEL is taken for a 10 m target, so the refusal names that target
        // instead of asking to wait for device info.
        QTest::newRow("25 m event on a legacy target is blocked")
            << shotJson(R"({"x":1.0,"y":1.0})") << RF << tAP << kLegacyDevice << false << 0 << 0.0 << false << false
            << 0.0 << 0.0
            << QStringList { "...", ">> SHOT BLOCKED: Heritage (10m) target does not support rapidFire25m" };
        // Model 2 lets the same 25 m event through, and the sent 9 and 9.1 are taken over. The
        // distance is the root of 2, printed as 1.41.
        QTest::newRow("25 m event on the dual model passes")
            << shotJson(R"({"x":1.0,"y":1.0,"score":9,"decimalScore":9.1})") << RF << tAP << 2 << true << 9 << 9.1
            << false << false << 1.0 << -1.0
            << QStringList { "...", ">> SHOT DETECTED: Score=9.1 | x=1.0, y=-1.0 | distance=1.41" };
        // Without an event the target type picks the face. This row gives 10.0 at 2.5 mm on the
        // rifle face and the next one 10.0 at 8 mm on the pistol face, so swapping the faces would
        // be noticed.
        QTest::newRow("no event scores an air rifle target on the rifle face")
            << shotJson(R"({"x":2.5,"y":0.0})") << kNone << tAR << kNone << true << 10 << 10.0 << false << false
            << 2.5 << 0.0 << QStringList { "..." };
        QTest::newRow("no event scores an air pistol target on the pistol face")
            << shotJson(R"({"x":8.0,"y":0.0})") << kNone << tAP << kNone << true << 10 << 10.0 << false << false
            << 8.0 << 0.0 << QStringList { "..." };
        // One sent score is enough to switch off scoring by position. The missing score then stays
        // 0 beside the decimal 7.3; it is not derived from it.
        QTest::newRow("a sent decimal alone stops the fallback")
            << shotJson(R"({"x":8.0,"y":0.0,"decimalScore":7.3})") << AP << tAP << kNone << true << 0 << 7.3 << false
            << false << 8.0 << 0.0 << QStringList { "..." };
    }

    void readsTheCurrentReplyForm()
    {
        QFETCH(QString, reply);
        QFETCH(int, event);
        QFETCH(int, targetType);
        QFETCH(int, deviceModel);
        QFETCH(bool, isShot);
        QFETCH(QStringList, lines);
        QStringList messages;
        // The parser reports through this callback, which appends in call order. The lambda holds
        // a reference to messages, so the list is declared before the parser.
        ShotReportParser parser([&](const QString& text) { messages.append(text); });
        const Json parsed = parseReply(reply);
        QVERIFY(parsed.is_object());

        const std::optional<Shot> shot
            = parser.parseCurrent(parsed, contextOf(event, targetType, deviceModel));

        // A first line of "..." asks for the remaining lines in order instead of the whole log. A
        // row holding just "..." leaves nothing to look for and so checks the shot alone.
        if (!lines.isEmpty() && lines.first() == QLatin1String("...")) {
            QVERIFY2(containsInOrder(messages, lines.mid(1)), qPrintable(messages.join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(messages, lines);
        }
        // This has to come before the fields are read: QCOMPARE leaves the function on a mismatch,
        // so an unexpectedly empty result is never dereferenced.
        QCOMPARE(shot.has_value(), isShot);
        if (!shot) {
            return;
        }
        QTEST(shot->score, "score");
        QTEST(shot->decimalScore, "decimalScore");
        QTEST(shot->isInnerTen, "innerTen");
        QTEST(shot->miss, "miss");
        QTEST(shot->x, "x");
        QTEST(shot->y, "y");
        // The flat replies in the table send no type, index, radius or angle, so the shot must
        // come out as a match shot with the other three at zero.
        QCOMPARE(shot->type, ShotType::match);
        QCOMPARE(shot->index, 0);
        QCOMPARE(shot->radius, 0.0);
        QCOMPARE(shot->angle, 0.0);
        QVERIFY(!shot->wasUndone);
    }

    // There is no event column because the test passes kNone for it, which leaves the choice of
    // face to the target type. Type, index and angle get columns here, since this form fills them
    // in.
    void readsTheOlderReplyForm_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("targetType");
        QTest::addColumn<bool>("isShot");
        QTest::addColumn<int>("score");
        QTest::addColumn<double>("decimalScore");
        QTest::addColumn<bool>("miss");
        QTest::addColumn<bool>("sighting");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QStringList>("lines");

        // The angle of the point (3, 4): its sine is 4/5, which gives about 53.13 degrees. It is
        // taken from y as sent, although the shot stores -4.0.
        const double angle345 = std::asin(0.8) * 180.0 / M_PI;
        QTest::newRow("a sighter scored on the rifle face")
            << shotJson(R"({"shot":{"x":3.0,"y":4.0,"type":"sighter","index":2}})") << tAR << true << 9 << 9.0
            << false << true << 2 << angle345
            << QStringList { R"(>> PROCESSING LEGACY SHOT: {"x":3.0,"y":4.0,"type":"sighter","index":2})",
                   ">> SHOT DETECTED: Score=9.0 | x=3.0, y=-4.0 | distance=5.00" };
        // Mirrored to the left, the angle is 180 - 53.13 = 126.87 degrees, which an arcsine alone
        // would not give. Neither type nor index is sent, so a match shot with index 0 is
        // expected.
        QTest::newRow("left of the centre")
            << shotJson(R"({"shot":{"x":-3.0,"y":4.0}})") << tAR << true << 9 << 9.0 << false << false << 0
            << 180.0 - angle345 << QStringList { "..." };
        QTest::newRow("the pistol face for an air pistol target")
            << shotJson(R"({"shot":{"x":0.0,"y":4.0}})") << tAP << true << 10 << 10.5 << false << false << 0 << 90.0
            << QStringList { "...", ">> SHOT DETECTED: Score=10.5* | x=0.0, y=-4.0 | distance=4.00" };
        // Unlike the flat form, this one scores by position even when scores are present: 3 and
        // 3.3 give way to 10 and 10.5.
        QTest::newRow("sent scores are not read")
            << shotJson(R"({"shot":{"x":0.0,"y":4.0,"score":3,"decimalScore":3.3}})") << tAP << true << 10 << 10.5
            << false << false << 0 << 90.0 << QStringList { "..." };
        // The value 2 counts as a miss here, not just 1. The angle 0.0 in this row is not
        // compared, since the test skips the angle of a miss.
        QTest::newRow("miss number") << shotJson(R"({"shot":{"x":3.0,"y":4.0,"miss":2}})") << tAR << true << 0 << 0.0
                                     << true << false << 0 << 0.0
                                     << QStringList { "...",
                                            ">> LEGACY MISS SHOT DETECTED: miss=2 -> Score=0",
                                            ">> SHOT DETECTED: Score=0.0 | x=3.0, y=-4.0 | distance=5.00" };
        QTest::newRow("miss true counts here")
            << shotJson(R"({"shot":{"x":3.0,"y":4.0,"miss":true}})") << tAR << true << 0 << 0.0 << true << false << 0
            << angle345 << QStringList { "..." };
        // The capitalised key is a fallback, read when miss is absent. The next row sends miss as
        // 0 beside it, and that 0 wins, so the shot is scored 9.
        QTest::newRow("capital Miss when miss is absent")
            << shotJson(R"({"shot":{"x":3.0,"y":4.0,"Miss":1}})") << tAR << true << 0 << 0.0 << true << false << 0
            << angle345 << QStringList { "..." };
        QTest::newRow("capital Miss ignored beside miss")
            << shotJson(R"({"shot":{"x":3.0,"y":4.0,"miss":0,"Miss":1}})") << tAR << true << 9 << 9.0 << false
            << false << 0 << angle345 << QStringList { "..." };
        // The row names just the opening line. That the report also ends in an ERROR or FILTERED
        // message is demanded by the test for rows without a shot.
        QTest::newRow("a text coordinate fails")
            << shotJson(R"({"shot":{"x":"3","y":4.0}})") << tAR << false << 0 << 0.0 << false << false << 0 << 0.0
            << QStringList { "...", ">> PROCESSING LEGACY SHOT: {\"x\":\"3\",\"y\":4.0}" };
        QTest::newRow("a text coordinate on a miss is a corrupted report")
            << shotJson(R"({"shot":{"x":"3","y":4.0,"miss":1}})") << tAR << false << 0 << 0.0 << false << false << 0
            << 0.0
            << QStringList { "...", ">> LEGACY MISS SHOT DETECTED: miss=1 -> Score=0",
                   ">> CRITICAL: Invalid coordinate values detected (x=\"3\", y=4.0)",
                   ">> FILTERED: Invalid legacy shot data detected with invalid coordinates" };
        QTest::newRow("an overflowing legacy coordinate is filtered")
            << shotJson(R"({"shot":{"x":2.0,"y":1e999}})") << tAR << false << 0 << 0.0 << false << false << 0 << 0.0
            << QStringList { "...", ">> CRITICAL: Invalid coordinate values detected (x=2.0, y=Infinity)",
                   ">> FILTERED: Invalid legacy shot data detected with invalid coordinates" };
        QTest::newRow("zero point with an error flag")
            << shotJson(R"({"shot":{"x":0,"y":0,"error":1}})") << tAR << false << 0 << 0.0 << false << false << 0
            << 0.0
            << QStringList { "...", ">> WARNING: (0,0) coordinates with explicit error flag",
                   ">> FILTERED: Invalid legacy shot data detected with invalid coordinates" };
        QTest::newRow("zero point is a centre shot")
            << shotJson(R"({"shot":{"x":0,"y":0}})") << tAR << true << 10 << 10.9 << false << false << 0 << 0.0
            << QStringList { "...", ">> NOTE: Valid legacy center shot detected (0,0)" };
        // A value that is not an object is still logged before it is refused, so the log shows
        // what the target sent.
        QTest::newRow("shot is not an object")
            << shotJson(R"({"shot":5})") << tAR << false << 0 << 0.0 << false << false << 0 << 0.0
            << QStringList { ">> PROCESSING LEGACY SHOT: 5", ">> ERROR: Invalid legacy shot data format" };
        QTest::newRow("y missing") << shotJson(R"({"shot":{"x":1}})") << tAR << false << 0 << 0.0 << false << false
                                   << 0 << 0.0
                                   << QStringList { R"(>> PROCESSING LEGACY SHOT: {"x":1})",
                                          ">> ERROR: Invalid legacy shot data: missing x/y coordinates" };
    }

    void readsTheOlderReplyForm()
    {
        QFETCH(QString, reply);
        QFETCH(int, targetType);
        QFETCH(bool, isShot);
        QFETCH(bool, sighting);
        QFETCH(QStringList, lines);
        QStringList messages;
        ShotReportParser parser([&](const QString& text) { messages.append(text); });

        const std::optional<Shot> shot
            = parser.parseLegacy(parseReply(reply), contextOf(kNone, targetType, kNone));

        if (!lines.isEmpty() && lines.first() == QLatin1String("...")) {
            QVERIFY2(containsInOrder(messages, lines.mid(1)), qPrintable(messages.join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(messages, lines);
        }
        // A dropped report must not go silent: whatever lines the row lists, the last message has
        // to give an error or say that the report was filtered.
        if (!isShot) {
            QVERIFY(!shot);
            QVERIFY(messages.last().startsWith(QLatin1String(">> ERROR"))
                || messages.last().startsWith(QLatin1String(">> FILTERED")));
            return;
        }
        QVERIFY(shot);
        QTEST(shot->score, "score");
        QTEST(shot->decimalScore, "decimalScore");
        QTEST(shot->miss, "miss");
        QTEST(shot->index, "index");
        QCOMPARE(shot->type, sighting ? ShotType::sighting : ShotType::match);
        QFETCH(double, angle);
        // Misses are left out because their rows carry differing angles, 0.0 in one and 53.13 in
        // others, so the column means nothing for them. The tolerance absorbs rounding in the
        // trigonometry, where exact equality of doubles could fail.
        if (!shot->miss) {
            QVERIFY2(std::fabs(shot->angle - angle) < 1e-9, qPrintable(QString::number(shot->angle)));
        }
    }

    void everyThirdCorruptReportGivesTheResetStepsWithoutThePassword()
    {
        QStringList messages;
        // The second callback supplies the reset password. It returns a recognisable text so that
        // the loop at the end can search the output for it.
        ShotReportParser parser([&](const QString& text) { messages.append(text); },
            [] { return QStringLiteral("s3cret-reset"); });
        tarvex::test::LogCapture log;
        // Both coordinates are infinite, yet one such report raises the count by one, not two.
        const Json corrupt = parseReply(QStringLiteral(R"({"x":1e999,"y":-1e999})"));

        QList<int> countsAfter;
        // The same parser takes all six reports because the count lives in it. The third report
        // prints the steps and sets the count back to 0, hence 1, 2, 0 twice over and two copies
        // of each step line.
        for (int i = 0; i < 6; ++i) {
            parser.parseCurrent(corrupt, contextOf(AP, tAP, kNone));
            countsAfter.append(parser.corruptionCount());
        }

        QCOMPARE(countsAfter, QList<int>({ 1, 2, 0, 1, 2, 0 }));
        QCOMPARE(messages.count(QStringLiteral(">> ⚠️  MULTIPLE CORRUPTIONS DETECTED (3 times)")), 2);
        QCOMPARE(messages.count(QStringLiteral(">>   2. Enter password: ********")), 2);
        QVERIFY(messages.contains(QStringLiteral(">> Raw Data: x=Infinity, y=-Infinity")));
        // Both outputs are searched, since masking the password in the messages would be of no use
        // if the captured log still showed it.
        for (const QString& line : messages + log.lines()) {
            QVERIFY2(!line.contains(QLatin1String("s3cret")), qPrintable(line));
        }
    }

    void corruptionAndFilteredLinesAlsoGoToTheApplicationLog()
    {
        // The exact count of FILTERED lines below needs an application log without lines from
        // earlier tests.
        tarvex::AppLogger::resetForTests();
        QStringList messages;
        ShotReportParser parser([&](const QString& text) { messages.append(text); });
        parser.parseCurrent(parseReply(QStringLiteral(R"({"x":"abc","y":2.0})")), contextOf(AP, tAP, kNone));
        // This report is dropped for its error flag rather than a corrupt value. Together with the
        // first it makes the two FILTERED lines, while the third report is a good shot and adds
        // none.
        parser.parseCurrent(parseReply(QStringLiteral(R"({"x":0,"y":0,"error":1})")), contextOf(AP, tAP, kNone));
        parser.parseCurrent(parseReply(QStringLiteral(R"({"x":1.5,"y":2.0})")), contextOf(AP, tAP, kNone));

        const QString appLog = tarvex::AppLogger::readAppLog();
        QVERIFY2(appLog.contains(QStringLiteral(
                     "[TARGET] [WARNING] >> CRITICAL: Invalid coordinate values detected (x=\"abc\", y=2.0)")),
            qPrintable(appLog));
        QCOMPARE(appLog.count(QStringLiteral(">> FILTERED: Invalid shot data detected with invalid coordinates")), 2);
        QVERIFY(appLog.contains(QStringLiteral(">> Raw Data: x=\"abc\", y=2.0")));
        // A good shot leaves nothing there.
        QVERIFY(!appLog.contains(QStringLiteral("SHOT DETECTED")));
    }

    void anUnsetResetPasswordIsShownAsUnset()
    {
        QStringList messages;
        ShotReportParser parser([&](const QString& text) { messages.append(text); });
        for (int i = 0; i < 3; ++i) {
            // Reports the bad position directly, without a reply to parse. Three calls are needed
            // because the password line belongs to the steps printed at the third corruption.
            parser.reportCorruptCoordinates(NAN, 1.0);
        }
        QVERIFY(messages.contains(QStringLiteral(">>   2. Enter password: (not set in settings)")));
        QVERIFY(messages.contains(QStringLiteral(">> Raw Data: x=NaN, y=1.0")));
    }

    void theCalibrationSinkGetsEachShotBeforeTheOwner()
    {
        DeviceDetection detection;
        QStringList order;
        ConnectionCallbacks callbacks;
        // The second argument tells the reply forms apart: it holds the JSON for a flat report and
        // is empty for one nested under "shot".
        callbacks.onShot = [&](const Shot&, const std::optional<Json>& reply) {
            order.append(reply ? QStringLiteral("owner with reply") : QStringLiteral("owner"));
        };
        ConnectionServices services;
        services.detection = &detection;
        ConnectionHandler handler(callbacks, services);
        // A plain QObject is enough to stand for the wizard, because the sink is tied to the
        // object's lifetime: destroying it must end the calls without an explicit removal.
        auto wizard = std::make_unique<QObject>();
        handler.setCalibrationSink(wizard.get(), [&](const Shot&) { order.append(QStringLiteral("sink")); });

        // Each chunk's shot is handed over as soon as the chunk is handled, with no timer turn.
        handler.handleData(QStringLiteral(R"({"x":1.0,"y":1.0})"));
        QCOMPARE(order, QStringList({ "sink", "owner with reply" }));
        handler.handleData(QStringLiteral(R"({"shot":{"x":1.0,"y":1.0}})"));
        QCOMPARE(order, QStringList({ "sink", "owner with reply", "sink", "owner" }));

        // A closed wizard gets nothing more.
        wizard.reset();
        order.clear();
        handler.handleData(QStringLiteral(R"({"x":1.0,"y":1.0})"));
        QVERIFY(tarvex::test::waitUntil([&] { return order.size() == 1; }));
        // One entry alone could mean that a second is still on its way, so the event loop runs 20
        // ms longer to catch a late call to the sink.
        tarvex::test::spinFor(20);
        QCOMPARE(order, QStringList({ "owner with reply" }));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ShotReport)
#include "tst_shot_report.moc"
