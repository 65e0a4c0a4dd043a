/*
 * Feeds literal console lines to the filter, row and card functions and checks what they give. The
 * table tests take one line per row, while the tests for shared and split reads pass several lines
 * through one pending buffer in log order, because the result of a later line depends on what
 * earlier ones left there. The last test completes an existing card from detection lines.
 */
#include "target/console/console_lines.h"

#include "tests/support/test_runner.h"
#include <QTest>

using namespace tarvex;
using namespace tarvex::target::console;

class tst_ConsoleLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this table with the test of the same name without _data and runs that test
    // once per row. The values of a row must follow the order and types of the columns.
    void filtersKeepTheirLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("shotsOnly");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("passes");

        // This row and the next differ only in the switch, so they show that shotsOnly alone drops
        // the line.
        QTest::newRow("sent command, shots only") << QStringLiteral("Sent command: Test Paper") << true << QString() << false;
        QTest::newRow("sent command, all lines") << QStringLiteral("Sent command: Test Paper") << false << QString() << true;
        QTest::newRow("shot detected") << QStringLiteral(">> SHOT DETECTED: Score=10.4*") << true << QString() << true;
        QTest::newRow("a report with x, y and shot")
            << QStringLiteral(R"(>> RECEIVED: {"x":1.5,"y":-2,"shot":7})") << true << QString() << true;
        // This report names its fields S, X and Y in capitals and has no shot key, yet it must
        // count as shot related.
        QTest::newRow("a 25 m report") << QStringLiteral(R"(>> RECEIVED: {"S":3,"X":0.5,"Y":1.25})") << true << QString() << true;
        // Nothing in this line is a shot, but the shots-only view still has to keep it.
        QTest::newRow("waiting for the echo") << QStringLiteral("Waiting for device info (ECHO)") << true << QString() << true;
        // With shotsOnly off, the text filter decides alone; it must find the capital ECHO from a
        // lower-case entry.
        QTest::newRow("echo filter in lower case")
            << QStringLiteral(R"(>> RECEIVED JSON: {"ECHO":1})") << false << QStringLiteral("echo") << true;
        QTest::newRow("filter misses") << QStringLiteral("Sent command: Test Paper") << false << QStringLiteral("echo") << false;
    }

    void filtersKeepTheirLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, shotsOnly);
        QFETCH(QString, filter);
        QFETCH(bool, passes);
        // The braces fill ConsoleFilter by position, so the order of its fields matters here.
        QCOMPARE(passesFilters(line, { shotsOnly, filter }), passes);
    }

    void rowsFollowTheSwitches()
    {
        const QString raw = QStringLiteral(R"(>> RECEIVED: {"x":1.5,"y":-2,"shot":7})");
        // Empty braces take the default switches, formatted JSON on and raw data off, which hide a
        // raw read. The next check turns raw data on and the same line gets its row.
        QVERIFY(!hasRow(raw, {}));
        QVERIFY(hasRow(raw, { true, true }));
        QCOMPARE(lineColour(raw), ConsoleLineTone::received);
        QCOMPARE(lineColour(QStringLiteral(">> ERROR: Cannot send command: Not connected")), ConsoleLineTone::error);
        QCOMPARE(lineColour(QStringLiteral(">> SENT JSON: {}")), ConsoleLineTone::muted);
        // The prefix keeps its own row and the object follows with an indent of two spaces.
        QCOMPARE(rowText(QStringLiteral(R"(>> SENT JSON: {"TEST":6})"), {}),
            QStringLiteral(">> SENT JSON:\n{\n  \"TEST\": 6\n}"));
        // Two objects do not decode from the first brace to the last: the line stays as it is.
        const QString two = QStringLiteral(R"(>> SENT JSON: {"a":1} and {"b":2})");
        QCOMPARE(rowText(two, {}), two);
    }

    // The columns format, miss and x are read only for rows that expect a card; in the other rows
    // they are fillers.
    void shotCards_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("card");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("miss");
        QTest::addColumn<double>("x");

        QTest::newRow("10 m") << QStringLiteral(R"(>> SHOT JSON: {"x":1.5,"y":-2,"shot":7})") << true << QStringLiteral("10m") << false << 1.5;
        QTest::newRow("received report") << QStringLiteral(">> RECEIVED JSON: {\n  \"x\": 2.0,\n  \"y\": 1,\n  \"shot\": 1\n}")
                                         << true << QStringLiteral("10m") << false << 2.0;
        // The time before the marker must not stop the line from being recognised. The two objects
        // do not decode as one, so the read itself gives the card, and the ECHO object adds none.
        QTest::newRow("report sharing a line with another message")
            << QStringLiteral("15:36:19: >> RECEIVED: {\"ECHO\":1,\"NAME\":\"T\"}{\"x\":1.5,\"y\":-2.0,\"shot\":1}\n") << true
            << QStringLiteral("10m") << false << 1.5;
        // Whole lines of a shared read give their cards through their received JSON lines.
        QTest::newRow("report on a line of its own in a shared read")
            << QStringLiteral("15:36:19: >> RECEIVED: {\"ECHO\":1,\"NAME\":\"T\"}\n{\"x\":1.5,\"y\":-2.0,\"shot\":1}\n") << false
            << QStringLiteral("10m") << false << 1.5;
        // A read that decodes whole gives its card through its received JSON line alone.
        QTest::newRow("whole read") << QStringLiteral(R"(>> RECEIVED: {"x":1.5,"y":-2.0,"shot":1})") << false << QString()
                                    << false << 0.0;
        // An object the link did not take, cut from a shared read: its read's line gave the card.
        QTest::newRow("object logged as cut") << QStringLiteral(R"(Received: {"x":1.5,"y":-2.0,"shot":1})") << false
                                              << QString() << false << 0.0;
        // A T key makes the report 5-Bay, but the next row shows that a name beside it turns the
        // format back to 10m.
        QTest::newRow("five bay") << QStringLiteral(R"(>> SHOT JSON: {"x":1,"y":2,"shot":3,"T":4})") << true << QStringLiteral("5-Bay") << false << 1.0;
        QTest::newRow("five bay with a name") << QStringLiteral(R"(>> SHOT JSON: {"x":1,"y":2,"shot":3,"T":4,"name":"A"})") << true
                                              << QStringLiteral("10m") << false << 1.0;
        // The capital X ends up in the card's x, so callers read one field for either spelling.
        QTest::newRow("25 m") << QStringLiteral(R"(>> SHOT JSON: {"S":3,"X":0.5,"Y":1.25})") << true << QStringLiteral("25m") << false << 0.5;
        // Only the number 1 marks a miss; the next row has the boolean true and must still give a
        // card that is no miss.
        QTest::newRow("miss as 1") << QStringLiteral(R"(>> SHOT JSON: {"x":0,"y":0,"miss":1})") << true << QStringLiteral("10m") << true << 0.0;
        QTest::newRow("miss as true") << QStringLiteral(R"(>> SHOT JSON: {"x":0,"y":0,"miss":true})") << true << QStringLiteral("10m") << false << 0.0;
        QTest::newRow("no shot keys") << QStringLiteral(R"(>> SHOT JSON: {"ECHO":1})") << false << QString() << false << 0.0;
        QTest::newRow("not decodable") << QStringLiteral(R"(>> SHOT JSON: {"x":)") << false << QString() << false << 0.0;
        // The expected keys are all present, but a position that is not a number gives no card
        // rather than one at 0.
        QTest::newRow("a position as text") << QStringLiteral(R"(>> SHOT JSON: {"x":"a","y":1,"shot":1})") << false << QString() << false << 0.0;
        // The object alone would do as a report; the marker before it is what rules the line out.
        QTest::newRow("another marker") << QStringLiteral(R"(Sent: {"x":1,"y":2,"shot":3})") << false << QString() << false << 0.0;
    }

    void shotCards()
    {
        QFETCH(QString, line);
        QFETCH(bool, card);
        QFETCH(QString, format);
        QFETCH(bool, miss);
        QFETCH(double, x);
        // A new buffer for each row keeps an unfinished end from reaching the next one.
        QString pending;
        const QList<ConsoleShotCard> parsed = parseShotCards(line, pending);
        // QCOMPARE leaves the test when it fails, so first() below is not reached on an empty
        // list.
        QCOMPARE(parsed.size(), card ? 1 : 0);
        if (card) {
            QCOMPARE(parsed.first().format, format);
            QCOMPARE(parsed.first().miss, miss);
            QCOMPARE(parsed.first().x, x);
        }
    }

    // Each whole line that leads a shared read is logged as received JSON, which gives its card;
    // the read itself adds none for them, so no shot is counted twice.
    void aSharedReadGivesACardPerShot()
    {
        QString pending;
        // The read holds three whole lines and the start of a fourth. It gives no card itself, and
        // only the unfinished start may stay in pending.
        QList<ConsoleShotCard> cards = parseShotCards(QStringLiteral(
            ">> RECEIVED: {\"x\":1,\"y\":2,\"shot\":4}\n{\"ECHO\":1}\n{\"x\":3,\"y\":4,\"shot\":5}\n{\"x\":"), pending);
        QVERIFY(cards.isEmpty());
        // These are the lines logged for the three whole objects; the two reports give a card each
        // and the ECHO gives none.
        cards += parseShotCards(QStringLiteral(">> RECEIVED JSON: {\n  \"x\": 1,\n  \"y\": 2,\n  \"shot\": 4\n}"), pending);
        cards += parseShotCards(QStringLiteral(">> RECEIVED JSON: {\n  \"ECHO\": 1\n}"), pending);
        cards += parseShotCards(QStringLiteral(">> RECEIVED JSON: {\n  \"x\": 3,\n  \"y\": 4,\n  \"shot\": 5\n}"), pending);
        QCOMPARE(cards.size(), 2);
        QVERIFY(cards.at(0).shotNum == 4);
        QVERIFY(cards.at(1).shotNum == 5);
        // The received JSON lines in between must leave the buffer as the raw read left it.
        QCOMPARE(pending, QStringLiteral("{\"x\":"));
    }

    // Objects that share a line go through the link's buffer, and are cut here as it cuts them.
    void objectsSharingALineGiveACardEach()
    {
        QString pending;
        const QList<ConsoleShotCard> cards = parseShotCards(
            QStringLiteral(">> RECEIVED: {\"x\":1,\"y\":2,\"shot\":4}{\"x\":3,\"y\":4,\"shot\":5}\n"), pending);
        // Neither object has a line of its own, so this one call has to give both cards, in the
        // order they were read.
        QCOMPARE(cards.size(), 2);
        QVERIFY(cards.at(0).shotNum == 4);
        QVERIFY(cards.at(1).shotNum == 5);
    }

    // A busy link hands a report over in pieces; the read that ends it gives its card.
    void aReportReadInPiecesGivesOneCard()
    {
        QString pending;
        // The whole first line gives no card here, and the start of shot 5 goes into pending.
        QVERIFY(parseShotCards(QStringLiteral(">> RECEIVED: {\"x\":1,\"y\":2,\"shot\":4}\n{\"x\":3,"), pending).isEmpty());
        QVERIFY(parseShotCards(QStringLiteral(">> RECEIVED JSON: {\n  \"x\": 1,\n  \"y\": 2,\n  \"shot\": 4\n}"), pending).size() == 1);
        // A middle piece has no opening or closing brace; it can only be appended to what pending
        // holds.
        QVERIFY(parseShotCards(QStringLiteral("15:36:19: >> RECEIVED: \"y\":4,"), pending).isEmpty());
        // An unrelated message logged between two pieces must not disturb the unfinished report.
        QVERIFY(parseShotCards(QStringLiteral(">> RECEIVED JSON: {\n  \"ECHO\": 1\n}"), pending).isEmpty());
        const QList<ConsoleShotCard> cards = parseShotCards(QStringLiteral(">> RECEIVED: \"shot\":5}\n"), pending);
        QCOMPARE(cards.size(), 1);
        QVERIFY(cards.first().shotNum == 5);
        // The x came with the first piece and the shot number with the last, so both being right
        // shows that the pieces were joined.
        QCOMPARE(cards.first().x, 3.0);
        // Trimmed because the line break after the closing brace may remain in the buffer.
        QVERIFY(pending.trimmed().isEmpty());
    }

    void shotDetectedGivesScoreAndDistance()
    {
        ConsoleShotCard card = *parseShotCard(QStringLiteral(R"(>> SHOT JSON: {"x":1.5,"y":-2,"shot":7})"));
        QCOMPARE(jsonText(card.shotNum), QStringLiteral("7"));
        // The star directly after the score must not spoil the number: 10.4* is read as 10.4.
        const QString detected = QStringLiteral(">> SHOT DETECTED: Score=10.4* distance=2.50");
        QVERIFY(isShotDetectedLine(detected));
        applyShotDetected(detected, card);
        QCOMPARE(card.score, std::optional<double>(10.4));
        QCOMPARE(card.distance, std::optional<double>(2.5));
        // The miss line replaces the score with 0 but names no distance, so the earlier 2.5 has to
        // stay.
        applyShotDetected(QStringLiteral(">> MISS SHOT DETECTED: miss=1 -> Score=0"), card);
        QCOMPARE(card.score, std::optional<double>(0.0));
        QCOMPARE(card.distance, std::optional<double>(2.5));
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code is missing at link time.
TARVEX_TEST_MAIN(tst_ConsoleLines)
#include "tst_console_lines.moc"
