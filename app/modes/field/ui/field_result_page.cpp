/*
 * Builds the shared layout of a field result page and exports its PDF. A subclass makes its banner
 * and table lines with the helpers here, hands them to setContent and then calls setSummary; both
 * append to one vertical layout, so the order of the calls is the order on screen. Table labels
 * are registered as they are made, and applyTableSizes later sets their type size and column
 * widths together, again whenever a resize changes the sizes. The flow given at construction picks
 * the lane's or the desktop's look, object names, buttons and export path.
 */
#include "modes/field/ui/field_result_page.h"

#include "modes/field/ui/field_result_palette.h"
#include "modes/field/ui/field_ui_label.h"
#include "modes/records/documents/mode_result_pdf_parts.h"
#include "platform/app_logger.h"
#include "reports/ui/status_snack.h"
#include "shell/font_families.h"
#include "shell/responsive_metrics.h"
#include "shell/system_actions.h"
#include "shell/ui/export_complete_dialog.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::field
{

// The history action is kept in the training flow only, so on the lane hasHistory is false
// whatever the caller passes. The column starts empty; banner, table and summary come later from
// setContent and setSummary.
FieldResultPage::FieldResultPage(FieldResultFlow flow, std::function<void()> history,
    std::shared_ptr<shell::SystemActions> actions, QWidget* parent)
    : QWidget(parent)
    , m_flow(flow)
    , m_actions(std::move(actions))
    , m_history(flow == FieldResultFlow::training ? std::move(history) : std::function<void()>())
{
    setAutoFillBackground(true);
    // A sheet without a selector reaches the child widgets too, which is why frames and labels
    // below set a background of their own.
    setStyleSheet(
        QStringLiteral("background: %1; color: %2;").arg(palette::page.name(), palette::nearWhite.name()));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

QColor FieldResultPage::userColour(bool goldOnLane) const
{
    return lane() && goldOnLane ? palette::brightGold : palette::amber;
}

// The lane ignores trainingGradient. The frame has no parent yet; setContent's layout takes it
// over.
QWidget* FieldResultPage::bannerFrame(const QColor& accent, const QString& laneKey,
    std::optional<std::pair<QColor, QColor>> trainingGradient) const
{
    auto* banner = new QFrame;
    // The name is set before the style is built, as the selector reads it back. The selector keeps
    // the gradient off the banner's child labels.
    banner->setObjectName(lane() ? laneKey : QStringLiteral("fieldResultBanner"));
    const QString gradient = lane()
        ? QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2)")
              .arg(palette::rgba(accent, 0.18), palette::card.name())
        : QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2)")
              .arg(trainingGradient ? trainingGradient->first.name() : palette::page.name(),
                  trainingGradient ? trainingGradient->second.name() : palette::card.name());
    banner->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; }").arg(banner->objectName(), gradient));
    return banner;
}

QWidget* FieldResultPage::badgeFrame(const QColor& accent, QLayout* content) const
{
    auto* badge = new QFrame;
    badge->setObjectName(QStringLiteral("fieldResultBadge"));
    badge->setStyleSheet(QStringLiteral("QFrame#fieldResultBadge { background: %1; border: 1px solid %2; "
                                        "border-radius: 10px; }")
                             .arg(palette::rgba(accent, 0.15), palette::rgba(accent, 0.5)));
    badge->setLayout(content);
    return badge;
}

// Begins with a space because callers append it straight after a closing semicolon; the empty
// string leaves their style as it is.
QString FieldResultPage::scoreFont() const
{
    return lane() ? QString() : QStringLiteral(" font-family: Iceland;");
}

// Equal stretches at both ends hold the total and the badge in the middle. laneTotalKey counts on
// the lane only, and an empty one falls back to the common name.
QLayout* FieldResultPage::totalGroup(const QString& total, const QString& laneTotalKey, const QString& name,
    const QColor& accent, QLayout* badgeContent) const
{
    auto* group = new QHBoxLayout;
    group->addStretch(1);
    auto* totalBlock = new QVBoxLayout;
    totalBlock->addWidget(
        fieldUiLabel(total,
            QStringLiteral("color: %1; font-size: 28px; font-weight: bold;%2")
                .arg((lane() ? palette::nearWhite : palette::white).name(), scoreFont()),
            lane() && !laneTotalKey.isEmpty() ? laneTotalKey : QStringLiteral("fieldResultTotal")),
        0, Qt::AlignHCenter);
    totalBlock->addWidget(
        fieldUiLabel(name, QStringLiteral("color: %1;").arg(palette::grey.name())), 0, Qt::AlignHCenter);
    group->addLayout(totalBlock);
    group->addSpacing(24);
    group->addWidget(badgeFrame(accent, badgeContent));
    group->addStretch(1);
    return group;
}

