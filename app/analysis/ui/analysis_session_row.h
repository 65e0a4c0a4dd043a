#pragma once

#include "analysis/session_analysis.h"
#include "shell/ui/icon_kit.h"

#include <QPushButton>

class QWidget;

#include <functional>
#include <optional>

namespace tarvex::analysis
{

// One stored session in a list: status dot, date and mode, status badge, score and a chevron; a tap
// anywhere on it calls the row's action.
class AnalysisSessionRow : public QPushButton
{
    Q_OBJECT

public:
    AnalysisSessionRow(const SessionAnalysis& session, bool decimalScoring, std::function<void()> tapped,
        QWidget* parent = nullptr);

    QString scoreText() const { return m_score; }
    QString badgeText() const { return m_badge; }

    static constexpr int kBadgeSignSize = 14;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The score column: 12 % of the window wide, within 60 to 100.
    void fitScoreColumn();

    QWidget* m_scoreColumn = nullptr;
    QString m_score;
    QString m_badge;
};

// "Complete", "59/60" or "○ 6 series".
QString sessionBadgeText(const SessionAnalysis& session);
// The kit's sign the badge leads with in its status colour: a tick for a completed session, a
// warning for an unfinished one, none for practice (its ring is a text character the fonts draw).
std::optional<shell::KitIcon> sessionBadgeSign(const SessionAnalysis& session);
// The competition total (one decimal or none) or, for practice, "Best: " and the best series.
QString sessionScoreText(const SessionAnalysis& session, bool decimalScoring);

} // namespace tarvex::analysis
