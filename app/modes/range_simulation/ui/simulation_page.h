#pragma once

#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace tarvex::simulation
{

// The simulation screens' dark page under its object name.
void styleSimulationPage(QWidget* page, const QString& objectName);
// The title bar's back arrow; without an action it closes the page through its navigator.
QPushButton* simulationBackButton(QWidget* page, const QString& objectName, std::function<void()> action = {});

} // namespace tarvex::simulation
