#pragma once

#include "competition/competition_enums.h"
#include "platform/json.h"
#include "training/event_type.h"
#include "training/match_mode.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::competition
{

// The records of a competition. Their map forms are both the table rows (keys are the column
// names) and the objects of the competition file, so the readers treat them as outside input: a
// missing or mistyped required field raises training::RecordError.

struct Competition {
    QString id;
    QString name;
    std::optional<QString> venue;
    QDateTime startDate;
    std::optional<QDateTime> endDate;
    CompetitionStatus status = CompetitionStatus::created;
    CompetitionLevel level = CompetitionLevel::club;
    std::optional<QString> organizerName;
    std::optional<QString> organizerPhone;
    std::optional<QString> notes;
    std::optional<QString> logoPath;
    bool useDecimalScoringForAR = false;
    bool useIssf40Shot = false;
    QStringList rangeOfficers;
    QStringList juryMembers;
    QDateTime createdAt;
    QDateTime updatedAt;
};

struct CompEvent {
    QString id;
    QString competitionId;
    training::EventType eventType = training::EventType::airPistol10m;
    training::MatchMode matchType = training::MatchMode::match60;
    Gender gender = Gender::men;
    ParticipantCategory participantCategory = ParticipantCategory::open;
    RuleSet ruleSet = RuleSet::issf;
    std::optional<QString> matchNumber;
    bool finalsEnabled = false;
    CompEventStatus status = CompEventStatus::pending;
    QDateTime createdAt;
};

struct CompPlayer {
    QString id;
    QString competitionId;
    QString name;
    std::optional<QDateTime> dob;
    bool isMale = true;
    std::optional<QString> club;
    std::optional<QString> district;
    std::optional<QString> state;
    std::optional<QString> country;
    std::optional<int> bibNumber;
    bool isPara = false;
    bool isDeaf = false;
    std::optional<QString> nraiId;
    std::optional<QString> mobile;
    std::optional<QString> email;
    QDateTime createdAt;
};

struct CompRegistration {
    std::optional<qint64> id;
    QString competitionId;
    QString compEventId;
    QString playerId;
    QDateTime registeredAt;
};

struct RelayGroup {
    QString id;
    QString competitionId;
    // An EventType value name, kept as given.
    QString eventType;
    std::optional<QString> name;
    // issf, nr or "both"; "Rifle", "Pistol" or "both"; men, women or "both". Null or "both" do not restrict.
    std::optional<QString> filterRuleSet;
    std::optional<QString> filterWeapon;
    std::optional<QString> filterGender;
    bool filterIncludePara = false;
    bool filterIncludeDeaf = false;
    int sortOrder = 0;
    bool isCombined = false;
};

struct Relay {
    QString id;
    QString relayGroupId;
    int relayNumber = 0;
    RelayStatus status = RelayStatus::pending;
    int targetCount = 0;
    std::optional<int> scheduledDay;
    std::optional<QString> scheduledTime;
    std::optional<QString> dayLabel;
    std::optional<QString> endReason;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> completedAt;
    bool isLocked = false;
};

struct Assignment {
    std::optional<qint64> id;
    QString relayId;
    QString playerId;
    int laneNumber = 0;
    AssignmentStatus status = AssignmentStatus::assigned;
    double totalScore = 0.0;
    double totalDecimalScore = 0.0;
    int innerTens = 0;
    int shotsFired = 0;
    std::optional<int> bibNumber;
    std::optional<QString> endReason;
    std::optional<QDateTime> completedAt;
    // Null: the relay group's event type applies.
    std::optional<training::EventType> eventType;
};

struct CompShot {
    std::optional<qint64> id;
    qint64 assignmentId = 0;
    int shotNumber = 0;
    int seriesNumber = 0;
    double x = 0.0;
    double y = 0.0;
    double score = 0.0;
    double decimalScore = 0.0;
    bool isInnerTen = false;
    bool isSighter = false;
    bool isVoided = false;
    // Why a voided shot does not count (the officer's reason, or the controller's for a shot it keeps
    // aside); none when not given.
    std::optional<QString> voidReason;
    QDateTime timestamp = QDateTime::currentDateTime();
    // The target's own number of the shot over its whole competition, sighters and match shots
    // alike; none when the target's numbering is not known.
    std::optional<int> targetN;
};

// Built with the table defaults and a fresh id.
Competition newCompetition(const QString& name, const QDateTime& startDate);
CompEvent newCompEvent(const QString& competitionId, training::EventType eventType,
    training::MatchMode matchType, Gender gender, ParticipantCategory category, RuleSet ruleSet);
CompPlayer newCompPlayer(const QString& competitionId, const QString& name);
RelayGroup newRelayGroup(const QString& competitionId, const QString& eventType);
Relay newRelay(const QString& relayGroupId, int relayNumber);

// The rule set a competition's level gives the events made for it: ISSF at national and
// international level, NR below.
RuleSet ruleSetForLevel(CompetitionLevel level);
// The match type an event of that rule set starts with: every NR match has 40 shots; an ISSF match
// 60, or 40 when the competition takes the 40-shot format.
training::MatchMode defaultMatchType(RuleSet ruleSet, bool useIssf40Shot);

// Fresh ids: time "_" random; time "_" counter of the record type; time "_" group hash "_R" number.
QString competitionIdNow();
QString compEventIdNow();
QString compPlayerIdNow();
QString relayGroupIdNow();
QString relayIdNow(const QString& relayGroupId, int relayNumber);

Competition competitionFromMap(const Json& map);
Json competitionToMap(const Competition& competition);
CompEvent compEventFromMap(const Json& map);
Json compEventToMap(const CompEvent& event);
CompPlayer compPlayerFromMap(const Json& map);
Json compPlayerToMap(const CompPlayer& player);
CompRegistration registrationFromMap(const Json& map);
Json registrationToMap(const CompRegistration& registration);
RelayGroup relayGroupFromMap(const Json& map);
Json relayGroupToMap(const RelayGroup& group);
Relay relayFromMap(const Json& map);
Json relayToMap(const Relay& relay);
Assignment assignmentFromMap(const Json& map);
Json assignmentToMap(const Assignment& assignment);
CompShot compShotFromMap(const Json& map);
Json compShotToMap(const CompShot& shot);

// The stored officials lists: never fails, empty for anything that is not a JSON array of names.
QStringList decodeNameList(const Json& value);

// "2026-03-01T09:30:00.000": local time with milliseconds, no zone.
QString compDateText(const QDateTime& time);
// ISO 8601, also a bare date or a blank for the T; nothing when unreadable.
std::optional<QDateTime> parseCompDate(const QString& text);

// The short text forms for logs.
QString textForm(const Competition& competition);
QString textForm(const CompEvent& event);
QString textForm(const CompPlayer& player);
QString textForm(const RelayGroup& group);
QString textForm(const Relay& relay);
QString textForm(const Assignment& assignment);
QString textForm(const CompShot& shot);

} // namespace tarvex::competition
