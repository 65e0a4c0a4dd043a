#pragma once

#include "range/lane_tools/practice_progress_service.h"

#include <QFrame>
#include <QList>

namespace tarvex::range
{

// The "New Personal Records" card: a trophy and the title, then one row per
// record, "<name> — <label>" on the left (cut with an ellipsis) and the score
// with its gain on the right.
class NewRecordsPanel : public QFrame
{
    Q_OBJECT

public:
    explicit NewRecordsPanel(const QList<PersonalRecordEntry>& records, QWidget* parent = nullptr);
};

} // namespace tarvex::range
