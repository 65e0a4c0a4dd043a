#pragma once

#include "competition/competition_records.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QTimer>
#include <algorithm>
#include <functional>
#include <limits>

#include <memory>
#include <vector>

namespace tarvex::range::test
{

constexpr int kRelayLanes = 8;

using tarvex::Json;
using tarvex::test::FakeTarget;
namespace comp = tarvex::competition;

// A competition relay over eight lanes in a fresh home, its Black Box targets on 127.0.0.2 to
// 127.0.0.9 (answering discovery on one port) and the shots they fire.
struct RelayRange {
    explicit RelayRange(
        int shots = 40, tarvex::training::MatchMode mode = tarvex::training::MatchMode::match60)
        : matchShots(shots)
    {
        db = home.filePath(QStringLiteral("tarvex.db"));
        tarvex::storage::DatabaseHelper helper(tarvex::storage::StorageSettings { db });
        tarvex::storage::Database& rows = *tarvex::storage::test::run(helper.database())->value.value();
        comp::Competition competition
            = comp::newCompetition(QStringLiteral("Crash Cup"), QDateTime::currentDateTime());
        rows.insert(QStringLiteral("competitions"), comp::competitionToMap(competition));
        const comp::CompEvent event
            = comp::newCompEvent(competition.id, tarvex::training::EventType::airRifle10m, mode,
                comp::Gender::men, comp::ParticipantCategory::open, comp::RuleSet::issf);
        rows.insert(QStringLiteral("comp_events"), comp::compEventToMap(event));
        const comp::RelayGroup group = comp::newRelayGroup(competition.id, QStringLiteral("airRifle10m"));
        rows.insert(QStringLiteral("relay_groups"), comp::relayGroupToMap(group));
        const comp::Relay relay = comp::newRelay(group.id, 1);
        rows.insert(QStringLiteral("relays"), comp::relayToMap(relay));
        relayId = relay.id;
        competitionId = competition.id;
        for (int lane = 1; lane <= kRelayLanes; ++lane) {
            comp::CompPlayer player
                = comp::newCompPlayer(competition.id, QStringLiteral("Shooter %1").arg(lane));
            player.id = QStringLiteral("crash-%1").arg(lane);
            player.bibNumber = 100 + lane;
            rows.insert(QStringLiteral("comp_players"), comp::compPlayerToMap(player));
            rows.insert(QStringLiteral("comp_registrations"),
                comp::registrationToMap(comp::CompRegistration {
                    std::nullopt, competition.id, event.id, player.id, QDateTime::currentDateTime() }));
            comp::Assignment assignment;
            assignment.relayId = relay.id;
            assignment.playerId = player.id;
            assignment.laneNumber = lane;
            assignmentIds.append(
                rows.insert(QStringLiteral("player_assignments"), comp::assignmentToMap(assignment)));

            auto target = std::make_unique<FakeTarget>();
            const bool listening = target->listen(0, QStringLiteral("127.0.0.%1").arg(lane + 1));
            Q_ASSERT(listening);
            Q_UNUSED(listening);
            target->setIdentity(QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0')),
                QStringLiteral("AA:BB:CC:00:03:%1").arg(lane, 2, 10, QLatin1Char('0')));
            target->setLockMode(FakeTarget::LockMode::grant);
            target->setBlackBoxMode();
            target->listenForDiscovery(scanPort, target->host());
            scanPort = target->discoveryPort();
            targetArgs << QStringLiteral("--target")
                       << QStringLiteral("%1:%2:%3").arg(target->host()).arg(target->port()).arg(lane);
            targets.push_back(std::move(target));
        }
    }

    QStringList resumeArgs() const
    {
        return { QStringLiteral("--resume"), QStringLiteral("--scan-port"), QString::number(scanPort),
            QStringLiteral("--scan-budget-ms"), QStringLiteral("10000"), QStringLiteral("--echo-window-ms"),
            QStringLiteral("50") };
    }

    QString sql(const QString& query) const { return tarvex::test::sqliteRead(db, query); }
    int rowCount(const QString& where) const
    {
        return sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots WHERE ") + where).toInt();
    }

    // Every target fires its sighters; true once they are all stored.
    bool fireSighters(int count)
    {
        for (const auto& target : targets) {
            for (int i = 0; i < count; ++i) {
                target->sendShot(0.5 * i, -0.5 * i);
            }
        }
        return tarvex::test::waitUntil(
            [&] { return rowCount(QStringLiteral("isSighter = 1")) == kRelayLanes * count; }, 10000);
    }

    // One shot of every lane that has not fired its match yet, on every tick; with laneGapMs set,
    // each lane fires on a timer of its own, the gap to its next shot drawn after every shot.
    void startMatchStream()
    {
        const auto fireNext = [this](int lane) {
            FakeTarget& target = *targets[lane - 1];
            const int fired = target.blackBoxMatchCount();
            if (fired < std::min(shotsOf(lane), streamCap)) {
                target.sendShot(((fired * 7 + lane) % 13) * 0.31 - 1.9, ((fired * 5) % 11) * 0.27 - 1.4);
            }
            return fired < shotsOf(lane);
        };
        if (laneGapMs) {
            for (int lane = 1; lane <= kRelayLanes; ++lane) {
                auto timer = std::make_unique<QTimer>();
                timer->setSingleShot(true);
                QTimer* own = timer.get();
                QObject::connect(own, &QTimer::timeout, own, [this, own, lane, fireNext] {
                    if (fireNext(lane)) {
                        own->start(laneGapMs(lane));
                    }
                });
                own->start(laneGapMs(lane));
                laneStreams.push_back(std::move(timer));
            }
        }
        stream.setInterval(streamMs);
        QObject::connect(&stream, &QTimer::timeout, &stream, [this, fireNext] {
            bool firing = false;
            for (int lane = 1; lane <= kRelayLanes; ++lane) {
                firing
                    = (laneGapMs ? targets[lane - 1]->blackBoxMatchCount() < shotsOf(lane) : fireNext(lane))
                    || firing;
            }
            if (!firing) {
                stream.stop();
            }
        });
        stream.start();
    }

    bool everyLaneHoldsWhatItsTargetSent() const
    {
        for (int lane = 1; lane <= kRelayLanes; ++lane) {
            const int held = rowCount(QStringLiteral("assignmentId = %1").arg(assignmentIds[lane - 1]));
            if (held != static_cast<int>(targets[lane - 1]->blackBoxShots().size())) {
                return false;
            }
        }
        return true;
    }

    // The match shots a lane's target fires: the match's own, or with laneExtraShots that many past it.
    int shotsOf(int lane) const { return matchShots + (laneExtraShots ? laneExtraShots(lane) : 0); }

    int matchShots = 40;
    std::function<int(int lane)> laneExtraShots;
    // A tick of the shot stream: one shot of every lane still firing.
    int streamMs = 6;
    // At most this many match shots a lane until the test lets more through: the stream then waits
    // for the test's own steps (a kill, a restart) instead of running out before them on a slow machine.
    int streamCap = std::numeric_limits<int>::max();
    tarvex::test::TestHome home;
    QString db;
    QString relayId;
    QString competitionId;
    QList<qint64> assignmentIds;
    quint16 scanPort = 0;
    QStringList targetArgs;
    std::vector<std::unique_ptr<FakeTarget>> targets;
    QTimer stream;
    std::function<int(int lane)> laneGapMs;
    std::vector<std::unique_ptr<QTimer>> laneStreams;
};

} // namespace tarvex::range::test
