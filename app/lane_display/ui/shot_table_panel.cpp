/*
 * Shows a list of shots as a scrolling table, newest first, with a block of statistics below.
 * Everything enters through setInputs, which stores the inputs, turns each shot into a
 * ready-to-draw row with rowFor and passes the rows to ShotTableRows for painting. The figures
 * come from shotStatistics and go into labels that the constructor registered by name. With no
 * shots, a placeholder takes the table's place and the figures show dashes. The remaining getters
 * read back what the widgets currently hold.
 */
#include "lane_display/ui/shot_table_panel.h"

#include "lane_display/ui/lane_ui_kit.h"
#include "lane_display/ui/shooting_rules.h"
#include "shell/shared_formatters.h"
#include "solo/views/panel_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace tarvex::lane_display
{

using training::Shot;

namespace
{

const QString kTableDash = QStringLiteral("\u2014");
// Height at scale 1; the fixed height and the painting both multiply it by the scale and must keep
// doing so alike, or rows would be cut off.
constexpr double kTableRowHeight = 26.0;

} // namespace

// The rows, drawn in one pass: the newest shot on top.
class ShotTableRows : public QWidget
{
public:
    explicit ShotTableRows(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("shotTableRows"));
    }

    // The widget has no layout or children to give it a size, so the height set here is what tells
    // the scroll area how far to scroll. Rounding up keeps the last row whole: 3 rows at scale 1.1
    // need 85.8 pixels and get 86.
    void setRows(QList<ShotTablePanel::Row> rows, double scale)
    {
        m_rows = std::move(rows);
        m_scale = scale;
        setFixedHeight(static_cast<int>(std::ceil(m_rows.size() * kTableRowHeight * m_scale)));
        // Needed when the number of rows is unchanged: the height then stays the same and no
        // resize would bring a repaint.
        update();
    }

    // The reference follows the widget's own list, so its contents change with the next setRows.
    const QList<ShotTablePanel::Row>& rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double h = kTableRowHeight * m_scale;
        const double w = width();
        for (int i = 0; i < m_rows.size(); ++i) {
            const ShotTablePanel::Row& row = m_rows.at(i);
            const QRectF box(0, i * h, w, h);
            painter.fillRect(box, i % 2 == 0 ? laneSurface::card : laneSurface::background);
            painter.setPen(QPen(laneSurface::border, 0.5));
            painter.drawLine(box.bottomLeft(), box.bottomRight());
            QFont font;
            // Qt wants a pixel size above zero, which the lower bound ensures at very small
            // scales.
            font.setPixelSize(std::max(1, qRound(11 * m_scale)));
            painter.setFont(font);
            painter.setPen(laneSurface::muted);
            painter.drawText(
                QRectF(4, box.top(), 28 * m_scale, h), Qt::AlignVCenter | Qt::AlignLeft, row.number);
            font.setPixelSize(std::max(1, qRound(13 * m_scale)));
            font.setWeight(row.bold ? QFont::Bold : QFont::Medium);
            painter.setFont(font);
            painter.setPen(row.colour);
            // Starts after the number column and ends 24 scaled pixels before the right edge,
            // leaving that strip to the arrow, whose centre lies 12 from the edge.
            painter.drawText(QRectF(4 + 28 * m_scale, box.top(), w - 4 - 52 * m_scale, h),
                Qt::AlignVCenter | Qt::AlignLeft, row.score);
            // Arrow pointing right, turned towards the shot.
            const QPointF centre(w - 12 * m_scale, box.center().y());
            // Save and restore keep the shift and rotation to this row; without them they would
            // add up and displace the following rows.
            painter.save();
            painter.translate(centre);
            painter.rotate(row.arrowDegrees);
            QColor grey = laneSurface::muted;
            grey.setAlphaF(0.8f);
            painter.setPen(QPen(grey, 1.5));
            const double r = 6 * m_scale;
            painter.drawLine(QPointF(-r, 0), QPointF(r, 0));
            painter.drawLine(QPointF(r, 0), QPointF(r - 4 * m_scale, -3 * m_scale));
            painter.drawLine(QPointF(r, 0), QPointF(r - 4 * m_scale, 3 * m_scale));
            painter.restore();
        }
    }

