#pragma once

#include "lane_display/display_state.h"
#include "lane_display/ui/shooting_rules.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace tarvex::lane_display
{

// The lane's shots as series rows: a badge, a grid of tiles with placeholders,
// the series total and a final's shoot-off shots, with the sighting section on
// top and the shoot-off row at the bottom. Drawn in one pass from its inputs,
// so a new shot costs the same at the last row as at the first.
class SeriesShotList : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        QList<training::Shot> matchShots;
        QList<training::Shot> sightingShots;
        training::EventType eventType = training::EventType::airRifle10m;
        training::MatchMode matchMode = training::MatchMode::match60;
        training::MatchPhase phase = training::MatchPhase::preparation;
        bool decimalDisplay = false;
        bool compact = true;
        double scale = 1.0;
        QList<Json> shootOffEntries;
    };

    struct Slot {
        // "—" for an empty slot.
        QString text;
        QColor colour;
        bool filled = false;
    };
    struct Row {
        int badge = 0;
        QList<Slot> cells;
        QString total;
        bool current = false;
        QList<ShootOffTile> shootOffs;
    };

    explicit SeriesShotList(QWidget* parent = nullptr);

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }

    const QList<Row>& rows() const { return m_rows; }
    bool showsSightingSection() const { return m_sightingSection; }
    QString sightingTotalText() const;
    QStringList sightingTileTexts() const;
    const QList<ShootOffTile>& shootOffRow() const { return m_bottomShootOffs; }
    // Tile size for the width, and a tile's height and text size from it.
    double tileSize(double width) const;
    double tileHeight(double tile) const;
    static double tileTextSize(double tile);
    // Label of a shoot-off tile: "R1" or "SO"; its score "9.8" or "—".
    static QString shootOffLabel(const ShootOffTile& tile);
    static QString shootOffScore(const ShootOffTile& tile);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Measures;
    Measures measures() const;
    void rebuildModel();
    double layoutHeight(double width) const;

    Inputs m_inputs;
    QList<Row> m_rows;
    bool m_sightingSection = false;
    QList<ShootOffTile> m_bottomShootOffs;
};

// The live standings of a final: one row per finalist in the order given.
class FinalsStandingsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FinalsStandingsPanel(QWidget* parent = nullptr);

    void setEntries(const QList<FinalsStandingEntry>& entries, bool compact = false);
    const QList<FinalsStandingEntry>& entries() const { return m_entries; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<FinalsStandingEntry> m_entries;
    bool m_compact = false;
};

} // namespace tarvex::lane_display
