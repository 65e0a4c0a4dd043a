#pragma once

#include "modes/field/field_engine_log.h"
#include "modes/historical/historical_records.h"
#include "training/event_type.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace tarvex::field
{

struct TXFinalsStandingRow {
    QString name;
    QString nation;
    double total = 0.0;
    int rank = 0;
    bool isUser = false;
    bool isEliminated = false;
    std::optional<int> eliminatedInRound;
    QList<double> shots;

    bool operator==(const TXFinalsStandingRow&) const = default;
};

struct TXFinalsEliminationRound {
    QString name;
    int place = 0;
    bool isUser = false;

    bool operator==(const TXFinalsEliminationRound&) const = default;
};

// The desktop final's outcome, stored as its history detail.
struct TXFinalsResult {
    QList<TXFinalsStandingRow> standings;
    int userPlacement = 8;
    double userTotal = 0.0;
    QString userName = QStringLiteral("Athlete");
    QString userNation;
    training::EventType eventType = training::EventType::airPistol10m;
    QString competitionName = QStringLiteral("TX Finals");
    QString competitionCity;
    bool userWon = false;

    bool operator==(const TXFinalsResult&) const = default;
};

// The lane final's outcome: no nation and no win flag.
struct SoloTxFinalsResult {
    QList<TXFinalsStandingRow> standings;
    int userPlacement = 8;
    double userTotal = 0.0;
    QString userName = QStringLiteral("Athlete");
    training::EventType eventType = training::EventType::airPistol10m;
    QString competitionName = QStringLiteral("TX Finals");
    QString competitionCity;

    bool operator==(const SoloTxFinalsResult&) const = default;
};

// "1st", "2nd", "3rd", "4th"; 11, 12 and 13 take "th".
QString placeOrdinal(int place);

// A solo final in the eighth seat beside seven finalists of a real final: their recorded shots
// revealed at each series end, the finalist who historically dropped out eliminated at each round
// unless the shooter is strictly last (then the shooter goes). The table is keyed by seat, so two
// finalists of one name and nation stay two. No clock: the hosts say when a series has ended.
class TXFinals : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSeats = 7;
    static constexpr int kRounds = 6;

    explicit TXFinals(FieldEngineLog log, QObject* parent = nullptr);

    // Refused (false, logged) for fewer than seven opponents; only the first seven are seated.
    bool startTxFinal(const QList<historical::HistoricalFinalist>& opponents, const QString& userName,
        const QString& userNation);
    void addUserShot(double decimalScore);
    void setUserTotal(double total);
    double currentUserTotal() const;
    // Reveals the next n recorded shots of every finalist still in.
    void advanceFinalists(int count);
    // None for a round outside 1..6, past the schedule, or whose candidate is already out.
    std::optional<TXFinalsEliminationRound> resolveEliminationRound(int round);
    void completeFullCompetition();
    QList<TXFinalsStandingRow> buildStandings() const;
    int computeUserPlacement() const;
    bool computeUserWon() const;
    int activeFinalistCount() const;
    void resetTxFinals();

    bool isActive() const { return m_active; }
    std::optional<quint64> stateMarker() const { return m_stateMarker; }
    const QList<historical::HistoricalFinalist>& finalists() const { return m_finalists; }
    // Seats (0-based) in their elimination order, historically lowest-placed first.
    const QList<int>& eliminationSchedule() const { return m_schedule; }
    const QList<int>& shotsConsumed() const { return m_shotsConsumed; }
    bool isUserEliminated() const;
    const QString& userName() const { return m_userName; }
    const QString& userNation() const { return m_userNation; }
    const QList<double>& userShots() const { return m_userShots; }

Q_SIGNALS:
    void stateMarkerChanged();
    void activeChanged(bool active);

private:
    // Table entries: the user first, then the seats in seating order.
    static constexpr int kUserEntry = 0;
    static int entryOfSeat(int seat) { return seat + 1; }

    bool isEliminated(int entry) const { return m_eliminated.contains(entry); }
    QString nameOf(int entry) const;
    // The entries by total, highest first, table order among equal totals.
    QList<int> entriesByTotal(bool remainingOnly) const;
    void setActive(bool active);

    FieldEngineLog m_log;
    std::optional<quint64> m_stateMarker;
    quint64 m_starts = 0;
    bool m_active = false;
    QList<historical::HistoricalFinalist> m_finalists;
    QList<int> m_shotsConsumed;
    QList<double> m_totals;
    QList<int> m_eliminated;
    QList<int> m_schedule;
    QString m_userName = QStringLiteral("Athlete");
    QString m_userNation;
    QList<double> m_userShots;
};

} // namespace tarvex::field
