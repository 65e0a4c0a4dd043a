/*
 * Asks where to go from the running match mode and returns the answer from a coroutine. Each tile
 * closes the overlay with one integer, and askModeChange waits for that value and turns it into a
 * ModeChangeChoice. Cancel dismisses the overlay without a value, which becomes an empty result.
 * Nothing here saves the session or changes the mode; that is up to the caller.
 */
#include "solo/views/change_match_mode_dialog.h"

#include "shell/ui/modal_overlay.h"
#include "solo/screen/solo_mode_labels.h"
#include "solo/views/panel_style.h"
#include "solo/views/solo_dialog.h"
#include "training/stored_names.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::solo
{

using training::MatchMode;

namespace
{

const QColor kGold(0xD2, 0x99, 0x22);
const QColor kGrey(0x6E, 0x76, 0x81);

// The choices travel through the overlay's value: -1 home, -2 match selection, else the mode.
constexpr int kHomeValue = -1;
// Neither special value may equal a MatchMode value: askModeChange tests for both before it casts,
// so a mode with the same number could never be chosen.
constexpr int kSelectionValue = -2;
constexpr int kTileSign = 22;

QPushButton* tile(
    shell::KitIcon sign, const QString& label, const QColor& colour, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(label, parent);
    button->setIcon(shell::kitIcon(sign, Qt::white, kTileSign));
    button->setIconSize(QSize(kTileSign, kTileSign));
    button->setObjectName(name);
    button->setProperty("label", label);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(64);
    // The fill is the tile's colour at alpha 51 of 255, which is 20 %, while the border keeps the
    // full colour.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %2; "
                       "border-radius: 10px; padding: 8px 12px; font-weight: 700; }")
            .arg(cssColour(QColor(colour.red(), colour.green(), colour.blue(), 51)), cssColour(colour)));
    return button;
}

} // namespace

// Modes without a case of their own share the target cross, so a newly added mode still gets a
// sign.
shell::KitIcon modeTileSign(MatchMode mode)
{
    switch (mode) {
    case MatchMode::match40:
        return shell::KitIcon::medal;
    case MatchMode::match60:
        return shell::KitIcon::trophy;
    case MatchMode::finals:
        return shell::KitIcon::star;
    case MatchMode::txAcademy:
        return shell::KitIcon::schoolCap;
    default:
        return shell::KitIcon::targetCross;
    }
}

ChangeMatchModeDialog::ChangeMatchModeDialog(
    shell::ModalOverlay* overlay, MatchMode current, const QList<MatchMode>& offered, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("changeMatchModeContent"));
    QPointer<shell::ModalOverlay> open(overlay);
    // Makes one click handler per value. Each handler copies the guarded pointer and its number,
    // so it stays valid after the constructor returns and does nothing once the overlay is gone.
    const auto closeWith = [open](int value) {
        return [open, value] {
            if (open) {
                open->close(value);
            }
        };
    };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 12);
    column->setSpacing(10);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(signLabel(
        shell::KitIcon::targetCross, 22, soloColours::blue, this, QStringLiteral("changeMatchModeSign")));
    titleRow->addWidget(styledLabel(QStringLiteral("Change Match Mode"), 18, 700, Qt::white, this,
        QStringLiteral("changeMatchModeTitle")));
    titleRow->addStretch();
    column->addLayout(titleRow);
    column->addWidget(styledLabel(QStringLiteral("Current mode: ") + modeLabel(current), 14, 400,
        soloColours::muted, this, QStringLiteral("currentModeText")));

    auto* tiles = new QGridLayout;
    tiles->setSpacing(8);
    // The tiles appear in the order of the offered list, and the current mode is not filtered out
    // here. An empty list leaves just Home, Match selection and Cancel.
    for (int i = 0; i < offered.size(); ++i) {
        const MatchMode mode = offered[i];
        auto* button = tile(modeTileSign(mode), modeTileLabel(mode),
            mode == MatchMode::txAcademy ? kGold : soloColours::blue,
            QStringLiteral("modeTile_") + training::valueName(mode), this);
        connect(button, &QPushButton::clicked, this, closeWith(static_cast<int>(mode)));
        // Three tiles to a row: index 4 goes to row 1, column 1, the middle of the second row.
        tiles->addWidget(button, i / 3, i % 3);
    }
    column->addLayout(tiles);

    auto* leaveRow = new QHBoxLayout;
    leaveRow->setSpacing(8);
    auto* home = tile(shell::KitIcon::house, QStringLiteral("Home"), soloColours::green,
        QStringLiteral("modeChangeHome"), this);
    auto* selection = tile(shell::KitIcon::table, QStringLiteral("Match selection"), kGrey,
        QStringLiteral("modeChangeMatchSelection"), this);
    connect(home, &QPushButton::clicked, this, closeWith(kHomeValue));
    connect(selection, &QPushButton::clicked, this, closeWith(kSelectionValue));
    leaveRow->addWidget(home);
    leaveRow->addWidget(selection);
    column->addLayout(leaveRow);

    auto* note = styledLabel(QStringLiteral("Your current session is saved first. Progress is preserved."),
        12, 400, soloColours::muted, this, QStringLiteral("modeChangeNote"));
    note->setWordWrap(true);
    column->addWidget(note);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = dialogAction(QStringLiteral("Cancel"), QStringLiteral("modeChangeCancel"), false, this);
    // Dismissing gives no value, unlike closeWith, so askModeChange can tell Cancel from a choice.
    connect(cancel, &QPushButton::clicked, this, [open] {
        if (open) {
            open->dismiss();
        }
    });
    actions->addWidget(cancel);
    column->addLayout(actions);
}

// The result has four forms: none for no decision, goHome for Home, neither goHome nor a mode for
// plain match selection, and a targetMode for a mode tile.
QCoro::Task<std::optional<ModeChangeChoice>> askModeChange(
    QWidget* context, MatchMode current, QList<MatchMode> offered)
{
    // Without a widget there is no window to open over, so this counts as no decision.
    if (context == nullptr) {
        co_return std::nullopt;
    }
    QPointer<shell::ModalOverlay> overlay = openSoloDialog(
        context,
        [current, &offered](
            shell::ModalOverlay* open) { return new ChangeMatchModeDialog(open, current, offered); },
        QStringLiteral("changeMatchModeDialog"), true);
    // The coroutine is suspended here until the overlay is closed or dismissed. An empty value
    // means that no tile was pressed.
    const std::optional<QVariant> value = co_await overlay->result();
    if (!value) {
        co_return std::nullopt;
    }
    const int chosen = value->toInt();
    if (chosen == kHomeValue) {
        co_return ModeChangeChoice { true, std::nullopt };
    }
    if (chosen == kSelectionValue) {
        co_return ModeChangeChoice { false, std::nullopt };
    }
    // Any other number came from a mode tile, which sent its MatchMode as an int, so the cast
    // restores that mode.
    co_return ModeChangeChoice { false, static_cast<MatchMode>(chosen) };
}

} // namespace tarvex::solo

#include "moc_change_match_mode_dialog.cpp"
