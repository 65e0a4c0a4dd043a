#pragma once

#include "competition/competition_records.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvex::competition
{

// "3 - Women's 10m Air Rifle 60 - Junior (NR)".
QString compEventTitle(const CompEvent& event);
// "3 AR 10m 60 W Jr NR".
QString compEventShortLabel(const CompEvent& event);
// The name, "All Relays", or the type and filters: "AR 10m · Air Rifle - ISSF - Men - Para Relays".
QString relayGroupDisplayName(const RelayGroup& group);
// "Club", "District", "State", "National", "International".
QString competitionLevelLabel(CompetitionLevel level);
// "10m Air Rifle".
QString eventTypeDisplayName(training::EventType eventType);
// "AR 10m".
QString eventTypeShortCode(training::EventType eventType);
// 999, 60, 40 or 24.
int shotCountForMatch(training::MatchMode matchType);

// The category text of an event title ("" for open) and of a short label ("Sr" for open).
QString categoryTitle(ParticipantCategory category);
QString categoryShortLabel(ParticipantCategory category);

// The vocabulary the competition screens name events in; eventTypeShortCode is the short code and
// shotCountForMatch the shots of a match type.
// 10, 25 or 50.
int eventDistance(training::EventType eventType);
// "Rifle" or "Pistol".
QString eventWeaponLabel(training::EventType eventType);
// The long name without its distance: "Air Pistol", "Rifle 3P".
QString disciplineLabel(training::EventType eventType);
// "Senior" for open, else the category's own name.
QString categoryLabel(ParticipantCategory category);
QString ruleSetLabel(RuleSet ruleSet);
QString genderLabel(Gender gender);
QString matchTypeLabel(training::MatchMode matchType);

// "Men Senior", "Women Sub Youth": the player's category in the reference year.
QString genderCategoryLabel(const CompPlayer& player, int referenceYear);
// Name or club containing the text ignoring case, or the BIB's digits containing it; empty finds all.
bool matchesPlayerSearch(const CompPlayer& player, const QString& text);

// The age category of a calendar-year age, para and deaf aside.
ParticipantCategory categoryForAge(int age);

// By para, deaf, then the calendar age in the reference year; never services.
ParticipantCategory categoryForPlayer(const CompPlayer& player, int referenceYear);

struct CompetitionDay {
    int dayNumber = 1;
    QDateTime date;
};

// Whole days from the start to the end date (the start when there is none) plus one, 1 to 10.
int competitionDayCount(const Competition& competition);

// One to ten days from the start date, each 24 hours after the last.
QList<CompetitionDay> competitionDays(const Competition& competition);

} // namespace tarvex::competition
