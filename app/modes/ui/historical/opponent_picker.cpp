#include "modes/ui/historical/opponent_picker.h"

#include "modes/historical/nation_regions.h"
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

const QString kPanelStyle
    = QStringLiteral("#opponentPicker { background: #121212; border-top-left-radius: 18px; "
                     "border-top-right-radius: 18px; }");

QString rowStyle(bool selected)
{
    return selected ? QStringLiteral("QFrame#opponentRow { background: #263238; border: 1px solid #4FC3F7; "
                                     "border-radius: 8px; }")
                    : QStringLiteral("QFrame#opponentRow { background: #1A1A1A; border-radius: 8px; }");
}

} // namespace

OpponentPicker::OpponentPicker(OpponentPickerInputs inputs, shell::ModalOverlay* overlay)
    : QWidget(overlay)
    , m_inputs(std::move(inputs))
    , m_sizes(PickerSizes::of(m_inputs.generation, overlay))
    , m_overlay(overlay)
    , m_list(m_inputs.opponents)
{
    setObjectName(QStringLiteral("opponentPicker"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(kPanelStyle);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 16);
    auto* handle = new QFrame(this);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: #555; border-radius: 2px;"));
    column->addWidget(handle, 0, Qt::AlignHCenter);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(
        pickerLabel(QStringLiteral("Select Opponent"), m_sizes.title, QStringLiteral("white"), this, true));
    titleRow->addStretch(1);
    m_counts = pickerLabel(QString(), m_sizes.rowSmall, QStringLiteral("#9E9E9E"), this);
    m_counts->setObjectName(QStringLiteral("opponent_picker_counts"));
    titleRow->addWidget(m_counts);
    column->addLayout(titleRow);

    auto* searchRow = new QHBoxLayout;
    m_search = pickerSearchField(QStringLiteral("Search by name or country..."), m_sizes.search, this);
    m_search->setObjectName(QStringLiteral("opponent_picker_search"));
    searchRow->addWidget(m_search, 1);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("opponent_picker_clear"));
    m_clear->setText(QStringLiteral("✕"));
    m_clear->hide();
    searchRow->addWidget(m_clear);
    column->addLayout(searchRow);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        m_list.setSearchText(text);
        rebuild();
    });
    connect(m_clear, &QToolButton::clicked, this, [this] { m_search->clear(); });

    auto* chips = new QHBoxLayout;
    for (const char* region : kRegionFilters) {
        auto* chip = new QPushButton(QString::fromLatin1(region), this);
        chip->setObjectName(QStringLiteral("opponent_region_") + QString::fromLatin1(region));
        chip->setCheckable(true);
        chip->setChecked(m_list.region() == chip->text());
        chips->addWidget(chip);
        m_chips.append(chip);
        connect(chip, &QPushButton::clicked, this, [this, chip](bool checked) {
            m_list.setRegion(checked ? chip->text() : QStringLiteral("All"));
            for (QPushButton* each : std::as_const(m_chips)) {
                each->setChecked(each->text() == m_list.region());
            }
            rebuild();
        });
    }
    chips->addStretch(1);
    column->addLayout(chips);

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
    m_start->setObjectName(m_inputs.generation == PickerGeneration::laneDisplay
            ? QStringLiteral("solo_shadow_browser_start")
            : QStringLiteral("opponent_picker_start"));
    m_start->setStyleSheet(
        QStringLiteral("QPushButton { background: #1565C0; color: white; font-weight: bold; "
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

QSize OpponentPicker::sizeHint() const
{
    const QWidget* host = m_overlay ? m_overlay->parentWidget() : nullptr;
    const int height = host ? int(host->height() * kPickerHeightShare) : 600;
    return { QWidget::sizeHint().width(), height };
}

void OpponentPicker::select(const HistoricalAthleteEntry& entry)
{
    m_selected = entry;
    rebuild();
}

QCoro::Task<> OpponentPicker::toggleFavorite(QString name)
{
    QPointer<OpponentPicker> self(this);
    const bool add = !m_inputs.favoriteNames->contains(name);
    if (m_inputs.onToggleFavorite) {
        co_await m_inputs.onToggleFavorite(name, add);
    }
    if (self) {
        rebuild();
    }
}

QWidget* OpponentPicker::makeRow(const OpponentBrowserList::Row& row, QWidget* parent)
{
    const HistoricalAthleteEntry& entry = *row.entry;
    const bool selected = m_selected && m_selected->name == entry.name
        && m_selected->totalNumeric == entry.totalNumeric && m_selected->nation == entry.nation;
    auto* frame = new QFrame(parent);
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
    star->setText(favorite ? QStringLiteral("★") : QStringLiteral("☆"));
    star->setProperty("favorite", favorite);
    line->addWidget(star);
    connect(star, &QToolButton::clicked, this, [this, name = entry.name] { toggleFavorite(name); });
    frame->installEventFilter(this);
    m_rowEntries.insert(frame, entry);
    return frame;
}

bool OpponentPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto found = m_rowEntries.constFind(watched);
        if (found != m_rowEntries.constEnd()) {
            select(*found);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OpponentPicker::rebuild()
{
    m_rowEntries.clear();
    const QSet<QString>& favorites = *m_inputs.favoriteNames;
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
        label->setObjectName(QStringLiteral("opponent_section_header"));
        m_rows->addWidget(label);
    };
    if (m_list.filteredCount() == 0) {
        auto* empty = pickerLabel(QStringLiteral("No opponents match your search"), m_sizes.row,
            QStringLiteral("#9E9E9E"), m_listHolder);
        empty->setObjectName(QStringLiteral("opponent_picker_empty"));
        empty->setAlignment(Qt::AlignCenter);
        m_rows->addWidget(empty);
    } else {
        const auto favoriteRows = m_list.favoriteRows(favorites);
        if (!favoriteRows.isEmpty()) {
            header(QStringLiteral("Favorites (%1)").arg(favoriteRows.size()));
            for (const auto& row : favoriteRows) {
                m_rows->addWidget(makeRow(row, m_listHolder));
            }
        }
        const auto topRows = m_list.topRows(favorites);
        if (!topRows.isEmpty()) {
            header(QStringLiteral("Top %1 by Score").arg(topRows.size()));
            for (const auto& row : topRows) {
                m_rows->addWidget(makeRow(row, m_listHolder));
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
    m_rows->addStretch(1);
    m_start->setVisible(m_selected.has_value());
    if (m_selected) {
        m_start->setText(QStringLiteral("START MATCH vs ") + m_selected->name);
    }
}

QCoro::Task<std::optional<HistoricalAthleteEntry>> openOpponentPicker(
    QWidget* context, OpponentPickerInputs inputs)
{
    auto picked = std::make_shared<std::optional<HistoricalAthleteEntry>>();
    shell::ModalBuilder builder = [inputs = std::move(inputs), picked](shell::ModalOverlay* overlay) {
        auto* picker = new OpponentPicker(inputs, overlay);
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
