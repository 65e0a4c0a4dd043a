/*
 * Lists a relay's lanes with an end status each, collects the changes and hands the result to a
 * waiting coroutine. The constructor builds the rows and seeds the status map; a pick in a row's
 * combo box goes through choose(), which updates both maps and recolours the row. On Save,
 * choice() gathers the maps and the end reason. showEndRelayDialog() places the widget in a modal
 * overlay, where the answer callback stores the choice and closes the overlay, which lets the
 * coroutine go on. The maps are keyed by lane number, so a lane must appear only once in the rows.
 */
#include "range/dashboard/ui/end_relay_dialog.h"

#include "range/dashboard/ui/relay_dialog_style.h"
#include "shell/ui/app_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range
{

namespace
{

// A row with exactly this status gets a fixed mark in place of a combo box, and the green
// background.
const QString kCompleted = QStringLiteral("completed");
// Dynamic property with the unshortened name. The label's text cannot serve as the source, because
// each shortening overwrites it and a wider row could not bring the lost letters back.
const char kWholeName[] = "wholeName";

void elideToWidth(QLabel* label)
{
    const QString whole = label->property(kWholeName).toString();
    label->setText(label->fontMetrics().elidedText(whole, Qt::ElideRight, label->contentsRect().width()));
}

} // namespace

EndRelayDialog::EndRelayDialog(
    QList<EndRelayRow> rows, std::function<void(std::optional<EndRelayChoice>)> answer, QWidget* parent)
    : QWidget(parent)
    , m_rows(std::move(rows))
{
    setObjectName(QStringLiteral("endRelayDialog"));
    setMinimumWidth(480);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 14);
    column->setSpacing(10);
    column->addWidget(relayLabel(
        QStringLiteral("End Relay"), QStringLiteral("endRelayTitle"), relayColours::text, 20, true, this));

    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(6);
    for (const EndRelayRow& row : std::as_const(m_rows)) {
        // Seeded with the proposed status, so a lane nobody touches is still in the answer.
        // m_overrides stays empty until a pick is made.
        m_statuses.insert(row.lane, row.status);
        auto* line = new QWidget(list);
        // The lane number makes the name unique, and tint() uses it as the style sheet selector so
        // that the background and border stay on the row and off its child widgets.
        line->setObjectName(QStringLiteral("endRelayRow_%1").arg(row.lane));
        line->setAttribute(Qt::WA_StyledBackground, true);
        auto* cells = new QHBoxLayout(line);
        cells->setContentsMargins(8, 6, 8, 6);
        QLabel* badge
            = relayLabel(row.badge, QStringLiteral("endRelayBadge"), relayColours::text, 13, true, line);
        badge->setFixedWidth(36);
        badge->setAlignment(Qt::AlignCenter);
        cells->addWidget(badge);
        auto* who = new QVBoxLayout;
        // A long name is shortened to what its row leaves, whole in the tooltip, so that the status
        // choice beside it stays in view.
        QLabel* name
            = relayLabel(row.name, QStringLiteral("endRelayName"), relayColours::text, 14, true, line);
        name->setWordWrap(false);
        name->setProperty(kWholeName, row.name);
        name->setToolTip(row.name);
        // Ignored takes the text's size hint out of the layout, so a long name cannot widen the
        // row; the label gets the width that is left over.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The final width is known only once the row is laid out, so the shortening is done on the
        // label's resize events.
        name->installEventFilter(this);
        who->addWidget(name);
        who->addWidget(
            relayLabel(row.shotsText, QStringLiteral("endRelayShots"), relayColours::dim, 12, false, line));
        cells->addLayout(who, 1);
        if (row.status == kCompleted) {
            cells->addWidget(relaySign(shell::KitIcon::checkCircle, QStringLiteral("endRelayCompleted"),
                relayColours::green, 18, line));
        } else {
            auto* choice = new QComboBox(line);
            choice->setObjectName(QStringLiteral("endRelayStatus_%1").arg(row.lane));
            for (const auto& [label, value] : laneEndChoices()) {
                choice->addItem(label, value);
            }
            // findData() gives -1 for a status that is not on the list, which would leave the box
            // blank; the clamp to 0 selects the first entry.
            choice->setCurrentIndex(std::max(0, choice->findData(row.status)));
            const int lane = row.lane;
            // activated comes from the user's pick and not from setCurrentIndex() above. It also
            // comes when the same entry is picked again, and that counts as an override too.
            connect(choice, &QComboBox::activated, this,
                [this, choice, lane](int index) { choose(lane, choice->itemData(index).toString()); });
            m_choices.insert(row.lane, choice);
            cells->addWidget(choice);
        }
        m_rowWidgets.insert(row.lane, line);
        // Must follow the insert into m_rowWidgets, where tint() looks the row up.
        tint(row.lane);
        listColumn->addWidget(line);
    }
    listColumn->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    // Allows 56 pixels a row plus 8, up to 420: three rows give 176, while eight would give 456
    // and are held to 420, leaving the rest to scrolling.
    scroll->setMinimumHeight(std::min(420, static_cast<int>(m_rows.size()) * 56 + 8));
    column->addWidget(scroll, 1);

    auto* reasonRow = new QHBoxLayout;
    reasonRow->addWidget(relayLabel(QStringLiteral("Relay End Reason:"),
        QStringLiteral("endRelayReasonLabel"), relayColours::text, 14, false, this));
    m_reason = new QComboBox(this);
    m_reason->setObjectName(QStringLiteral("endRelayReason"));
    for (const auto& [label, value] : relayEndReasons()) {
        m_reason->addItem(label, value);
    }
    reasonRow->addWidget(m_reason, 1);
    column->addLayout(reasonRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* cancel = relayButton(QStringLiteral("Cancel"), QStringLiteral("endRelayCancel"), {}, this);
    // A single ampersand in a button text marks a shortcut key; the doubled one is drawn as one
    // "&".
    QPushButton* save = relayButton(
        QStringLiteral("End Relay && Save"), QStringLiteral("endRelaySave"), relayColours::red, this);
    connect(cancel, &QPushButton::clicked, this, [answer] { answer(std::nullopt); });
    // choice() runs at the click, so the answer holds the picks made up to then.
    connect(save, &QPushButton::clicked, this, [this, answer] { answer(choice()); });
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
}

bool EndRelayDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // The property tells the name labels from other watched objects. The event is still passed
        // on afterwards, so the label handles its own resize as usual.
        if (auto* label = qobject_cast<QLabel*>(watched); label && label->property(kWholeName).isValid()) {
            elideToWidth(label);
        }
    }
    return QWidget::eventFilter(watched, event);
}

