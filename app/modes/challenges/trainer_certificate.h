#pragma once

#include "platform/json.h"
#include "training/event_type.h"
#include "training/stored_names.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <chrono>
#include <optional>

namespace tarvex::modes
{

// The stage a challenge certificate is for; each challenge converts its own stage by name.
enum class TXTrainerStage { beginner, amateur, pro, champion };

enum class TXTrainerCertificateType {
    stageCompletion,
    championUnlock,
    olympicCompletion,
    championProgress,
    championFailed,
    replayPractice,
    catchMeStageCompletion,
    catchMeChampionUnlock,
    catchMeOlympicCompletion,
    txSpreadStageCompletion,
    txSpreadChampionUnlock,
    txSpreadOlympicCompletion,
};

using JourneyDates = std::array<std::optional<QDateTime>, 4>;

// One certificate of any of the three stage challenges, as kept in tx_trainer_certificates.
struct TXTrainerCertificate {
    QString id;
    QString playerId;
    training::EventType eventType = training::EventType::airPistol10m;
    TXTrainerCertificateType certificateType = TXTrainerCertificateType::stageCompletion;
    TXTrainerStage stage = TXTrainerStage::beginner;
    int currentStreak = 0;
    int requiredStreak = 0;
    int totalShots = 0;
    int tarvex = 0;
    double threshold = 0.0;
    std::chrono::milliseconds sessionDuration { 0 };
    QDateTime achievementDate;
    std::optional<QString> playerPhotoPath;
    std::optional<JourneyDates> journeyDates;

    QString toString() const;
    bool operator==(const TXTrainerCertificate&) const = default;
};

// The id: player, "_", event name, the type's infix, epoch milliseconds.
QString trainerCertificateId(const QString& playerId, training::EventType event,
    TXTrainerCertificateType type, TXTrainerStage stage, qint64 epochMs);

QString encodeJourneyDates(const JourneyDates& dates);
// Not a JSON object: an empty map (every stage without a date).
JourneyDates decodeJourneyDates(const QString& text);

Json certificateToMap(const TXTrainerCertificate& certificate);
// Throws training::RecordError when the achievement date does not parse.
TXTrainerCertificate certificateFromMap(const Json& row);

} // namespace tarvex::modes

template <> struct tarvex::training::StoredNames<tarvex::modes::TXTrainerStage> {
    static constexpr std::string_view prefix { "TXTrainerStage" };
    static constexpr std::array<std::string_view, 4> names { "beginner", "amateur", "pro", "champion" };
    static constexpr tarvex::modes::TXTrainerStage fallback = tarvex::modes::TXTrainerStage::beginner;
};

template <> struct tarvex::training::StoredNames<tarvex::modes::TXTrainerCertificateType> {
    static constexpr std::string_view prefix { "TXTrainerCertificateType" };
    static constexpr std::array<std::string_view, 12> names { "stageCompletion", "championUnlock",
        "olympicCompletion", "championProgress", "championFailed", "replayPractice", "catchMeStageCompletion",
        "catchMeChampionUnlock", "catchMeOlympicCompletion", "txSpreadStageCompletion", "txSpreadChampionUnlock",
        "txSpreadOlympicCompletion" };
    static constexpr tarvex::modes::TXTrainerCertificateType fallback
        = tarvex::modes::TXTrainerCertificateType::stageCompletion;
};
