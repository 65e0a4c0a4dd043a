/*
 * Checks how an AppSettings record is read from a database row and written back, and which
 * BootDestination belongs to each mode. The reading tests start from the full row of storedRow()
 * and swap single columns with with(), so a changed result can be put down to that column.
 * parseMap answers an unreadable row with an empty optional, and fromMap turns the same case into
 * the default record. Writing goes through toMap, whose row must have a fixed column order and
 * parse again.
 */
#include "shell/app_settings.h"
#include "shell/boot_destination.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shell;

Q_DECLARE_METATYPE(tarvex::shell::BootDestination)

namespace
{

// Several values differ from what a null or unknown column reads as, such as range25m against
// range10m and a hold of 9 against 6, so a reader that skipped one of them would be noticed. The
// null columns must read without failing the row.
Json storedRow()
{
    return Json {
        { "id", 1 },
        { "app_mode", "display" },
        { "range_type", "range25m" },
        { "display_lane_number", 4 },
        { "connection_timeout", 12 },
        { "auto_reconnect", 0 },
        { "auto_save_sessions", 1 },
        { "last_updated", "2024-05-01T10:30:00.000" },
        { "controller_pin", nullptr },
        { "practice_firebase_enabled", 1 },
        { "practice_firebase_url", nullptr },
        { "practice_default_live_pin", "123456" },
        { "zero_review_enabled", 0 },
        { "finals_ld_standings_enabled", 1 },
        { "finals_champion_hold_seconds", 9 },
        { "finals_confirm_gate_enabled", 1 },
        { "controller_name", "Hall B" },
        { "entry_choice", nullptr },
    };
}

// Takes the row by value, so the caller's row stays as it was and calls can be nested to change
// two columns.
Json with(Json row, const char* column, Json value)
{
    row[column] = std::move(value);
    return row;
}

} // namespace

