#pragma once

#include "modes/records/shadow_finals_result.h"
#include "modes/shadow/ui/shadow_result_page.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;

namespace tarvex::shadow
{

// The page that closes a race: verdict, both totals and the margin, the nine stages side by side,
// the closest moment and the actions (lane: track record, share, done; training: export, history,
// Academy).
class ShadowFinalsResultScreen : public ShadowResultPage
{
    Q_OBJECT

public:
    // history: the lane's track record or the desktop's history; absent, the lane leaves the button
    // out and the desktop dims it.
    // actions: the lane's share sheet and the folder the export is revealed in; none: the desktop's own.
    ShadowFinalsResultScreen(mode_records::ShadowFinalsResult result, ShadowResultFlow flow,
        std::function<void()> history = {}, std::shared_ptr<shell::SystemActions> actions = {},
        QWidget* parent = nullptr);

    const mode_records::ShadowFinalsResult& result() const { return m_result; }

    // "user", "opp" or "tie": equal scores only tie a stage.
    static QString stageWinner(const mode_records::ShadowFinalsStageResult& stage);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void exportPdf();
    // The training flow's scores: the display face, sized for the window.
    void styleScores();

    mode_records::ShadowFinalsResult m_result;
    // Each score with its colour style and whether it is one of the two large totals.
    struct ScoreLabel {
        QPointer<QLabel> label;
        QString style;
        bool large = false;
    };
    QList<ScoreLabel> m_scores;
};

} // namespace tarvex::shadow
