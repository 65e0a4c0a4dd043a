#pragma once

#include "biometrics/analysis/pattern_table_cards.h"
#include "biometrics/analysis/shot_bucket_analyses.h"

#include <QWidget>

namespace tarvex::biometrics
{

// The table of one per-shot pattern card: header, one line per bin with its bar, the notes.
class PatternTableView : public QWidget
{
    Q_OBJECT

public:
    PatternTableView(const PatternTableCard& card, double captionFontSize, QWidget* parent = nullptr);
};

// The bar of one bin: a share of the stretch cell, anchored at the left.
class PatternBar : public QWidget
{
    Q_OBJECT

public:
    PatternBar(double share, bool greyed, QWidget* parent = nullptr);
    double share() const { return m_share; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_share;
    bool m_greyed;
};

// "Every Shot, Every Measure": one line per shot with the measures that ran, in a sideways scroll.
class EveryShotTableView : public QWidget
{
    Q_OBJECT

public:
    EveryShotTableView(const ShotMeasureTable& rows, const ScoringKind& display, double captionFontSize,
        QWidget* parent = nullptr);
};

} // namespace tarvex::biometrics
