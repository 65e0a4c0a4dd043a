#pragma once

#include "shell/range_type.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <memory>

namespace tarvex::shell
{

class AppSettingsRepository;
class LivePublishingControl;
class PracticeSettingsCache;

// What the controller settings dialog shows.
struct ControllerSettingsState {
    RangeType rangeType = RangeType::range10m;
    bool loading = true;
    bool livePublishing = false;
    bool practicePublishing = true;
    QString databaseUrl;
    QString authToken;
    QString practiceUrl;
    QString livePin;

    bool operator==(const ControllerSettingsState&) const = default;
};

// The logic behind the range controller's settings dialog: range type and
// practice publishing go to the app settings, competition publishing to the
// cloud push service. Either service may be absent (not registered).
class ControllerSettingsPresenter : public QObject
{
    Q_OBJECT

public:
    ControllerSettingsPresenter(std::shared_ptr<AppSettingsRepository> repository,
        std::shared_ptr<LivePublishingControl> livePublishing,
        std::shared_ptr<PracticeSettingsCache> practiceCache, QObject* parent = nullptr);
    ~ControllerSettingsPresenter() override;

    const ControllerSettingsState& state() const { return m_state; }
    // Writes waiting in the push service's offline queue (0 without the service).
    int queuedWrites() const;

    // Fills the state from the settings and the push service in one step. When
    // the settings cannot be loaded the state stays loading.
    QCoro::Task<void> load();

    // Shows the type at once, then saves it; the save's answer.
    QCoro::Task<bool> chooseRangeType(RangeType type);

    // The two live fields are applied only when the switch is turned on with a URL.
    void setLivePublishing(bool enabled, const QString& databaseUrl, const QString& authToken);

    // Saves the practice fields (trimmed, none when empty) and makes the
    // practice publisher read them again; the save's answer.
    QCoro::Task<bool> savePracticePublishing(bool enabled, const QString& url, const QString& livePin);

    // The events of a range type, shown under the range choice.
    static QString eventsText(RangeType type);
    // The second line of the practice switch.
    static QString practiceLine(bool enabled);
    // The public live results site (build setting TARVEX_LIVE_RESULTS_SITE).
    static QString liveResultsSite();

Q_SIGNALS:
    void stateChanged();

private:
    std::shared_ptr<AppSettingsRepository> m_repository;
    std::shared_ptr<LivePublishingControl> m_livePublishing;
    std::shared_ptr<PracticeSettingsCache> m_practiceCache;
    ControllerSettingsState m_state;
};

} // namespace tarvex::shell
