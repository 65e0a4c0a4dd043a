/*
 * Lists gold medalists in a bottom sheet that can be searched and sorted, and hands back the one
 * chosen with the start button. The constructor lays out the controls, and from then on each
 * change follows one path: a new search text, sort order, chosen row or favourite is stored first,
 * then rebuild draws the whole list again from m_list and m_selected. While drawing, makeRow
 * copies each entry into m_shownEntries, and the position there is the index that a press brings
 * back to rowPressed. The generation in the inputs decides the object names and whether the clear
 * button and stars exist.
 */
#include "modes/ui/historical/gold_medalist_picker.h"

#include "modes/ui/historical/lane/lane_chooser_frame.h"
#include "shell/ui/icon_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace tarvex::historical
{

namespace
{

// The selector names the frame because its labels are QFrames too and would otherwise draw the
// border and background themselves.
QString medalistRowStyle(bool selected)
{
    return selected ? QStringLiteral("QFrame#medalistRow { background: #3E2723; border: 1px solid #FFD54F; "
                                     "border-radius: 8px; }")
                    : QStringLiteral("QFrame#medalistRow { background: #1A1A1A; border-radius: 8px; }");
}

// The same shade as the "#FFD54F" of a chosen row's border and total, here as a QColor for the
// painted cup.
const QColor kMedalGold(0xFF, 0xD5, 0x4F);

// Entries are held as copies, so they are compared by value. The name alone would not do: someone
// with two wins has two rows, and only the pressed one should light up.
bool sameFinalist(const HistoricalFinalist& a, const HistoricalFinalist& b)
{
    return a.name == b.name && a.date == b.date && a.competition == b.competition && a.city == b.city;
}

} // namespace

// The base class reads the generation before inputs is moved from, and m_inputs is declared ahead
// of m_list, which is built from its entries. Keep that order of members.
GoldMedalistPicker::GoldMedalistPicker(GoldMedalistPickerInputs inputs, shell::ModalOverlay* overlay)
    : BrowserSheet(inputs.generation, overlay, QStringLiteral("goldMedalistPicker"))
    , m_inputs(std::move(inputs))
    , m_list(m_inputs.entries)
{
    auto* titleRow = new QHBoxLayout;
    // The kit's painted cup, close and stars: the range machine's fonts draw the picture characters
    // in colour or as empty boxes.
    QLabel* cup = LaneChooserFrame::addSign(nullptr, shell::KitIcon::trophy, m_sizes.title + 4, kMedalGold);
    cup->setObjectName(QStringLiteral("medalist_picker_trophy"));
    titleRow->addWidget(cup);
    titleRow->addWidget(pickerLabel(
        QStringLiteral("Select Gold Medalist"), m_sizes.title, QStringLiteral("white"), this, true));
    titleRow->addStretch(1);
    m_counts = pickerLabel(QString(), m_sizes.rowSmall, QStringLiteral("#9E9E9E"), this);
    m_counts->setObjectName(QStringLiteral("medalist_picker_counts"));
    titleRow->addWidget(m_counts);
    column()->addLayout(titleRow);
    auto* subtitle = pickerLabel(m_inputs.subtitle, m_sizes.rowSmall, QStringLiteral("#B0BEC5"), this);
    subtitle->setObjectName(QStringLiteral("medalist_picker_subtitle"));
    column()->addWidget(subtitle);

    auto* searchRow = new QHBoxLayout;
    m_search
        = pickerSearchField(QStringLiteral("Search name, country, year, venue..."), m_sizes.search, this);
    m_search->setObjectName(
        key(QStringLiteral("solo_shadow_finals_browser_search"), QStringLiteral("medalist_picker_search")));
    searchRow->addWidget(m_search, 1);
    QToolButton* clear = nullptr;
    if (m_inputs.generation == PickerGeneration::desktop) {
        clear = new QToolButton(this);
        clear->setObjectName(QStringLiteral("medalist_picker_clear"));
        setCloseSign(clear);
        clear->hide();
        searchRow->addWidget(clear);
        // Clearing the field fires textChanged, which hides this button and redraws the list, so
        // nothing more is needed here.
        connect(clear, &QToolButton::clicked, this, [this] { m_search->clear(); });
    }
    column()->addLayout(searchRow);
    // The pointer is captured by value and stays null on the lane display, hence the check.
    connect(m_search, &QLineEdit::textChanged, this, [this, clear](const QString& text) {
        if (clear) {
            clear->setVisible(!text.isEmpty());
        }
        m_list.setSearchText(text);
        rebuild();
    });

    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(
        pickerLabel(QStringLiteral("Sort:"), m_sizes.rowSmall, QStringLiteral("#9E9E9E"), this));
    for (const auto& [sort, label] : { std::pair { ShadowFinalsSort::score, "Highest Score" },
             std::pair { ShadowFinalsSort::recent, "Most Recent" } }) {
        auto* chip = new QPushButton(QString::fromLatin1(label), this);
        chip->setObjectName(key(QStringLiteral("solo_shadow_finals_sort_") + toStoredName(sort),
            QStringLiteral("medalist_sort_") + toStoredName(sort)));
        chip->setCheckable(true);
        chip->setChecked(sort == m_list.sort());
        sortRow->addWidget(chip);
        m_sortChips.append(chip);
        connect(chip, &QPushButton::clicked, this, [this, sort = sort] { setSort(sort); });
    }
    sortRow->addStretch(1);
    column()->addLayout(sortRow);

    addList();
    addStartButton(
        key(QStringLiteral("solo_shadow_finals_browser_start"), QStringLiteral("medalist_picker_start")),
        QStringLiteral("background: #F9A825; color: black;"));
    // Has to come last: it fills the list made by addList and shows or hides the button made by
    // addStartButton.
    rebuild();
}

QString GoldMedalistPicker::key(const QString& lane, const QString& desktop) const
{
    // The lane display takes the first name, the desktop the second: the search field is
    // "solo_shadow_finals_browser_search" on the one and "medalist_picker_search" on the other.
    return m_inputs.generation == PickerGeneration::laneDisplay ? lane : desktop;
}

bool GoldMedalistPicker::hasFavorites() const
{
    // Guards the uses of favoriteNames, which may be null: the stars, and with them
    // toggleFavorite, exist only when this holds.
    return m_inputs.generation == PickerGeneration::desktop && m_inputs.favoriteNames;
}

void GoldMedalistPicker::setSort(ShadowFinalsSort sort)
{
    m_list.setSort(sort);
    for (QPushButton* chip : std::as_const(m_sortChips)) {
        // A click on the chip already in force unchecks it, so both are set again from the list's
        // order. The match relies on object names ending in the stored name of their order.
        chip->setChecked(chip->objectName().endsWith(toStoredName(m_list.sort())));
    }
    rebuild();
}

void GoldMedalistPicker::rowPressed(int index)
{
    // Copies the entry out, because rebuild empties m_shownEntries before filling it again.
    m_selected = m_shownEntries.value(index);
    rebuild();
}

QCoro::Task<> GoldMedalistPicker::toggleFavorite(QString name)
{
    // The sheet may be closed and deleted while the toggle is awaited, so this is checked before
    // any member is touched again. The name comes by value for the same reason: the row it came
    // from may be gone.
    QPointer<GoldMedalistPicker> self(this);
    // The sheet never changes the set itself; a star turns only if the opener's toggle has updated
    // the shared set by the time rebuild reads it.
    const bool add = !m_inputs.favoriteNames->contains(name);
    if (m_inputs.onToggleFavorite) {
        co_await m_inputs.onToggleFavorite(name, add);
    }
    if (self) {
        rebuild();
    }
}

QWidget* GoldMedalistPicker::makeRow(const HistoricalFinalist& entry)
{
    const bool selected = m_selected && sameFinalist(*m_selected, entry);
    auto* frame = new QFrame(m_listHolder);
    frame->setObjectName(QStringLiteral("medalistRow"));
    frame->setStyleSheet(medalistRowStyle(selected));
    frame->setProperty("selectedRow", selected);
    auto* rowColumn = new QVBoxLayout(frame);
    rowColumn->setContentsMargins(10, 6, 6, 6);
    auto* line = new QHBoxLayout;
    QLabel* cup = LaneChooserFrame::addSign(nullptr, shell::KitIcon::trophy, m_sizes.row + 4, kMedalGold);
    cup->setObjectName(QStringLiteral("medalist_row_trophy"));
    line->addWidget(cup);
    auto* name = pickerLabel(QString(), m_sizes.row, QStringLiteral("white"), frame, true);
    name->setObjectName(QStringLiteral("medalist_row_name"));
    // Measured with the label's own font, so the label is made empty first. Only the shown text is
    // cut to 240 pixels; favourites go by the full name.
    name->setText(name->fontMetrics().elidedText(entry.name, Qt::ElideRight, 240));
    line->addWidget(name, 1);
    line->addWidget(pickerLabel(entry.nation, m_sizes.rowSmall, QStringLiteral("#B0BEC5"), frame));
    auto* total = pickerLabel(finalTotalText(entry.totalNumeric), m_sizes.row,
        selected ? QStringLiteral("#FFD54F") : QStringLiteral("white"), frame, true);
    total->setObjectName(QStringLiteral("medalist_row_total"));
    line->addWidget(total);
    if (hasFavorites()) {
        auto* star = new QToolButton(frame);
        // Favourites are kept by name, so a star applies to all rows of the same name.
        const bool favorite = m_inputs.favoriteNames->contains(entry.name);
        star->setObjectName(QStringLiteral("medalist_row_star"));
        setFavoriteSign(star, favorite);
        star->setProperty("favorite", favorite);
        line->addWidget(star);
        connect(star, &QToolButton::clicked, this, [this, name = entry.name] { toggleFavorite(name); });
    }
    rowColumn->addLayout(line);
    const QString title
        = m_inputs.englishTitle ? m_inputs.englishTitle(entry.competition) : entry.competition;
    auto* venue
        = pickerLabel(title + QStringLiteral("  ·  ") + entry.city + QStringLiteral("  ·  ") + entry.date,
            m_sizes.rowSmall, QStringLiteral("#9E9E9E"), frame);
    venue->setObjectName(QStringLiteral("medalist_row_venue"));
    venue->setWordWrap(true);
    // Leaves room for two lines of text: with a line spacing of 15 the limit is 32 pixels, and a
    // longer venue line is cut off there.
    venue->setMaximumHeight(venue->fontMetrics().lineSpacing() * 2 + 2);
    rowColumn->addWidget(venue);
    // The size before the append is this entry's index, so the two lines must stay in this order.
    // With 2 favourites and 5 others the indexes run 0 to 1, then 2 to 6; headers take none.
    watchRow(frame, static_cast<int>(m_shownEntries.size()));
    m_shownEntries.append(entry);
    return frame;
}

void GoldMedalistPicker::rebuild()
{
    m_counts->setText(QStringLiteral("%1 of %2").arg(m_list.filteredCount()).arg(m_list.totalCount()));
    clearRows();
    // Goes together with clearRows, as the indexes of the new rows start again at 0.
    m_shownEntries.clear();
    if (m_list.filteredCount() == 0) {
        addEmptyText(QStringLiteral("No gold medalists match your search"),
            key(QStringLiteral("solo_shadow_finals_browser_empty"), QStringLiteral("medalist_picker_empty")));
    } else {
        // Static so that the reference below can bind to an empty set when there are no favourites
        // to read.
        static const QSet<QString> noFavorites;
        const QSet<QString>& favorites = hasFavorites() ? *m_inputs.favoriteNames : noFavorites;
        const auto favoriteRows = m_list.favoriteRows(favorites);
        if (!favoriteRows.isEmpty()) {
            addHeader(QStringLiteral("Favorites (%1)").arg(favoriteRows.size()),
                QStringLiteral("medalist_section_header"));
            for (const HistoricalFinalist* row : favoriteRows) {
                m_rows->addWidget(makeRow(*row));
            }
        }
        const auto sortedRows = m_list.sortedRows(favorites);
        if (!sortedRows.isEmpty()) {
            addHeader(m_list.sortedHeader(), QStringLiteral("medalist_section_header"));
            for (const HistoricalFinalist* row : sortedRows) {
                m_rows->addWidget(makeRow(*row));
            }
        }
    }
    // Keeps a short list at the top; clearRows takes this stretch out again with the rows.
    m_rows->addStretch(1);
    // The choice outlives a search that hides its row, so the button goes on naming it until
    // another row is pressed.
    showStart(m_selected ? std::optional<QString>(QStringLiteral("RACE ") + m_selected->name.toUpper())
                         : std::nullopt);
}

QCoro::Task<std::optional<HistoricalFinalist>> openGoldMedalistPicker(
    QWidget* context, GoldMedalistPickerInputs inputs)
{
    // Gives no value when context is null or the sheet is closed by anything but the start button.
    return openBrowserSheet<GoldMedalistPicker>(context, std::move(inputs));
}

} // namespace tarvex::historical

#include "moc_gold_medalist_picker.cpp"
