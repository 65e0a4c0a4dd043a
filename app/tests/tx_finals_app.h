#pragma once

#include "modes/range_simulation/ui/tx_finals_chooser_screen.h"
#include "modes/range_simulation/ui/tx_finals_lineup_screen.h"
#include "modes/range_simulation/ui/tx_finals_live_screen.h"
#include "range_simulation_app.h"

// The steps the range final's from-start tests share.
namespace tarvex::test
{

// Picks the target named "LANE n" for the lineup's card through its pick sheet.
inline bool pickFinalsTarget(AppWindow& app, simulation::TxFinalsLineupScreen* lineup, int card, int lane)
{
    QString key;
    for (const target::DiscoveredDevice& device : lineup->availableTargets()) {
        if (device.displayName() == QStringLiteral("LANE %1").arg(lane)) {
            key = device.key();
        }
    }
    if (key.isEmpty() || !clickWhenShown(lineup, QStringLiteral("txFinalsPickTarget_%1").arg(card))) {
        return false;
    }
    QWidget* sheet = nullptr;
    if (!waitUntil([&] { return (sheet = shownOverlayContent(app.window, QStringLiteral("targetPickSheet"))) != nullptr; })
        || !clickWhenShown(sheet, QStringLiteral("targetPick_") + key)) {
        return false;
    }
    return waitUntil([&] { return lineup->laneTargets().value(card - 1).has_value(); });
}

inline QWidget* openPlayerSheet(AppWindow& app, simulation::TxFinalsLineupScreen* lineup, int card)
{
    QWidget* sheet = nullptr;
    if (!clickWhenShown(lineup, QStringLiteral("txFinalsPickPlayer_%1").arg(card))
        || !waitUntil(
            [&] { return (sheet = shownOverlayContent(app.window, QStringLiteral("finalsPlayerPickSheet"))) != nullptr; })) {
        return nullptr;
    }
    return sheet;
}

// The final's lineup of two real lanes, LANE 3 and LANE 4 with the two players; null when a step
// does not come up.
inline simulation::TxFinalsLineupScreen* readyTwoLaneLineup(AppWindow& app, shell::Navigator* nav, const QStringList& ids)
{
    if (!openSimulationChooser(app, nav) || !clickWhenShown(nav->top(), QStringLiteral("simCardTxFinals"))) {
        qWarning() << "no TX FINALS card";
        return nullptr;
    }
    auto* chooser = qobject_cast<simulation::TxFinalsChooserScreen*>(nav->top());
    if (chooser == nullptr || !clickWhenShown(chooser, QStringLiteral("simChoice_Men"))
        || !clickWhenShown(chooser, QStringLiteral("simChoice_Pistol")) || chooser->finals().isEmpty()
        || !clickWhenShown(chooser, QStringLiteral("txFinalsRow_") + chooser->finals().first().id)) {
        qWarning() << "no final to pick";
        return nullptr;
    }
    auto* lineup = qobject_cast<simulation::TxFinalsLineupScreen*>(nav->top());
    if (lineup == nullptr || !clickWhenShown(lineup, QStringLiteral("txFinalsRealShooters_2"))
        || !waitUntil([&] { return lineup->availableTargets().size() >= 2 && lineup->players().size() >= 2; }, 15000)) {
        qWarning() << "no lineup with two targets and two players";
        return nullptr;
    }
    if (!pickFinalsTarget(app, lineup, 1, 3) || !pickFinalsTarget(app, lineup, 2, 4)) {
        qWarning() << "targets not picked" << lineup->availableTargets().size();
        return nullptr;
    }
    for (int card = 1; card <= 2; ++card) {
        QWidget* sheet = openPlayerSheet(app, lineup, card);
        if (sheet == nullptr || !clickWhenShown(sheet, QStringLiteral("finalsPickPlayer_") + ids[card - 1])
            || !waitUntil([&] { return lineup->lanePlayers().value(card - 1).has_value(); })) {
            qWarning() << "player not seated on card" << card;
            return nullptr;
        }
    }
    return lineup;
}

// START FINAL on the two-lane lineup: the live screen once its final runs with both real targets
// linked; null when a step does not come up.
inline simulation::TxFinalsLiveScreen* startTwoLaneFinal(AppWindow& app, shell::Navigator* nav, const QStringList& ids)
{
    simulation::TxFinalsLineupScreen* lineup = readyTwoLaneLineup(app, nav, ids);
    if (lineup == nullptr || !clickWhenShown(lineup, QStringLiteral("txFinalsStartFinal"))) {
        return nullptr;
    }
    auto* live = qobject_cast<simulation::TxFinalsLiveScreen*>(nav->top());
    if (live == nullptr || !waitUntil([&] { return live->isStarted(); }, 15000)) {
        qWarning() << "the final did not start";
        return nullptr;
    }
    range::LaneManager& lanes = range::runningControllerService()->lanes();
    if (!waitUntil([&] { return lanes.getLane(3)->targetIp.has_value() && lanes.getLane(4)->targetIp.has_value(); },
            15000)) {
        qWarning() << "the real targets were not linked";
        return nullptr;
    }
    return live;
}

// The lane panel a tap on the seat's card opens; null when none comes up.
inline QWidget* openLanePanel(AppWindow& app, simulation::TxFinalsLiveScreen* live, int lane)
{
    QWidget* card = nullptr;
    if (!waitUntil([&] {
            card = live->findChild<QWidget*>(QStringLiteral("tx_finals_target_%1").arg(lane));
            return card != nullptr && card->isVisible();
        })) {
        return nullptr;
    }
    QTest::mouseClick(card, Qt::LeftButton);
    return shownOverlayContent(app.window, QStringLiteral("txFinalsLanePanel"));
}

// End Now and the answer given to its question ("txFinalsEndCancel" or "txFinalsEndConfirm").
inline bool answerEndNow(AppWindow& app, simulation::TxFinalsLiveScreen* live, const QString& answer)
{
    if (!clickWhenShown(live, QStringLiteral("txFinalsEndNow"))) {
        return false;
    }
    QWidget* dialog = shownOverlayContent(app.window, QStringLiteral("txFinalsEndFinalDialog"));
    return dialog != nullptr && clickWhenShown(dialog, answer);
}

} // namespace tarvex::test
