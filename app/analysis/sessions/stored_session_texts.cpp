/*
 * Turns a stored session into the texts and numbers its card or list row shows. The functions keep
 * no state and only read the session; the headline is put together from the score and date
 * functions, and the progress fraction from the count of shots done. Dates use the C locale, so
 * month names stay English on any system.
 */
#include "analysis/sessions/stored_session_texts.h"

#include "platform/format_clock.h"
#include "shell/shared_formatters.h"
#include "training/match_mode_titles.h"
#include "training/session_shot_counts.h"

#include <QLocale>

#include <cmath>

namespace tarvex::analysis
{

// With totals of 95.4 and 101.26, an air pistol match gives 95 and an air rifle match 101.3.
QString modeSessionScoreText(const training::Session& session)
{
    const bool decimal = session.targetType == training::TargetType::airRifle
        || (session.targetType == training::TargetType::airPistol
            && session.matchType == training::MatchMode::finals);
    if (decimal) {
        return QString::number(session.totalDecimalScore, 'f', 1);
    }
    return QString::number(std::llround(session.totalScore));
}

QString sessionCardDateText(const QDateTime& start)
{
    return QLocale::c().toString(start, QStringLiteral("dd MMM yyyy, HH:mm"));
}

bool isCompletedSession(const training::Session& session)
{
    return session.status == training::kSessionComplete;
}

QString modeSessionHeadline(const QString& playerName, const training::Session& session)
{
    const QString bullet = QStringLiteral(" \u2022 ");
    return playerName + bullet + training::matchModeTitle(session.matchType) + bullet
        + modeSessionScoreText(session) + QStringLiteral(" pts") + bullet
        + sessionCardDateText(session.startTime);
}

// Counts from the plan, not from the stored shots: with 60 planned and 20 remaining it gives 40,
// however many shots the series hold.
int modeSessionShotsDone(training::MatchMode screenMode, const training::Session& session)
{
    // An imported session keeps its totals, not its shots: it holds none, however complete it is.
    if (isCompletedSession(session) && training::storedShotCount(session) == 0) {
        return 0;
    }
    return training::plannedShotCount(screenMode) - session.shotsRemaining;
}

std::optional<double> modeSessionProgress(training::MatchMode screenMode, const training::Session& session)
{
    if (screenMode == training::MatchMode::practice) {
        return std::nullopt;
    }
    // The cast comes before the division; in whole numbers 40 / 60 would give 0 and not 0.667.
    return static_cast<double>(modeSessionShotsDone(screenMode, session))
        / training::plannedShotCount(screenMode);
}

QString sessionTimeLeftText(std::chrono::milliseconds remaining)
{
    return formatClock(remaining);
}

// Any decimal total other than zero selects the decimal form; the whole total is rounded first, so
// 539.6 is passed on as 540.
QString practiceSessionScoreText(const training::Session& session)
{
    const double decimal = session.totalDecimalScore;
    // A value that is not a number counts as a decimal total.
    const bool decimalOnly = std::isnan(decimal) || decimal != 0.0;
    return shell::formatScoreLabel(static_cast<int>(std::llround(session.totalScore)), decimalOnly, decimal);
}

QString practiceSessionDetailLine(const training::Session& session)
{
    const QString dot = QStringLiteral("  \u00B7  ");
    return QLocale::c().toString(session.startTime, QStringLiteral("yyyy-MM-dd HH:mm")) + dot
        + training::matchModeTitle(session.matchType) + dot
        + QString::number(training::storedShotCount(session)) + QStringLiteral(" shots") + dot
        + session.status;
}

} // namespace tarvex::analysis