private:
    QList<ShotTablePanel::Row> m_rows;
    double m_scale = 1.0;
};

// Builds all widgets once; later changes only alter their texts, visibility and sizes. The
// placeholder and the scroll area take the same stretch in the column, and setInputs shows one of
// them at a time.
ShotTablePanel::ShotTablePanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shotTablePanel"));
    // A QWidget subclass does not paint its style sheet background by itself; this attribute makes
    // it do so. The selector by object name keeps the border off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#shotTablePanel { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(laneCss(laneSurface::card), laneCss(laneSurface::border)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);

    auto* header = new QHBoxLayout;
    header->addWidget(
        kitSignLabel(shell::KitIcon::menu, laneSurface::muted, 12, this, QStringLiteral("shotTableSign")));
    m_title = solo::styledLabel({}, 11, 700, laneSurface::muted, this, QStringLiteral("shotTableTitle"));
    header->addWidget(m_title, 1);
    m_count = solo::styledLabel(
        QStringLiteral("0"), 12, 700, laneColours::blue, this, QStringLiteral("shotTableCount"));
    header->addWidget(m_count);
    column->addLayout(header);

    auto* titles = new QHBoxLayout;
    auto* no = solo::styledLabel(QStringLiteral("No."), 10, 600, laneSurface::muted, this);
    no->setFixedWidth(28);
    titles->addWidget(no);
    titles->addWidget(solo::styledLabel(QStringLiteral("Score"), 10, 600, laneSurface::muted, this), 1);
    auto* dir = solo::styledLabel(QStringLiteral("Dir"), 10, 600, laneSurface::muted, this);
    dir->setFixedWidth(24);
    dir->setAlignment(Qt::AlignCenter);
    titles->addWidget(dir);
    column->addLayout(titles);

    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("shotTableEmpty"));
    auto* emptyColumn = new QVBoxLayout(m_empty);
    auto* icon = solo::styledLabel(QStringLiteral("\u25CE"), 28, 400, laneSurface::muted, m_empty);
    icon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(icon);
    auto* emptyText = solo::styledLabel(QStringLiteral("No shots yet"), 12, 500, laneSurface::muted, m_empty,
        QStringLiteral("shotTableEmptyText"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    column->addWidget(m_empty, 1);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("shotTableScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Lets the rows follow the width of the viewport, while their height stays fixed by setRows.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    m_rows = new ShotTableRows(m_scroll);
    m_scroll->setWidget(m_rows);
    column->addWidget(m_scroll, 1);

    auto* stats = new QWidget(this);
    stats->setObjectName(QStringLiteral("shotStatistics"));
    auto* statsColumn = new QVBoxLayout(stats);
    statsColumn->setContentsMargins(4, 4, 4, 4);
    statsColumn->setSpacing(2);
    // Adds one line and registers its value label under the full text, spaces included. The object
    // name drops the spaces, so "Last Shot" becomes "statLastShot".
    const auto addStat = [this, stats, statsColumn](const QString& label) {
        auto* line = new QHBoxLayout;
        line->addWidget(solo::styledLabel(label, 10, 500, laneSurface::muted, stats));
        line->addStretch();
        QString key = label;
        key.remove(QLatin1Char(' '));
        auto* value
            = solo::styledLabel(kTableDash, 11, 700, laneSurface::text, stats, QStringLiteral("stat") + key);
        line->addWidget(value);
        statsColumn->addLayout(line);
        // setInputs looks labels up by this exact text and uses the result without a null check,
        // so a renamed label has to change in both places.
        m_stats.insert(label, value);
    };
    addStat(QStringLiteral("Last Shot"));
    addStat(QStringLiteral("Total"));
    addStat(QStringLiteral("Average"));
    auto* divider = new QFrame(stats);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(laneCss(laneSurface::border)));
    statsColumn->addWidget(divider);
    addStat(QStringLiteral("Windage"));
    addStat(QStringLiteral("Elevation"));
    addStat(QStringLiteral("Max Spread"));
    addStat(QStringLiteral("Mean Radius"));
    column->addWidget(stats);

    // Comes last because it touches the title, count, placeholder, rows and statistics, which must
    // all exist by then. It puts the new panel into its empty state.
    setInputs({});
}

// Works out everything paintEvent needs for a row, so painting does no scoring.
ShotTablePanel::Row ShotTablePanel::rowFor(const Shot& shot, int number, bool decimalDisplay)
{
    Row row;
    row.number = QLatin1Char('#') + QString::number(number);
    row.score = shell::formatScoreLabel(shot.score, decimalDisplay, shot.decimalScore);
    row.colour = tableScoreColour(shot);
    // Bold depends on the decimal score even when whole scores are displayed.
    row.bold = shot.decimalScore >= 10.2;
    // A shot without finite coordinates gets angle 0, an arrow pointing right, so that no NaN
    // reaches the painter's rotation. Coordinates (1, 1) give 45 degrees.
    const double radians = std::isfinite(shot.x) && std::isfinite(shot.y) ? std::atan2(shot.y, shot.x) : 0.0;
    row.arrowDegrees = radians * 180.0 / std::numbers::pi;
    return row;
}

// Replaces the whole content on each call; nothing is carried over from the previous inputs.
void ShotTablePanel::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    setFixedWidth(qRound(180 * m_inputs.scale));
    const int n = static_cast<int>(m_inputs.shots.size());
    m_title->setText(m_inputs.title);
    m_count->setText(QString::number(n));
    m_empty->setVisible(n == 0);
    m_scroll->setVisible(n > 0);
    QList<Row> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        // The list runs from oldest to newest, so it is read backwards while numbers keep the
        // firing order: of 3 shots, the top row is index 2 with "#3" and the bottom one index 0
        // with "#1".
        rows.append(rowFor(m_inputs.shots.at(n - 1 - i), n - i, m_inputs.decimalDisplay));
    }
    // Done before the check for an empty list, so that old rows are cleared as well.
    m_rows->setRows(std::move(rows), m_inputs.scale);

    if (n == 0) {
        // Every figure is reset, or the values of the previous shots would remain. The const view
        // avoids detaching the container during the loop.
        for (QLabel* label : std::as_const(m_stats)) {
            label->setText(kTableDash);
        }
        // Must return here: last() below requires a list that is not empty.
        return;
    }
    const ShotStatistics stats = shotStatistics(m_inputs.shots);
    const Shot& last = m_inputs.shots.last();
    const bool decimal = m_inputs.decimalDisplay;
    m_stats.value(QStringLiteral("Last Shot"))
        ->setText(shell::formatScoreLabel(last.score, decimal, last.decimalScore));
    m_stats.value(QStringLiteral("Total"))
        ->setText(shell::formatScoreLabel(stats.integerTotal, decimal, stats.decimalTotal));
    // Taken from the decimal scores whatever the display mode: 10.4 and 9.8 give "10.10".
    m_stats.value(QStringLiteral("Average"))->setText(QString::number(stats.average, 'f', 2));
    // The two mean offsets carry a sign because they have a direction; spread and radius are
    // distances and go without one.
    m_stats.value(QStringLiteral("Windage"))->setText(signedMillimetres(stats.windage));
    m_stats.value(QStringLiteral("Elevation"))->setText(signedMillimetres(stats.elevation));
    m_stats.value(QStringLiteral("Max Spread"))->setText(QString::number(stats.maxSpread, 'f', 2));
    m_stats.value(QStringLiteral("Mean Radius"))->setText(QString::number(stats.meanRadius, 'f', 2));
}

QList<ShotTablePanel::Row> ShotTablePanel::rows() const
{
    return m_rows->rows();
}

QString ShotTablePanel::titleText() const
{
    return m_title->text();
}

QString ShotTablePanel::countText() const
{
    return m_count->text();
}

bool ShotTablePanel::showsEmptyState() const
{
    // Asks for the explicit hidden flag, since isVisible would be false for as long as the panel
    // itself is not on screen.
    return !m_empty->isHidden();
}

// Expects the label as shown, such as "Max Spread". An unknown one gives an empty string, while a
// known one without shots gives the dash.
QString ShotTablePanel::statistic(const QString& label) const
{
    const QLabel* value = m_stats.value(label);
    return value != nullptr ? value->text() : QString();
}

} // namespace tarvex::lane_display

#include "moc_shot_table_panel.cpp"
