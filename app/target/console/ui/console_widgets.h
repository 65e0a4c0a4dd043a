#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace tarvex::target::console
{

// The maintenance panels' title row: a large bold title and, when closeName is given, a close
// button (returned through close) at its end.
QHBoxLayout* panelTitleRow(const QString& title, QWidget* parent, const QString& closeName = {},
    QPushButton** close = nullptr);
// A bold section heading.
QLabel* sectionHeading(const QString& text, QWidget* parent);

} // namespace tarvex::target::console
