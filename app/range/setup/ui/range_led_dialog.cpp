/*
 * Sends one LED level to a set of lanes through a callback supplied by the opener. The level panel
 * emits the level, applyLevel() turns the chooser's scope into a lane list, and the callback gets
 * the same command once per lane. The dialog keeps no level of its own and writes nothing to the
 * lane manager.
 */
#include "range/setup/ui/range_led_dialog.h"

#include "range/setup/ui/apply_scope_chooser.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "target/setup/hardware_commands.h"
#include "target/setup/ui/led_level_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range
{

namespace
{

constexpr int kRangeLedStart = 75;
constexpr int kRangeLedStep = 5;
const QColor kRangeLedAccent(0x58, 0xA6, 0xFF);

} // namespace

// The inputs are moved into m_inputs first, so the body must read m_inputs and not the emptied
// parameter.
RangeLedDialog::RangeLedDialog(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_levels(new target::LedLevelPanel(
          { { QStringLiteral("Off"), 0 }, { QStringLiteral("Low"), 25 }, { QStringLiteral("Medium"), 50 },
              { QStringLiteral("High"), 75 }, { QStringLiteral("Max"), 100 } },
          kRangeLedStep, kRangeLedStart, this))
{
    setObjectName(QStringLiteral("rangeLedDialog"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    // The kit's painted sun leads the title: the range machine's fonts draw the sun character in
    // colour or as an empty box.
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* sun = new QLabel(this);
    sun->setObjectName(QStringLiteral("rangeLedSign"));
    sun->setPixmap(shell::kitIcon(shell::KitIcon::sun, shell::palette::text, 20).pixmap(20, 20));
    sun->setProperty("sign", static_cast<int>(shell::KitIcon::sun));
    heading->addWidget(sun);
    auto* title = new QLabel(QStringLiteral("LED Brightness"), this);
    title->setObjectName(QStringLiteral("rangeLedTitle"));
    title->setProperty("role", QStringLiteral("headlineSmall"));
    heading->addWidget(title, 1);
    layout->addLayout(heading);
    layout->addWidget(m_levels);
    connect(m_levels, &target::LedLevelPanel::levelApplied, this, &RangeLedDialog::applyLevel);
    // Without a given selection the chooser starts with this lane alone, so switching to the
    // selected scope does not begin empty.
    m_scopeChooser = new ApplyScopeChooser(m_inputs.lanes, m_inputs.scope,
        m_inputs.selection.value_or(QSet<int> { m_inputs.thisLane }), QStringLiteral("led"), kRangeLedAccent,
        this);
    layout->addWidget(m_scopeChooser);
    auto* done = new QPushButton(QStringLiteral("DONE"), this);
    done->setObjectName(QStringLiteral("ledDialogDone"));
    // Only passes the click on. Levels have already gone out when they were applied, so there is
    // nothing left to send.
    connect(done, &QPushButton::clicked, this, &RangeLedDialog::doneClicked);
    layout->addWidget(done, 0, Qt::AlignRight);
}

ApplyScope RangeLedDialog::scope() const
{
    return m_scopeChooser->scope();
}

const QSet<int>& RangeLedDialog::selection() const
{
    return m_scopeChooser->selection();
}

void RangeLedDialog::applyLevel(int level)
{
    if (m_scopeChooser->emptySelection()) {
        return;
    }
    QList<int> lanes;
    if (scope() == ApplyScope::single) {
        lanes = { m_inputs.thisLane };
    } else if (scope() == ApplyScope::selected) {
        // The set comes out in no defined order; the sort below puts 7, 2, 4 into 2, 4, 7.
        lanes = selection().values();
    } else {
        // The list handed over when the dialog was opened, not a fresh query. Connection is not
        // checked here.
        lanes = m_inputs.configuredLanes;
    }
    std::sort(lanes.begin(), lanes.end());
    // Built once, since the command is the same for every lane. The percentage is first converted
    // to the value the command carries.
    const Json command = target::ledBrightnessCommand(target::ledCommandValue(level));
    for (int lane : lanes) {
        // Calling an empty std::function would throw. The loop goes on to the next lane whatever
        // the callback returns.
        if (m_inputs.send) {
            m_inputs.send(lane, command);
        }
    }
}

} // namespace tarvex::range

#include "moc_range_led_dialog.cpp"
