#pragma once

#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/series.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;

namespace tarvex::shell
{
class FrameTicker;
}

namespace tarvex::target
{

namespace series_grid_parts
{
class GridCell;
class GridRow;
} // namespace series_grid_parts

// The solo screen's table of the whole session: a row per series with its
// label, a cell per shot and the total, the current series highlighted, and
// optionally a sighting row on top. Verdict dots in the challenge modes can be
// tapped to show the score for five seconds.
class SeriesGrid : public QWidget
{
    Q_OBJECT

public:
    // Whether a shot's score is a hit at a VE Divodavodo stage for an event.
    using BinaryShotScorer
        = std::function<bool(const QString& stage, training::EventType event, double score)>;

    struct Inputs {
        // The screen's own list: placeholder series are appended to it until
        // there is one per row.
        QList<training::Series>* series = nullptr;
        int currentSeriesIndex = 0;
        bool showDecimals = false;
        training::MatchMode matchMode = training::MatchMode::practice;
        bool showSightingRow = false;
        bool showTotals = true;
        // 0.8, 0.9 or 1.0 by the width available.
        double sizeScale = 1.0;
        bool challengerMode = false;
        std::optional<QString> challengerStage {};
        training::EventType eventType = training::EventType::airRifle10m;
        bool catchMeMode = false;
        std::optional<double> catchMeRequired {};
        bool spreadMode = false;
        std::optional<double> spreadThreshold {};
        BinaryShotScorer binaryScorer {};
    };

    explicit SeriesGrid(Inputs inputs, shell::FrameTicker* ticker = nullptr, QWidget* parent = nullptr);
    ~SeriesGrid() override;

    // Rows laid out as before keep their widgets: only cells whose look changed are drawn again.
    void setInputs(Inputs inputs);

    static int rowCountFor(training::MatchMode mode, training::EventType event, qsizetype seriesCount);
    static int cellsInRow(training::MatchMode mode, training::EventType event, int row);
    static QString rowLabel(training::EventType event, int row);
    // The score as a cell shows it: one decimal when decimal scoring is shown
    // or the value has a fraction, "*" after an inner ten.
    static QString scoreText(const training::Shot& shot, bool showDecimals, bool spreadMode);

    bool hasSightingRow() const { return m_hasSightingRow; }
    bool isRevealed(const QString& cellKey) const { return m_revealed.contains(cellKey); }
    // A tap on a cell, as a finger would make it.
    void tapCell(const QString& cellKey);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Metrics;
    struct Layout;
    struct BuiltRow;
    struct BuiltSighting;
    struct Built;
    Metrics metricsFor(double width, qsizetype sightingShots) const;
    // The rows laid out anew, or brought up to date when their layout is the same.
    void rebuild();
    void buildSeriesRow(const Metrics& m, int i, QWidget* parent, BuiltRow& built);
    void showSeriesRow(const Metrics& m, int i, BuiltRow& built);
    void buildSightingRow(
        const Metrics& m, const QList<training::Shot>& shots, QWidget* parent, BuiltSighting& built);
    void showSightingRow(const Metrics& m, const QList<training::Shot>& shots, BuiltSighting& built);
    void showCell(const Metrics& m, const training::Shot* shot, const QString& key, bool sighting,
        std::optional<bool> verdict, series_grid_parts::GridCell* cell);

    Inputs m_inputs;
    QList<training::Series> m_series;
    QPointer<shell::FrameTicker> m_ticker;
    QScrollArea* m_scroll;
    bool m_hasSightingRow = false;
    QSet<QString> m_revealed;
    // Bumped on every tap, so that only the latest timer of a cell hides it.
    QHash<QString, quint64> m_revealGeneration;
    quint64 m_nextGeneration = 0;
    std::unique_ptr<Built> m_built;
};

} // namespace tarvex::target