QLayout* FieldResultPage::rankBadge(
    int rank, int fieldSize, const QColor& accent, const QString& laneKey) const
{
    auto* badgeColumn = new QVBoxLayout;
    badgeColumn->addWidget(fieldUiLabel(QStringLiteral("#") + QString::number(rank),
                               QStringLiteral("color: %1; font-size: 24px; font-weight: bold;%2")
                                   .arg(accent.name(), scoreFont()),
                               lane() ? laneKey : QStringLiteral("fieldResultRank")),
        0, Qt::AlignHCenter);
    // In the badge's full colour: at 70 % on the badge's own tint it read at under 3 : 1.
    badgeColumn->addWidget(
        fieldUiLabel(QStringLiteral("of ") + QString::number(fieldSize),
            QStringLiteral("color: %1;").arg(accent.name()), QStringLiteral("fieldResultRankOf")),
        0, Qt::AlignHCenter);
    return badgeColumn;
}

// Gives ten columns, of which only the name has width 0 and so stretches. Cells passed to
// tableLine with these columns must follow the same order: series 1 at index 3, the total at index
// 9.
QList<FieldResultColumn> FieldResultPage::seriesTableColumns(int seriesWidth)
{
    QList<FieldResultColumn> columns { { QStringLiteral("Rk"), 32, Qt::AlignHCenter },
        { QStringLiteral("NOC"), 44, Qt::AlignLeft }, { QStringLiteral("Name"), 0, Qt::AlignLeft } };
    for (int s = 1; s <= 6; ++s) {
        columns.append({ QString::number(s), seriesWidth, Qt::AlignHCenter });
    }
    columns.append({ QStringLiteral("Total"), 84, Qt::AlignRight });
    return columns;
}

// Matches cells to columns by index: a missing cell is drawn blank, a surplus one is dropped. Each
// label is registered before its text is set, which works because measuring waits for
// applyTableSizes. Lines must therefore be made before setContent runs.
QWidget* FieldResultPage::tableLine(const QList<FieldResultColumn>& columns,
    const QList<FieldResultCell>& cells, bool isUser, const QColor& userColour, const QString& laneKey)
{
    auto* line = new QFrame;
    line->setObjectName(lane() && !laneKey.isEmpty() ? laneKey : QStringLiteral("fieldResultLine"));
    if (isUser) {
        line->setProperty("userLine", true);
        const QString fill = lane()
            ? palette::rgba(userColour, 0.10)
            : QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2)")
                  .arg(palette::rgba(userColour, 0.16), palette::rgba(userColour, 0.04));
        line->setStyleSheet(
            QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 6px; }")
                .arg(line->objectName(), fill, palette::rgba(userColour, 0.5)));
    }
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(8, 4, 8, 4);
    for (int c = 0; c < columns.size(); ++c) {
        const FieldResultCell cell = c < cells.size() ? cells[c] : FieldResultCell {};
        auto* label = new QLabel;
        const bool digital = cell.scoreFont && !lane();
        const QString family
            = digital ? QStringLiteral(" font-family: %1;").arg(shell::kDigitalFiguresFamily) : QString();
        // The font size is left out of this style, since applyTableSizes appends it. Bold wins
        // over the small type's 600 weight, and a cell without a valid colour is grey.
        addSizedCell(label,
            QStringLiteral("color: %1;%2%3%4 background: transparent; border: none;")
                .arg(cell.colour.isValid() ? cell.colour.name() : palette::grey.name(),
                    cell.bold            ? QStringLiteral(" font-weight: bold;")
                        : cell.smallType ? QStringLiteral(" font-weight: 600;")
                                         : QString(),
                    cell.struckThrough ? QStringLiteral(" text-decoration: line-through;") : QString(),
                    family),
            c, columns[c].width, cell.smallType, digital);
        label->setAlignment(columns[c].alignment | Qt::AlignVCenter);
        label->setProperty("fullText", cell.text);
        if (columns[c].width > 0) {
            label->setText(cell.text);
            row->addWidget(label);
        } else {
            // The free-width name column elides rather than pushing the figures off the line.
            label->setMinimumWidth(40);
            // Ignored makes the layout disregard the length of the text, so stretch 1 gives the
            // name just what the fixed columns leave over, down to the minimum of 40.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            label->setText(cell.text);
            row->addWidget(label, 1);
        }
    }
    return line;
}

