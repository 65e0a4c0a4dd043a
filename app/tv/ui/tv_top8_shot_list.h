#pragma once

#include "display_protocol/tv_view_data.h"

#include <QColor>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace tarvex::tv
{

class TvShotListRow;

// The row text of a shot: its whole score, or its decimal score with one decimal, and "x" for an
// inner ten (10.6x).
QString tvShotListText(const display_protocol::TvShot& shot, bool useDecimal);

// A Top 8 tile's shots, oldest first, kept scrolled to the newest at the bottom. The newest row
// flashes for 0.75 s each time the list grows; when first shown it stays tinted until then.
class TvTop8ShotList : public QWidget
{
public:
    explicit TvTop8ShotList(int flashMs = 750, QWidget* parent = nullptr);

    void setShots(const QList<display_protocol::TvShot>& shots, bool useDecimal, const QColor& colour);
    // The face the list lies on, so that the newest row's words read on its tint over it.
    void setBehind(const QColor& behind);

    QList<const TvShotListRow*> rows() const;
    // Rows that fit the list's height, newest last.
    QList<const TvShotListRow*> visibleRows() const;
    const QVariantAnimation& flash() const { return m_flash; }
    // The count the flash last started for.
    qsizetype seenCount() const { return m_seen; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    double rowHeight() const;

    QList<display_protocol::TvShot> m_shots;
    bool m_useDecimal = true;
    QColor m_colour;
    std::optional<QColor> m_behind;
    QList<TvShotListRow*> m_rows;
    QVariantAnimation m_flash;
    qsizetype m_seen = 0;
    bool m_set = false;
};

} // namespace tarvex::tv
