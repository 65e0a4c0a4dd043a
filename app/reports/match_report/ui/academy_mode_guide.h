#pragma once

#include "players/player.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarvex::match_report
{

// What the mode guide step needs of the Academy: its catalogue, its guided-tour statistics and tour
// state, and its slide dialog. Entries and statistics stay the Academy's own types.
template <typename Entry, typename Statistics> class AcademyModeGuideParts
{
public:
    virtual ~AcademyModeGuideParts() = default;
    // The built-in catalogue's entry of the key; none when it holds no such key.
    virtual std::optional<Entry> lookUpMode(const QString& key) = 0;
    // The live statistics; raises when they cannot be had.
    virtual QCoro::Task<Statistics> fetchStatistics() = 0;
    // Records the key as seen for the athlete (writing only when it is new) and answers the athlete's
    // record; raises when the save fails.
    virtual QCoro::Task<players::Player> markSeen(players::Player athlete, QString key) = 0;
    // The entry's slide with the statistics as a modal dialog over the hub; completes when it closes.
    // openMode: the slide's open action, with the key of the mode it names.
    virtual QCoro::Task<> showSlide(
        QWidget* hub, Entry entry, Statistics statistics, std::function<void(const QString&)> openMode)
        = 0;
};

// The guide of a mode from the Academy hub: the entry (the "intro" one for an unknown key), the
// statistics, the mode marked seen and the updated athlete handed to the hub, then the slide while the
// hub is on screen. Without an athlete, or with a hub off screen, nothing happens; a failure ends it
// quietly.
template <typename Entry, typename Statistics>
QCoro::Task<> openAcademyModeGuide(AcademyModeGuideParts<Entry, Statistics>& parts, QPointer<QWidget> hub,
    std::optional<players::Player> athlete, QString modeKey,
    std::function<void(const players::Player&)> athleteUpdated, std::function<void(const QString&)> openMode)
{
    const auto onScreen = [&hub] { return hub && hub->isVisible(); };
    if (!athlete || !onScreen()) {
        co_return;
    }
    std::optional<Entry> entry = parts.lookUpMode(modeKey);
    if (!entry) {
        entry = parts.lookUpMode(QStringLiteral("intro"));
    }
    if (!entry) {
        co_return;
    }
    std::optional<Statistics> statistics;
    try {
        statistics = co_await parts.fetchStatistics();
        const players::Player updated = co_await parts.markSeen(*athlete, modeKey);
        if (athleteUpdated) {
            athleteUpdated(updated);
        }
    } catch (...) {
        co_return;
    }
    if (!onScreen()) {
        co_return;
    }
    co_await parts.showSlide(hub.data(), *entry, *statistics, std::move(openMode));
}

} // namespace tarvex::match_report
