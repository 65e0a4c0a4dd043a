#pragma once

#include "modes/academy/module_page_texts.h"
#include "modes/challenges/catch_me/catch_me_progress.h"
#include "modes/challenges/spread_trainer/tx_spread_session.h"
#include "modes/challenges/spread_trainer/tx_trainer_session.h"
#include "training/event_type.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What each card of the three training-module ladders shows, taken from a progress record: the
// widgets only lay these out.
namespace tarvex::academy
{

struct PersonalBestRow {
    // "Personal Best: 3/5 wins".
    QString line;
    std::optional<QString> date;
    std::optional<QString> motivation;
    // The sign leading the motivation on the VE Divodavodo page; none on the DI Vedevu page.
    std::optional<MotivationSign> motivationSign;
};

// The sign before an Olympic block's title: a medal, or a star while the Olympic level is still
// ahead. The view paints it.
enum class OlympicSign { medal, star };

// The VE Divodavodo Olympic block, or DI Vedevu's Olympic Grouper block.
struct OlympicBlock {
    OlympicSign sign = OlympicSign::medal;
    QString title;
    // A trophy leads the title: the VE Divodavodo Olympic level reached.
    bool trophyTitle = false;
    bool reached = false;
    // "12/10" (VE Divodavodo only).
    std::optional<QString> count;
    double fill = 0.0;
    // Between the title and the bar (DI Vedevu's goal line).
    std::optional<QString> intro;
    // Under the bar.
    QStringList lines;
};

struct ModuleStageCard {
    // 0 beginner … 3 champion: the stage colour.
    int position = 0;
    QString name;
    bool unlocked = false;
    bool active = false;
    std::optional<QString> requirementHeading;
    QStringList requirementLines;
    // "Progress: 2/5 wins" on the active card.
    std::optional<QString> progressLine;
    std::optional<PersonalBestRow> personalBest;
    QString description;
    std::optional<OlympicBlock> olympic;
};

// Without a record every stage is locked. now dates the personal bests.
QList<ModuleStageCard> challengerStageCards(
    const std::optional<modes::TXTrainerProgress>& progress, training::EventType event, const QDateTime& now);
QList<ModuleStageCard> spreadStageCards(
    const std::optional<modes::TXSpreadProgress>& progress, training::EventType event, const QDateTime& now);

// The DI Vedevu statistics block: shown only once a match was played.
struct SpreadStatistics {
    QString matches;
    QString wins;
    QString winRate;
};
std::optional<SpreadStatistics> spreadStatistics(const std::optional<modes::TXSpreadProgress>& progress);

struct CatchMeHeader {
    QString stage;
    int stagePosition = 0;
    // "2/5".
    QString streak;
    QString winRate;
    QString scoringNote;
};
CatchMeHeader catchMeHeader(const modes::CatchMeProgress& progress, training::EventType event);

struct CatchMeLevelCard {
    int position = 0;
    QString name;
    bool unlocked = false;
    bool current = false;
    // "Target: 500.0-510.0 / 60 shots".
    QString target;
    // "7-12 virtual deficit shots at ~7.9 avg".
    QString virtualShots;
    // "Need ~8.5 avg to catch up".
    QString catchUp;
    // "Streak: 0 / 1" on the current card, "Wins: 2" on the other unlocked ones.
    std::optional<QString> countLine;
    // "Best: 3" when above 0.
    std::optional<QString> best;
    // The current card's bar.
    std::optional<double> fill;
    QString description;
};
QList<CatchMeLevelCard> catchMeLevelCards(
    const std::optional<modes::CatchMeProgress>& progress, training::EventType event);

} // namespace tarvex::academy
