/*
 * Works the screens that set up a final and checks what they list, refuses and say: choosing the
 * event, filling the lanes, and picking a player or target for one. Devices and players are built
 * by hand and passed in through setters or constructors, while events come from the catalog.
 * Results are read from accessors or from child widgets found by object name. Many of those names
 * end in a lane number, player id or target key, so they must stay stable.
 */
#include "modes/range_simulation/academy_catalog_reader.h"
#include "modes/range_simulation/ui/finals_player_pick_sheet.h"
#include "modes/range_simulation/ui/target_pick_sheet.h"
#include "modes/range_simulation/ui/tx_finals_bracket_panel.h"
#include "modes/range_simulation/ui/tx_finals_chooser_screen.h"
#include "modes/range_simulation/ui/tx_finals_lineup_screen.h"
#include "players/built_in_players.h"
#include "shell/ui/icon_kit.h"
#include "tests/support/picture_characters.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::simulation;

namespace tx_screens
{

// Only the two fields the tests depend on are set: the name can carry a lane number, and the
// address tells apart two devices of the same name.
target::DiscoveredDevice finalsDevice(const QString& name, const QString& ip)
{
    target::DiscoveredDevice device;
    device.ip = ip;
    device.name = name;
    return device;
}

players::Player finalsPlayer(const QString& id, const QString& name)
{
    players::Player player;
    player.id = id;
    player.name = name;
    return player;
}

// Returns the text even if the label is hidden. A missing label gives an empty string, so a
// comparison with real text fails cleanly without a null pointer being read.
QString labelText(QWidget* root, const QString& name)
{
    auto* label = root->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

} // namespace tx_screens

using namespace tx_screens;

class TstTxFinalsScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theBracketLineCountsGhostsAndSeats_data()
    {
        QTest::addColumn<int>("shooters");
        QTest::addColumn<QString>("line");
        // The ghosts kept are the field less the shooters, 8 - 1 = 7 here. One shooter is the case
        // that needs the singular "seat" and "shooter".
        QTest::newRow("one") << 1 << "7 ghosts kept · 1 seat for your shooter";
        QTest::newRow("two") << 2 << "6 ghosts kept · 2 seats for your shooters";
        QTest::newRow("three") << 3 << "5 ghosts kept · 3 seats for your shooters";
    }
    void theBracketLineCountsGhostsAndSeats()
    {
        QFETCH(int, shooters);
        QFETCH(QString, line);
        QCOMPARE(TxFinalsBracketPanel::bracketLine(8, shooters), line);
    }

    // The first target is called LANE 3 and gets 3. The second has the same name but finds 3
    // taken, so it gets the lowest free number, 1. The lane without a target then gets 2, so every
    // lane has a number and none repeats.
    void lanesTakeTheirTargetsNumberElseTheLowestFree()
    {
        const QList<std::optional<target::DiscoveredDevice>> targets { finalsDevice(QStringLiteral("LANE 3"), "127.0.0.4"),
            finalsDevice(QStringLiteral("LANE 3"), "127.0.0.9"), std::nullopt };
        QCOMPARE(TxFinalsLineupScreen::numberLanes(targets), QList<int>({ 3, 1, 2 }));
    }

    void theChooserListsOnlyFinalsOfEight()
    {
        TxFinalsChooserScreen chooser { SimulationServices {} };
        chooser.resize(1000, 700);
        // The choices are made in the order of the screen's steps, gender and then discipline;
        // back() later undoes only the last of them.
        chooser.chooseGender(QStringLiteral("M"));
        chooser.chooseDiscipline(QStringLiteral("AP"));
        QCOMPARE(chooser.title(), QStringLiteral("TX Finals — Choose a final"));
        // The loop below would pass on an empty list without checking anything, so this line has
        // to come first.
        QVERIFY(!chooser.finals().isEmpty());
        for (const AcademyCatalogEvent& event : chooser.finals()) {
            QVERIFY(event.isFinal);
            QCOMPARE(event.competitorCount, 8);
        }
        // The expected line is built from the length of the list, so the test still holds when the
        // catalog gains or loses events. The "s" is left out for exactly one.
        const int n = static_cast<int>(chooser.finals().size());
        QCOMPARE(labelText(&chooser, QStringLiteral("txFinalsCountLine")),
            QStringLiteral("%1 final%2 available — most-recent first").arg(n).arg(n == 1 ? "" : "s"));
        chooser.back();
        QCOMPARE(chooser.title(), QStringLiteral("TX Finals — Choose discipline"));
    }

