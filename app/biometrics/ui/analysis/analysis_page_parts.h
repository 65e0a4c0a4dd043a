#pragma once

#include <QColor>
#include <QString>

class QHBoxLayout;
class QProgressBar;
class QWidget;

namespace tarvex::biometrics
{

// The analysis pages' dark background.
void useAnalysisPageBackground(QWidget* page);
// The header's back arrow; it pops the page off its navigator.
void addAnalysisBackButton(QWidget* page, QHBoxLayout* header, const QString& name);
// A thin endless progress bar in the given colour.
QProgressBar* analysisBusyIndicator(const QColor& colour, const QString& name, QWidget* parent);

} // namespace tarvex::biometrics
