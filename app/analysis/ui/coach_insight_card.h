#pragma once

#include "analysis/coaching/coaching_input.h"

#include <QColor>
#include <QFrame>

class QLabel;
class QVBoxLayout;

namespace tarvex::analysis
{

// The chip colour of a finding's severity.
QColor findingSeverityColour(FindingSeverity severity);

// The coach's instant analysis of one session as a card: collapsed it shows the headline, the
// summary and the first three findings; expanded the section tiles, the findings and the first
// three action items. It computes nothing and stores nothing.
class CoachInsightCard : public QFrame
{
    Q_OBJECT

public:
    explicit CoachInsightCard(InstantAnalysis analysis, QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    // Flips between collapsed and expanded, as the toggle row does.
    void toggle();

    // The section tiles' labels in the fixed order, with the texts that exist.
    static QList<std::pair<QString, QString>> sectionTiles(const CoachingSections& sections);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();

    InstantAnalysis m_analysis;
    bool m_expanded = false;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_toggleRow = nullptr;
};

} // namespace tarvex::analysis
