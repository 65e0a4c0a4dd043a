/*
 * Turns the opponent from the match options into the record the race engine takes, going from
 * variant map through JSON text to a finalist and then to an athlete entry. A wrong type,
 * unreadable text or a failed conversion gives an empty result instead of an exception.
 */
#include "modes/shadow/shadow_finals_options.h"

#include <QJsonDocument>

namespace tarvex::shadow
{

std::optional<historical::HistoricalAthleteEntry> shadowFinalsOpponentFromOption(const QVariant& option)
{
    if (option.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    const QByteArray text = QJsonDocument::fromVariant(option).toJson(QJsonDocument::Compact);
    // With exceptions off, a parse failure gives a discarded value, which the object test below
    // rejects.
    const Json row = Json::parse(text.toStdString(), nullptr, false);
    if (!row.is_object()) {
        return std::nullopt;
    }
    try {
        return athleteEntryOfFinalist(historical::HistoricalFinalist::fromJson(row));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

historical::HistoricalAthleteEntry athleteEntryOfFinalist(const historical::HistoricalFinalist& finalist)
{
    historical::HistoricalAthleteEntry entry;
    entry.rank = finalist.rank;
    entry.name = finalist.name;
    entry.nation = finalist.nation;
    entry.totalNumeric = finalist.totalNumeric;
    // The text total is rebuilt from the number with one decimal: 250 becomes "250.0".
    entry.total = QString::number(finalist.totalNumeric, 'f', 1);
    entry.numShots = finalist.numShots;
    entry.shots = finalist.shots;
    entry.competition = finalist.competition;
    entry.city = finalist.city;
    entry.country = finalist.country;
    entry.date = finalist.date;
    return entry;
}

} // namespace tarvex::shadow
