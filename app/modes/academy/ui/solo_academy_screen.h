/*
 * Declares the lane's Academy page together with the state its flow runs on. The athlete, event,
 * row and sounds feed both the cards and the session context given to a mode, while the flags make
 * the start, the tour offer and the sounds' release happen at most once.
 */
#pragma once

#include "modes/academy/academy_modes.h"
#include "modes/academy/solo_academy_rules.h"
#include "modes/academy/ui/academy_ui_services.h"
#include "lane_display/ui/lane_display_environment.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tarvex::lane_display
{
class DisplayStateService;
} // namespace tarvex::lane_display

namespace tarvex::academy
{

// The standalone lane display's Academy: its own athlete, event and shot sounds, the eight mode
// cards behind their blockers, the tour once per opening, and the guard before a mode starts.
class SoloAcademyScreen : public QWidget
{
    Q_OBJECT

public:
    SoloAcademyScreen(lane_display::DisplayStateService& service,
        lane_display::LaneDisplayEnvironmentPtr environment, AcademyUiServicesPtr services,
        QWidget* parent = nullptr);
    ~SoloAcademyScreen() override;

    const std::optional<AcademyAthlete>& athlete() const { return m_athlete; }
    const std::optional<players::Player>& athleteRow() const { return m_athleteRow; }
    training::EventType academyEvent() const { return m_event; }
    bool tourOffered() const { return m_tourOffered; }
    bool modeLaunched() const { return m_modeLaunched; }
    // Built anew on each call from the current members; empty while no athlete is chosen.
    std::optional<lane_display::AcademySessionContext> sessionContext() const;
    const std::shared_ptr<SoloAcademyAudio>& audio() const { return m_audio; }

    void chooseAthleteValue(const AcademyAthlete& athlete);
    void setEvent(training::EventType event);
    QCoro::Task<> startSoloAcademy();
    QCoro::Task<> chooseAthlete();
    void offerAcademyTour();
    void openAcademyTour();
    // The common way into a mode for cards, tour and details; closes this screen after a played
    // mode.
    QCoro::Task<> guardAcademyEntry(QString modeKey);
    QCoro::Task<> showSoloAcademyModeDetail(QString modeKey);
    // Back: leaves for the lane display's main screen, silencing the Academy's sounds.
    void closeAcademy();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool isShown() const;
    void rebuild();
    void releaseAudioUnlessPlayed();
    QWidget* buildCard(const AcademyModeEntry& entry, QWidget* parent);

    lane_display::DisplayStateService& m_service;
    lane_display::LaneDisplayEnvironmentPtr m_environment;
    AcademyUiServicesPtr m_services;
    std::shared_ptr<SoloAcademyAudio> m_audio;
    std::optional<AcademyAthlete> m_athlete;
    // The latest known record of a saved player, empty for other athletes. It can be newer than
    // the copy inside m_athlete and takes precedence over it.
    std::optional<players::Player> m_athleteRow;
    training::EventType m_event = training::EventType::airRifle10m;
    bool m_tourOffered = false;
    // Once true, the destructor leaves the sounds running.
    bool m_modeLaunched = false;
    bool m_started = false;
    bool m_audioReleased = false;
    QVBoxLayout* m_body = nullptr;
    // Replaced on each rebuild, so pointers to widgets inside it must not be kept.
    QWidget* m_content = nullptr;
};

} // namespace tarvex::academy
