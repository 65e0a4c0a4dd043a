#pragma once

#include "range/lane_tools/practice_progress_service.h"
#include "range/lane_tools/ui/session_summary_screen.h"
#include "shell/range_type.h"

#include <QCoroTask>

namespace tarvex::range
{

// The end of a range practice: the Session Complete dialog over the screen, the PDFs chosen there
// (failures as red snack bars), then the session summary pushed onto the screen's navigator. Each
// step runs only while the screen is still shown.
QCoro::Task<> runSessionCompleteFlow(QWidget* screen, QList<LaneState> finished,
    QList<PersonalRecordEntry> records, std::optional<shell::RangeType> range,
    SessionSummaryScreen::Services summary);

} // namespace tarvex::range
