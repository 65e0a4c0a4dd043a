#pragma once

#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace tarvex::simulation
{

struct AcademyCatalogEvent;

// The simulation screens' dark page under its object name.
void styleSimulationPage(QWidget* page, const QString& objectName);
// The title bar's back arrow; without an action it closes the page through its navigator.
QPushButton* simulationBackButton(QWidget* page, const QString& objectName, std::function<void()> action = {});
// A catalogue row's second line: city, country and date, the empty ones left out, joined by " • ".
QString catalogRowDetails(const AcademyCatalogEvent& event);

} // namespace tarvex::simulation
