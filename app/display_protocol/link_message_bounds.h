#pragma once

#include <QtGlobal>

namespace tarvex::display_protocol
{

// The members one object of a display link message may hold, read by either side. The link's records
// carry a few dozen keys at most (a grid lane with its biometrics, a lane's focus, a snapshot's session
// configuration, a playlist step); its many things (rankings, lanes, shots, steps, playlists) are
// lists. A tree looks through every member already read for each key it adds, so one message holding
// a single object of distinct keys held the reading screen's UI thread for half a minute.
inline constexpr qint64 kLinkObjectMaxMembers = 256;

// The largest message a TV reads from the controller. The largest the controller writes is a board of
// every lane with each lane's shots: about 2.5 MB at 256 lanes of 60 shots, some 25 MB if each lane of
// them held 600 practice shots.
inline constexpr qint64 kTvMessageMaxBytes = qint64(64) << 20;

} // namespace tarvex::display_protocol
