#pragma once

#include <QString>

#include <functional>
#include <memory>

class QPushButton;
class QWidget;

namespace tarvex::shell
{
class AppSettingsRepository;
}

namespace tarvex::simulation
{

struct AcademyCatalogEvent;

// The simulation screens' dark page under its object name.
void styleSimulationPage(QWidget* page, const QString& objectName);
// The title bar's back arrow; without an action it closes the page through its navigator.
QPushButton* simulationBackButton(
    QWidget* page, const QString& objectName, std::function<void()> action = {});
// The title bar's controller identity chip (name and address, a tap renames the controller) under
// its object name; none while no range controller runs in this process.
QWidget* simulationIdentityChip(
    QWidget* page, std::shared_ptr<shell::AppSettingsRepository> settings, const QString& objectName);
// A running simulation's title bar lines, each one line cut with an ellipsis to the room the bar
// leaves: the competition, its place and its date (the empty ones left out, joined by " · ") under
// the given object name, and below it the event with its sub-event under objectName + "Event".
QWidget* simulationTitleLines(QWidget* page, const AcademyCatalogEvent& event, const QString& objectName);
// A catalogue row's second line: city, country and date, the empty ones left out, joined by " • ".
QString catalogRowDetails(const AcademyCatalogEvent& event);

} // namespace tarvex::simulation
