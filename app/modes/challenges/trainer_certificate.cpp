/*
 * Builds the ids of challenge certificates and converts certificates to and from database rows. An
 * id joins player, event, an infix chosen by certificate type and a time in milliseconds.
 * certificateToMap and certificateFromMap mirror each other column by column, with the journey
 * dates nested as JSON text inside one column through encodeJourneyDates and decodeJourneyDates. A
 * column's name and text form therefore have to change on both sides together.
 */
#include "modes/challenges/trainer_certificate.h"

#include "modes/catch_me_rules.h"
#include "modes/challenges/stage_maps.h"
#include "training/record_error.h"
#include "training/record_values.h"

namespace tarvex::modes
{

namespace
{

// The stage name enters the infix for the three stage completion types alone. For the unlock and
// olympic types the stage argument has no effect on the id.
QString certificateInfix(TXTrainerCertificateType type, TXTrainerStage stage)
{
    const QString stageName = training::valueName(stage);
    using T = TXTrainerCertificateType;
    switch (type) {
    case T::stageCompletion:
        return QLatin1Char('_') + stageName + QLatin1Char('_');
    case T::championUnlock:
        return QStringLiteral("_champion_unlock_");
    case T::olympicCompletion:
        return QStringLiteral("_olympic_");
    case T::catchMeStageCompletion:
        return QStringLiteral("_catchme_") + stageName + QLatin1Char('_');
    case T::catchMeChampionUnlock:
        return QStringLiteral("_catchme_champion_unlock_");
    case T::catchMeOlympicCompletion:
        return QStringLiteral("_catchme_olympic_");
    case T::txSpreadStageCompletion:
        return QStringLiteral("_spread_") + stageName + QLatin1Char('_');
    case T::txSpreadChampionUnlock:
        return QStringLiteral("_spread_champion_unlock_");
    case T::txSpreadOlympicCompletion:
        return QStringLiteral("_spread_olympic_");
    // These three types add no infix of their own, so their ids hold just player, event and time.
    // Listing them instead of using a default label lets the compiler warn when a new type is not
    // handled here.
    case T::championProgress:
    case T::championFailed:
    case T::replayPractice:
        break;
    }
    return QStringLiteral("_");
}

} // namespace

QString TXTrainerCertificate::toString() const
{
    // The challenges' stages share their order and labels.
    return QStringLiteral("TXTrainerCertificate(type: %1, stage: %2, streak: %3/%4, date: %5)")
        .arg(training::toStoredName(certificateType), stageDisplayName(static_cast<CatchMeStage>(stage)))
        .arg(currentStreak)
        .arg(requiredStreak)
        .arg(training::isoText(achievementDate));
}

// Player "p1", a stageCompletion at stage pro and epochMs 1700000000000 give "p1_", the event
// name, "_pro_" and "1700000000000"; with txSpreadStageCompletion the middle part is
// "_spread_pro_". The time is what separates two certificates of the same player, event, type and
// stage.
QString trainerCertificateId(const QString& playerId, training::EventType event,
    TXTrainerCertificateType type, TXTrainerStage stage, qint64 epochMs)
{
    return playerId + QLatin1Char('_') + training::toStoredName(event) + certificateInfix(type, stage)
        + QString::number(epochMs);
}

QString encodeJourneyDates(const JourneyDates& dates)
{
    Json object = Json::object();
    for (std::size_t i = 0; i < dates.size(); ++i) {
        // A stage without a date is written as empty text, so all four keys are present;
        // parseOptionalDate turns blank text back into no date.
        object[stageKeyAt(i).toStdString()] = dates[i] ? training::isoText(*dates[i]) : QString();
    }
    return QString::fromStdString(object.dump());
}

JourneyDates decodeJourneyDates(const QString& text)
{
    JourneyDates dates {};
    const Json object = Json::parse(text.toStdString(), nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        return dates;
    }
    for (std::size_t i = 0; i < dates.size(); ++i) {
        // Each stage stands alone here: a date that does not parse leaves that stage empty and
        // keeps the others, whereas parseStageDateMap gives up the whole map.
        dates[i] = parseOptionalDate(training::member(object, stageKeyAt(i).toLatin1().constData()));
    }
    return dates;
}

Json certificateToMap(const TXTrainerCertificate& certificate)
{
    Json row = Json::object();
    row["id"] = certificate.id;
    row["playerId"] = certificate.playerId;
    row["eventType"] = training::toStoredName(certificate.eventType);
    row["certificateType"] = training::valueName(certificate.certificateType);
    row["stage"] = training::valueName(certificate.stage);
    row["currentStreak"] = certificate.currentStreak;
    row["requiredStreak"] = certificate.requiredStreak;
    row["totalShots"] = certificate.totalShots;
    row["tarvex"] = certificate.tarvex;
    row["threshold"] = certificate.threshold;
    // The column holds whole seconds while the field holds milliseconds, so a fraction of a second
    // does not survive a save and reload, and the reloaded certificate can then differ under
    // operator==.
    row["sessionDurationSeconds"] = training::wholeSeconds(certificate.sessionDuration);
    row["achievementDate"] = training::isoText(certificate.achievementDate);
    row["playerPhotoPath"] = certificate.playerPhotoPath ? Json(*certificate.playerPhotoPath) : Json(nullptr);
    row["journeyDates"]
        = certificate.journeyDates ? Json(encodeJourneyDates(*certificate.journeyDates)) : Json(nullptr);
    return row;
}

TXTrainerCertificate certificateFromMap(const Json& row)
{
    TXTrainerCertificate certificate;
    certificate.id = training::textOf(training::member(row, "id"));
    certificate.playerId = training::textOf(training::member(row, "playerId"));
    // The event is stored with toStoredName and the type and stage with valueName, so each is read
    // back with the counterpart of its writer.
    certificate.eventType = training::fromStoredName<training::EventType>(
        training::textOf(training::member(row, "eventType")));
    // An unknown type or stage name falls back to stageCompletion or beginner, so the row still
    // loads.
    certificate.certificateType = training::tryFromValueName<TXTrainerCertificateType>(
        training::textOf(training::member(row, "certificateType")))
                                      .value_or(TXTrainerCertificateType::stageCompletion);
    certificate.stage
        = training::tryFromValueName<TXTrainerStage>(training::textOf(training::member(row, "stage")))
              .value_or(TXTrainerStage::beginner);
    certificate.currentStreak = static_cast<int>(training::toInteger(training::member(row, "currentStreak")));
    certificate.requiredStreak = static_cast<int>(training::toInteger(training::member(row, "requiredStreak")));
    certificate.totalShots = static_cast<int>(training::toInteger(training::member(row, "totalShots")));
    certificate.tarvex = static_cast<int>(training::toInteger(training::member(row, "tarvex")));
    certificate.threshold = training::toReal(training::member(row, "threshold"));
    certificate.sessionDuration
        = std::chrono::seconds(training::toInteger(training::member(row, "sessionDurationSeconds")));
    const std::optional<QDateTime> date
        = training::parseIsoDateTime(training::textOf(training::member(row, "achievementDate")));
    // The date has no fallback: a row without a readable one is refused as a whole.
    if (!date) {
        throw training::RecordError(QStringLiteral("achievementDate is not a date"));
    }
    certificate.achievementDate = *date;
    const Json& photo = training::member(row, "playerPhotoPath");
    // Null, or a value that is not text, leaves the certificate without a photo path.
    if (photo.is_string()) {
        certificate.playerPhotoPath = photo.get<QString>();
    }
    const Json& journey = training::member(row, "journeyDates");
    // Null means no journey was recorded. Text that does not decode still sets the field, to four
    // empty dates, so callers can meet a journey with no dates in it.
    if (!journey.is_null()) {
        certificate.journeyDates = decodeJourneyDates(training::textOf(journey));
    }
    return certificate;
}

} // namespace tarvex::modes