// Call once per page, after the lines are made and before setSummary. The page takes ownership of
// the banner and lines through its layouts. Sizes are applied last because titles and cells share
// column widths, and only then are both registered.
void FieldResultPage::setContent(QWidget* banner, const QList<FieldResultColumn>& columns,
    const QList<QWidget*>& lines, const QString& listKey)
{
    m_column->addWidget(banner);
    auto* header = new QFrame;
    header->setStyleSheet(QStringLiteral("background: %1;").arg(palette::card.name()));
    auto* headerRow = new QHBoxLayout(header);
    // The titles stand over the lines' cells: the lines sit inside the list's own margin, and beside
    // its scroll bar while it shows.
    constexpr int kLineInset = 8 + 4;
    headerRow->setContentsMargins(kLineInset, 4, kLineInset, 4);
    for (int c = 0; c < columns.size(); ++c) {
        const FieldResultColumn& column = columns[c];
        auto* title = new QLabel(column.title);
        title->setObjectName(QStringLiteral("fieldResultColumnTitle"));
        addSizedCell(title, QStringLiteral("color: %1; font-weight: 600;").arg(palette::grey.name()), c,
            column.width, true);
        title->setAlignment(column.alignment | Qt::AlignVCenter);
        if (column.width > 0) {
            headerRow->addWidget(title);
        } else {
            headerRow->addWidget(title, 1);
        }
    }
    m_column->addWidget(header);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(lane() && !listKey.isEmpty() ? listKey : QStringLiteral("fieldResultList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(4, 4, 4, 4);
    bodyColumn->setSpacing(2);
    for (QWidget* line : lines) {
        bodyColumn->addWidget(line);
    }
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    QScrollBar* bar = scroll->verticalScrollBar();
    // A maximum above 0 means the lines overflow and the bar is showing, so the header's right
    // margin grows by the bar's width; at 0 it returns to 12. Without this the right-hand titles
    // would drift off their figures.
    connect(bar, &QScrollBar::rangeChanged, header, [headerRow, bar](int, int maximum) {
        headerRow->setContentsMargins(
            kLineInset, 4, kLineInset + (maximum > 0 ? bar->sizeHint().width() : 0), 4);
    });
    m_column->addWidget(scroll, 1);
    m_lines = lines;
    applyTableSizes();
}

// Only records the label. Resetting the last sizes makes the next applyTableSizes run in full even
// if the window has not changed, since no real size equals -1.
void FieldResultPage::addSizedCell(
    QLabel* label, const QString& style, int column, int baseWidth, bool smallType, bool digitalFace)
{
    m_sizedCells.append(SizedCell { label, style, column, baseWidth, smallType, digitalFace });
    m_tableSizes = { -1, -1, 0.0 };
}

std::tuple<int, int, double> FieldResultPage::tableSizes() const
{
    // The lane's page is laid out for its one tablet; the desktop's follows the window it stands in,
    // so that the figures read at the size of the rest of the application's text.
    if (lane()) {
        return { 13, 10, 1.0 };
    }
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    return { qRound(m.bodyFontSize()), qRound(m.captionFontSize()), m.scaleFactor() };
}

// Runs in two passes. The first sets each label's font and finds the widest need per column; the
// second gives that width to the column's labels, which keeps titles and figures aligned.
// Unchanged sizes return early, so most steps of a window drag need not restyle the table.
void FieldResultPage::applyTableSizes()
{
    const std::tuple<int, int, double> sizes = tableSizes();
    if (sizes == m_tableSizes) {
        return;
    }
    m_tableSizes = sizes;
    const auto [cellPixels, headerPixels, scale] = sizes;
    // A column is its scaled width, or wider where a figure at this size would not fit: a window whose
    // scale narrows the columns still draws every total and series whole.
    QHash<int, int> widths;
    for (const SizedCell& cell : std::as_const(m_sizedCells)) {
        if (cell.label.isNull()) {
            continue;
        }
        const int pixels = cell.smallType ? headerPixels : cellPixels;
        // Built from the stored base style each time, so repeated resizes do not pile up font-size
        // rules.
        cell.label->setStyleSheet(cell.style
            + QStringLiteral(" font-size: %1px;")
                  .arg(cell.digitalFace ? shell::digitalFiguresPixels(pixels) : pixels));
        if (cell.baseWidth > 0) {
            // Brings the new style sheet into effect first; otherwise the font metrics could still
            // be those of the former size.
            cell.label->ensurePolished();
            const int needed = cell.label->fontMetrics().horizontalAdvance(cell.label->text())
                + cell.label->contentsMargins().left() + cell.label->contentsMargins().right() + 2;
            // With a base width of 84 at scale 0.9 the column asks for 76 pixels; a total that
            // needs 90 widens it to 90, and narrower cells leave that as it is.
            widths[cell.column]
                = std::max({ widths.value(cell.column), qRound(cell.baseWidth * scale), needed });
        }
    }
    for (const SizedCell& cell : std::as_const(m_sizedCells)) {
        // Columns of base width 0 have no entry in widths; fixing them would set 0 and hide the
        // name.
        if (!cell.label.isNull() && cell.baseWidth > 0) {
            cell.label->setFixedWidth(widths.value(cell.column));
        }
    }
}

void FieldResultPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyTableSizes();
}

// Appends the closing card, so it has to follow setContent. tileKeys may be shorter than tiles:
// those beyond its end, and all tiles on the desktop, keep the name they came with.
void FieldResultPage::setSummary(const QList<FieldResultStatTile*>& tiles, const QStringList& tileKeys,
    const QString& exportKey, const QString& backKey)
{
    auto* summary = new QFrame;
    summary->setObjectName(QStringLiteral("fieldResultSummary"));
    summary->setStyleSheet(
        QStringLiteral("QFrame#fieldResultSummary { background: %1; border-top: 1px solid %2; }")
            .arg(palette::card.name(), palette::border.name()));
    auto* column = new QVBoxLayout(summary);
    auto* tileRow = new QHBoxLayout;
    for (int i = 0; i < tiles.size(); ++i) {
        if (lane() && i < tileKeys.size()) {
            tiles[i]->setObjectName(tileKeys[i]);
        }
        tileRow->addWidget(tiles[i], 1);
    }
    column->addLayout(tileRow);
    auto* actions = new QHBoxLayout;
    const auto add = [&](const QString& text, const QString& key, const QString& style, int stretch,
                         std::function<void()> action) {
        auto* button = new QPushButton(text);
        if (!key.isEmpty()) {
            button->setObjectName(key);
        }
        button->setStyleSheet(style);
        // The page is the connection's context, so an action that captures it cannot run once it
        // is destroyed.
        connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
        actions->addWidget(button, stretch);
    };
    const QString filled = QStringLiteral("QPushButton { background: %1; color: %2; padding: 8px; "
                                          "border-radius: 6px; }")
                               .arg(palette::blue.name(), shell::readableTextOn(palette::blue).name());
    const QString compact = QStringLiteral("QPushButton { background: %1; color: %2; padding: 8px; "
                                           "border-radius: 6px; }")
                                .arg(palette::border.name(), palette::grey.name());
    if (lane()) {
        add(QStringLiteral("Export PDF"), exportKey,
            QStringLiteral(
                "QPushButton { border: 1px solid %1; color: %2; padding: 8px; border-radius: 6px; }")
                .arg(palette::border.name(), palette::grey.name()),
            1, [this] { exportPdf(); });
        add(QStringLiteral("Done"), backKey, filled, 1, [this] { close(); });
    } else {
        add(QStringLiteral("PDF"), {}, compact, 0, [this] { exportPdf(); });
        // The button exists only with an action behind it, so a click does not call an empty
        // function.
        if (m_history) {
            add(QStringLiteral("History"), {}, compact, 0, [this] { m_history(); });
        }
        add(QStringLiteral("Back to Academy"), {}, filled, 1, [this] { close(); });
    }
    column->addLayout(actions);
    m_column->addWidget(summary);
    m_tiles = tiles;
}

// Searches all descendants for the exact text and returns the first match, or null when there is
// none.
QPushButton* FieldResultPage::button(const QString& text) const
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

// Both flows build the document anew through the subclass and catch exceptions here, so a failed
// build is handled like a failed share or save. On the lane the failure is only logged; the
// desktop also tells the user.
void FieldResultPage::exportPdf()
{
    namespace pdf = mode_records;
    // Turns null if the page is destroyed while the calls below run, so both desktop outcomes test
    // it before using the page.
    QPointer<FieldResultPage> self(this);
    if (lane()) {
        try {
            pdf::shareModeResultPdf(
                buildPdf(pdf::FieldPdfFlow::lane), pdfFileName(), *shell::orDesktopSystemActions(m_actions));
        } catch (const std::exception& e) {
            AppLogger::log(QStringLiteral("Field result PDF share failed: ") + QString::fromUtf8(e.what()),
                QStringLiteral("LaneDisplay"), LogLevel::warning);
        }
        return;
    }
    try {
        const tarvex::pdf::SavedFile saved
            = pdf::saveModeResultPdf(buildPdf(pdf::FieldPdfFlow::desktop), pdfFileName());
        // The file is already written at this point; a page that is hidden or gone just gets no
        // dialog.
        if (self && isVisible()) {
            shell::showExportCompleteDialog(this, saved.path, saved.fileName, m_actions);
        }
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        AppLogger::log(QStringLiteral("Field result PDF export failed: ") + error,
            QStringLiteral("HomeScreen"), LogLevel::error);
        if (self) {
            reports::showStatusSnack(this, QStringLiteral("Export failed: ") + error, true);
        }
    }
}

// Pops only when this page is on top, so a late click cannot remove a page lying over it. Without
// a navigator it does nothing.
void FieldResultPage::close()
{
    if (shell::Navigator* navigator = shell::Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop();
    }
}

} // namespace tarvex::field

#include "moc_field_result_page.cpp"
