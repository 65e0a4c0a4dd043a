#pragma once

#include <QString>

class QHBoxLayout;
class QWidget;

namespace tarvex::match_report
{

// A page's back control, which pops it off its navigator, and its bold title, named
// "<prefix>Back" and "<prefix>Title", then a stretch.
void addBackAndTitle(QHBoxLayout* bar, QWidget* page, const QString& title, const QString& prefix);

} // namespace tarvex::match_report
