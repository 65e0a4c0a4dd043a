#include "modes/ui/historical/gold_medalist_picker.h"

#include "shell/ui/modal_overlay.h"
#include "shell/ui/themed_bottom_sheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace tarvex::historical
{

namespace
{

QString medalistRowStyle(bool selected)
{
    return selected ? QStringLiteral("QFrame#medalistRow { background: #3E2723; border: 1px solid #FFD54F; "
                                     "border-radius: 8px; }")
                    : QStringLiteral("QFrame#medalistRow { background: #1A1A1A; border-radius: 8px; }");
}

bool sameFinalist(const HistoricalFinalist& a, const HistoricalFinalist& b)
{
    return a.name == b.name && a.date == b.date && a.competition == b.competition && a.city == b.city;
}

} // namespace

GoldMedalistPicker::GoldMedalistPicker(GoldMedalistPickerInputs inputs, shell::ModalOverlay* overlay)
    : QWidget(overlay)
    , m_inputs(std::move(inputs))
    , m_sizes(PickerSizes::of(m_inputs.generation, overlay))
    , m_overlay(overlay)
    , m_list(m_inputs.entries)
{
    setObjectName(QStringLiteral("goldMedalistPicker"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#goldMedalistPicker { background: #121212; border-top-left-radius: 18px; "
                                 "border-top-right-radius: 18px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 16);
    auto* handle = new QFrame(this);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: #555; border-radius: 2px;"));
    column->addWidget(handle, 0, Qt::AlignHCenter);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(pickerLabel(QStringLiteral("🏆"), m_sizes.title, QStringLiteral("#FFD54F"), this));
    titleRow->addWidget(pickerLabel(
        QStringLiteral("Select Gold Medalist"), m_sizes.title, QStringLiteral("white"), this, true));
    titleRow->addStretch(1);
    m_counts = pickerLabel(QString(), m_sizes.rowSmall, QStringLiteral("#9E9E9E"), this);
    m_counts->setObjectName(QStringLiteral("medalist_picker_counts"));
    titleRow->addWidget(m_counts);
    column->addLayout(titleRow);
    auto* subtitle = pickerLabel(m_inputs.subtitle, m_sizes.rowSmall, QStringLiteral("#B0BEC5"), this);
    subtitle->setObjectName(QStringLiteral("medalist_picker_subtitle"));
    column->addWidget(subtitle);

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
        clear->setText(QStringLiteral("✕"));
        clear->hide();
        searchRow->addWidget(clear);
        connect(clear, &QToolButton::clicked, this, [this] { m_search->clear(); });
    }
    column->addLayout(searchRow);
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
    column->addLayout(sortRow);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_listHolder = new QWidget(scroll);
    m_rows = new QVBoxLayout(m_listHolder);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    scroll->setWidget(m_listHolder);
    column->addWidget(scroll, 1);

    m_start = new QPushButton(this);
    m_start->setObjectName(
        key(QStringLiteral("solo_shadow_finals_browser_start"), QStringLiteral("medalist_picker_start")));
    m_start->setStyleSheet(
        QStringLiteral("QPushButton { background: #F9A825; color: black; font-weight: bold; "
                       "padding: 12px; border-radius: 10px; font-size: %1px; }")
            .arg(m_sizes.row));
    m_start->hide();
    column->addWidget(m_start);
    connect(m_start, &QPushButton::clicked, this, [this] {
        if (m_overlay && m_selected) {
            m_overlay->close(true);
        }
    });
    rebuild();
}

QString GoldMedalistPicker::key(const QString& lane, const QString& desktop) const
{
    return m_inputs.generation == PickerGeneration::laneDisplay ? lane : desktop;
}

bool GoldMedalistPicker::hasFavorites() const
{
    return m_inputs.generation == PickerGeneration::desktop && m_inputs.favoriteNames;
}

QSize GoldMedalistPicker::sizeHint() const
{
    const QWidget* host = m_overlay ? m_overlay->parentWidget() : nullptr;
    const int height = host ? int(host->height() * kPickerHeightShare) : 600;
    return { QWidget::sizeHint().width(), height };
}

void GoldMedalistPicker::setSort(ShadowFinalsSort sort)
{
    m_list.setSort(sort);
    for (QPushButton* chip : std::as_const(m_sortChips)) {
        chip->setChecked(chip->objectName().endsWith(toStoredName(m_list.sort())));
    }
    rebuild();
}

bool GoldMedalistPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto found = m_rowEntries.constFind(watched);
        if (found != m_rowEntries.constEnd()) {
            m_selected = *found;
            rebuild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> GoldMedalistPicker::toggleFavorite(QString name)
{
    QPointer<GoldMedalistPicker> self(this);
    const bool add = !m_inputs.favoriteNames->contains(name);
    if (m_inputs.onToggleFavorite) {
        co_await m_inputs.onToggleFavorite(name, add);
    }
    if (self) {
        rebuild();
    }
}

QWidget* GoldMedalistPicker::makeRow(const HistoricalFinalist& entry, QWidget* parent)
{
    const bool selected = m_selected && sameFinalist(*m_selected, entry);
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("medalistRow"));
    frame->setStyleSheet(medalistRowStyle(selected));
    frame->setProperty("selectedRow", selected);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(10, 6, 6, 6);
    auto* line = new QHBoxLayout;
    line->addWidget(pickerLabel(QStringLiteral("🏆"), m_sizes.row, QStringLiteral("#FFD54F"), frame));
    auto* name = pickerLabel(QString(), m_sizes.row, QStringLiteral("white"), frame, true);
    name->setObjectName(QStringLiteral("medalist_row_name"));
    name->setText(name->fontMetrics().elidedText(entry.name, Qt::ElideRight, 240));
    line->addWidget(name, 1);
    line->addWidget(pickerLabel(entry.nation, m_sizes.rowSmall, QStringLiteral("#B0BEC5"), frame));
    auto* total = pickerLabel(finalTotalText(entry.totalNumeric), m_sizes.row,
        selected ? QStringLiteral("#FFD54F") : QStringLiteral("white"), frame, true);
    total->setObjectName(QStringLiteral("medalist_row_total"));
    line->addWidget(total);
    if (hasFavorites()) {
        auto* star = new QToolButton(frame);
        const bool favorite = m_inputs.favoriteNames->contains(entry.name);
        star->setObjectName(QStringLiteral("medalist_row_star"));
        star->setText(favorite ? QStringLiteral("★") : QStringLiteral("☆"));
        star->setProperty("favorite", favorite);
        line->addWidget(star);
        connect(star, &QToolButton::clicked, this, [this, name = entry.name] { toggleFavorite(name); });
    }
    column->addLayout(line);
    const QString title
        = m_inputs.englishTitle ? m_inputs.englishTitle(entry.competition) : entry.competition;
    auto* venue
        = pickerLabel(title + QStringLiteral("  ·  ") + entry.city + QStringLiteral("  ·  ") + entry.date,
            m_sizes.rowSmall, QStringLiteral("#9E9E9E"), frame);
    venue->setObjectName(QStringLiteral("medalist_row_venue"));
    venue->setWordWrap(true);
    venue->setMaximumHeight(venue->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(venue);
    frame->installEventFilter(this);
    m_rowEntries.insert(frame, entry);
    return frame;
}

void GoldMedalistPicker::rebuild()
{
    m_rowEntries.clear();
    m_counts->setText(QStringLiteral("%1 of %2").arg(m_list.filteredCount()).arg(m_list.totalCount()));
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const auto header = [this](const QString& text) {
        auto* label = pickerLabel(text, m_sizes.row, QStringLiteral("#FFD54F"), m_listHolder, true);
        label->setObjectName(QStringLiteral("medalist_section_header"));
        m_rows->addWidget(label);
    };
    if (m_list.filteredCount() == 0) {
        auto* empty = pickerLabel(QStringLiteral("No gold medalists match your search"), m_sizes.row,
            QStringLiteral("#9E9E9E"), m_listHolder);
        empty->setObjectName(
            key(QStringLiteral("solo_shadow_finals_browser_empty"), QStringLiteral("medalist_picker_empty")));
        empty->setAlignment(Qt::AlignCenter);
        m_rows->addWidget(empty);
    } else {
        static const QSet<QString> noFavorites;
        const QSet<QString>& favorites = hasFavorites() ? *m_inputs.favoriteNames : noFavorites;
        const auto favoriteRows = m_list.favoriteRows(favorites);
        if (!favoriteRows.isEmpty()) {
            header(QStringLiteral("Favorites (%1)").arg(favoriteRows.size()));
            for (const HistoricalFinalist* row : favoriteRows) {
                m_rows->addWidget(makeRow(*row, m_listHolder));
            }
        }
        const auto sortedRows = m_list.sortedRows(favorites);
        if (!sortedRows.isEmpty()) {
            header(m_list.sortedHeader());
            for (const HistoricalFinalist* row : sortedRows) {
                m_rows->addWidget(makeRow(*row, m_listHolder));
            }
        }
    }
    m_rows->addStretch(1);
    m_start->setVisible(m_selected.has_value());
    if (m_selected) {
        m_start->setText(QStringLiteral("RACE ") + m_selected->name.toUpper());
    }
}

QCoro::Task<std::optional<HistoricalFinalist>> openGoldMedalistPicker(
    QWidget* context, GoldMedalistPickerInputs inputs)
{
    auto picked = std::make_shared<std::optional<HistoricalFinalist>>();
    shell::ModalBuilder builder = [inputs = std::move(inputs), picked](shell::ModalOverlay* overlay) {
        auto* picker = new GoldMedalistPicker(inputs, overlay);
        QObject::connect(overlay, &shell::ModalOverlay::finished, picker,
            [picker, picked](const std::optional<QVariant>& value) {
                if (value) {
                    *picked = picker->selected();
                }
            });
        return picker;
    };
    const std::optional<QVariant> answer = co_await shell::showThemedBottomSheet(context, std::move(builder));
    if (!answer) {
        co_return std::nullopt;
    }
    co_return *picked;
}

} // namespace tarvex::historical
