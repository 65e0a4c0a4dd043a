#pragma once

#include "modes/academy/ui/academy_ui_services.h"
#include "players/player.h"

#include <QWidget>

#include <QCoroTask>

namespace tarvex::academy
{

class AcademyModeGrid;

// The desktop Academy for the player chosen on the solo trainer home: the tour, the eight mode
// tiles and their "What is this?". It replaces the home; its back arrow brings the home back.
class AcademyHubPage : public QWidget
{
    Q_OBJECT

public:
    AcademyHubPage(AcademyUiServicesPtr services, players::Player player, QWidget* parent = nullptr);

    const players::Player& player() const { return m_player; }
    AcademyModeGrid* grid() const { return m_grid; }

    void goBack();
    void openTour();
    void openMode(const QString& modeKey);
    QCoro::Task<> explainMode(QString modeKey);

private:
    AcademyUiServicesPtr m_services;
    players::Player m_player;
    AcademyModeGrid* m_grid = nullptr;
};

} // namespace tarvex::academy
