#pragma once

#include "competition/finals/announcer.h"
#include "tests/support/test_registry.h"
#include "tx_finals_app.h"

// The range final from START FINAL to its medal result with the announcer speaking every line: what
// the spoken tests share, each on a machine of its own kind (sound server or none).
namespace tarvex::test
{

// Runs the whole final; false (with a warning) at the first step that does not come up.
inline bool runSpokenFinalToItsMedals(SimulationRun& run, shell::Navigator* nav)
{
    SimulationTargets fakes(QList<int> { 3, 4 });
    const QStringList ids = makePlayers({ "Ada Quill", "Bea Marsh" });
    auto announcer = tarvex::test::registry().lookup<finals::Announcer>();
    if (!announcer || announcer->style() != finals::AnnouncementStyle::both) {
        qWarning() << "the announcer does not speak";
        return false;
    }
    QStringList spoken;
    QObject::connect(announcer.get(), &finals::Announcer::announced, announcer.get(),
        [&spoken](const QString& line) { spoken.append(line); });

    simulation::TxFinalsLiveScreen* live = startTwoLaneFinal(run.app, nav, ids);
    if (live == nullptr) {
        return false;
    }
    QPointer<simulation::TxFinalsLiveScreen> screen(live);
    simulation::AcademyFinalsSessionService& engine = live->engine();
    range::LaneManager& lanes = range::runningControllerService()->lanes();
    FakeTarget* targets[] = { &fakes.lane(1), &fakes.lane(2) };
    int fired = 0;
    for (int tick = 0; tick < 6000 && !engine.isComplete(); ++tick) {
        const simulation::TxFinalsClockView clock = engine.clockView();
        if (clock.windowOpen && clock.window != simulation::AcademyFinalsWindow::sighting) {
            for (int i = 0; i < 2; ++i) {
                const int lane = 3 + i;
                if (engine.rules().finalRankOf(lane).has_value() || !phaseSent(*targets[i], QStringLiteral("match"))) {
                    continue;
                }
                while (int(lanes.getLane(lane)->matchShots.size()) < clock.shotNumber) {
                    const int before = int(lanes.getLane(lane)->matchShots.size());
                    targets[i]->sendShot(30.0 + 10.0 * i, 0.2 * before);
                    ++fired;
                    if (!waitUntil([&] { return int(lanes.getLane(lane)->matchShots.size()) > before; }, 15000)) {
                        qWarning() << "lane" << lane << "did not take its shot";
                        return false;
                    }
                }
            }
        }
        run.ticks->advance(1000);
        QCoreApplication::processEvents();
        if (!screen) {
            qWarning() << "the final's screen went";
            return false;
        }
    }
    if (!engine.isComplete() || !waitUntil([&] { return text(live, QStringLiteral("txFinalsCompleteSummary")) == QStringLiteral("FINAL COMPLETE"); })
        || !text(live, QStringLiteral("txFinalsMedalChip_1")).startsWith(QStringLiteral("GOLD "))) {
        qWarning() << "no medal result" << engine.isComplete();
        return false;
    }
    // The officer's lines went to the voice, the STOPs among them.
    if (!spoken.contains(QStringLiteral("Introducing the finalists."))
        || !spoken.contains(QStringLiteral("STOP.")) || !spoken.contains(QStringLiteral("STOP — UNLOAD."))) {
        qWarning() << "lines spoken:" << spoken;
        return false;
    }
    // Every real shot is stored once.
    const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
    if (fired == 0
        || !waitUntil([&] {
               return sqliteRead(database,
                          QStringLiteral("SELECT COUNT(*) FROM shots s JOIN series r ON s.seriesId = r.id "
                                         "WHERE r.sessionId LIKE 'sim_%'"))
                   == QString::number(fired);
           })) {
        qWarning() << "real shots fired" << fired << "not all stored";
        return false;
    }
    // The controller still answers: the finished final is left and the lineup comes back.
    return clickWhenShown(live, QStringLiteral("txFinalsLiveBack")) && waitUntil([&] { return !screen || !screen->isVisible(); });
}

} // namespace tarvex::test
