/*
 * Turns plain values into the score display's strings and keeps no state. scoreTotalText and
 * scoringLabel both go by the decimalScoring flag, so a caller must give both the same value or
 * the number and its caption disagree.
 */
#include "solo/views/score_panel_texts.h"

namespace tarvex::solo
{

QString scoreTotalText(bool decimalScoring, double totalScore, double totalDecimalScore)
{
    return decimalScoring ? QString::number(totalDecimalScore, 'f', 1) : QString::number(totalScore, 'f', 0);
}

QString scoringLabel(bool decimalScoring)
{
    return decimalScoring ? QStringLiteral("Decimal") : QStringLiteral("Integer");
}

QString shotsFiredText(int fired, int shotCount)
{
    return QStringLiteral("Shots: %1/%2").arg(fired).arg(shotCount);
}

QString followThroughLabel(bool on, int durationSeconds)
{
    return on ? QStringLiteral("FT %1s").arg(durationSeconds) : QStringLiteral("FT ");
}

QString shooterTitle(const std::optional<QString>& playerName, bool trainerMode, bool catchMe)
{
    // An empty name counts as no name, and trainerMode wins if both modes are set.
    if (playerName && !playerName->isEmpty()) {
        return *playerName;
    }
    if (trainerMode) {
        return QStringLiteral("VE Divodavodo");
    }
    if (catchMe) {
        return QStringLiteral("Zirav Ov");
    }
    return QStringLiteral("Practice");
}

QString catchMeTargetText(bool decimalScoring, double targetTotal)
{
    // The target fills both totals, so the flag only picks the rounding.
    return QStringLiteral("Target: ") + scoreTotalText(decimalScoring, targetTotal, targetTotal);
}

} // namespace tarvex::solo
