#pragma once

#include "platform/json.h"
#include "display_protocol/tv_view_data.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;

namespace tarvex::tv
{

class TvIconChip;
class TvLaneGroupPager;
class TvLaneTile;
class TvLinkBadge;
class TvReconnectOverlay;
class TvWsClient;

// The column count and tile aspect (width / height) that fit n tiles into width × height.
struct GridFit {
    int columns = 1;
    double aspect = 2.0;
};
GridFit bestGridColumns(int tiles, double width, double height, double spacing);

// "Lane 7", "Lanes 1–12 · 10" (the count is of the lanes listed); none for no lanes.
std::optional<QString> laneRangeChipText(const QList<display_protocol::TvGridLane>& lanes);

// A rotation step's lanes: those from fromLane (1) to toLane (999) of its config, without the
// grid's own clock. A missing config gives the grid unchanged.
display_protocol::TvGridData gridForStep(
    const display_protocol::TvGridData& grid, const std::optional<Json>& config);

// All lanes of the relay, fitted on one screen, or paged ten at a time for the lane group.
class TvLaneGridView : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        QPointer<TvWsClient> client;
        std::optional<display_protocol::TvGridData> grid;
        std::optional<display_protocol::TvTimerUpdate> timer;
        std::function<void()> back;
        std::function<void()> mainMenu;
        bool laneGroup = false;
    };

    explicit TvLaneGridView(Inputs inputs, int pagePeriodMs = 8000, QWidget* parent = nullptr);
    ~TvLaneGridView() override;

    void setInputs(Inputs inputs);

    QString titleText() const;
    std::optional<QString> lanesChipText() const;
    std::optional<QString> relayChipText() const;
    std::optional<QString> clockText() const;
    QColor clockColour() const { return m_clockColour; }
    bool clockPaused() const { return m_clockPaused; }
    bool waitingShown() const;
    // The fitted grid's shape now shown.
    GridFit gridFit() const { return m_fit; }
    QList<const TvLaneTile*> gridTiles() const;
    TvLaneGroupPager* pager() const { return m_pager; }
    TvLinkBadge* badge() const { return m_badge; }
    TvReconnectOverlay* overlay() const { return m_overlay; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void placeGrid();

    Inputs m_inputs;
    QLabel* m_title = nullptr;
    QLabel* m_lanesChip = nullptr;
    QLabel* m_relayChip = nullptr;
    TvIconChip* m_clock = nullptr;
    TvLinkBadge* m_badge = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_waiting = nullptr;
    QWidget* m_grid = nullptr;
    TvLaneGroupPager* m_pager = nullptr;
    TvReconnectOverlay* m_overlay = nullptr;
    QList<TvLaneTile*> m_tiles;
    GridFit m_fit;
    QColor m_clockColour;
    bool m_clockPaused = false;
};

} // namespace tarvex::tv
