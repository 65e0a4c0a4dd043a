/*
 * Turns a stored challenge certificate into the icon and strings its layouts print. Three ladders
 * share the one certificate type: the main one, Zirav Ov and DI Vedevu, and the certificate's type
 * value tells which one it belongs to. Icon, message, type label and title come from switches over
 * that value, with the stage filled in where the wording depends on it. The next-challenge text
 * goes further: it finds the following level in the ladder tables and quotes that level's own win
 * count and limit for the certificate's event. All functions here read only their arguments and
 * keep no state, so they can be called in any order.
 */
#include "modes/academy/certificate_texts.h"

#include "modes/catch_me_rules.h"
#include "modes/challenges/challenge_ladder.h"
#include "modes/challenges/spread_trainer/tx_spread_session.h"
#include "modes/challenges/spread_trainer/tx_trainer_session.h"

#include <QLocale>

#include <cmath>

namespace tarvex::academy
{

using modes::TXTrainerCertificate;
using modes::TXTrainerCertificateType;
using modes::TXTrainerStage;

namespace
{

// Upper-case form for titles, derived from the normal stage name so that the two cannot drift
// apart: "Pro" becomes "PRO".
QString certificateStageCaps(const TXTrainerCertificate& certificate)
{
    return certificateStageName(certificate.stage).toUpper();
}

// The ladder level a Zirav Ov or DI Vedevu certificate stands at: the one of the same name,
// Beginner when none matches.
template <typename Stage> Stage certificateLevelOf(TXTrainerStage stage)
{
    // The three ladders have separate stage enums, so the stage is carried over by its name and
    // not by its number. Stage {} is the enumerator with value zero, which is the level used when
    // the name is not found.
    return modes::challengeStageNamed<Stage>(training::valueName(stage)).value_or(Stage {});
}

// Chooses the noun only; the number itself is printed by the caller. Zero takes the plural, as in
// "0 wins".
QString certificatePlural(int count, const QString& one, const QString& many)
{
    return count == 1 ? one : many;
}

// "<NEXT> LEVEL UNLOCKED!", a blank line, "Challenge awaits: <Next> level requires <n> consecutive ".
QString certificateNextOpening(std::size_t next)
{
    // next is a position in the ladder tables and must be a valid one. Callers pass the result of
    // challengeNextStage, and only after checking that there is one.
    const QString name = modes::challengeStageLabelAt(next);
    // The text ends in a space because each caller goes straight on with its own words, such as
    // "wins with max spread" or "perfect sessions". The blank line separates the headline from the
    // requirement.
    return name.toUpper() + QStringLiteral(" LEVEL UNLOCKED!\n\nChallenge awaits: ") + name
        + QStringLiteral(" level requires ") + QString::number(modes::challengeRequiredWinsAt(next))
        + QStringLiteral(" consecutive ");
}

} // namespace

// Groups the types by kind of achievement: the three Champion unlocks share the stars and the
// three Olympic completions the medal. The ball marks stage completions of Zirav Ov and DI Vedevu,
// while the main ladder's stage completion has the trophy.
CertificateIcon certificateIcon(TXTrainerCertificateType type)
{
    switch (type) {
    case TXTrainerCertificateType::stageCompletion:
        return CertificateIcon::trophy;
    case TXTrainerCertificateType::championUnlock:
    case TXTrainerCertificateType::catchMeChampionUnlock:
    case TXTrainerCertificateType::txSpreadChampionUnlock:
        return CertificateIcon::stars;
    case TXTrainerCertificateType::olympicCompletion:
    case TXTrainerCertificateType::catchMeOlympicCompletion:
    case TXTrainerCertificateType::txSpreadOlympicCompletion:
        return CertificateIcon::medal;
    case TXTrainerCertificateType::championProgress:
        return CertificateIcon::risingArrow;
    case TXTrainerCertificateType::championFailed:
        return CertificateIcon::flag;
    case TXTrainerCertificateType::replayPractice:
        return CertificateIcon::replay;
    case TXTrainerCertificateType::catchMeStageCompletion:
    case TXTrainerCertificateType::txSpreadStageCompletion:
        return CertificateIcon::ball;
    }
    // Reached only by a value without a case above. A new certificate type shows the trophy until
    // it gets its own case.
    return CertificateIcon::trophy;
}

// Only the main ladder's stage completion has a sentence for each level. Every other type has one
// fixed sentence, whatever stage the certificate carries.
QString certificateMessage(const TXTrainerCertificate& certificate)
{
    switch (certificate.certificateType) {
    case TXTrainerCertificateType::stageCompletion:
        switch (certificate.stage) {
        case TXTrainerStage::beginner:
            return QStringLiteral(
                "Congratulations on mastering the fundamentals! You're ready for the next challenge!");
        case TXTrainerStage::amateur:
            return QStringLiteral("Outstanding! You've proven your consistency and skill. Time to reach for "
                                  "professional standards!");
        case TXTrainerStage::pro:
            return QStringLiteral(
                "Exceptional achievement! You've demonstrated professional-level precision. "
                "Champion status awaits!");
        case TXTrainerStage::champion:
            return QStringLiteral("You have reached the pinnacle! Now pursue Olympic greatness!");
        }
        // Taken when the stage is none of the four levels; control then leaves the outer switch
        // and the message is empty.
        break;
    case TXTrainerCertificateType::championUnlock:
        return QStringLiteral("You have reached the pinnacle of competitive shooting! Only elite shooters "
                              "achieve Champion status!");
    case TXTrainerCertificateType::olympicCompletion:
        return QStringLiteral(
            "EXTRAORDINARY! You have achieved Olympic-level shooting standards! You are among the ELITE!");
    case TXTrainerCertificateType::championProgress:
        return QStringLiteral("Exceptional! You're maintaining elite-level consistency!");
    case TXTrainerCertificateType::championFailed:
        return QStringLiteral(
            "You're shooting at Champion level - that alone is an achievement! Olympic dreams "
            "require perfection, but you're already elite!");
    case TXTrainerCertificateType::replayPractice:
        return QStringLiteral("Revisiting the fundamentals? Great shooters never stop practicing!");
    case TXTrainerCertificateType::catchMeStageCompletion:
        return QStringLiteral(
            "You overcame the deficit and proved your recovery skills! The come-back champion rises!");
    case TXTrainerCertificateType::catchMeChampionUnlock:
        return QStringLiteral(
            "Elite recovery skills unlocked! You can overcome any deficit at Champion level!");
    case TXTrainerCertificateType::catchMeOlympicCompletion:
        return QStringLiteral(
            "EXTRAORDINARY! 10 consecutive Champion recovery wins! You are the ultimate come-back shooter!");
    case TXTrainerCertificateType::txSpreadStageCompletion:
        return QStringLiteral(
            "Your grouping consistency is proven! Tight groups come from repeating the same process!");
    case TXTrainerCertificateType::txSpreadChampionUnlock:
        return QStringLiteral("Elite grouping consistency unlocked! Your shots stack like a Champion!");
    case TXTrainerCertificateType::txSpreadOlympicCompletion:
        return QStringLiteral(
            "EXTRAORDINARY! 10 consecutive Champion grouping wins! You are the OLYMPIC GROUPER!");
    }
    // A type without a case gives an empty string here, as in the label and title functions, so a
    // new type needs an entry in all three.
    return {};
}

// The short name of the certificate's kind. It takes the type alone, so unlike the title it cannot
// mention the level reached.
QString certificateTypeLabel(TXTrainerCertificateType type)
{
    switch (type) {
    case TXTrainerCertificateType::stageCompletion:
        return QStringLiteral("Stage Completion");
    case TXTrainerCertificateType::championUnlock:
        return QStringLiteral("Champion Unlock");
    case TXTrainerCertificateType::olympicCompletion:
        return QStringLiteral("Olympic Achievement");
    case TXTrainerCertificateType::championProgress:
        return QStringLiteral("Champion Progress");
    case TXTrainerCertificateType::championFailed:
        return QStringLiteral("Champion Attempt");
    case TXTrainerCertificateType::replayPractice:
        return QStringLiteral("Practice Session");
    case TXTrainerCertificateType::catchMeStageCompletion:
        return QStringLiteral("Zirav Ov Stage");
    case TXTrainerCertificateType::catchMeChampionUnlock:
        return QStringLiteral("Zirav Ov Champion");
    case TXTrainerCertificateType::catchMeOlympicCompletion:
        return QStringLiteral("Zirav Ov Olympic");
    case TXTrainerCertificateType::txSpreadStageCompletion:
        return QStringLiteral("DI Vedevu Stage");
    case TXTrainerCertificateType::txSpreadChampionUnlock:
        return QStringLiteral("DI Vedevu Champion");
    case TXTrainerCertificateType::txSpreadOlympicCompletion:
        return QStringLiteral("DI Vedevu Olympic");
    }
    return {};
}

// The stage appears only in the titles of stage completions and practice sessions, for example
// "AMATEUR LEVEL COMPLETED". Unlock, Olympic and Champion session titles are fixed, as their type
// already implies the level.
QString certificateTitle(const TXTrainerCertificate& certificate)
{
    switch (certificate.certificateType) {
    case TXTrainerCertificateType::stageCompletion:
        return certificateStageCaps(certificate) + QStringLiteral(" LEVEL COMPLETED");
    case TXTrainerCertificateType::championUnlock:
        return QStringLiteral("CHAMPION LEVEL UNLOCKED");
    case TXTrainerCertificateType::olympicCompletion:
        return QStringLiteral("OLYMPIC SHOOTER CERTIFIED");
    case TXTrainerCertificateType::championProgress:
        return QStringLiteral("CHAMPION SESSION PERFECT");
    case TXTrainerCertificateType::championFailed:
        return QStringLiteral("CHAMPION SESSION COMPLETE");
    case TXTrainerCertificateType::replayPractice:
        return certificateStageCaps(certificate) + QStringLiteral(" PRACTICE SESSION");
    case TXTrainerCertificateType::catchMeStageCompletion:
        return QStringLiteral("CATCH ME: ") + certificateStageCaps(certificate)
            + QStringLiteral(" COMPLETED");
    case TXTrainerCertificateType::catchMeChampionUnlock:
        return QStringLiteral("CATCH ME: CHAMPION UNLOCKED");
    case TXTrainerCertificateType::catchMeOlympicCompletion:
        return QStringLiteral("CATCH ME: OLYMPIC RECOVERY MASTER");
    case TXTrainerCertificateType::txSpreadStageCompletion:
        return QStringLiteral("DI VEDEVU: ") + certificateStageCaps(certificate)
            + QStringLiteral(" COMPLETED");
    case TXTrainerCertificateType::txSpreadChampionUnlock:
        return QStringLiteral("DI VEDEVU: CHAMPION UNLOCKED");
    case TXTrainerCertificateType::txSpreadOlympicCompletion:
        return QStringLiteral("DI VEDEVU: OLYMPIC GROUPER CERTIFIED");
    }
    return {};
}

QString certificateStageName(TXTrainerStage stage)
{
    // Names come from the ladder's own table, so certificates and stage cards call a level the
    // same.
    return modes::challengeStageLabel(stage);
}

// Must list the Olympic type of each ladder: nextChallengeText relies on it to stop before looking
// for a further level.
bool isOlympicCertificate(TXTrainerCertificateType type)
{
    return type == TXTrainerCertificateType::olympicCompletion
        || type == TXTrainerCertificateType::catchMeOlympicCompletion
        || type == TXTrainerCertificateType::txSpreadOlympicCompletion;
}

// The streak is not capped at the requirement, so a run that went on past the goal reads "12/10".
QString certificateStreakText(const TXTrainerCertificate& certificate)
{
    return QString::number(certificate.currentStreak) + QLatin1Char('/')
        + QString::number(certificate.requiredStreak);
}

QString certificateAccuracyText(const TXTrainerCertificate& certificate)
{
    // Guards the division below; a certificate without shots shows a dash instead of a percentage.
    if (certificate.totalShots == 0) {
        return QStringLiteral("—");
    }
    // The cast comes before the division so that the fraction is kept: 57 of 60 gives 0.95 and
    // prints "95.0%".
    const double accuracy = static_cast<double>(certificate.tarvex) / certificate.totalShots * 100.0;
    return QString::number(accuracy, 'f', 1) + QLatin1Char('%');
}

// Prints the threshold stored in the certificate, not the one now in the rules table. One decimal
// is kept even for whole values, so 9 reads "≥9.0".
QString certificateThresholdText(const TXTrainerCertificate& certificate)
{
    return QStringLiteral("≥") + QString::number(certificate.threshold, 'f', 1);
}

// Picks the ladder from the type, then asks that ladder for the level after the certificate's.
// With a level left, the text names its requirement; at the top it announces the Olympic challenge
// instead. Types of neither Zirav Ov nor DI Vedevu fall through to the main ladder at the end,
// including practice and Champion session certificates.
std::optional<QString> nextChallengeText(const TXTrainerCertificate& certificate)
{
    const TXTrainerCertificateType type = certificate.certificateType;
    if (isOlympicCertificate(type)) {
        return std::nullopt;
    }
    if (type == TXTrainerCertificateType::txSpreadStageCompletion
        || type == TXTrainerCertificateType::txSpreadChampionUnlock) {
        // The certificate holds a main-ladder stage, so it is converted first; the spread table
        // below is keyed by the DI Vedevu stage.
        const auto next
            = modes::challengeNextStage(certificateLevelOf<modes::TXSpreadStage>(certificate.stage));
        if (!next) {
            return QStringLiteral(
                "OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive Champion grouping wins to "
                "earn OLYMPIC GROUPER status!");
        }
        // The stage's numeric value doubles as its index in the shared tables of labels and
        // required wins, so the enum order has to follow the table order.
        const auto position = static_cast<std::size_t>(*next);
        const int wins = modes::challengeRequiredWinsAt(position);
        // Half up to whole millimetres: 3.5 reads 4.
        const auto limit = static_cast<qint64>(
            std::floor(modes::spreadThresholdTable(certificate.eventType, *next) + 0.5));
        return certificateNextOpening(position)
            + certificatePlural(wins, QStringLiteral("win"), QStringLiteral("wins"))
            + QStringLiteral(" with max spread ≤") + QString::number(limit) + QStringLiteral("mm");
    }
    if (type == TXTrainerCertificateType::catchMeStageCompletion
        || type == TXTrainerCertificateType::catchMeChampionUnlock) {
        const auto next
            = modes::challengeNextStage(certificateLevelOf<modes::CatchMeStage>(certificate.stage));
        if (!next) {
            return QStringLiteral(
                "OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive Champion recovery wins to "
                "earn OLYMPIC RECOVERY MASTER status!");
        }
        const auto position = static_cast<std::size_t>(*next);
        const int wins = modes::challengeRequiredWinsAt(position);
        // Targets can be fractional and are shown as whole points, a half rounded away from zero:
        // 575.5 reads 576. The "±5" in the text is the same margin the Zirav Ov level cards apply
        // to this base target.
        const auto target
            = static_cast<qint64>(std::lround(modes::catchMeBaseTarget(certificate.eventType, *next)));
        return certificateNextOpening(position)
            + certificatePlural(wins, QStringLiteral("win"), QStringLiteral("wins"))
            + QStringLiteral(" with target score ~") + QString::number(target) + QStringLiteral("±5");
    }
    // No conversion is needed here, since the certificate's stage already belongs to the main
    // ladder.
    const auto next = modes::challengeNextStage(certificate.stage);
    if (!next) {
        return QStringLiteral(
            "OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive perfect Champion sessions to "
            "earn OLYMPIC SHOOTER status!");
    }
    const auto position = static_cast<std::size_t>(*next);
    const int sessions = modes::challengeRequiredWinsAt(position);
    // The limit quoted is the lowest value allowed for each shot at the next level, not the
    // threshold of the level just finished. With 3 required sessions and a minimum of 9, the line
    // ends "3 consecutive perfect sessions with threshold ≥9.0".
    return certificateNextOpening(position) + QStringLiteral("perfect ")
        + certificatePlural(sessions, QStringLiteral("session"), QStringLiteral("sessions"))
        + QStringLiteral(" with threshold ≥")
        + QString::number(modes::shotMinimumFor(certificate.eventType, *next), 'f', 1);
}

QString certificateAchievedText(const TXTrainerCertificate& certificate)
{
    // The C locale keeps the month names English, matching the surrounding text, whatever language
    // the system is set to.
    return QStringLiteral("Achieved on ")
        + QLocale::c().toString(certificate.achievementDate.date(), QStringLiteral("MMMM d, yyyy"));
}

// Separates two cases: a certificate without a journey gives nullopt, while one whose dates are
// all missing gives an empty list. Callers have to handle both.
std::optional<QList<CertificateJourneyRow>> certificateJourney(const TXTrainerCertificate& certificate)
{
    if (!certificate.journeyDates) {
        return std::nullopt;
    }
    QList<CertificateJourneyRow> rows;
    for (std::size_t i = 0; i < certificate.journeyDates->size(); ++i) {
        const std::optional<QDateTime>& date = certificate.journeyDates->at(i);
        // Levels without a usable date are left out instead of shown blank. The index still counts
        // them, so dates at positions 0 and 2 alone give the rows Beginner and Pro.
        if (!date || !date->isValid()) {
            continue;
        }
        // The position in journeyDates is the stage's numeric value; both the stage and its name
        // are taken from it.
        rows.append({ static_cast<TXTrainerStage>(i), modes::challengeStageLabelAt(i),
            QLocale::c().toString(date->date(), QStringLiteral("MMM d, yyyy")) });
    }
    return rows;
}

} // namespace tarvex::academy
