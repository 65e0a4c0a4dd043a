#pragma once

#include "modes/field/ui/field_result_stat_tile.h"
#include "modes/records/documents/field_result_pdfs.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <tuple>

class QLabel;
class QPushButton;
class QResizeEvent;
class QVBoxLayout;

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::field
{

// A column of a field result table; width 0 takes the free width.
struct FieldResultColumn {
    QString title;
    int width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct FieldResultCell {
    QString text;
    QColor colour;
    bool bold = false;
    bool struckThrough = false;
    bool scoreFont = false;
    // A status word: weight 600 at the column titles' smaller size.
    bool smallType = false;
};

// The frame the three field result pages share: banner, table header, the scrolling table, and the
// summary card with three tiles and the flow's actions ("Export PDF"/"Done" on the lane; "PDF",
// "History" with a history action and "Back to Academy" on the desktop). It changes nothing.
class FieldResultPage : public QWidget
{
    Q_OBJECT

public:
    FieldResultFlow flow() const { return m_flow; }
    QPushButton* button(const QString& text) const;
    QList<FieldResultStatTile*> tiles() const { return m_tiles; }
    // The table's items in order, cut lines included.
    QList<QWidget*> tableLines() const { return m_lines; }
    bool hasHistory() const { return static_cast<bool>(m_history); }

    // The desktop flow's export: into Downloads, then the "Export complete" dialog; a failure shows
    // "Export failed: " and the error. The lane hands the document to the share sheet and says nothing.
    void exportPdf();

protected:
    // actions: the share sheet and the folder the export is revealed in; none: the desktop's own.
    FieldResultPage(FieldResultFlow flow, std::function<void()> history,
        std::shared_ptr<shell::SystemActions> actions, QWidget* parent);

    virtual QByteArray buildPdf(mode_records::FieldPdfFlow flow) const = 0;
    virtual QString pdfFileName() const = 0;

    bool lane() const { return m_flow == FieldResultFlow::lane; }
    // The user's row colour: bright gold on the lane where the page says gold, amber otherwise.
    QColor userColour(bool goldOnLane) const;
    // A banner over the accent: the lane fades the accent into the card colour left to right, the
    // desktop runs from the page colour to the card colour (or the given pair) top-left to bottom-right.
    QWidget* bannerFrame(const QColor& accent, const QString& laneKey,
        std::optional<std::pair<QColor, QColor>> trainingGradient = std::nullopt) const;
    // The framed badge at the accent's low strength.
    QWidget* badgeFrame(const QColor& accent, QLayout* content) const;
    // The score font "Iceland" on the desktop, the default font on the lane.
    QString scoreFont() const;
    // The banner's centred group: the total in large type over the name, then the framed badge.
    QLayout* totalGroup(const QString& total, const QString& laneTotalKey, const QString& name,
        const QColor& accent, QLayout* badgeContent) const;
    // "#<rank>" over "of <field size>" in the accent.
    QLayout* rankBadge(int rank, int fieldSize, const QColor& accent, const QString& laneKey) const;
    // "Rk", "NOC", "Name", the six series and "Total".
    static QList<FieldResultColumn> seriesTableColumns(int seriesWidth);
    QWidget* tableLine(const QList<FieldResultColumn>& columns, const QList<FieldResultCell>& cells,
        bool isUser, const QColor& userColour, const QString& laneKey);

    void setContent(QWidget* banner, const QList<FieldResultColumn>& columns, const QList<QWidget*>& lines,
        const QString& listKey);
    // Keys of the tiles and of the lane's two buttons, given in the lane flow only.
    void setSummary(const QList<FieldResultStatTile*>& tiles, const QStringList& tileKeys,
        const QString& exportKey, const QString& backKey);

    void resizeEvent(QResizeEvent* event) override;

private:
    // A table text whose type size and column width follow the flow: fixed on the lane, from the
    // window's responsive sizes on the desktop (widths times its scale factor).
    struct SizedCell {
        QPointer<QLabel> label;
        QString style;
        int column = 0;
        int baseWidth = 0;
        bool smallType = false;
        // Drawn in the digital face, set larger so that its figures stand as tall as the text's.
        bool digitalFace = false;
    };

    void addSizedCell(QLabel* label, const QString& style, int column, int baseWidth, bool smallType,
        bool digitalFace = false);
    // Cell pixels, header pixels and the width scale of the flow and the window.
    std::tuple<int, int, double> tableSizes() const;
    void applyTableSizes();
    void close();

    FieldResultFlow m_flow;
    std::shared_ptr<shell::SystemActions> m_actions;
    std::function<void()> m_history;
    QVBoxLayout* m_column = nullptr;
    QList<FieldResultStatTile*> m_tiles;
    QList<QWidget*> m_lines;
    QList<SizedCell> m_sizedCells;
    // The cell size, header size and scale the table was last drawn at.
    std::tuple<int, int, double> m_tableSizes { -1, -1, 0.0 };
};

} // namespace tarvex::field
