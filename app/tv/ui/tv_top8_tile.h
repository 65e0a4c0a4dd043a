#pragma once

#include "display_protocol/tv_view_data.h"

#include <QColor>
#include <QWidget>

namespace tarvex::tv
{

class TvBioChip;
class TvMiniTargetFace;
class TvTop8ShotList;

// Gold, silver and bronze for places 1 to 3, the accent orange for 4 to 8.
QColor top8RankColour(int rank);
// "bib:12", else "lane:3|name:Ada Lindqvist": what keeps a tile across the board's updates.
QString top8TileIdentity(const display_protocol::TvRankingEntry& entry);
// "583-21x" on the 50 m rifle events with inner tens, else the score text.
QString top8ScoreText(const display_protocol::TvRankingEntry& entry);
// One chip "S1: 98" per series; none without series.
QStringList top8SeriesChips(const display_protocol::TvRankingEntry& entry);

struct Top8TileTiming {
    int flashMs = 750;
};

// One shooter on the Top 8 board: name, biometric chip and lane on top, the face and the shot
// list in the middle, the series and the score at the bottom.
class TvTop8Tile : public QWidget
{
public:
    explicit TvTop8Tile(Top8TileTiming timing = {}, QWidget* parent = nullptr);

    void setEntry(const display_protocol::TvRankingEntry& entry, int rank);

    const display_protocol::TvRankingEntry& entry() const { return m_entry; }
    int rank() const { return m_rank; }
    QString identity() const { return top8TileIdentity(m_entry); }
    QString nameText() const { return m_entry.name.toUpper(); }
    QString laneText() const { return QString::number(m_entry.lane); }
    QString scoreText() const { return top8ScoreText(m_entry); }
    QColor rankColour() const { return top8RankColour(m_rank); }
    // The series chips, or the "<n> shots" line when there are none.
    QStringList footerTexts() const;
    // Where each of them is drawn, in the tile's own coordinates.
    const QList<QRectF>& footerRects() const { return m_chipRects; }
    QColor backgroundColour() const;
    QColor frameColour() const;
    double frameWidth() const { return m_rank <= 3 ? 2.0 : 1.0; }
    // Without a known event the square stays empty.
    const TvMiniTargetFace* face() const { return m_face; }
    const TvTop8ShotList* shotList() const { return m_shots; }
    const TvBioChip* bioChip() const { return m_bio; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    display_protocol::TvRankingEntry m_entry;
    int m_rank = 1;
    bool m_set = false;
    TvMiniTargetFace* m_face = nullptr;
    TvTop8ShotList* m_shots = nullptr;
    TvBioChip* m_bio = nullptr;
    double m_bioBase = 0.0;
    double m_unit = 12.0;
    double m_pad = 8.0;
    QStringList m_nameLines;
    QRectF m_nameBox;
    QRectF m_laneBadge;
    QList<QRectF> m_chipRects;
    QRectF m_scoreBox;
    QRectF m_faceCell;
};

} // namespace tarvex::tv
