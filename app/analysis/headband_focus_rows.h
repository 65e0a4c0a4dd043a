#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <QCoroTask>

namespace tarvex::analysis
{

// The headband's focus rows of a training session, ordered by time, from the recording attributed to
// it; the headband subsystem registers one. May raise.
class HeadbandFocusRows
{
public:
    virtual ~HeadbandFocusRows() = default;
    virtual QCoro::Task<QList<Json>> focusRowsForSession(QString sessionId) = 0;
};

} // namespace tarvex::analysis