    // A field of seven fails the start with the lineup's text, and the lineup stays as it was.
    void aFieldOfSevenCannotStart()
    {
        AcademyCatalogReader reader;
        const std::optional<AcademyCatalogEvent> seven = reader.findCatalogEvent(QStringLiteral("apm_mc_f7"));
        // QVERIFY leaves the test on failure, which keeps the dereference below from reading an
        // empty optional.
        QVERIFY(seven.has_value());
        TxFinalsLineupScreen lineup(*seven, SimulationServices {});
        QCOMPARE(lineup.field().size(), 7);
        // Lanes are counted from 0 here. A new lineup has one real lane, and it needs both a
        // target and a player before the lineup is ready.
        lineup.setLaneTarget(0, finalsDevice(QStringLiteral("LANE 3"), QStringLiteral("127.0.0.4")));
        lineup.setLanePlayer(0, finalsPlayer(QStringLiteral("p1"), QStringLiteral("Ada Quill")));
        QVERIFY(lineup.isReady());
        auto* start = lineup.findChild<QPushButton*>(QStringLiteral("txFinalsStartFinal"));
        // Readiness looks at the lanes and not at the size of the field, so START is enabled here
        // and the field of seven is refused only when the start is tried.
        QVERIFY(start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(labelText(&lineup, QStringLiteral("txFinalsLineupMessage")),
            QStringLiteral("Could not start final: TX Finals requires 8 finalists; got 7"));
        // The failed start must not clear anything: the lane count, the target and the player are
        // all still there for another try.
        QCOMPARE(lineup.realLaneCount(), 1);
        QVERIFY(lineup.laneTargets().at(0).has_value());
        QCOMPARE(lineup.lanePlayers().at(0)->id, QStringLiteral("p1"));
        // Resizing keeps the lanes already set; START waits for every lane.
        lineup.setRealLaneCount(3);
        QCOMPARE(lineup.lanePlayers().at(0)->id, QStringLiteral("p1"));
        // Going from one lane to three adds two blank ones, and a single unfilled lane is enough
        // to disable START.
        QVERIFY(!lineup.isReady());
        QVERIFY(!start->isEnabled());
        QCOMPARE(labelText(&lineup, QStringLiteral("txFinalsReadyLine")), QStringLiteral("1 of 3 real lanes ready"));
        // Five is eight places less three real lanes. It does not come from this event's field, as
        // seven less three would be 4.
        QCOMPARE(labelText(&lineup, QStringLiteral("txFinalsGhostLine")), QStringLiteral("5 ghosts queued"));
    }

    // A lane's target and player are cleared from the kit's painted crosses, no picture character.
    void aLanesClearsAreTheKitsCrosses_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("targetLeft");
        QTest::addColumn<bool>("playerLeft");
        // The button names count lanes from 1, so the suffix _1 belongs to lane index 0. The two
        // flags say what must still be set after the click.
        QTest::newRow("target") << QStringLiteral("txFinalsClearTarget_1") << false << true;
        QTest::newRow("player") << QStringLiteral("txFinalsClearPlayer_1") << true << false;
    }

    void aLanesClearsAreTheKitsCrosses()
    {
        QFETCH(QString, button);
        QFETCH(bool, targetLeft);
        QFETCH(bool, playerLeft);
        AcademyCatalogReader reader;
        const std::optional<AcademyCatalogEvent> seven = reader.findCatalogEvent(QStringLiteral("apm_mc_f7"));
        QVERIFY(seven.has_value());
        TxFinalsLineupScreen lineup(*seven, SimulationServices {});
        lineup.setLaneTarget(0, finalsDevice(QStringLiteral("LANE 3"), QStringLiteral("127.0.0.4")));
        lineup.setLanePlayer(0, finalsPlayer(QStringLiteral("p1"), QStringLiteral("Ada Quill")));
        auto* clear = lineup.findChild<QPushButton*>(button);
        QVERIFY(clear != nullptr);
        // An empty text shows that the cross comes from the icon and not from a character in the
        // label.
        QVERIFY(clear->text().isEmpty());
        // QIcon has no comparison of its own, so both icons are rendered and compared pixel by
        // pixel. Size and colour have to be the same on both sides, or equal shapes would differ.
        QCOMPARE(clear->icon().pixmap(20, 20).toImage(),
            shell::kitIcon(shell::KitIcon::close, Qt::white, 20).pixmap(20, 20).toImage());
        // The second argument is the failure message; it lists the characters that were found.
        QVERIFY2(test::shownPictureCharacters(lineup).isEmpty(),
            qPrintable(test::shownPictureCharacters(lineup).join(QLatin1Char('|'))));
        QTest::mouseClick(clear, Qt::LeftButton);
        // Target and player are cleared separately: each button empties its own half of the lane
        // and leaves the other.
        QCOMPARE(lineup.laneTargets().at(0).has_value(), targetLeft);
        QCOMPARE(lineup.lanePlayers().at(0).has_value(), playerLeft);
    }

