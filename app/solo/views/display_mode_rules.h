#pragma once

#include "training/match_mode.h"
#include "training/series.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

namespace tarvex::solo
{

// The rules of the three display modes (normal, focus, fullscreen).

// "Exit" in fullscreen, "Full" in focus mode, else "Focus".
QString displayModeButtonLabel(bool focusMode, bool fullscreenMode);
// The modes in which a match-phase shot or a page change returns to focus mode:
// the 40- and 60-shot matches and the finals-type modes.
bool refocusesInMode(training::MatchMode mode);
// Whether a series holds sighting shots.
bool anySightingShots(const QList<training::Series>& series);
// The pager page of a series: one further on when a sighting page leads.
int pageForSeries(int seriesIndex, bool showSightingShots, const QList<training::Series>& series);
// The button's offsets from the right and bottom edges after a drag step.
QPointF draggedDisplayModeButton(QPointF rightBottom, QPointF delta, QSizeF window);
// The fullscreen last-shot card: first placed near the bottom right, kept on screen.
QPointF defaultFullscreenCardPosition(QSizeF window);
QPointF clampedFullscreenCardPosition(QPointF position, QSizeF window);
// "S3 #7": series and shot of the last shot.
QString fullscreenCardTitle(int seriesIndex, int shotIndexInSeries);
// The card's score: decimal with one digit or integer, "*" for an inner ten.
QString fullscreenCardScore(const training::Shot& shot, bool decimalScoring);
// "5.0x"
QString zoomText(double zoom);

} // namespace tarvex::solo