EndRelayChoice EndRelayDialog::choice() const
{
    return EndRelayChoice { m_statuses, m_overrides, m_reason->currentData().toString() };
}

// m_statuses covers all the rows, m_overrides just the lanes picked by hand: with lanes 1 and 2
// and one pick on lane 2, they hold two entries and one. A later pick for the same lane replaces
// the earlier one in both.
void EndRelayDialog::choose(int lane, const QString& value)
{
    m_statuses.insert(lane, value);
    m_overrides.insert(lane, value);
    tint(lane);
}

// Reads the colour's cause from m_statuses, so that map has to be updated before the call.
void EndRelayDialog::tint(int lane)
{
    QWidget* line = m_rowWidgets.value(lane);
    if (line == nullptr) {
        return;
    }
    const bool completed = m_statuses.value(lane) == kCompleted;
    line->setStyleSheet(completed
            ? QStringLiteral("#%1 { background: rgba(63, 185, 80, 36); border: 1px solid "
                             "rgba(63, 185, 80, 90); border-radius: 6px; }")
                  .arg(line->objectName())
            : QStringLiteral("#%1 { background: #161B22; border-radius: 6px; }").arg(line->objectName()));
}

QCoro::Task<std::optional<EndRelayChoice>> showEndRelayDialog(QWidget* context, QList<EndRelayRow> rows)
{
    // Shared by this coroutine and the dialog's callback, so the stored answer lives until both
    // have let go of it.
    auto chosen = std::make_shared<std::optional<EndRelayChoice>>();
    shell::ModalOverlay* overlay = shell::openAppDialog(
        context,
        [&rows, chosen](shell::ModalOverlay* where) -> QWidget* {
            // The callback is held by the dialog and may outlast the overlay, hence the guarded
            // pointer.
            QPointer<shell::ModalOverlay> guard(where);
            return new EndRelayDialog(rows, [guard, chosen](std::optional<EndRelayChoice> answer) {
                *chosen = std::move(answer);
                // The answer is stored before the close, because closing ends the wait below and
                // the answer is read right after it.
                if (guard) {
                    guard->close(chosen->has_value());
                }
            });
        },
        true);
    if (overlay == nullptr) {
        co_return std::nullopt;
    }
    const std::optional<QVariant> closed = co_await overlay->result();
    // Cancel closes with false and a dismissal may bring no value; both count as no answer. Save
    // closes with true, so the stored choice is filled when it is returned.
    if (!closed || !closed->toBool()) {
        co_return std::nullopt;
    }
    co_return *chosen;
}

} // namespace tarvex::range

#include "moc_end_relay_dialog.cpp"
