#pragma once

#include "lane_display/lane_practice.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "target/stored_phase_durations.h"
#include "training/event_type.h"
#include "training/match_mode.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tarvex
{
class PreferenceStore;
} // namespace tarvex

namespace tarvex::lane_display
{

class DisplayStateService;

// The waiting screen's card for a session on the tablet's own target while no controller runs the
// lane: who shoots (an athlete after the PIN, the guest or a local profile), the 10 m event, the
// mode, the stored durations of the timed modes, the save line and START SESSION. It does not
// navigate: sessionStarted tells the owner that the service now runs a session.
class StandalonePanel : public QWidget
{
    Q_OBJECT

public:
    enum class DurationRow { sighting, match };

    StandalonePanel(DisplayStateService& service, PreferenceStore& preferences,
        PracticeProfileSources sources, QWidget* parent = nullptr);

    bool loading() const { return m_loading; }
    const std::optional<PracticeShooter>& shooter() const { return m_shooter; }
    training::EventType chosenEvent() const { return m_event; }
    target::PracticeFormat mode() const { return m_mode; }
    const std::optional<target::PhaseDurations>& durations() const { return m_durations; }
    const std::optional<training::MatchMode>& durationsMode() const { return m_durationsMode; }
    const QList<players::Player>& athletes() const { return m_athletes; }
    const QList<players::TabletPlayer>& localProfiles() const { return m_profiles; }

    QCoro::Task<> loadShooters();
    // An athlete only after the right PIN; the guest and local profiles at once. The event follows
    // the shooter's own.
    QCoro::Task<> chooseShooter(PracticeShooter shooter);
    void chooseEvent(training::EventType event);
    void chooseMode(target::PracticeFormat mode);
    // One step of a duration row (direction -1 "Less", +1 "More"), saved at once.
    void stepDuration(DurationRow row, int direction);
    // Removes the mode's three stored durations and shows its defaults.
    void resetDurations();
    QCoro::Task<> addLocalProfile();
    // START SESSION by mode; nothing without a shooter.
    void startSession();

Q_SIGNALS:
    void shootersLoaded();
    void sessionStarted();

private:
    void loadDurations();
    void saveDurations(const target::PhaseDurations& durations);
    bool durationsApply() const;
    std::optional<training::MatchMode> currentMatchMode() const;
    void rebuild();
    void rebuildSaveLine();
    void fillShooterChoice();
    QWidget* durationRow(DurationRow row, const QString& label, int minutes, int low, int high);
    void showFailure(const QString& text);

    DisplayStateService& m_service;
    PreferenceStore& m_preferences;
    PracticeProfileSources m_sources;
    std::optional<PracticeShooter> m_shooter;
    training::EventType m_event = training::EventType::airRifle10m;
    target::PracticeFormat m_mode = target::PracticeFormat::practice;
    QList<players::TabletPlayer> m_profiles;
    QList<players::Player> m_athletes;
    // The shooter choice's entries in their order.
    QList<PracticeShooter> m_choices;
    bool m_loading = true;
    std::optional<target::PhaseDurations> m_durations;
    std::optional<training::MatchMode> m_durationsMode;

    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
    QComboBox* m_shooterChoice = nullptr;
    QLabel* m_saveLine = nullptr;
    // The kit's sign before the line: saved, not saved, snapshot only.
    QLabel* m_saveSign = nullptr;
    QPointer<QObject> m_watchedRecorder;
};

} // namespace tarvex::lane_display
