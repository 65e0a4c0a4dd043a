#pragma once

#include <QSet>
#include <QString>

namespace tarvex::range
{

class LaneManager;

// The keys and hosts of the targets of lanes that lost them: the reconnect tick dials each of them,
// and a scan's probe of the same address would be a second attempt on it at once (a moved target is
// looked for at other addresses).
QSet<QString> lostLaneTargetHosts(const LaneManager& lanes);

} // namespace tarvex::range
