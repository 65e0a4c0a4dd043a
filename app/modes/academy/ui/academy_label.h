#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace tarvex::academy
{

// A wrapping label with its style sheet and, when given, its object name.
QLabel* academyLabel(const QString& text, const QString& style, QWidget* parent, const QString& name = {});

} // namespace tarvex::academy