    void thePlayerSheetRefusesFinalistsAndSeatedPlayers()
    {
        const QList<players::Player> everyone { finalsPlayer(QStringLiteral("a"), QStringLiteral("  jin  JONG-oh ")),
            finalsPlayer(QStringLiteral("b"), QStringLiteral("Bea Marsh")),
            finalsPlayer(QStringLiteral("c"), QStringLiteral("Cal Vent")) };
        // After the players come the finalists' names, the ids already seated, and the id of the
        // player this lane holds now. Player a differs from the finalist's name in letter case and
        // in the blanks around it, and must still be recognised.
        FinalsPlayerPickSheet sheet(everyone, { QStringLiteral("JIN  JONG-OH") }, { QStringLiteral("b"), QStringLiteral("c") },
            QStringLiteral("c"), nullptr);
        // A refused player stays in the list as a disabled row with a note giving the reason, so
        // the user can see why.
        QVERIFY(!sheet.findChild<QPushButton*>(QStringLiteral("finalsPickPlayer_a"))->isEnabled());
        QCOMPARE(labelText(&sheet, QStringLiteral("finalsPickPlayerNote_a")),
            QStringLiteral("Already in the historical final — pick a different player."));
        QVERIFY(!sheet.findChild<QPushButton*>(QStringLiteral("finalsPickPlayer_b"))->isEnabled());
        QCOMPARE(labelText(&sheet, QStringLiteral("finalsPickPlayerNote_b")), QStringLiteral("Already assigned to another lane."));
        // The lane's own player stays selectable.
        QVERIFY(sheet.findChild<QPushButton*>(QStringLiteral("finalsPickPlayer_c"))->isEnabled());
        sheet.setSearch(QStringLiteral("CAL"));
        // findChild finds hidden widgets as well, so a filtered row must be gone from the sheet by
        // the time setSearch returns. Hiding it, or only calling deleteLater on it, would fail
        // here.
        QVERIFY(sheet.findChild<QPushButton*>(QStringLiteral("finalsPickPlayer_b")) == nullptr);
        QVERIFY(sheet.findChild<QPushButton*>(QStringLiteral("finalsPickPlayer_c")) != nullptr);
        sheet.setSearch(QStringLiteral("zed"));
        QCOMPARE(labelText(&sheet, QStringLiteral("finalsPickPlayerNone")), QStringLiteral("No players match that search."));
    }

    // A built-in player's row leads with the kit's star, anyone else's with its figure, painted in the
    // row's ink beside the bare name: no picture character is left on the sheet.
    void thePlayerRowsDrawTheKitsSigns()
    {
        const QList<players::Player> everyone { finalsPlayer(QString(players::kGuestPlayerId),
                                                    QStringLiteral("Guest")),
            finalsPlayer(QStringLiteral("b"), QStringLiteral("Bea Marsh")) };
        // With no finalists and no seated ids, nothing is refused and only the look of the rows is
        // under test.
        FinalsPlayerPickSheet sheet(everyone, {}, {}, {}, nullptr);
        // Must equal the text colour of the rows, as the icons are compared by pixel; a change of
        // that colour has to be made here too.
        const QColor ink(0xf0, 0xf6, 0xfc);
        // Both tuples in the braced list must have the same type, which is why the guest id is
        // converted to QString.
        for (const auto& [id, name, sign] :
            { std::tuple { QString(players::kGuestPlayerId), QStringLiteral("Guest"), shell::KitIcon::star },
                std::tuple { QStringLiteral("b"), QStringLiteral("Bea Marsh"), shell::KitIcon::person } }) {
            auto* row = sheet.findChild<QPushButton*>(QStringLiteral("finalsPickPlayer_") + id);
            QVERIFY(row != nullptr);
            // The button text is the name alone; a sign placed in the text would show up here.
            QCOMPARE(row->text(), name);
            QCOMPARE(
                row->icon().pixmap(20, 20).toImage(), shell::kitIcon(sign, ink, 20).pixmap(20, 20).toImage());
        }
        QVERIFY2(test::shownPictureCharacters(sheet).isEmpty(),
            qPrintable(test::shownPictureCharacters(sheet).join(QLatin1Char('|'))));
    }

    void theTargetSheetRefusesAnAddressAnotherLaneHolds()
    {
        const QList<target::DiscoveredDevice> targets { finalsDevice(QStringLiteral("LANE 3"), QStringLiteral("127.0.0.4")),
            finalsDevice(QStringLiteral("LANE 4"), QStringLiteral("127.0.0.5")) };
        // The second argument holds the addresses other lanes already use. The first target has
        // one of them and is refused; the second stays selectable.
        TargetPickSheet sheet(targets, { QStringLiteral("127.0.0.4") }, nullptr);
        // Rows are named after the device's key(), so the test asks the device for it and does not
        // spell it out.
        QVERIFY(!sheet.findChild<QPushButton*>(QStringLiteral("targetPick_") + targets[0].key())->isEnabled());
        QCOMPARE(labelText(&sheet, QStringLiteral("targetPickLine_") + targets[0].key()),
            QStringLiteral("Already assigned to another real lane."));
        QVERIFY(sheet.findChild<QPushButton*>(QStringLiteral("targetPick_") + targets[1].key())->isEnabled());
        TargetPickSheet empty({}, {}, nullptr);
        // Only the start of the message is fixed, so the advice that follows can be reworded
        // without breaking the test.
        QVERIFY(labelText(&empty, QStringLiteral("targetPickNone")).startsWith(QStringLiteral("No targets available yet.")));
    }
};

TARVEX_TEST_MAIN(TstTxFinalsScreens)
#include "tst_tx_finals_screens.moc"
