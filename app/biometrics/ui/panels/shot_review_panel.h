#pragma once

#include "biometrics/band/shot_windows.h"
#include "biometrics/ui/panels/floating_panel_frame.h"

#include <QList>
#include <QVariantAnimation>

#include <functional>
#include <memory>

class QLabel;
class QToolButton;

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::biometrics
{

class KeptCardCurves;
class ShotReviewReplayArea;
class VelorinBandService;

// Replays the focus, heart and trigger windows of the last shot over 2 s, with up to four earlier
// shots as ghosts, and sums the break up in two lines. Its place and size survive restarts.
class ShotReviewPanel : public FloatingPanelFrame
{
    Q_OBJECT

public:
    static const QString kLayoutKey;
    static constexpr int kReplayMs = 2000;
    static constexpr int kKeptWindows = 5;

    ShotReviewPanel(VelorinBandService& service, PreferenceStore* preferences, QPointF position, QSizeF size,
        QWidget* host);
    ~ShotReviewPanel() override;

    int sizePreset() const { return m_sizePreset; }
    bool ghosts() const { return m_ghosts; }
    QString sizeTooltip() const;
    const QList<FocusShotWindow>& focusWindows() const { return m_focus; }
    const QList<EcgShotWindow>& heartWindows() const { return m_heart; }
    const QList<EmgShotWindow>& triggerWindows() const { return m_trigger; }
    ShotReviewReplayArea* replayArea() const { return m_replay; }
    QVariantAnimation& replay() { return m_replayAnimation; }
    QString beatLineText() const;
    QString blinkLineText() const;

    void cycleShotReviewSize();
    void toggleShotReviewGhosts();
    void restartReplay();

    static QString beatLine(const EcgShotWindow& window);
    static QString blinkLine(const FocusShotWindow& window);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadLayout();
    void showLines();
    void saveLayout();
    void rebuildCard();
    void updateLines();
    void updateHeaderButtons();
    template <typename Window> void receive(QList<Window>& list, const std::optional<Window>& window);

    VelorinBandService& m_service;
    PreferenceStore* m_preferences;
    QSizeF m_constructionSize;
    int m_sizePreset = 1;
    bool m_ghosts = false;
    QList<FocusShotWindow> m_focus;
    QList<EcgShotWindow> m_heart;
    QList<EmgShotWindow> m_trigger;
    QVariantAnimation m_replayAnimation;
    // The card's curves as far as the replay has drawn them: each frame strokes only what it adds.
    std::shared_ptr<KeptCardCurves> m_curves;
    QList<std::function<void()>> m_unsubscribe;

    ShotReviewReplayArea* m_replay = nullptr;
    QString m_beatText;
    QString m_blinkText;
    QLabel* m_beatLine = nullptr;
    QLabel* m_blinkLine = nullptr;
    QToolButton* m_sizeButton = nullptr;
    QToolButton* m_ghostsButton = nullptr;
};

} // namespace tarvex::biometrics
