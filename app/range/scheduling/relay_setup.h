#pragma once

#include "competition/competition_records.h"
#include "competition/competition_repository.h"
#include "range/scheduling/day_planner.h"
#include "range/scheduling/schedule_publishing.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

namespace tarvex::competition
{

struct RelayFilters {
    // "issf", "nr" or "both"; "Pistol", "Rifle" or "both"; "men", "women" or "both".
    QString ruleSet = QStringLiteral("both");
    QString weapon = QStringLiteral("both");
    QString gender = QStringLiteral("both");
    bool includePara = false;
    bool includeDeaf = false;
};

// Relay groups made from player filters and dealt at once, with the groups' progress.
class RelaySetup : public QObject
{
    Q_OBJECT

public:
    RelaySetup(CompetitionRepository& repository, Competition competition, QObject* parent = nullptr);

    const Competition& competition() const { return m_competition; }
    const RelayFilters& filters() const { return m_filters; }
    void setFilters(const RelayFilters& filters);
    const QString& lanesText() const { return m_lanesText; }
    // Changes only the derived counts; the screen redraws those itself.
    void setLanesText(const QString& text);

    bool isLoading() const { return m_loading; }
    const QList<CompPlayer>& unassignedMatching() const { return m_unassigned; }
    const QList<RelayGroup>& groups() const { return m_groups; }
    RelayGroupStats statsOf(const QString& groupId) const { return m_stats.value(groupId); }
    int unassignedOf(const QString& groupId) const { return m_unassignedByGroup.value(groupId); }
    int playerTotal() const { return m_playerTotal; }

    // The lanes field as a whole number, 10 when it is not one.
    int lanesPerRelay() const;
    int plannedRelayCount() const;
    int totalRelays() const;
    int totalAssigned() const;
    int totalCompleted() const;
    int totalUnassigned() const;
    bool groupIsDone(const QString& groupId) const;

    QCoro::Task<> loadRelaySetup();
    // The notices of what was made, in order.
    QCoro::Task<QList<ScheduleNotice>> createRelaysFromFilters();
    QCoro::Task<ScheduleNotice> deleteRelayGroup(RelayGroup group);

    SchedulePublishing publishing;
    // Deals the players in a new order before they take their lanes (random unless a test sets it).
    std::function<QList<CompPlayer>(QList<CompPlayer>)> shuffle;

Q_SIGNALS:
    void changed();

private:
    struct Dealt {
        int relays = 0;
        int assigned = 0;
    };
    QCoro::Task<std::optional<Dealt>> createAndDeal(
        QString eventType, std::optional<QString> weapon, QList<CompPlayer> players, int lanes);
    QCoro::Task<QSet<QString>> playersHoldingLanes();
    QCoro::Task<> publishGroup(RelayGroup group);

    QPointer<CompetitionRepository> m_repository;
    Competition m_competition;
    RelayFilters m_filters;
    QString m_lanesText = QStringLiteral("10");
    bool m_loading = true;
    int m_loadSerial = 0;
    QList<CompPlayer> m_unassigned;
    QList<RelayGroup> m_groups;
    QHash<QString, RelayGroupStats> m_stats;
    QHash<QString, int> m_unassignedByGroup;
    int m_playerTotal = 0;
};

// The players in turn on lanes 1 to lanes of each relay, while players remain.
QList<Assignment> dealOntoLanes(const QList<Relay>& relays, const QList<CompPlayer>& players, int lanes);

// "both" stands for no filter.
std::optional<QString> restrictingChoice(const QString& choice);

} // namespace tarvex::competition
