#pragma once

#include "platform/app_logger.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <exception>
#include <functional>

namespace tarvex::solo
{

// The record the solo screen holds after refreshing its player from storage:
// the first stored record, in list order, with the same id; the one it holds
// when storage has none (deleted meanwhile, or an unreadable list).
template <typename PlayerRecord>
PlayerRecord chooseRefreshedPlayer(const QList<PlayerRecord>& stored, const PlayerRecord& current)
{
    for (const PlayerRecord& record : stored) {
        if (record.id == current.id) {
            return record;
        }
    }
    return current;
}

// Where the solo screen keeps its player.
template <typename PlayerRecord> struct ScreenPlayerSlot {
    // Asked once the read has returned: the screen may have closed while it waited.
    std::function<bool()> isShown;
    // Stores the record and redraws the screen.
    std::function<void(const PlayerRecord&)> setScreenPlayer;
    // Stores the record without a redraw, for a screen no longer shown.
    std::function<void(const PlayerRecord&)> assign;
};

// Reads every player, chooses the screen's record and stores it. The result is
// the record to go on with: the chosen one, or the current one when a step
// failed (logged "Error refreshing player: ", tag HomeScreen, level error).
template <typename PlayerRecord>
QCoro::Task<PlayerRecord> refreshScreenPlayerRecord(std::function<QCoro::Task<QList<PlayerRecord>>()> readAll,
    PlayerRecord current, ScreenPlayerSlot<PlayerRecord> slot)
{
    QString failure;
    try {
        const QList<PlayerRecord> stored = co_await readAll();
        const PlayerRecord chosen = chooseRefreshedPlayer(stored, current);
        if (slot.isShown && slot.isShown()) {
            slot.setScreenPlayer(chosen);
        } else if (slot.assign) {
            slot.assign(chosen);
        }
        co_return chosen;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    AppLogger::log(
        QStringLiteral("Error refreshing player: ") + failure, QStringLiteral("HomeScreen"), LogLevel::error);
    co_return current;
}

} // namespace tarvex::solo
