/*
 * Shows the saved runs in a bottom sheet and opens the review of the one chosen. The static open()
 * is the way in: it builds the sheet, waits for it to close, and pushes the review itself. The
 * sheet only closes its overlay, with a group id for a chosen run or an empty value for the close
 * button. Its list area is one layout, m_body, which is emptied and filled again as loading moves
 * from the waiting text to entries, an empty note or an error.
 */
#include "modes/range_simulation/ui/past_matches_sheet.h"

#include "shell/ui/readable_text.h"

#include "modes/range_simulation/ui/simulation_list_parts.h"
#include "modes/range_simulation/ui/simulation_review_screen.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/themed_bottom_sheet.h"
#include "storage/database_helper.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace tarvex::simulation
{

namespace
{

// A status other than the two named here gets the orange, so a new status still has a visible
// chip.
QString pastStatusColour(const QString& status)
{
    if (status == QLatin1String("completed")) {
        return QStringLiteral("#7c4dff");
    }
    if (status == QLatin1String("abandoned")) {
        return QStringLiteral("#757575");
    }
    return QStringLiteral("#ff8a00");
}

} // namespace

PastMatchesSheet::PastMatchesSheet(shell::ModalOverlay* overlay, SimulationServices services, QWidget* parent)
    : QWidget(parent)
    , m_overlay(overlay)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("pastMatchesSheet"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#pastMatchesSheet { background: white; border-top-left-radius: 16px; "
                                 "border-top-right-radius: 16px; }"));
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    // The kit's painted signs on the white sheet: the range machine's fonts draw the clock and the
    // cross characters in colour or as empty boxes.
    const QColor ink(0x42, 0x42, 0x42);
    auto* mark = new QLabel(this);
    mark->setObjectName(QStringLiteral("pastMatchesMark"));
    mark->setPixmap(shell::kitIcon(shell::KitIcon::history, ink, 22).pixmap(22, 22));
    header->addWidget(mark);
    auto* title = new QLabel(QStringLiteral("TX Academy — Past Matches"), this);
    title->setObjectName(QStringLiteral("pastMatchesTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    header->addWidget(title, 1);
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("pastMatchesClose"));
    close->setIcon(shell::kitIcon(shell::KitIcon::close, ink, 20));
    close->setIconSize(QSize(20, 20));
    close->setToolTip(QStringLiteral("Close"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setFlat(true);
    // The empty value reads as an empty string in open(), which then opens no review.
    connect(close, &QPushButton::clicked, this, [this] {
        if (m_overlay) {
            m_overlay->close(QVariant());
        }
    });
    header->addWidget(close);
    outer->addLayout(header);
    // The list layout has to exist before load(), which writes its waiting text into it at once.
    m_body = addSimulationListBody(this, outer, 8);
    load();
}

void PastMatchesSheet::clearBody()
{
    clearSimulationListBody(m_body);
}

// Shows the waiting text, then either fails at once for lack of a database or starts the read.
// Each way out clears m_loading and empties the body before adding its own content; otherwise the
// waiting text would stay above the result.
void PastMatchesSheet::load()
{
    auto database = m_services.database;
    m_loading = true;
    clearBody();
    m_body->addWidget(new QLabel(QStringLiteral("Loading…"), this), 0, Qt::AlignCenter);
    if (!database) {
        m_loading = false;
        clearBody();
        addSimulationListNote(m_body, this, QStringLiteral("pastMatchesError"), QStringLiteral("Could not load: no database"),
            QStringLiteral("#c62828"));
        return;
    }
    // The result arrives later, when the sheet may already be closed. That is why the sheet is
    // passed as a QPointer and the callbacks work on the self they are given, without capturing
    // this.
    loadIntoSimulationScreen(QPointer<PastMatchesSheet>(this), loadPastMatches(*database),
        [database](PastMatchesSheet& self, QList<PastMatchEntry> entries) {
            self.m_loading = false;
            self.m_entries = std::move(entries);
            self.showEntries();
        },
        [database](PastMatchesSheet& self, const QString& error) {
            self.m_loading = false;
            self.clearBody();
            addSimulationListNote(self.m_body, &self, QStringLiteral("pastMatchesError"), QStringLiteral("Could not load: ") + error,
                QStringLiteral("#c62828"));
        });
}

void PastMatchesSheet::showEntries()
{
    clearBody();
    if (m_entries.isEmpty()) {
        addSimulationListNote(m_body, this, QStringLiteral("pastMatchesEmpty"),
            QStringLiteral("No TX Academy matches yet.\n\nRun a Championship Simulation to see it here."),
            QStringLiteral("#616161"));
        return;
    }
    for (const PastMatchEntry& entry : m_entries) {
        auto* row = simulationListCard(this, QStringLiteral("pastMatchRow_") + entry.groupId, 56,
            QStringLiteral(
                "QPushButton { background: #f5f5f5; border: 1px solid #e0e0e0; border-radius: 10px; text-align: left; }"));
        auto* layout = new QHBoxLayout(row);
        auto* chip = new QLabel(entry.status.toUpper(), row);
        chip->setObjectName(QStringLiteral("pastMatchStatus"));
        // arg() fills by number and not by position: %1 is the status colour for the background,
        // and %2 the text colour worked out to be readable on it.
        chip->setStyleSheet(QStringLiteral("color: %2; background: %1; border-radius: 8px; padding: 2px 8px;")
                                .arg(pastStatusColour(entry.status),
                                    shell::readableTextOn(QColor(pastStatusColour(entry.status))).name()));
        auto* texts = new QVBoxLayout;
        auto* event = new QLabel(entry.eventId, row);
        event->setObjectName(QStringLiteral("pastMatchEvent"));
        event->setStyleSheet(QStringLiteral("font-weight: bold;"));
        auto* detail = new QLabel(entry.detailLine(), row);
        detail->setObjectName(QStringLiteral("pastMatchDetail"));
        detail->setStyleSheet(QStringLiteral("color: #616161;"));
        texts->addWidget(event);
        texts->addWidget(detail);
        auto* chevron = new QLabel(QStringLiteral("›"), row);
        // Clicks on the chip and the texts have to reach the row's button beneath them.
        for (QLabel* label : { chip, event, detail, chevron }) {
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        layout->addWidget(chip);
        layout->addLayout(texts, 1);
        layout->addWidget(chevron);
        // The handler keeps its own copy of the id, because a reference into the loop's entry
        // would not outlast the list it points into.
        const QString groupId = entry.groupId;
        connect(row, &QPushButton::clicked, this, [this, groupId] {
            if (m_overlay) {
                m_overlay->close(groupId);
            }
        });
        m_body->addWidget(row);
    }
    m_body->addStretch(1);
}

// The services are copied into the builder and used once more after the wait, for the review
// screen. Nothing may be read from context after the wait without going through the QPointer.
QCoro::Task<> PastMatchesSheet::open(QWidget* context, SimulationServices services)
{
    QPointer<QWidget> shown(context);
    // Seven tenths of the window in whole pixels: a window 1000 high gives 700. Without a window
    // the limit is 480.
    const int maxHeight = context && context->window() ? context->window()->height() * 7 / 10 : 480;
    const std::optional<QVariant> answer
        = co_await shell::showThemedBottomSheet(context, [maxHeight, services](shell::ModalOverlay* overlay) -> QWidget* {
              auto* sheet = new PastMatchesSheet(overlay, services, overlay);
              sheet->setMaximumHeight(maxHeight);
              // The smaller value keeps the minimum from passing the maximum: a window 400 high
              // gives a maximum of 280, and the minimum becomes 280 instead of 320.
              sheet->setMinimumHeight(std::min(maxHeight, 320));
              return sheet;
          });
    // By now the calling screen may be destroyed or hidden, the sheet dismissed without an answer,
    // or closed with an empty value; in each case there is nothing to open.
    if (!shown || !shown->isVisible() || !answer || answer->toString().isEmpty()) {
        co_return;
    }
    if (shell::Navigator* nav = shell::Navigator::of(shown)) {
        nav->push(new SimulationReviewScreen(answer->toString(), services));
    }
}

} // namespace tarvex::simulation

#include "moc_past_matches_sheet.cpp"
