#pragma once

#include "modes/challenges/trainer_certificate.h"

#include <QList>
#include <QString>

#include <optional>

// What a challenge certificate says, item by item, for both of its layouts.
namespace tarvex::academy
{

// The icon each certificate type shows in its badge.
enum class CertificateIcon { trophy, stars, medal, risingArrow, flag, replay, ball };

CertificateIcon certificateIcon(modes::TXTrainerCertificateType type);
QString certificateMessage(const modes::TXTrainerCertificate& certificate);
QString certificateTypeLabel(modes::TXTrainerCertificateType type);
QString certificateTitle(const modes::TXTrainerCertificate& certificate);
// "Beginner", "Amateur", "Pro" or "Champion".
QString certificateStageName(modes::TXTrainerStage stage);
bool isOlympicCertificate(modes::TXTrainerCertificateType type);

// The figures row: "12/10", "95.0%" ("—" without shots), "≥9.0".
QString certificateStreakText(const modes::TXTrainerCertificate& certificate);
QString certificateAccuracyText(const modes::TXTrainerCertificate& certificate);
QString certificateThresholdText(const modes::TXTrainerCertificate& certificate);

// None for an Olympic certificate.
std::optional<QString> nextChallengeText(const modes::TXTrainerCertificate& certificate);
// "Achieved on MMMM d, yyyy".
QString certificateAchievedText(const modes::TXTrainerCertificate& certificate);

struct CertificateJourneyRow {
    modes::TXTrainerStage stage = modes::TXTrainerStage::beginner;
    QString name;
    // "MMM d, yyyy".
    QString date;
};

// None without journey dates; otherwise the levels that have a date, Beginner first.
std::optional<QList<CertificateJourneyRow>> certificateJourney(
    const modes::TXTrainerCertificate& certificate);

} // namespace tarvex::academy