class tst_AppSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAStoredRow()
    {
        const AppSettings s = AppSettings::fromMap(storedRow());
        QCOMPARE(s.appMode, AppMode::display);
        QCOMPARE(s.rangeType, RangeType::range25m);
        QCOMPARE(s.displayLaneNumber, 4);
        QCOMPARE(s.autoReconnect, false);
        QCOMPARE(s.zeroReviewEnabled, false);
        QCOMPARE(s.controllerPin, std::nullopt);
        QCOMPARE(s.controllerName, std::optional<QString>(QStringLiteral("Hall B")));
        QCOMPARE(s.practiceDefaultLivePin, std::optional<QString>(QStringLiteral("123456")));
        // A null entry_choice reads as the word unset, while a null controller_pin above stays an
        // empty optional.
        QCOMPARE(s.entryChoice, QStringLiteral("unset"));
        QCOMPARE(s.finalsChampionHoldSeconds, 9);
        QVERIFY(s.lastUpdated.has_value());
        QCOMPARE(s.lastUpdated->date(), QDate(2024, 5, 1));
        QCOMPARE(s.toString(), QStringLiteral("AppSettings(mode: display, range: 25m, displayLane: 4)"));
    }

    // Qt Test runs readRules once for each row added here. The hold is kept within 0 to 15, so 20
    // gives 15 and -3 gives 0, while null gives 6. Unknown names fall back to controller and
    // range10m. None of these values makes the row unreadable.
    void readRules_data()
    {
        QTest::addColumn<Json>("row");
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<RangeType>("range");
        QTest::addColumn<int>("hold");
        QTest::addColumn<bool>("standings");

        QTest::newRow("hold above 15") << with(storedRow(), "finals_champion_hold_seconds", 20)
                                       << AppMode::display << RangeType::range25m << 15 << true;
        QTest::newRow("hold below 0") << with(storedRow(), "finals_champion_hold_seconds", -3)
                                      << AppMode::display << RangeType::range25m << 0 << true;
        QTest::newRow("unknown mode") << with(storedRow(), "app_mode", "kiosk") << AppMode::controller
                                      << RangeType::range25m << 9 << true;
        QTest::newRow("unknown range") << with(storedRow(), "range_type", "range300m") << AppMode::display
                                       << RangeType::range10m << 9 << true;
        // A flag of 2 reads as false, although C++ would convert it to true. A null flag, in the
        // next row, takes the default, which is true.
        QTest::newRow("flag other than 1") << with(storedRow(), "finals_ld_standings_enabled", 2)
                                           << AppMode::display << RangeType::range25m << 9 << false;
        QTest::newRow("null flag and hold") << with(with(storedRow(), "finals_ld_standings_enabled", nullptr),
            "finals_champion_hold_seconds", nullptr)
                                            << AppMode::display << RangeType::range25m << 6 << true;
    }

    void readRules()
    {
        QFETCH(Json, row);
        QString error;
        const auto parsed = AppSettings::parseMap(row, &error);
        QVERIFY2(parsed.has_value(), qPrintable(error));
        QTEST(parsed->appMode, "mode");
        QTEST(parsed->rangeType, "range");
        QTEST(parsed->finalsChampionHoldSeconds, "hold");
        QTEST(parsed->finalsLdStandingsEnabled, "standings");
    }

    // A wrong type fails the whole row, unlike the odd values in readRules_data: 1.5 in a flag
    // column is refused, although the integer 2 reads as false.
    void unreadableRowGivesTheDefaultRecord_data()
    {
        QTest::addColumn<Json>("row");
        QTest::newRow("time not a date-time") << with(storedRow(), "last_updated", "yesterday");
        QTest::newRow("text in an integer column") << with(storedRow(), "display_lane_number", "four");
        QTest::newRow("number in a text column") << with(storedRow(), "app_mode", 3);
        QTest::newRow("real flag") << with(storedRow(), "auto_reconnect", 1.5);
    }

    void unreadableRowGivesTheDefaultRecord()
    {
        QFETCH(Json, row);
        QVERIFY(!AppSettings::parseMap(row).has_value());
        const AppSettings read = AppSettings::fromMap(row);
        // Columns that were readable must not survive either, so the row's range25m gives way to
        // the default range.
        QCOMPARE(read, AppSettings {});
        QVERIFY(!read.lastUpdated.has_value());
    }

    void rowHasTheSaveColumnsInOrder()
    {
        AppSettings s;
        s.appMode = AppMode::tvDisplay;
        s.autoSaveSessions = false;
        s.controllerName = QStringLiteral("Hall B");
        const Json row = s.toMap();
        QStringList names;
        // The comparison below relies on Json handing out its keys in the order they were
        // inserted, since the expected list is not alphabetical.
        for (const auto& [key, value] : row.items()) {
            names << QString::fromStdString(key);
        }
        QCOMPARE(names,
            QStringList({ "id", "app_mode", "range_type", "display_lane_number", "connection_timeout",
                "auto_reconnect", "auto_save_sessions", "controller_pin", "controller_name", "entry_choice",
                "practice_firebase_enabled", "practice_firebase_url", "practice_default_live_pin",
                "zero_review_enabled", "finals_ld_standings_enabled", "finals_champion_hold_seconds",
                "finals_confirm_gate_enabled", "last_updated" }));
        QVERIFY(row["app_mode"] == Json("tvDisplay"));
        QVERIFY(row["auto_save_sessions"] == Json(0));
        QVERIFY(row["controller_pin"] == Json(nullptr));
        const auto back = AppSettings::parseMap(row);
        QVERIFY(back.has_value());
        QCOMPARE(back->appMode, AppMode::tvDisplay);
        QCOMPARE(back->controllerName, s.controllerName);
        // s was given no lastUpdated, so the time read back is one that toMap put into the row.
        QVERIFY(back->lastUpdated.has_value());
    }

    void destinationsFollowTheRole_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<BootDestination>("destination");
        QTest::newRow("controller") << AppMode::controller << BootDestination::controllerHome;
        QTest::newRow("display") << AppMode::display << BootDestination::laneDisplay;
        QTest::newRow("tvDisplay") << AppMode::tvDisplay << BootDestination::tvDisplay;
        QTest::newRow("training") << AppMode::training << BootDestination::trainingDoor;
    }

    void destinationsFollowTheRole()
    {
        QFETCH(AppMode, mode);
        QTEST(destinationFor(mode), "destination");
        QCOMPARE(appModeFromStoredName(toStoredName(mode)), mode);
    }

    // toText puts the type name before the value, while distanceLabel gives the short form that
    // toString also prints for the range.
    void textForms()
    {
        QCOMPARE(toText(AppMode::tvDisplay), QStringLiteral("AppMode.tvDisplay"));
        QCOMPARE(toText(BootDestination::laneDisplay), QStringLiteral("BootDestination.laneDisplay"));
        QCOMPARE(toText(RangeType::range50m), QStringLiteral("RangeType.range50m"));
        QCOMPARE(distanceLabel(RangeType::range50m), QStringLiteral("50m"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_AppSettings)
#include "tst_app_settings.moc"
