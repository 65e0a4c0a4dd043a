/*
 * Shows a searchable list of opponents in a sheet and yields the one the user starts with. Search
 * text, region and paging are kept in the list model, the chosen opponent in the sheet, and the
 * favourites in a set shared with the opener. Each handler changes one of these and then calls
 * rebuild(), which recreates the rows from scratch. Rows are tied to their opponents by position,
 * so rows and the list of shown entries must be renewed together.
 */
#include "modes/ui/historical/opponent_picker.h"

#include "modes/historical/nation_regions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace tarvex::historical
{

namespace
{

QString rowStyle(bool selected)
{
    return selected ? QStringLiteral("QFrame#opponentRow { background: #263238; border: 1px solid #4FC3F7; "
                                     "border-radius: 8px; }")
                    : QStringLiteral("QFrame#opponentRow { background: #1A1A1A; border-radius: 8px; }");
}

// If the list holds an athlete twice, with totals 630.1 and 628.4, only the pressed result is
// highlighted. Comparing the totals exactly works because the selection is a plain copy of an
// entry, with no arithmetic in between.
bool sameOpponent(const HistoricalAthleteEntry& a, const HistoricalAthleteEntry& b)
{
    return a.name == b.name && a.nation == b.nation && a.totalNumeric == b.totalNumeric;
}

} // namespace

// The order matters: the base reads inputs.generation before inputs is moved from, and m_list
// reads m_inputs, not the emptied parameter. m_inputs must therefore stay declared before m_list.
OpponentPicker::OpponentPicker(OpponentPickerInputs inputs, shell::ModalOverlay* overlay)
    : BrowserSheet(inputs.generation, overlay, QStringLiteral("opponentPicker"))
    , m_inputs(std::move(inputs))
    , m_list(m_inputs.opponents)
{
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(
        pickerLabel(QStringLiteral("Select Opponent"), m_sizes.title, QStringLiteral("white"), this, true));
    titleRow->addStretch(1);
    m_counts = pickerLabel(QString(), m_sizes.rowSmall, QStringLiteral("#9E9E9E"), this);
    m_counts->setObjectName(QStringLiteral("opponent_picker_counts"));
    titleRow->addWidget(m_counts);
    column()->addLayout(titleRow);

    auto* searchRow = new QHBoxLayout;
    m_search = pickerSearchField(QStringLiteral("Search by name or country..."), m_sizes.search, this);
    m_search->setObjectName(QStringLiteral("opponent_picker_search"));
    searchRow->addWidget(m_search, 1);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("opponent_picker_clear"));
    setCloseSign(m_clear);
    // The field starts empty and textChanged has not fired yet, so the button has to be hidden by
    // hand once.
    m_clear->hide();
    searchRow->addWidget(m_clear);
    column()->addLayout(searchRow);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        m_list.setSearchText(text);
        rebuild();
    });
    // Clearing the field fires textChanged, which hides the button, resets the search and
    // rebuilds; nothing more is needed here.
    connect(m_clear, &QToolButton::clicked, this, [this] { m_search->clear(); });

    auto* chips = new QHBoxLayout;
    for (const char* region : kRegionFilters) {
        auto* chip = new QPushButton(QString::fromLatin1(region), this);
        chip->setObjectName(QStringLiteral("opponent_region_") + QString::fromLatin1(region));
        chip->setCheckable(true);
        chip->setChecked(m_list.region() == chip->text());
        chips->addWidget(chip);
        m_chips.append(chip);
        // Pressing the active chip again arrives with checked false and falls back to "All". The
        // loop then sets every chip from the list's region, so a chip the click has just unchecked
        // is checked again if its region still applies. setChecked() does not emit clicked, so the
        // handler does not call itself.
        connect(chip, &QPushButton::clicked, this, [this, chip](bool checked) {
            m_list.setRegion(checked ? chip->text() : QStringLiteral("All"));
            for (QPushButton* each : std::as_const(m_chips)) {
                each->setChecked(each->text() == m_list.region());
            }
            rebuild();
        });
    }
    chips->addStretch(1);
    column()->addLayout(chips);

    addList();
    addStartButton(m_inputs.generation == PickerGeneration::laneDisplay
            ? QStringLiteral("solo_shadow_browser_start")
            : QStringLiteral("opponent_picker_start"),
        QStringLiteral("background: #1565C0; color: white;"));
    // Comes last because it writes the counts, fills the rows and updates the start button, all of
    // which must exist by now.
    rebuild();
}

// The index is a position in m_shownEntries, not the place number shown in the row. The entry is
// copied, so the selection survives the clearing of that list in rebuild().
void OpponentPicker::rowPressed(int index)
{
    m_selected = m_shownEntries.value(index);
    rebuild();
}

// The name is taken by value because a coroutine may outlive the row whose star was clicked.
// Whether to add or remove is decided before the wait, from the set as the user saw it. With no
// callback the set is left alone and the sheet is merely redrawn.
QCoro::Task<> OpponentPicker::toggleFavorite(QString name)
{
    QPointer<OpponentPicker> self(this);
    const bool add = !m_inputs.favoriteNames->contains(name);
    if (m_inputs.onToggleFavorite) {
        co_await m_inputs.onToggleFavorite(name, add);
    }
    // The sheet may have been closed while the change was being written.
    if (self) {
        rebuild();
    }
}

