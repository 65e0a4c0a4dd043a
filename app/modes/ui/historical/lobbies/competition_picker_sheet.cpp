/*
 * Shows a searchable list of entries in a bottom sheet and hands back the index of the one tapped.
 * pickCompetition puts the sheet into an overlay, opens it and waits for the overlay's result; a
 * row's click closes that overlay with its index, which ends the wait. Each change of the search
 * text runs rebuild, which works out the matching indexes and recreates headings and rows from
 * them. The stored entries are not reordered or removed, so an index stays good whatever the
 * search hides.
 */
#include "modes/ui/historical/lobbies/competition_picker_sheet.h"

#include "modes/ui/historical/lane/lane_chooser_frame.h"
#include "modes/ui/historical/picker_parts.h"
#include "shell/readable_ink.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/share_sheet.h"
#include "shell/ui/themed_bottom_sheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::historical
{

CompetitionPickerSheet::CompetitionPickerSheet(
    QList<CompetitionPickerEntry> entries, QColor accent, shell::ModalOverlay* overlay)
    : m_entries(std::move(entries))
    , m_accent(accent)
    , m_overlay(overlay)
    , m_height(new shell::SheetHeightShare(this, { kOpenShare, kMinShare, kMaxShare }, overlay))
{
    setObjectName(QStringLiteral("competitionPickerSheet"));
    // Its own dark panel face with rounded top corners: the sheet it lies on is see-through.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#competitionPickerSheet { background: #161B22; border-top-left-radius: 16px; "
                                 "border-top-right-radius: 16px; }"));
    auto* column = new QVBoxLayout(this);
    auto* handle = new QFrame;
    handle->setObjectName(QStringLiteral("competitionPickerHandle"));
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 77); border-radius: 2px;"));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Select Competition"));
    title->setObjectName(QStringLiteral("competitionPickerTitle"));
    title->setStyleSheet(QStringLiteral("color: #F0F6FC; font-weight: bold;"));
    column->addWidget(title);
    // The handle and the title size the sheet; a drag there never reaches the overlay's own.
    m_height->addDragArea(handle);
    m_height->addDragArea(title);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("competitionPickerSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search competitions..."));
    addSearchSign(m_search);
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuild(); });
    column->addWidget(m_search);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    m_list = new QVBoxLayout(list);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    // The first fill comes last because rebuild reads m_search and writes into m_list.
    rebuild();
}

double CompetitionPickerSheet::heightShare() const
{
    return m_height->share();
}

// The height comes from m_height alone, so the sheet keeps its size while the search changes the
// number of rows.
QSize CompetitionPickerSheet::sizeHint() const
{
    return QSize(QWidget::sizeHint().width(), m_height->height());
}

