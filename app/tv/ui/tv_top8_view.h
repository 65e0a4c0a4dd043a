#pragma once

#include "display_protocol/tv_view_data.h"
#include "tv/ui/tv_top8_tile.h"

#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPropertyAnimation;

namespace tarvex::tv
{

class TvClockBadge;
class TvEmptySlotTile;
class TvLinkBadge;
class TvReconnectOverlay;
class TvWsClient;

// The eight slots of the board, four to a row, tiles 1.3 times as wide as high, centred in the area.
QList<QRectF> top8SlotRects(QSizeF area, double gap);

struct Top8Timing {
    int glideMs = 420;
    int flashMs = 750;
    int breathMs = 1800;
};

// The eight best of the relay on a board of 4 × 2 tiles. Each shooter keeps their tile across
// updates; a change of places glides the tiles to their new slots.
class TvTop8View : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        QPointer<TvWsClient> client;
        std::optional<display_protocol::TvLeaderboardData> data;
        std::optional<display_protocol::TvTimerUpdate> timer;
        std::function<void()> back;
        std::function<void()> mainMenu;
    };

    explicit TvTop8View(Inputs inputs, Top8Timing timing = {}, QWidget* parent = nullptr);
    ~TvTop8View() override;

    void setInputs(Inputs inputs);

    QString titleText() const;
    // The clock badge, when one shows.
    const TvClockBadge* clockBadge() const;
    // The tiles by slot; fewer than eight when slots are empty.
    QList<const TvTop8Tile*> tiles() const;
    const TvTop8Tile* tileFor(const QString& identity) const;
    // The slots that show "Waiting…".
    QList<const TvEmptySlotTile*> emptySlots() const;
    // Where slot j lies on the board now.
    QRectF slotRect(int slot) const;
    bool gliding(const TvTop8Tile* tile) const;
    QWidget* board() const { return m_board; }
    TvLinkBadge* badge() const { return m_badge; }
    TvReconnectOverlay* overlay() const { return m_overlay; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void placeTiles(bool glide);

    Inputs m_inputs;
    Top8Timing m_timing;
    QLabel* m_title = nullptr;
    TvClockBadge* m_clock = nullptr;
    TvLinkBadge* m_badge = nullptr;
    QWidget* m_board = nullptr;
    TvReconnectOverlay* m_overlay = nullptr;
    QList<TvEmptySlotTile*> m_empty;
    // Kept by identity while the shooter stays in the eight.
    QHash<QString, TvTop8Tile*> m_tiles;
    QList<TvTop8Tile*> m_order;
    QHash<TvTop8Tile*, int> m_slotOf;
    QHash<TvTop8Tile*, QPropertyAnimation*> m_glides;
};

} // namespace tarvex::tv
