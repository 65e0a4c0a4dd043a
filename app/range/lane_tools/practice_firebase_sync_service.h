#pragma once

#include "platform/json.h"
#include "range/controller/lane_state.h"
#include "range/lane_tools/practice_session_group.h"
#include "shell/practice_settings_cache.h"

#include <QDateTime>
#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;

namespace tarvex::shell
{
class AppSettingsRepository;
class LivePublishingControl;
} // namespace tarvex::shell

namespace tarvex::range
{

struct PracticeSyncTiming {
    int settingsRefreshMs = 15000;
    int putTimeoutMs = 8000;
};

// The lane's record under /practice/<id>/lanes/<lane>/state.
Json practiceLaneStateJson(const LaneState& lane, qint64 nowMs);
// The group's record under /practice/<id>/meta.
Json practiceMetaJson(
    const PracticeSessionGroup& group, int laneCount, const std::optional<QString>& defaultPin, qint64 nowMs);

// Publishes a practice group session live to the cloud database over its REST interface: one
// HTTP PUT of JSON per node. The base address is the practice setting or else the competition
// publisher's, whose token travels only in the "?auth=" query; log lines name the path only. At
// most one write per path is in flight: a write that may be skipped is skipped while its path is
// busy, one that may not waits for it. Nothing is retried.
class PracticeFirebaseSyncService : public QObject, public shell::PracticeSettingsCache
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    enum class Busy { skip, wait };

    PracticeFirebaseSyncService(std::shared_ptr<shell::AppSettingsRepository> settings,
        shell::LivePublishingControl* publisher, PracticeSyncTiming timing = {}, Clock clock = {},
        QObject* parent = nullptr);
    ~PracticeFirebaseSyncService() override;

    QCoro::Task<void> refreshSettings();
    bool isActive() const;
    std::optional<QString> practiceUrl(const QString& path) const;
    QCoro::Task<void> putJson(QString path, Json value, Busy busy = Busy::wait);
    QCoro::Task<void> publishSessionStart(PracticeSessionGroup group, int laneCount);
    QCoro::Task<void> publishLaneState(qint64 groupId, LaneState lane, Busy busy = Busy::wait);
    QCoro::Task<void> markSessionEnded(qint64 groupId);
    // From now on the periodic writes of the group are dropped; its final writes still go.
    void endPeriodicWrites(qint64 groupId) { m_endedGroups.insert(groupId); }

    // Writes sent and not yet answered.
    int writesInFlight() const { return static_cast<int>(m_inFlight.size()); }

    // PracticeSettingsCache: the next call reads the settings again.
    void invalidateSettings() override { m_settingsLoadedAt.reset(); }

private:
    std::optional<QString> activeBase() const;
    QDateTime now() const;

    std::shared_ptr<shell::AppSettingsRepository> m_settings;
    shell::LivePublishingControl* m_publisher;
    PracticeSyncTiming m_timing;
    Clock m_clock;
    // A child, not a member: it and its replies go after this object's QPointers are cleared, so a
    // write whose wait ends with its reply sees the service gone and touches nothing of it.
    QNetworkAccessManager* m_network = new QNetworkAccessManager(this);
    bool m_enabled = true;
    std::optional<QString> m_baseUrl;
    std::optional<QString> m_defaultLivePin;
    std::optional<QDateTime> m_settingsLoadedAt;
    QHash<QString, QPointer<QNetworkReply>> m_inFlight;
    mutable QSet<QString> m_refusedBases;
    QSet<qint64> m_endedGroups;
};

} // namespace tarvex::range