// Works in two passes: the second needs m_shown complete, as a heading looks back at the shown
// entry before it and counts ahead to the end of its run.
void CompetitionPickerSheet::rebuild()
{
    // takeAt hands over the item but leaves its widget a child of the list, so both are disposed
    // of. The widget is hidden at once because deleteLater acts only back in the event loop, and
    // until then old rows would lie among the new ones.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_shown.clear();
    // Plain substring in lower case, untrimmed.
    const QString query = m_search->text().toLower();
    for (int index = 0; index < m_entries.size(); ++index) {
        const CompetitionPickerEntry& entry = m_entries.at(index);
        // An empty query keeps even an entry without search fields; otherwise one matching field
        // is enough. The query "cup " finds "World Cup Final" but not "World Cup", as the trailing
        // space counts.
        bool kept = query.isEmpty();
        for (const QString& field : entry.searchFields) {
            kept = kept || field.toLower().contains(query);
        }
        if (kept) {
            m_shown << index;
        }
    }
    for (int at = 0; at < m_shown.size(); ++at) {
        const int index = m_shown.at(at);
        const CompetitionPickerEntry& entry = m_entries.at(index);
        // Compares with the shown neighbour, not the one in m_entries. Shown sections A, A, B, A
        // give "A (2)", "B (1)" and again "A (1)", so entries of one section must be passed side
        // by side to share one heading.
        const bool opensSection = !entry.section.isEmpty()
            && (at == 0 || m_entries.at(m_shown.at(at - 1)).section != entry.section);
        if (opensSection) {
            int count = 0;
            for (int next = at;
                 next < m_shown.size() && m_entries.at(m_shown.at(next)).section == entry.section; ++next) {
                ++count;
            }
            auto* heading = new QLabel(QStringLiteral("%1 (%2)").arg(entry.section).arg(count));
            heading->setObjectName(QStringLiteral("competitionPickerHeading"));
            heading->setStyleSheet(QStringLiteral("color: #FFB300; font-weight: bold;"));
            m_list->addWidget(heading);
        }
        const QColor accent = entry.accent.isValid() ? entry.accent : m_accent;
        // The title in semi-bold over its detail lines in a lighter grey, the chosen entry's check
        // mark at the right in the accent colour.
        auto* row = new QPushButton;
        row->setObjectName(QStringLiteral("competitionPickerEntry"));
        row->setAccessibleName(entry.title);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 8, 12, 8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        const auto rowLabel = [row](const QString& text, const QString& name, const QString& style) {
            auto* label = new QLabel(text, row);
            label->setObjectName(name);
            label->setStyleSheet(style);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            return label;
        };
        // The kit's painted signs in the accent, as it reads on the sheet: the range machine's fonts
        // draw the picture characters in colour or as empty boxes.
        const QColor ink = shell::readableInkOn(accent, QColor(0x16, 0x1B, 0x22));
        // Without a sign the label is returned as it is; with one, both go into a holder, the sign
        // as high as the label's line of text. Capturing ink by reference holds because the lambda
        // is used only within this turn of the loop.
        const auto withSign
            = [row, &ink](QWidget* text, std::optional<shell::KitIcon> sign, const QString& name) {
                  if (!sign) {
                      return text;
                  }
                  auto* holder = new QWidget(row);
                  holder->setAttribute(Qt::WA_TransparentForMouseEvents);
                  auto* pair = new QHBoxLayout(holder);
                  pair->setContentsMargins(0, 0, 0, 0);
                  QLabel* mark = LaneChooserFrame::addSign(nullptr, *sign, text->fontMetrics().height(), ink);
                  mark->setObjectName(name);
                  pair->addWidget(mark);
                  pair->addWidget(text, 1);
                  return static_cast<QWidget*>(holder);
              };
        texts->addWidget(withSign(rowLabel(entry.title, QStringLiteral("competitionPickerEntryTitle"),
                                      QStringLiteral("color: #F0F6FC; font-weight: 600;")),
            entry.sign, QStringLiteral("competitionPickerEntrySign")));
        // This at counts detail lines and hides the outer one. value(at) gives an unset sign past
        // the end of detailSigns, so that list may be shorter than details.
        for (qsizetype at = 0; at < entry.details.size(); ++at) {
            texts->addWidget(
                withSign(rowLabel(entry.details.at(at), QStringLiteral("competitionPickerEntryDetail"),
                             QStringLiteral("color: #C9D1D9; font-weight: normal;")),
                    entry.detailSigns.value(at), QStringLiteral("competitionPickerEntryDetailSign")));
        }
        line->addLayout(texts, 1);
        if (entry.selected) {
            QLabel* check = LaneChooserFrame::addSign(nullptr, shell::KitIcon::check, 20, ink);
            check->setObjectName(QStringLiteral("competitionPickerEntryCheck"));
            line->addWidget(check);
        }
        // The button's own size hint ignores the layout set on it, so the height is taken from the
        // layout once its parts are in.
        row->setMinimumHeight(line->sizeHint().height());
        // Alpha is out of 255: about 12 % of the accent for the chosen row, about 3 % of white for
        // the others, written alpha first as "#08ffffff".
        QColor tint = entry.selected ? accent : QColor(Qt::white);
        tint.setAlpha(entry.selected ? 30 : 8);
        QColor frame = accent;
        frame.setAlpha(100);
        row->setStyleSheet(QStringLiteral("text-align: left; color: #F0F6FC; background: %1; border: %2;")
                               .arg(tint.name(QColor::HexArgb),
                                   entry.selected ? QStringLiteral("1px solid ") + frame.name(QColor::HexArgb)
                                                  : QStringLiteral("none")));
        // The click carries the place in m_entries, not the row's place in the list: with only
        // entries 4 and 7 shown, the second row answers 7.
        connect(row, &QPushButton::clicked, this, [this, index] {
            if (m_overlay != nullptr) {
                m_overlay->close(index);
            }
        });
        m_list->addWidget(row);
    }
    m_list->addStretch(1);
}

// Index 0 is a real answer, so callers must test whether there is a value, not whether it is
// non-zero.
QCoro::Task<std::optional<int>> pickCompetition(
    QWidget* context, QList<CompetitionPickerEntry> entries, QColor accent)
{
    if (context == nullptr) {
        co_return std::nullopt;
    }
    // The see-through sheet without the light theme: under it the sheet's light text and amber
    // headings lay on a white page (1.7 : 1 and less); the sheet draws its own dark face.
    QPointer<shell::ModalOverlay> overlay = shell::newSeeThroughBottomSheet(context);
    overlay->setContent(new CompetitionPickerSheet(std::move(entries), accent, overlay));
    overlay->open();
    const std::optional<QVariant> answer = co_await overlay->result();
    // An invalid QVariant also counts as closed without a choice; toInt would turn it into index
    // 0.
    if (!answer || !answer->isValid()) {
        co_return std::nullopt;
    }
    co_return answer->toInt();
}

} // namespace tarvex::historical

#include "moc_competition_picker_sheet.cpp"