QWidget* OpponentPicker::makeRow(const OpponentBrowserList::Row& row)
{
    const HistoricalAthleteEntry& entry = *row.entry;
    const bool selected = m_selected && sameOpponent(*m_selected, entry);
    auto* frame = new QFrame(m_listHolder);
    frame->setObjectName(QStringLiteral("opponentRow"));
    frame->setStyleSheet(rowStyle(selected));
    frame->setProperty("selectedRow", selected);
    auto* line = new QHBoxLayout(frame);
    line->setContentsMargins(10, 6, 6, 6);
    auto* place = pickerLabel(QString::number(row.place), m_sizes.rowSmall, QStringLiteral("#9E9E9E"), frame);
    place->setObjectName(QStringLiteral("opponent_row_place"));
    place->setMinimumWidth(28);
    line->addWidget(place);
    line->addWidget(pickerLabel(entry.nation, m_sizes.rowSmall, QStringLiteral("#B0BEC5"), frame, true));
    auto* texts = new QVBoxLayout;
    // The label is created empty because its own font is needed to measure the name, which is then
    // cut to 240 pixels. The tooltip keeps the full name.
    auto* name = pickerLabel(QString(), m_sizes.row, QStringLiteral("white"), frame, true);
    name->setObjectName(QStringLiteral("opponent_row_name"));
    name->setText(name->fontMetrics().elidedText(entry.name, Qt::ElideRight, 240));
    name->setToolTip(entry.name);
    texts->addWidget(name);
    const QString competition = entryCompetitionLine(entry);
    if (!competition.isEmpty()) {
        texts->addWidget(pickerLabel(competition, m_sizes.rowSmall, QStringLiteral("#9E9E9E"), frame));
    }
    line->addLayout(texts, 1);
    line->addWidget(pickerLabel(entry.total, m_sizes.row,
        selected ? QStringLiteral("#4FC3F7") : QStringLiteral("white"), frame, true));
    auto* star = new QToolButton(frame);
    const bool favorite = m_inputs.favoriteNames->contains(entry.name);
    star->setObjectName(QStringLiteral("opponent_row_star"));
    setFavoriteSign(star, favorite);
    star->setProperty("favorite", favorite);
    line->addWidget(star);
    connect(star, &QToolButton::clicked, this, [this, name = entry.name] { toggleFavorite(name); });
    // The size before the append is the index this entry is about to get: the first row takes 0.
    // Swapping the two lines would shift each press by one row.
    watchRow(frame, static_cast<int>(m_shownEntries.size()));
    m_shownEntries.append(entry);
    return frame;
}

// Redraws everything below the search field and chips. It leaves m_selected alone, so an opponent
// filtered out of view stays chosen and the start button keeps the name.
void OpponentPicker::rebuild()
{
    const QSet<QString>& favorites = *m_inputs.favoriteNames;
    m_counts->setText(QStringLiteral("%1 of %2").arg(m_list.filteredCount()).arg(m_list.totalCount()));
    clearRows();
    // Emptied along with the rows so that makeRow() counts from 0 again.
    m_shownEntries.clear();
    if (m_list.filteredCount() == 0) {
        addEmptyText(
            QStringLiteral("No opponents match your search"), QStringLiteral("opponent_picker_empty"));
    } else {
        const auto favoriteRows = m_list.favoriteRows(favorites);
        if (!favoriteRows.isEmpty()) {
            addHeader(QStringLiteral("Favorites (%1)").arg(favoriteRows.size()),
                QStringLiteral("opponent_section_header"));
            for (const auto& row : favoriteRows) {
                m_rows->addWidget(makeRow(row));
            }
        }
        const auto topRows = m_list.topRows(favorites);
        if (!topRows.isEmpty()) {
            // The number is that of the rows actually shown, so it grows with "Show more" and can
            // be small for a narrow search.
            addHeader(QStringLiteral("Top %1 by Score").arg(topRows.size()),
                QStringLiteral("opponent_section_header"));
            for (const auto& row : topRows) {
                m_rows->addWidget(makeRow(row));
            }
        }
        const int remaining = m_list.remaining(favorites);
        if (remaining > 0) {
            auto* more
                = new QPushButton(QStringLiteral("Show more (%1 remaining)").arg(remaining), m_listHolder);
            more->setObjectName(QStringLiteral("opponent_show_more"));
            connect(more, &QPushButton::clicked, this, [this] {
                m_list.showMore();
                rebuild();
            });
            m_rows->addWidget(more);
        }
    }
    // Added after the last row so that a short list stays at the top.
    m_rows->addStretch(1);
    showStart(m_selected ? std::optional<QString>(QStringLiteral("START MATCH vs ") + m_selected->name)
                         : std::nullopt);
}

QCoro::Task<std::optional<HistoricalAthleteEntry>> openOpponentPicker(
    QWidget* context, OpponentPickerInputs inputs)
{
    return openBrowserSheet<OpponentPicker>(context, std::move(inputs));
}

} // namespace tarvex::historical

#include "moc_opponent_picker.cpp"
