/*
 * Lays out one row of buttons and sends each click either to SimTargetTools or to a callback of
 * the screen. The constructor creates the buttons without text, and refresh() then sets their
 * texts, enabled states and the zoom colour from the current state. Both find a button by its
 * object name in m_controls, so a name must be spelled the same in both places. The tools' changed
 * signal leads back to refresh(), but the select-all and auto-zoom callbacks do not, so whoever
 * changes the selection or the zoom flag has to call refresh() as well.
 */
#include "modes/range_simulation/ui/sim_target_controls_bar.h"

#include "modes/range_simulation/ui/sim_target_tools.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tarvex::simulation
{

// The colour fills both %1 places, text and border, and %2 becomes the bold rule or nothing. The
// disabled rule overrides the colour with grey, so an inactive button does not keep its accent.
QString simBarButtonStyle(const QString& colour, bool bold)
{
    return QStringLiteral("QPushButton { background: #161b22; color: %1; border: 1px solid %1; border-radius: 6px;"
                          " padding: 4px 10px;%2 }"
                          " QPushButton:disabled { color: #8b949e; border-color: #30363d; }")
        .arg(colour, bold ? QStringLiteral(" font-weight: bold;") : QString());
}

SimTargetControlsBar::SimTargetControlsBar(SimTargetControlsInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("simTargetControls"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    auto* title = new QLabel(QStringLiteral("TARGET CONTROLS"), this);
    title->setStyleSheet(QStringLiteral("color: #8b949e; font-weight: bold;"));
    row->addWidget(title);
    // The pointer is copied into the click handlers and used without a null check, so the tools
    // must be set and must outlive the bar's last click.
    SimTargetTools* tools = m_inputs.tools;
    // Buttons appear in the order of these calls. The helper captures locals by reference and is
    // used only inside the constructor, while the stored actions hold copies.
    const auto add = [&](const QString& name, std::function<void()> action) {
        row->addWidget(addControl(name, std::move(action)));
    };
    // Checked at the click, because calling an empty std::function throws.
    add(QStringLiteral("simSelectAll"), [this] {
        if (m_inputs.toggleSelectAll) {
            m_inputs.toggleSelectAll();
        }
    });
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
    // being awaited.
    add(QStringLiteral("simTestLed"), [tools] { tools->testLedTool(); });
    add(QStringLiteral("simTestPaper"), [tools] { tools->testPaperTool(); });
    add(QStringLiteral("simBrightnessButton"), [tools] { tools->openBrightnessTool(); });
    add(QStringLiteral("simMotorButton"), [tools] { tools->openMotorTool(); });
    add(QStringLiteral("simAutoZoom"), [this] {
        if (m_inputs.toggleAutoZoom) {
            m_inputs.toggleAutoZoom();
        }
    });
    add(QStringLiteral("simClearShots"), [tools] { tools->clearTargetShots(); });
    add(QStringLiteral("simScan"), [tools] { tools->scanTargets(); });
    row->addStretch(1);
    // A face of its own under the danger colour: on the window's default button face the red did not read.
    m_controls.value(QStringLiteral("simClearShots"))->setStyleSheet(simBarButtonStyle(QStringLiteral("#f85149"), false));
    // Connected only after every button exists, since refresh() looks them all up.
    connect(tools, &SimTargetTools::changed, this, &SimTargetControlsBar::refresh);
    refresh();
}

// The bar owns the button as its parent, and the hash keeps a plain pointer for refresh() and
// control().
QPushButton* SimTargetControlsBar::addControl(const QString& objectName, std::function<void()> action)
{
    auto* button = new QPushButton(this);
    button->setObjectName(objectName);
    button->setStyleSheet(shell::primaryButtonTextStyle());
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    m_controls.insert(objectName, button);
    return button;
}

void SimTargetControlsBar::refresh()
{
    SimTargetTools* tools = m_inputs.tools;
    // Without a selection callback the count is 0 and no suffix is shown; three selected lanes
    // give "Test LED (3)".
    const qsizetype selected = m_inputs.selection ? m_inputs.selection().size() : 0;
    const QString suffix = selected > 0 ? QStringLiteral(" (%1)").arg(selected) : QString();
    // Enabled by every real lane, not by the selection: the action says when none is connected.
    const bool connected = tools->anyRealLaneConnected();
    const bool zoom = m_inputs.autoZoom && m_inputs.autoZoom();
    const bool all = m_inputs.allSelected && m_inputs.allSelected();
    // An unknown name yields a null button here, so a control must be added in the constructor
    // before it is set.
    const auto set = [this](const QString& name, const QString& text, bool enabled) {
        QPushButton* button = m_controls.value(name);
        button->setText(text);
        button->setEnabled(enabled);
    };
    set(QStringLiteral("simSelectAll"), all ? QStringLiteral("Deselect All") : QStringLiteral("Select All"),
        m_inputs.hasRealLanes);
    set(QStringLiteral("simTestLed"), QStringLiteral("Test LED") + suffix, connected);
    set(QStringLiteral("simTestPaper"), QStringLiteral("Test Paper") + suffix, connected);
    set(QStringLiteral("simBrightnessButton"), QStringLiteral("Brightness"), connected);
    set(QStringLiteral("simMotorButton"), QStringLiteral("Motor") + suffix, connected);
    set(QStringLiteral("simAutoZoom"), zoom ? QStringLiteral("Auto Zoom ON") : QStringLiteral("Auto Zoom"),
        true);
    // Set on every refresh, so that switching zoom off brings the normal face back.
    m_controls.value(QStringLiteral("simAutoZoom"))
        ->setStyleSheet(zoom ? simBarButtonStyle(QStringLiteral("#ff8a00"), true) : shell::primaryButtonTextStyle());
    set(QStringLiteral("simClearShots"), QStringLiteral("Clear Shots") + suffix, connected);
    set(QStringLiteral("simScan"), tools->isScanning() ? QStringLiteral("Scanning…") : QStringLiteral("Scan"),
        !tools->isScanning());
}

} // namespace tarvex::simulation

#include "moc_sim_target_controls_bar.cpp"
