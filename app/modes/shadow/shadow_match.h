#pragma once

#include "modes/historical/historical_records.h"
#include "modes/records/shadow_match_result.h"
#include "platform/log_level.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <limits>
#include <optional>

namespace tarvex::shadow
{

struct ShadowMatchConfig {
    training::EventType event = training::EventType::airPistol10m;
};

struct ShadowMatchShotOutcome {
    double userScore = 0.0;
    double opponentScore = 0.0;
    double gap = 0.0;
    int shotNumber = 0;
};

// The shortest text that reads back as the same number: 95, 10.4, 572.3000000000001.
QString shortestNumber(double value);

// One race of a 60-shot qualification against an athlete's recorded shots, shot by shot: both
// totals, the reveals in order, the gap and its closest point. Plain logic: the host decides when a
// user shot counts and when the athlete's next shot shows.
class ShadowMatch : public QObject
{
    Q_OBJECT

public:
    using LogSink = std::function<void(const QString& text, LogLevel level)>;

    explicit ShadowMatch(LogSink log, QObject* parent = nullptr);

    // Refused (false, logged) for an athlete without recorded shots.
    bool start(training::EventType event, const historical::HistoricalAthleteEntry& opponent);
    std::optional<ShadowMatchShotOutcome> processUserShot(const training::Shot& shot);
    std::optional<historical::HistoricalShot> revealNextOpponentShot();
    std::optional<mode_records::ShadowMatchResult> computeResult() const;
    // The verdict over the athlete's first shots only (at most those revealed): the end of a race
    // weighs as many of the athlete's shots as the user fired.
    std::optional<mode_records::ShadowMatchResult> computeResultOver(int opponentShots) const;
    void reset();

    const std::optional<ShadowMatchConfig>& config() const { return m_config; }
    bool isActive() const { return m_active; }
    bool isIntegerScoring() const;
    const std::optional<historical::HistoricalAthleteEntry>& opponent() const { return m_opponent; }
    int opponentShotsRevealed() const { return m_revealed; }
    double userTotal() const { return m_userTotal; }
    double opponentTotal() const { return m_opponentTotal; }
    int userShotCount() const { return m_userShots; }
    const QList<double>& userScores() const { return m_userScores; }
    const QList<double>& opponentScores() const { return m_opponentScores; }
    double closestMargin() const { return m_closestMargin; }
    int closestMarginShot() const { return m_closestMarginShot; }

Q_SIGNALS:
    void configChanged();
    void activeChanged(bool active);

private:
    void clearRace();
    // The recorded score as the race counts it: whole numbers when the user's count whole.
    double countedOpponentScore(const historical::HistoricalShot& shot) const;

    LogSink m_log;
    std::optional<ShadowMatchConfig> m_config;
    bool m_active = false;
    std::optional<historical::HistoricalAthleteEntry> m_opponent;
    int m_revealed = 0;
    // In tenths, so that the same scores in another order give the same totals.
    qint64 m_userTenths = 0;
    qint64 m_opponentTenths = 0;
    double m_userTotal = 0.0;
    double m_opponentTotal = 0.0;
    int m_userShots = 0;
    QList<double> m_userScores;
    QList<double> m_opponentScores;
    double m_closestMargin = std::numeric_limits<double>::infinity();
    int m_closestMarginShot = 0;
};

} // namespace tarvex::shadow
