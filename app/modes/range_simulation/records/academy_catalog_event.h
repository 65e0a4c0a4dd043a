#pragma once

#include "platform/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::simulation
{

// One historical event of the built-in catalogue.
struct AcademyCatalogEvent {
    QString id;
    QString competitionId;
    QString competitionName;
    QString city;
    QString country;
    QString date;
    QString eventCode;
    QString eventName;
    QString subEventName;
    bool isFinal = false;
    QString discipline;
    QString gender;
    bool decimalScoring = false;
    int shotsTotal = 60;
    qint64 timeLimitMs = 0;
    qint64 durationMs = 0;
    int competitorCount = 0;
    QString assetPath;
    bool para = false;
    std::optional<QString> paraClass;
    std::optional<QString> paraClassLabel;

    // Every key is read once; a missing required key or one of another type throws
    // std::runtime_error naming it.
    static AcademyCatalogEvent fromJson(const Json& object);

    bool isRifle() const { return discipline == QLatin1String("AR"); }
    bool isMen() const { return gender == QLatin1String("M"); }
    bool isFortyShot() const { return shotsTotal == 40; }

    bool operator==(const AcademyCatalogEvent& other) const { return id == other.id; }
};

// Competition name, " — ", event name, a blank and the sub-event name.
QString eventTitle(const AcademyCatalogEvent& event);
// Same code, same finals flag, and a final only with exactly eight competitors.
bool matchesCatalogFilter(const AcademyCatalogEvent& event, const QString& code, bool finalsOnly);
// The competition name, "city, country" and the date, each only when given (the city decides).
QStringList catalogEventPlaceParts(const AcademyCatalogEvent& event);
// Newest date text first (descending text comparison); an undated event sorts last.
void sortByDateNewestFirst(QList<AcademyCatalogEvent>& events);

} // namespace tarvex::simulation
