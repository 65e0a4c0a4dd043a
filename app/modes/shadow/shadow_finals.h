#pragma once

#include "modes/historical/historical_records.h"
#include "modes/records/shadow_finals_result.h"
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

struct ShadowFinalsConfig {
    QString tier;
    training::EventType event = training::EventType::airPistol10m;
    QString title;
    QString userName;
    QString userNation;
};

struct ShadowFinalsShotOutcome {
    double userScore = 0.0;
    double opponentScore = 0.0;
    double gap = 0.0;
    int shotNumber = 0;
    int stageIndex = 0;
    int shotInStage = 0;
};

// "10m Air Rifle Finals" for the air rifle, "10m Air Pistol Finals" otherwise.
QString shadowFinalsTitle(training::EventType event);

// One race of the 24-shot final against a medalist's recorded shots: both totals, the reveal of the
// medalist's shots in order, the gap and its closest point, the stage split and the result. Plain
// logic: the host decides when shots come and when the medalist's next one is shown.
class ShadowFinals : public QObject
{
    Q_OBJECT

public:
    // Where the engine's lines go; the host chooses (levelled log or the debug console).
    using LogSink = std::function<void(const QString& text, LogLevel level)>;

    explicit ShadowFinals(LogSink log, QObject* parent = nullptr);

    // Refused (false, logged) for a medalist without exactly 24 shots.
    bool start(const QString& title, training::EventType event,
        const historical::HistoricalAthleteEntry& opponent, const QString& tier, const QString& userName,
        const QString& userNation);
    std::optional<ShadowFinalsShotOutcome> processUserShot(const training::Shot& shot);
    std::optional<historical::HistoricalShot> revealNextOpponentShot();
    std::optional<mode_records::ShadowFinalsResult> computeResult() const;
    void reset();

    // Metres with y up to millimetres with y down, numbered by the reveal position.
    static training::Shot historicalShotToShot(const historical::HistoricalShot& shot, int index);

    const std::optional<ShadowFinalsConfig>& config() const { return m_config; }
    bool isActive() const { return m_active; }
    const std::optional<historical::HistoricalAthleteEntry>& opponent() const { return m_opponent; }
    int opponentShotsRevealed() const { return m_revealed; }
    double userTotal() const { return m_userTotal; }
    double opponentTotal() const { return m_opponentTotal; }
    int userShotCount() const { return m_userShots; }
    const QList<QList<training::Shot>>& userStageShots() const { return m_userStageShots; }
    const QList<QList<training::Shot>>& opponentStageShots() const { return m_opponentStageShots; }

Q_SIGNALS:
    void configChanged();
    void activeChanged(bool active);

private:
    void clearRace();

    LogSink m_log;
    std::optional<ShadowFinalsConfig> m_config;
    bool m_active = false;
    std::optional<historical::HistoricalAthleteEntry> m_opponent;
    int m_revealed = 0;
    double m_userTotal = 0.0;
    double m_opponentTotal = 0.0;
    int m_userShots = 0;
    QList<double> m_userScores;
    QList<double> m_opponentScores;
    QList<QList<training::Shot>> m_userStageShots;
    QList<QList<training::Shot>> m_opponentStageShots;
    double m_closestMargin = std::numeric_limits<double>::infinity();
    int m_closestMarginShot = 0;
};

} // namespace tarvex::shadow
