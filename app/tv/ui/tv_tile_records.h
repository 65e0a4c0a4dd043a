#pragma once

#include "display_protocol/tv_view_data.h"

#include <QList>

namespace tarvex::tv
{

// Whether two records would show the same on a tile: the long-lived tiles skip a message that
// changes nothing they show, so the 1 s clock does not redraw every face.
bool sameTvShots(const QList<display_protocol::TvShot>& a, const QList<display_protocol::TvShot>& b);
bool sameTvSeries(
    const QList<display_protocol::TvSeriesScore>& a, const QList<display_protocol::TvSeriesScore>& b);
bool sameLaneBio(const std::optional<display_protocol::LaneBioStatus>& a,
    const std::optional<display_protocol::LaneBioStatus>& b);
bool sameGridLane(const display_protocol::TvGridLane& a, const display_protocol::TvGridLane& b);
bool sameGridLanes(
    const QList<display_protocol::TvGridLane>& a, const QList<display_protocol::TvGridLane>& b);
bool sameRankingEntry(const display_protocol::TvRankingEntry& a, const display_protocol::TvRankingEntry& b);

} // namespace tarvex::tv
