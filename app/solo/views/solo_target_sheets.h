#pragma once

class QWidget;

namespace tarvex::solo
{

class HomeScreenController;

// The solo screen's target sheets over its link, its player and its target log: the LED sheet,
// the paper controls and the training controls, each as a bottom sheet over context.
void openSoloLedSheet(QWidget* context, HomeScreenController& controller);
void openPaperControls(QWidget* context, HomeScreenController& controller);
void openTrainingControls(QWidget* context, HomeScreenController& controller);

} // namespace tarvex::solo
