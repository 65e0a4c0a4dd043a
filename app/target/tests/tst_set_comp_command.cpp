/*
 * Builds SET_COMP commands with buildSetCompCommand and compares them with expected JSON, so that
 * key order, text limits and event codes stay fixed. One test compares the whole serialized text,
 * one the lengths of the cut texts, and a table-driven one the EVENT and EXP values for pairs of
 * event and mode. The tests share no state and need no connection.
 */
#include "target/set_comp_command.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::Json;
using tarvex::training::EventType;
using tarvex::training::MatchMode;

class tst_SetCompCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsTheKeysInTheTargetsOrder()
    {
        // Exactly 32 characters, the longest NAME that is kept whole. The first command appends an
        // x to make 33 and expects it gone; the second passes the 32 unchanged, so a limit off by
        // one either way fails.
        const QString longName = QStringLiteral("Annika Verhoeven-Ramaswamy Lindq");
        QCOMPARE(longName.size(), 32);
        const Json command
            = buildSetCompCommand(12, EventType::airRifle10m, QStringLiteral("National"), MatchMode::match60,
                2, QStringLiteral("comp-7"), QStringLiteral("Spring Cup"), longName + QLatin1Char('x'));
        // Comparing the dumped text rather than single keys is what checks the order. STATE and
        // DIST were not passed, yet they must appear as empty strings instead of being dropped.
        QCOMPARE(QString::fromStdString(command.dump()),
            QStringLiteral(
                R"({"SET_COMP":1,"BIB":12,"NAME":"Annika Verhoeven-Ramaswamy Lindq","COMP_ID":"comp-7",)"
                R"("COMP_NAME":"Spring Cup","LEVEL":"National","RELAY":2,"EVENT":"AR60","EXP":60,)"
                R"("STATE":"","DIST":""})"));
        const Json whole = buildSetCompCommand(1, EventType::airRifle10m, {}, MatchMode::match60, 1, {}, {},
            longName, QStringLiteral("Bavaria"));
        QCOMPARE(whole["NAME"].get<std::string>(), longName.toStdString());
        QCOMPARE(whole["STATE"].get<std::string>(), std::string("Bavaria"));
    }

    void cutsTextsButNotTheLevel()
    {
        const QString long40 = QString(40, QLatin1Char('a'));
        const Json command = buildSetCompCommand(0, EventType::airPistol10m, long40, MatchMode::practice, 1,
            long40, long40, long40, long40, long40);
        for (const char* key : { "NAME", "COMP_ID", "COMP_NAME", "STATE", "DIST" }) {
            QCOMPARE(command[key].get<std::string>().size(), std::size_t(32));
        }
        QCOMPARE(command["LEVEL"].get<std::string>().size(), std::size_t(40));
        // A character outside the basic plane is kept whole or left out, never halved.
        const QString emoji = QString(31, QLatin1Char('b')) + QString::fromUtf8("\xF0\x9F\x8E\xAF");
        // 31 letters plus one character of two UTF-16 units make 33 units. A plain cut at 32 would
        // keep half of the surrogate pair, so the expected name falls back to 31 letters.
        const Json cut
            = buildSetCompCommand(0, EventType::airPistol10m, {}, MatchMode::practice, 1, {}, {}, emoji);
        QCOMPARE(QString::fromStdString(cut["NAME"].get<std::string>()), QString(31, QLatin1Char('b')));
    }

    void codesEventsByTheExpectedShots_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("shots");
        QTest::newRow("rapid fire final")
            << EventType::rapidFire25m << MatchMode::finals << QStringLiteral("RFP24") << 24;
        QTest::newRow("air pistol practice")
            << EventType::airPistol10m << MatchMode::practice << QStringLiteral("AP999") << 999;
        QTest::newRow("three positions 40")
            << EventType::rifle3P50m << MatchMode::match40 << QStringLiteral("R3P40") << 40;
        QTest::newRow("standard pistol rank")
            << EventType::standardPistol25m << MatchMode::rankMe << QStringLiteral("STP60") << 60;
        QTest::newRow("free pistol shadow final")
            << EventType::freePistol50m << MatchMode::shadowFinals << QStringLiteral("FP24") << 24;
    }

    void codesEventsByTheExpectedShots()
    {
        QFETCH(EventType, event);
        QFETCH(MatchMode, mode);
        QFETCH(QString, code);
        QFETCH(int, shots);
        // The code is checked from the helper and again inside the command, so the two cannot
        // drift apart. In these rows the number at its end equals EXP, as in AP999 with 999.
        QCOMPARE(setCompEventCode(event, mode), code);
        const Json command = buildSetCompCommand(5, event, {}, mode, 1, {}, {}, {});
        QCOMPARE(command["EVENT"].get<std::string>(), code.toStdString());
        QCOMPARE(command["EXP"].get<int>(), shots);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SetCompCommand)
#include "tst_set_comp_command.moc"
