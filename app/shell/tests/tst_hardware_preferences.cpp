/*
 * Tests how HardwarePreferences is read from a database column, written back and shown as text. A
 * column may arrive as null, as JSON text or as an already parsed object, and anything unusable
 * must give the defaults plus one log line. The reading test is driven by a table, with LogCapture
 * counting the logged errors.
 */
#include "shell/hardware_preferences.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QTest>
#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;
using tarvex::Json;
using tarvex::test::LogCapture;

class tst_HardwarePreferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void readsColumnValue_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("ledBrightness");
        QTest::addColumn<bool>("useBirchPaper");
        QTest::addColumn<QString>("logLine");

        QTest::newRow("NULL") << QStringLiteral("null") << QString() << 75 << true << QString();
        QTest::newRow("empty object")
            << QStringLiteral("text") << QStringLiteral("{}") << 75 << true << QString();
        // The fraction is dropped, not rounded: 80.6 becomes 80, not 81.
        QTest::newRow("real brightness")
            << QStringLiteral("text") << QStringLiteral(R"({"ledBrightness": 80.6, "useBirchPaper": false})")
            << 80 << false << QString();
        // A key that is absent keeps its default, so useBirchPaper stays true.
        QTest::newRow("object") << QStringLiteral("object") << QStringLiteral(R"({"ledBrightness": 10})")
                                << 10 << true << QString();
        QTest::newRow("not JSON") << QStringLiteral("text") << QStringLiteral("LED=80") << 75 << true
                                  << QStringLiteral("Error parsing HardwarePreferences JSON: ");
        // One field of the wrong type discards the whole object: the valid brightness of 10 is
        // lost and 75 is expected.
        QTest::newRow("flag as text")
            << QStringLiteral("text") << QStringLiteral(R"({"ledBrightness": 10, "useBirchPaper": "no"})")
            << 75 << true << QStringLiteral("Error parsing HardwarePreferences: useBirchPaper");
        // Parsing "7" gives a JSON number, which is neither null, text nor an object.
        QTest::newRow("number column") << QStringLiteral("object") << QStringLiteral("7") << 75 << true
                                       << QStringLiteral("Error parsing hardware preferences: ");
    }

    void readsColumnValue()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(int, ledBrightness);
        QFETCH(bool, useBirchPaper);
        QFETCH(QString, logLine);

        // Stays JSON null for the "null" kind, as neither branch below assigns it.
        Json column;
        if (kind == QLatin1String("text")) {
            column = value;
        } else if (kind == QLatin1String("object")) {
            column = Json::parse(value.toStdString());
        }
        // Must exist before fromColumn runs, or the messages logged there would be missed.
        LogCapture capture;
        const auto prefs = HardwarePreferences::fromColumn(column);
        QCOMPARE(prefs.ledBrightness, ledBrightness);
        QCOMPARE(prefs.useBirchPaper, useBirchPaper);
        // No row sets paperTime, so the default of 250 must hold in all of them.
        QCOMPARE(prefs.paperTime, 250);
        if (logLine.isEmpty()) {
            QCOMPARE(capture.count(QStringLiteral("Error parsing")), 0);
        } else {
            QCOMPARE(capture.count(logLine), 1);
        }
    }

    void writesKeysInOrderAndRoundTrips()
    {
        // Values follow the member order, which is also the key order in the text below. They
        // differ from the defaults, so a field lost on the way back would show.
        HardwarePreferences prefs { 60, 300, 20, 2, 1, false };
        QCOMPARE(prefs.toColumn(),
            QStringLiteral(
                R"({"ledBrightness":60,"paperTime":300,"stepTime":20,"stepCount":2,"paperEco":1,"useBirchPaper":false})"));
        const auto back = HardwarePreferences::fromColumn(Json(prefs.toColumn()));
        QVERIFY(back == prefs);
        // Equal values must hash equally, or lookups in hashed containers would miss them.
        QCOMPARE(qHash(back), qHash(prefs));
        auto other = prefs;
        other.paperEco = 0;
        QVERIFY(!(other == prefs));
    }

    // Birch paper prints step and count; with the flag off, the text names Alder and prints the
    // paper time in milliseconds instead.
    void textFormFollowsThePaperMechanism()
    {
        HardwarePreferences prefs;
        QCOMPARE(prefs.toText(),
            QStringLiteral("HardwarePreferences(LED:75%, Paper Birch: step=15 count=1 eco=0)"));
        prefs.useBirchPaper = false;
        QCOMPARE(prefs.toText(), QStringLiteral("HardwarePreferences(LED:75%, Paper Alder: 250ms eco=0)"));
    }

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

TARVEX_TEST_GUILESS_MAIN(tst_HardwarePreferences)
#include "tst_hardware_preferences.moc"
