/*
 * Asks which finalist moves to which lane and hands the answer back to a coroutine. The static ask
 * opens the dialog in a modal overlay and waits; the buttons close that overlay with an empty
 * QVariant or a two-item list, which ask turns into no choice or a choice. The dialog does not
 * alter the final itself. The text of the lane field is the one record of the chosen lane: chips
 * write into it and take their highlight from it, so clicking and typing stay in step.
 */
#include "range/finals_ui/finals_transfer_dialog.h"

#include "range/competition_ui/competition_ui_support.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range::finals_ui
{

namespace
{

// Both the picker and the check in ask use this list, so a dialog opened through ask has at least
// one finalist to offer. It holds copies, and sorting them by lane does not disturb the state.
QList<finals::FinalsLaneState> transferCandidates(const finals::FinalsEngineState& state)
{
    QList<finals::FinalsLaneState> candidates;
    for (const finals::FinalsLaneState& entry : state.entries) {
        if (!entry.eliminated) {
            candidates.append(entry);
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const finals::FinalsLaneState& a, const finals::FinalsLaneState& b) { return a.lane < b.lane; });
    return candidates;
}

} // namespace

// A lane counts as spare when it is connected and the state has no entry on it. Connected lanes 9,
// 5, 2, 5 with an entry on 2 give 5, 9: the repeat is dropped and the result sorted.
QList<int> finalsSpareLanes(const finals::FinalsEngineState& state, const QList<int>& connectedLanes)
{
    QList<int> spares;
    for (int lane : connectedLanes) {
        if (state.entryOnLane(lane) == nullptr && !spares.contains(lane)) {
            spares.append(lane);
        }
    }
    std::sort(spares.begin(), spares.end());
    return spares;
}

// The state and spares are read only while the widgets are built, so the dialog shows a snapshot;
// a target that connects later does not appear as a chip.
FinalsTransferDialog::FinalsTransferDialog(
    const finals::FinalsEngineState& state, const QList<int>& spares, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_overlay(overlay)
{
    setObjectName(QStringLiteral("transferDialog"));
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Transfer finalist to a new lane"), this);
    title->setObjectName(QStringLiteral("transferTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    column->addWidget(title);
    auto* intro = new QLabel(QStringLiteral("Dead-target recovery: the shooter keeps every shot and their ranking — "
                                            "only the lane changes. The new target must be connected. Resume "
                                            "re-arms it."),
        this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addWidget(new QLabel(QStringLiteral("Finalist"), this));
    m_finalist = new QComboBox(this);
    m_finalist->setObjectName(QStringLiteral("transferFinalist"));
    for (const finals::FinalsLaneState& entry : transferCandidates(state)) {
        // The lane travels as the item's data and identifies the finalist in the result, so the
        // label can be reworded freely.
        m_finalist->addItem(QStringLiteral("L%1 — %2").arg(entry.lane).arg(entry.name), entry.lane);
    }
    column->addWidget(m_finalist);
    if (spares.isEmpty()) {
        auto* warning = new QLabel(QStringLiteral("No spare target is connected — connect the replacement target "
                                                  "first (it must be on the range network)."),
            this);
        warning->setObjectName(QStringLiteral("noSpareTarget"));
        warning->setWordWrap(true);
        warning->setStyleSheet(QStringLiteral("color: #FF9800;"));
        column->addWidget(warning);
    } else {
        column->addWidget(new QLabel(QStringLiteral("Connected spare targets:"), this));
        auto* chips = new QHBoxLayout;
        for (int lane : spares) {
            auto* chip = new QToolButton(this);
            chip->setObjectName(QStringLiteral("spareChip_") + QString::number(lane));
            chip->setText(QStringLiteral("L") + QString::number(lane));
            chip->setCheckable(true);
            // refreshChips compares this property with the typed number, so the chip's text never
            // has to be parsed.
            chip->setProperty("lane", lane);
            chip->setStyleSheet(QStringLiteral("QToolButton { padding: 4px 10px; border-radius: 10px;"
                                               " border: 1px solid #58A6FF; }"
                                               " QToolButton:checked { background: #1F6FEB; color: white; }"));
            // m_lane is created further down, which works because the lambda reads the member only
            // when a chip is clicked.
            connect(chip, &QToolButton::clicked, this, [this, lane] {
                m_lane->setText(QString::number(lane));
                // A click toggles a checkable button by itself. Clicking L5 a second time unchecks
                // it while the text stays "5", so textChanged does not fire and only this call
                // checks it again.
                refreshChips();
            });
            chips->addWidget(chip);
            m_chips.append(chip);
        }
        chips->addStretch(1);
        column->addLayout(chips);
    }
    column->addWidget(new QLabel(QStringLiteral("New lane number"), this));
    m_lane = new QLineEdit(this);
    m_lane->setObjectName(QStringLiteral("transferLane"));
    m_lane->setPlaceholderText(QStringLiteral("Connected, unused target"));
    // This is a hint for on-screen keyboards and does not filter what is typed, so the text still
    // has to be parsed when it is used.
    m_lane->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(m_lane);
    connect(m_lane, &QLineEdit::textChanged, this, [this] { refreshChips(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("transferCancel"));
    cancel->setFlat(true);
    auto* transfer = new QPushButton(QStringLiteral("Transfer"), this);
    transfer->setObjectName(QStringLiteral("transferConfirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(transfer);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { m_overlay->close(QVariant()); });
    connect(transfer, &QPushButton::clicked, this, [this] {
        bool number = false;
        const int lane = m_lane->text().trimmed().toInt(&number);
        // Without a selected finalist or a readable number the dialog ends just as Cancel does,
        // and the caller gets no choice.
        if (m_finalist->currentIndex() < 0 || !number) {
            m_overlay->close(QVariant());
            return;
        }
        // The order matters, because ask reads the pair by position: the finalist's present lane,
        // then the new one. Moving from lane 3 to lane 9 sends 3, 9.
        m_overlay->close(QVariantList { m_finalist->currentData().toInt(), lane });
    });
    refreshChips();
}

void FinalsTransferDialog::refreshChips()
{
    bool number = false;
    const int typed = m_lane->text().trimmed().toInt(&number);
    for (QToolButton* chip : m_chips) {
        // A failed toInt yields 0, so the number flag is needed to keep an empty field from
        // matching a lane 0. setChecked does not emit clicked, so the chip handler is not run
        // again from here.
        chip->setChecked(number && chip->property("lane").toInt() == typed);
    }
}

// The state and spares are taken by value because a coroutine's parameters live in its frame; they
// stay valid while the dialog is open, whatever the caller does with its own.
QCoro::Task<std::optional<FinalsTransferChoice>> FinalsTransferDialog::ask(
    QWidget* context, finals::FinalsEngineState state, QList<int> spares)
{
    // With everyone eliminated there is nobody to move, so no dialog opens.
    if (transferCandidates(state).isEmpty()) {
        co_return std::nullopt;
    }
    shell::ModalOverlay* overlay = shell::openAppDialog(
        context,
        [&](shell::ModalOverlay* where) -> QWidget* { return new FinalsTransferDialog(state, spares, where); },
        false);
    if (overlay == nullptr) {
        co_return std::nullopt;
    }
    const std::optional<QVariant> result = co_await overlay->result();
    // Cancel sends an invalid QVariant, which fails the type test and so ends as no choice.
    if (!result || result->typeId() != QMetaType::QVariantList) {
        co_return std::nullopt;
    }
    const QVariantList pair = result->toList();
    if (pair.size() != 2) {
        co_return std::nullopt;
    }
    co_return FinalsTransferChoice { pair.at(0).toInt(), pair.at(1).toInt() };
}

} // namespace tarvex::range::finals_ui

#include "moc_finals_transfer_dialog.cpp"
