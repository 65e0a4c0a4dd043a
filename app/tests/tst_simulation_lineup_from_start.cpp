#include "modes/range_simulation/ui/lineup_player_pick_sheet.h"
#include "range_simulation_app.h"
#include "shell/app_settings_repository.h"
#include "shell/application_services.h"
#include "target/network_scan.h"

#include <algorithm>
#include <optional>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_simulation_lineup_from_start
{

using namespace tarvex;
using namespace tarvex::test;

namespace
{

QString rowText(QWidget* row, const char* name)
{
    auto* label = row != nullptr ? row->findChild<QLabel*>(QLatin1String(name)) : nullptr;
    return label != nullptr ? label->text() : QString();
}

int shownTargetChips(QWidget* lineup)
{
    int shown = 0;
    for (QPushButton* chip : lineup->findChildren<QPushButton*>()) {
        shown += chip->objectName().startsWith(QStringLiteral("lineupTargetChip_")) && chip->isVisible() ? 1
                                                                                                         : 0;
    }
    return shown;
}

} // namespace

class TstSimulationLineupFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SimulationRun::endAndForgetRole(); }

    // A new range has no player: the lane's player picker says where players are added instead of
    // an empty list.
    void aNewRangeWithoutPlayersSaysWhereTheyAreAdded()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        SimulationTargets fakes;
        // First of the cases: the home holds no player yet.
        auto* lineup = openWomenRifleLineup(app, nav, QStringLiteral("arw_yog_q"));
        QVERIFY(lineup != nullptr);
        QVERIFY(waitUntil([&] { return lineup->targets().size() == 3; }, 15000));
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupAddAll")));
        test::spinFor(300);
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupPlayer_1")));
        QWidget* sheet = nullptr;
        QVERIFY(waitUntil([&] {
            return (sheet = shownOverlayContent(app.window, QStringLiteral("lineupPlayerPickSheet")))
                != nullptr;
        }));
        auto* none = sheet->findChild<QLabel*>(QStringLiteral("lineupPlayerNone"));
        QVERIFY(none != nullptr && none->isVisible());
        QCOMPARE(none->text(), simulation::noPlayersYetText());
        QVERIFY(none->text().contains(QStringLiteral("Player Management → ADD PLAYER")));
    }

    // The lineup beside its ghost field: every historical competitor with rank, nation and total,
    // the competition's line, and a footer that counts the assigned lanes and the queued ghosts;
    // a target put on a lane leaves the available ones.
    void theLineupShowsTheGhostFieldAndCountsTheLanes()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        SimulationTargets fakes;
        const QStringList ids = makePlayers({ "Mae Cole" });
        auto* lineup = openWomenRifleLineup(app, nav, QStringLiteral("arw_yog_q"));
        QVERIFY(lineup != nullptr);
        QVERIFY(waitUntil([&] { return lineup->targets().size() == 3; }, 15000));
        const simulation::HistoricalField& field = lineup->field();
        QVERIFY(field.size() >= 40);

        QCOMPARE(text(lineup, QStringLiteral("lineupGhostField")),
            QStringLiteral("GHOST FIELD — %1 HISTORICAL SHOOTERS").arg(field.size()));
        const simulation::AcademyCatalogEvent& event = lineup->catalogEvent();
        QCOMPARE(text(lineup, QStringLiteral("lineupCompetitionLine")),
            event.subEventName.isEmpty()
                ? event.competitionName
                : event.competitionName + QStringLiteral(" · ") + event.subEventName);
        for (int position = 1; position <= field.size(); ++position) {
            QWidget* row = lineup->findChild<QWidget*>(QStringLiteral("lineupGhostRow_%1").arg(position));
            QVERIFY2(row != nullptr, qPrintable(QString::number(position)));
            const simulation::HistoricalCompetitor& competitor = field[position - 1];
            QCOMPARE(rowText(row, "lineupGhostRank"), QStringLiteral("#%1").arg(competitor.rank));
            QCOMPARE(rowText(row, "lineupGhostName"), competitor.name);
            QCOMPARE(rowText(row, "lineupGhostNation"), competitor.nation);
            QCOMPARE(rowText(row, "lineupGhostTotal"),
                QString::number(competitor.total, 'f', event.decimalScoring ? 1 : 0));
        }
        QVERIFY(lineup->findChild<QWidget*>(QStringLiteral("lineupGhostRow_%1").arg(field.size() + 1))
            == nullptr);
        QCOMPARE(
            text(lineup, QStringLiteral("lineupAssigned")), QStringLiteral("0 of 0 real lanes assigned"));
        QCOMPARE(text(lineup, QStringLiteral("lineupGhostsQueued")),
            QStringLiteral("%1 ghosts queued").arg(field.size()));
        QVERIFY(waitUntil([&] { return shownTargetChips(lineup) == 3; }));

        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupAddAll")));
        QCOMPARE(
            text(lineup, QStringLiteral("lineupAssigned")), QStringLiteral("0 of 3 real lanes assigned"));
        QCOMPARE(shownTargetChips(lineup), 0);
        QVERIFY(waitUntil([&] { return !lineup->players().isEmpty(); }));
        QVERIFY(seatPlayer(app, lineup, 2, ids[0]));
        QCOMPARE(
            text(lineup, QStringLiteral("lineupAssigned")), QStringLiteral("1 of 3 real lanes assigned"));
    }

    // Lane 1's target is on a lane of the running controller and on two links, and answers the scan
    // on its other one too. The lineup lists it once, as the lane's target, not again as a target
    // free to be put on another lane.
    void aLaneTargetsOtherLinkIsNotListedAgain()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        SimulationTargets fakes;
        const QString otherLink = QStringLiteral("127.0.0.20");
        Json echo = FakeTarget::defaultEchoReply();
        echo["NAME"] = "LANE 1";
        echo["STA_IP"] = otherLink.toStdString();
        echo["STA_CONNECTED"] = 1;
        fakes.lane(1).setEchoReply(echo);
        auto* lineup = openWomenRifleLineup(app, nav, QStringLiteral("arw_yog_q"));
        QVERIFY(lineup != nullptr);
        QVERIFY(waitUntil([&] { return lineup->targets().size() == 3; }, 15000));
        const auto listed = [&] {
            QStringList ips;
            for (const target::DiscoveredDevice& device : lineup->targets()) {
                ips.append(device.ip);
            }
            ips.sort();
            return ips;
        };
        std::optional<target::DiscoveredDevice> laneTarget;
        for (const target::DiscoveredDevice& device : lineup->targets()) {
            if (device.ip == QStringLiteral("127.0.0.2")) {
                laneTarget = device;
            }
        }
        QVERIFY(laneTarget.has_value());
        // The range has the target on its lane, as its connect does.
        std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
        QVERIFY(controller);
        QVERIFY(QCoro::waitFor(controller->links().registerTargetSocket(*laneTarget)));
        QVERIFY(waitUntil([&] { return controller->lanes().getConnectedLanes().size() == 1; }));

        FakeTarget sameTarget;
        sameTarget.setEchoReply(echo);
        sameTarget.setLockMode(FakeTarget::LockMode::grant);
        QVERIFY(sameTarget.listen(fakes.lane(1).port(), otherLink));
        QVERIFY(sameTarget.listenForDiscovery(fakes.lane(1).discoveryPort(), otherLink));
        auto scan = tarvex::test::registry().lookup<target::NetworkScan>();
        QVERIFY(waitUntil([&] { return !scan->isScanning(); }, 15000));
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupScanForMore")));
        // The scan hears of the other link: the lineup is what must leave it out.
        QVERIFY(waitUntil(
            [&] {
                const QList<target::DiscoveredDevice> found = scan->devices();
                return std::any_of(found.begin(), found.end(),
                    [&](const target::DiscoveredDevice& device) { return device.ip == otherLink; });
            },
            15000));
        QVERIFY(waitUntil([&] { return !scan->isScanning(); }, 15000));
        // Lane 1's target once, by the address its lane dialled, and the two free ones.
        const QStringList ips = listed();
        QCOMPARE(ips.size(), 3);
        QVERIFY2(ips[0].startsWith(QStringLiteral("127.0.0.2")), qPrintable(ips.join(u' ')));
        QCOMPARE(ips.mid(1), (QStringList { QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4") }));
        // The chips follow the list once the line-up has laid itself out again.
        QVERIFY(waitUntil([&] { return shownTargetChips(lineup) == 3; }));
    }
};

TARVEX_TEST_MAIN(TstSimulationLineupFromStart)
} // namespace tst_simulation_lineup_from_start
#include "tst_simulation_lineup_from_start.moc"
