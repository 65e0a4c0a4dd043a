#pragma once

#include "display_protocol/tv_view_data.h"

#include <QList>

namespace tarvex::tv
{

// Whether two records would show the same on a tile: the long-lived tiles skip a message that
// changes nothing they show, so the 1 s clock does not redraw every face.
bool sameTvShots(const QList<TvShot>& a, const QList<TvShot>& b);
bool sameTvSeries(const QList<TvSeriesScore>& a, const QList<TvSeriesScore>& b);
bool sameLaneBio(const std::optional<LaneBioStatus>& a, const std::optional<LaneBioStatus>& b);
bool sameGridLane(const TvGridLane& a, const TvGridLane& b);
bool sameGridLanes(const QList<TvGridLane>& a, const QList<TvGridLane>& b);
bool sameRankingEntry(const TvRankingEntry& a, const TvRankingEntry& b);

} // namespace tarvex::tv
