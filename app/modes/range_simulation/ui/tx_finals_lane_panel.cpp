#include "modes/range_simulation/ui/tx_finals_lane_panel.h"

#include "modes/range_simulation/ui/sim_target_tools.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/relay_dialog_style.h"
#include "shell/ui/modal_overlay.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::simulation
{

namespace
{

// An entry of the panel: its label over the line that says what it does.
QPushButton* lanePanelEntry(const QString& name, const QString& text, const QString& line, bool enabled,
    QWidget* parent)
{
    auto* entry = new QPushButton(line.isEmpty() ? text : text + QLatin1Char('\n') + line, parent);
    entry->setObjectName(name);
    entry->setEnabled(enabled);
    // A row of the panel's list on its dark face, not a filled button: the theme's orange under the
    // light words reads at 2.8 : 1. A greyed entry keeps words that still read.
    entry->setStyleSheet(QStringLiteral(
        "QPushButton { background: transparent; border: none; border-radius: 8px; text-align: left;"
        " padding: 10px 14px; color: %1; }"
        "QPushButton:hover, QPushButton:focus { background: %3; }"
        "QPushButton:disabled { color: %2; }")
                             .arg(range::relayColours::text.name(), range::relayColours::dim.name(),
                                 range::relayColours::noticeGrey.name()));
    return entry;
}

} // namespace

bool TxFinalsLanePanel::toolsEnabled(
    const range::LaneManager* lanes, const range::ControllerService* controller, int lane)
{
    if (controller == nullptr || lanes == nullptr) {
        return false;
    }
    const range::LaneState* state = lanes->lanePointer(lane);
    return state != nullptr && state->connected;
}

TxFinalsLanePanel::TxFinalsLanePanel(const TxFinalsSeat& seat, const range::LaneManager* lanes,
    const range::ControllerService* controller, SimTargetTools* tools, Actions actions, shell::ModalOverlay* overlay,
    QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("txFinalsLanePanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#txFinalsLanePanel { background: #161b22; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->addWidget(range::relayLabel(
        seat.name, QStringLiteral("txFinalsLanePanelName"), range::relayColours::text, 18, true, this));
    column->addWidget(range::relayLabel(QStringLiteral("Lane %1").arg(seat.lane), QStringLiteral("txFinalsLanePanelLane"),
        range::relayColours::dim, 14, false, this));
    const bool hardware = toolsEnabled(lanes, controller, seat.lane);
    QPointer<shell::ModalOverlay> sheet(overlay);
    QPointer<SimTargetTools> laneTools(tools);
    const auto add = [&](const QString& name, const QString& text, const QString& line, bool enabled,
                         std::function<void()> action) {
        QPushButton* entry = lanePanelEntry(name, text, line, enabled, this);
        connect(entry, &QPushButton::clicked, entry, [sheet, action = std::move(action)] {
            // The sheet goes first: what the entry opens comes up over the screen, not over it.
            if (sheet) {
                sheet->close(QVariant());
            }
            if (action) {
                action();
            }
        });
        column->addWidget(entry);
    };
    add(QStringLiteral("txFinalsLanePanelReshoot"), QStringLiteral("Reshoot last shot"),
        QStringLiteral("Void the last shot (sensor fault) — fire one more"), true, actions.reshoot);
    add(QStringLiteral("txFinalsLanePanelTestLed"), QStringLiteral("Test LED"), {}, hardware, [laneTools] {
        if (laneTools) {
            laneTools->testLedTool();
        }
    });
    add(QStringLiteral("txFinalsLanePanelTestPaper"), QStringLiteral("Test paper feed"), {}, hardware, [laneTools] {
        if (laneTools) {
            laneTools->testPaperTool();
        }
    });
    add(QStringLiteral("txFinalsLanePanelBrightness"), QStringLiteral("LED brightness"), {}, hardware, [laneTools] {
        if (laneTools) {
            laneTools->openBrightnessTool();
        }
    });
    add(QStringLiteral("txFinalsLanePanelCorrect"), QStringLiteral("Correct last shot score"),
        QStringLiteral("Jury correction — engine score only, position stays"), true, actions.correct);
    add(QStringLiteral("txFinalsLanePanelMotor"), QStringLiteral("Motor settings"), {}, hardware, [laneTools] {
        if (laneTools) {
            laneTools->openMotorTool();
        }
    });
}

shell::ModalOverlay* TxFinalsLanePanel::open(QWidget* context, const TxFinalsSeat& seat,
    const range::LaneManager* lanes, const range::ControllerService* controller, SimTargetTools* tools,
    Actions actions)
{
    if (context == nullptr) {
        return nullptr;
    }
    auto* overlay = new shell::ModalOverlay(context, shell::ModalOverlay::Kind::bottomSheet);
    // The panel draws its own dark face under the relay colours of its words; the light theme's style
    // sheet would take the place of the panel's own and lay those light words on a light face.
    overlay->setContent(new TxFinalsLanePanel(seat, lanes, controller, tools, std::move(actions), overlay));
    overlay->open();
    return overlay;
}

} // namespace tarvex::simulation

#include "moc_tx_finals_lane_panel.cpp"
