#pragma once

#include "target/stage_type_25m.h"
#include "target/ui/faces/basic_target_painter.h"
#include "target/ui/faces/overlay_options.h"
#include "target/ui/faces/target_painter.h"
#include "training/event_type.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <QList>

#include <memory>
#include <optional>

// The one place that decides which face, which calibre and which options an
// event's target is drawn with.
namespace tarvex::target
{

struct BasicFaceOptions {
    bool paperTint = false;
    bool sightingMark = false;
    // The first shot is labelled offset + 1.
    int shotNumberOffset = 0;
    FaceLayers layers = FaceLayers::all;
};

struct OverlayFaceOptions {
    bool paperTint = false;
    bool sightingMark = false;
    // For the sports pistol, rapid3s selects the rapid-fire face.
    std::optional<StageType25m> courseStage {};
    // Reach only the 10 m faces.
    TenMetreOverlayOptions tenMetre {};
};

// A basic face: zoomable shot views, lane and TV views, analysis screens and PDFs.
std::unique_ptr<TargetPainter> targetFaceFor(
    training::EventType event, QList<training::Shot> shots, double zoom, BasicFaceOptions options = {});

// An overlay face: the target display, match analysis and report, result PDFs.
std::unique_ptr<TargetPainter> buildTargetPainter(
    training::EventType event, QList<training::Shot> shots, double zoom, OverlayFaceOptions options = {});

// An overlay face for a session without an event. The opponent and marker
// colour options do not apply and are dropped.
std::unique_ptr<TargetPainter> fallbackFacePainter(bool paperTint, QList<training::Shot> shots,
    training::TargetType targetType, double zoom, bool sightingMark = false,
    TenMetreOverlayOptions group = {});

// The drawn shot-hole diameter (mm) of the 25 m and 50 m overlay faces.
double calibreFor(training::EventType event);

} // namespace tarvex::target
