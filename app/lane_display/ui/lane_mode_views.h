#pragma once

#include "lane_display/lane_solo_session.h"
#include "lane_display/ui/lane_academy_slots.h"
#include "lane_display/ui/mode_overlay_mount.h"
#include "lane_display/ui/mode_result_presenters.h"
#include "lane_display/ui/mode_status_panel_mount.h"
#include "lane_display/ui/mode_target_views.h"

#include <QHash>
#include <QString>

#include <functional>

namespace tarvex::lane_display
{

// What the solo modes bring to the lane's shooting screen, by the mode's kind: an overlay, a
// status panel in the control bar, a target view in place of the plain face and a presenter of
// the published result; and what they bring to the lane as a whole: the Academy screen, the
// launcher of its modes and the finals mode. The application fills one when it starts and hands
// it to the lane display, which never links the modes; a kind without an entry keeps the plain
// screen, an empty Academy or launcher opens the not-available page, no finals mode ends a final.
class LaneModeViews
{
public:
    // An empty factory takes the kind's entry out.
    void setOverlay(const QString& kind, ModeOverlayFactory factory);
    void setStatusPanel(const QString& kind, ModeStatusPanelFactory factory);
    void setTargetView(const QString& kind, ModeTargetViewFactory factory);
    void setPresenter(const QString& kind, ModeKindPresenter presenter);

    ModeOverlayFactory overlay(const QString& kind) const { return m_overlays.value(kind); }
    ModeStatusPanelFactory statusPanel(const QString& kind) const { return m_statusPanels.value(kind); }
    ModeTargetViewFactory targetView(const QString& kind) const { return m_targetViews.value(kind); }
    ModeKindPresenter presenter(const QString& kind) const { return m_presenters.value(kind); }
    bool hasPresenter(const QString& kind) const { return m_presenters.contains(kind); }

    void setAcademy(SoloAcademyBuilder builder) { m_academy = std::move(builder); }
    void setAcademyModeLauncher(AcademyModeLauncher launcher) { m_academyModeLauncher = std::move(launcher); }
    // The finals mode of a lane whose state service sets none of its own.
    void setFinalsMode(LaneModeFactory factory) { m_finalsMode = std::move(factory); }
    // Silences the Academy's sounds when they were ever made; the Academy puts its own in.
    void setAcademyAudioStop(std::function<void()> stop) { m_academyAudioStop = std::move(stop); }
    void stopAcademyAudio() const
    {
        if (m_academyAudioStop) {
            m_academyAudioStop();
        }
    }

    const SoloAcademyBuilder& academy() const { return m_academy; }
    const AcademyModeLauncher& academyModeLauncher() const { return m_academyModeLauncher; }
    const LaneModeFactory& finalsMode() const { return m_finalsMode; }

private:
    QHash<QString, ModeOverlayFactory> m_overlays;
    QHash<QString, ModeStatusPanelFactory> m_statusPanels;
    QHash<QString, ModeTargetViewFactory> m_targetViews;
    QHash<QString, ModeKindPresenter> m_presenters;
    SoloAcademyBuilder m_academy;
    AcademyModeLauncher m_academyModeLauncher;
    LaneModeFactory m_finalsMode;
    std::function<void()> m_academyAudioStop;
};

} // namespace tarvex::lane_display
