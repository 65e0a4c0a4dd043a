/*
 * Builds a scrolling sheet with one row per relay and one per match, and reports the tapped row by
 * closing the overlay with a ReprintChoice. Everything happens in the constructor: the lists are
 * read once and not kept, so a changed list needs a new sheet. A choice holds only a kind and a
 * position, and the caller must resolve that position against the same list, in the same order,
 * that it passed in.
 */
#include "range/competition_ui/reprint_pdfs_sheet.h"

#include "competition/competition_labels.h"
#include "range/competition_ui/competition_ui_support.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/elided_lines_label.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::range::contest
{

namespace
{

// A row's sign, drawn by the kit in the words' ink of the light theme the sheet is shown in.
QLabel* signLabel(const QString& objectName, shell::KitIcon icon, QWidget* row)
{
    auto* label = new QLabel(row);
    label->setObjectName(objectName);
    label->setPixmap(shell::kitIcon(icon, shell::appLightScheme().onSurfaceVariant, 20).pixmap(20, 20));
    return label;
}

} // namespace

ReprintPdfsSheet::ReprintPdfsSheet(
    QList<Json> relayRows, QList<competition::CompEvent> events, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reprintPdfsSheet"));
    // Each click handler gets its own copy of this lambda, because the local one is gone once the
    // constructor returns. Without an overlay the sheet still shows, but taps do nothing. The
    // choice travels in a QVariant, which relies on the metatype declaration beside ReprintChoice.
    const auto choose = [overlay](ReprintChoice::Kind kind, int index) {
        if (overlay != nullptr) {
            overlay->close(QVariant::fromValue(ReprintChoice { kind, index }));
        }
    };
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // The content widget is created without a parent; setWidget() makes the scroll area its owner.
    scroll->setWidget(content);
    outer->addWidget(scroll);
    column->addWidget(
        makeLabel(QStringLiteral("sheetTitle"), QStringLiteral("Reprint PDFs"), content, 18, true));
    column->addWidget(makeLabel(
        QStringLiteral("sheetSubtitle"), QStringLiteral("Regenerated with the latest scores"), content));
    column->addWidget(makeLabel(QStringLiteral("relaysHeading"), QStringLiteral("Relays"), content, 0, true));
    if (relayRows.isEmpty()) {
        column->addWidget(makeLabel(QStringLiteral("noRelays"), QStringLiteral("No relays yet"), content));
    }
    // The index sent back is the row's position, not the relay's number. If the first row has
    // relayNumber 3, it reads "Relay 3" but answers with index 0.
    for (int i = 0; i < relayRows.size(); ++i) {
        const Json& row = relayRows.at(i);
        auto* line = new QWidget(content);
        line->setObjectName(QStringLiteral("relayRow_%1").arg(i));
        auto* layout = new QHBoxLayout(line);
        layout->addWidget(signLabel(QStringLiteral("relaySign"), shell::KitIcon::groups, line));
        auto* texts = new QVBoxLayout;
        texts->addWidget(makeLabel(QStringLiteral("relayName"),
            QStringLiteral("Relay %1").arg(jsonInt(row, "relayNumber", 0)), line, 0, true));
        texts->addWidget(makeLabel(QStringLiteral("relayShooters"),
            QStringLiteral("%1 shooters").arg(jsonInt(row, "laneCount", 0)), line));
        layout->addLayout(texts, 1);
        auto* summary = makeButton(QStringLiteral("summaryButton"), QStringLiteral("Summary"), line);
        auto* sheets = makeButton(QStringLiteral("scoresheetsButton"), QStringLiteral("Scoresheets"), line);
        // The index is captured by value, since the loop variable changes and then ends before any
        // click arrives.
        connect(summary, &QPushButton::clicked, this, [choose, i] { choose(ReprintChoice::summary, i); });
        connect(sheets, &QPushButton::clicked, this, [choose, i] { choose(ReprintChoice::scoresheets, i); });
        layout->addWidget(summary);
        layout->addWidget(sheets);
        column->addWidget(line);
    }
    auto* divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    column->addWidget(
        makeLabel(QStringLiteral("matchesHeading"), QStringLiteral("Matches"), content, 0, true));
    if (events.isEmpty()) {
        column->addWidget(makeLabel(QStringLiteral("noEvents"), QStringLiteral("No events"), content));
    }
    // Positions start again at 0 here, so index 0 may mean the first relay or the first match; the
    // kind tells them apart.
    for (int i = 0; i < events.size(); ++i) {
        const competition::CompEvent& event = events.at(i);
        // The whole row is the button: its number over its title, shortened to the room left by the
        // print sign at its end.
        auto* line = new QPushButton(content);
        line->setObjectName(QStringLiteral("matchRow_%1").arg(i));
        line->setFlat(true);
        line->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0; }"));
        auto* rowLayout = new QHBoxLayout(line);
        auto* texts = new QVBoxLayout;
        QLabel* number = makeLabel(QStringLiteral("matchNumber"),
            event.matchNumber.value_or(competition::compEventShortLabel(event)), line, 0, true);
        auto* title = new shell::ElidedLinesLabel(
            competition::compEventTitle(event) + QStringLiteral(" · Results PDF"), 1, line);
        title->setObjectName(QStringLiteral("matchTitle"));
        title->setMinimumWidth(40);
        // Ignored drops the title's own width from the layout's reckoning, so a long title cannot
        // widen the row. It takes whatever width is left, down to the 40 pixels set above.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(number);
        texts->addWidget(title);
        rowLayout->addLayout(texts, 1);
        rowLayout->addWidget(signLabel(QStringLiteral("printSign"), shell::KitIcon::printer, line));
        // Labels lying over the button would otherwise be the target of the mouse instead of it.
        // The search is recursive but covers only widgets that exist now, so it must stay after
        // the last part is added.
        for (QWidget* part : line->findChildren<QWidget*>()) {
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        // A push button takes its size hint from its own text and icon, not from a layout placed
        // inside it. This one has no text, so without the minimum the row could be too low for its
        // two lines.
        line->setMinimumHeight(rowLayout->sizeHint().height());
        connect(line, &QPushButton::clicked, this, [choose, i] { choose(ReprintChoice::match, i); });
        column->addWidget(line);
    }
    // Takes up the spare height, so short lists stay at the top instead of spreading out.
    column->addStretch(1);
}

} // namespace tarvex::range::contest

#include "moc_reprint_pdfs_sheet.cpp"
