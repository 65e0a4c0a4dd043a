/*
 * Edits a lane's motor settings in member fields and sends them to targets as one-key JSON
 * commands. The constructor loads the fields from the lane's state, builds the widgets and calls
 * refresh(), which copies fields to widgets; the widget handlers do the reverse, so the fields are
 * the one source that apply() reads. The scope chooser decides whether apply() and sendPaperTest()
 * reach this lane, the selected lanes or the connected targets. apply() also records the settings
 * in LaneManager and ends by emitting closeRequested, after which the dialog may no longer exist.
 */
#include "range/setup/ui/motor_dialog.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_labels.h"
#include "range/controller/lane_manager.h"
#include "range/controller/target_links.h"
#include "range/setup/ui/apply_scope_chooser.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/device_info.h"
#include "target/setup/hardware_commands.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace tarvex::range
{

namespace
{

const QColor kMotorGreen(0x2E, 0x7D, 0x32);
const QColor kMotorOrange(0xEF, 0x6C, 0x00);
const QColor kMotorRed(0xC6, 0x28, 0x28);
constexpr int kMotorReportMs = 3000;
constexpr int kMotorFailureMs = 4000;
// One notch of the paper slider. The slider counts notches, not milliseconds: 50 to 500 ms is held
// as 5 to 50, and each reader or writer of the slider has to convert.
constexpr int kPaperStepMs = 10;
// One notch of the eco slider, so 10 to 100 mm is held as 2 to 20.
constexpr int kEcoStepMm = 5;

// Lanes 2 and 6 with prefix "L" and separator ", " give "L2, L6"; an empty list gives an empty
// string.
QString laneList(const QList<int>& lanes, const QString& prefix, const QString& separator)
{
    QStringList parts;
    for (int lane : lanes) {
        parts << prefix + QString::number(lane);
    }
    return parts.join(separator);
}

// A QSet has no defined order, so the lanes are sorted before sending. This keeps the order of
// writes and of the failed lanes in the message the same from run to run.
QList<int> ascending(const QSet<int>& lanes)
{
    QList<int> sorted = lanes.values();
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The kit's sign on a button left on the theme's orange face, in the ink of its words there and in
// the grey of a closed button's: the range machine's fonts draw the check and hourglass characters
// in colour or as empty boxes.
void showButtonSign(QPushButton* button, shell::KitIcon sign)
{
    const int side = 18;
    QIcon icon;
    // Both modes get a pixmap of their own. With only the Normal one, Qt would derive the disabled
    // look from it instead of using the theme's disabled ink.
    icon.addPixmap(
        shell::kitIcon(sign, shell::readableTextOn(shell::palette::primary), side).pixmap(side, side),
        QIcon::Normal);
    icon.addPixmap(
        shell::kitIcon(sign, shell::disabledTextOn(shell::palette::border), side).pixmap(side, side),
        QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(QSize(side, side));
    // The sign's enum value stays readable on the button, since the icon itself holds only pixels.
    button->setProperty("sign", static_cast<int>(sign));
}

} // namespace

// Copies the lane's settings into the fields once, so later changes to the lane do not reach an
// open dialog. The lane manager is held by reference and must outlive the dialog, while the
// controller sits in a QPointer that turns null if it is destroyed first.
MotorDialog::MotorDialog(ControllerService& controller, LaneManager& lanes, int lane, QWidget* parent)
    : QWidget(parent)
    , m_controller(&controller)
    , m_lanes(lanes)
    , m_lane(lane)
{
    setObjectName(QStringLiteral("motorDialog"));
    setAutoFillBackground(true);
    // The lane may be unknown to the manager. The state is then empty, the default settings apply
    // and the title falls back to the bare lane number.
    const std::optional<LaneState> state = m_lanes.getLane(lane);
    // A target whose ECHO carried no motor value has only the reading of missing keys: that is no
    // report, and the dialog's own defaults (soft start on) apply.
    const bool reported = state
        && ((state->deviceInfo && state->deviceInfo->motorPwm)
            || state->motorSettings != readMotorSettings(Json::object()));
    const TargetMotorSettings settings = reported ? state->motorSettings : TargetMotorSettings {};
    // Stored values are brought into the ranges the sliders can show: a paper time of 40 opens as
    // 50, and a motor power of 120 opens as 100.
    m_paperTime = std::clamp(settings.paperTime, 50, 500);
    m_motorPwm = std::clamp(settings.motorPwm, 1, 100);
    m_motorRamp = settings.motorRamp;
    // Zero means eco is off and must survive the clamp, or opening the dialog would switch eco on
    // at 10 mm. A stored 5 counts as on and becomes 10.
    m_paperEco = settings.paperEco == 0 ? 0 : std::clamp(settings.paperEco, 10, 100);
    // The preset is not stored; it is inferred from the paper time alone. A lane at 150 ms opens
    // as Air Rifle whatever its motor power is.
    m_preset = m_paperTime == 150 ? MotorPreset::airRifle
        : m_paperTime == 300      ? MotorPreset::airPistol
                                  : MotorPreset::custom;
    // The order matters: refresh() dereferences the widgets that buildScreen() creates.
    buildScreen();
    refresh();
}

// Creates the widgets and their connections but sets no values; refresh() fills them in
// afterwards. The widgets have the dialog as their parent or ancestor, so Qt deletes them with it.
void MotorDialog::buildScreen()
{
    auto* layout = new QVBoxLayout(this);
    const std::optional<LaneState> state = m_lanes.getLane(m_lane);
    // The kit's painted gear leads the title: the range machine's fonts draw the gear character in
    // colour or as an empty box.
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* gear = new QLabel(this);
    gear->setObjectName(QStringLiteral("motorDialogSign"));
    gear->setPixmap(shell::kitIcon(shell::KitIcon::gear, shell::palette::text, 20).pixmap(20, 20));
    gear->setProperty("sign", static_cast<int>(shell::KitIcon::gear));
    heading->addWidget(gear);
    auto* title = new QLabel(QStringLiteral("Motor Settings \u2014 ")
            + (state ? shooterLabel(*state) : QStringLiteral("Lane %1").arg(m_lane)),
        this);
    title->setObjectName(QStringLiteral("motorDialogTitle"));
    title->setProperty("role", QStringLiteral("headlineSmall"));
    heading->addWidget(title, 1);
    layout->addLayout(heading);

    layout->addWidget(new QLabel(QStringLiteral("Event Preset"), this));
    auto* presets = new QHBoxLayout;
    const QList<QPair<MotorPreset, QString>> presetRows { { MotorPreset::airRifle,
                                                              QStringLiteral("Air Rifle") },
        { MotorPreset::airPistol, QStringLiteral("Air Pistol") },
        { MotorPreset::custom, QStringLiteral("Custom") } };
    for (const auto& [preset, label] : presetRows) {
        auto* button = new QRadioButton(label, this);
        button->setObjectName(QStringLiteral("motorPreset") + QString(label).remove(QLatin1Char(' ')));
        // A plain copy is needed because a lambda cannot capture a structured binding before
        // C++20.
        const MotorPreset chosen = preset;
        // The clicked signal comes from the user's click and not from setChecked(), so refresh()
        // can set the radio buttons without calling choosePreset() again.
        connect(button, &QRadioButton::clicked, this, [this, chosen] { choosePreset(chosen); });
        presets->addWidget(button);
        m_presets.insert(preset, button);
    }
    layout->addLayout(presets);

    // Adds one row of heading, slider and value label, and hands the two widgets back through the
    // reference parameters into the member pointers. The label's object name is the slider's with
    // "Value" added. The range is in notches where the caller uses a step.
    const auto sliderRow = [this, layout](const QString& heading, const QString& name, int from, int to,
                               QSlider*& slider, QLabel*& label) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(heading, this));
        slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(name);
        slider->setRange(from, to);
        row->addWidget(slider, 1);
        label = new QLabel(this);
        label->setObjectName(name + QStringLiteral("Value"));
        row->addWidget(label);
        layout->addLayout(row);
    };
    sliderRow(QStringLiteral("Paper Time"), QStringLiteral("motorPaperTime"), 50 / kPaperStepMs,
        500 / kPaperStepMs, m_paperSlider, m_paperLabel);
    // Connected only after sliderRow() has set the range. Raising the minimum to 5 moves a new
    // slider off 0 and emits valueChanged, which would overwrite the loaded paper time with 50 ms
    // and run refresh() before the other widgets exist.
    connect(m_paperSlider, &QSlider::valueChanged, this, [this](int value) {
        m_paperTime = value * kPaperStepMs;
        // A paper time moved by hand no longer counts as a preset, even when it lands on 150 or
        // 300. The power slider below leaves the preset alone.
        m_preset = MotorPreset::custom;
        refresh();
    });
    sliderRow(
        QStringLiteral("Motor Power"), QStringLiteral("motorPower"), 1, 100, m_powerSlider, m_powerLabel);
    connect(m_powerSlider, &QSlider::valueChanged, this, [this](int value) {
        m_motorPwm = value;
        refresh();
    });
    m_ramp = new QCheckBox(QStringLiteral("Soft Start (Ramp)"), this);
    m_ramp->setObjectName(QStringLiteral("motorRamp"));
    // No refresh() here, because no other widget depends on the ramp.
    connect(m_ramp, &QCheckBox::toggled, this, [this](bool on) { m_motorRamp = on; });
    layout->addWidget(m_ramp);
    m_eco = new QCheckBox(QStringLiteral("Eco Mode"), this);
    m_eco->setObjectName(QStringLiteral("motorEco"));
    // Listens to clicked, not toggled, so that refresh() can set the box without resetting the eco
    // length to 50. Switching eco off discards the chosen length; switching it on again starts
    // from 50 mm.
    connect(m_eco, &QCheckBox::clicked, this, [this](bool on) {
        m_paperEco = on ? 50 : 0;
        refresh();
    });
    layout->addWidget(m_eco);
    sliderRow(QString(), QStringLiteral("motorEcoSlider"), 10 / kEcoStepMm, 100 / kEcoStepMm, m_ecoSlider,
        m_ecoLabel);
    connect(m_ecoSlider, &QSlider::valueChanged, this, [this](int value) {
        m_paperEco = value * kEcoStepMm;
        refresh();
    });

    // Starts with this lane alone as both scope and selection. The chooser must exist before the
    // first refresh(), which asks it for the scope.
    m_scopeChooser = new ApplyScopeChooser(
        &m_lanes, ApplyScope::single, { m_lane }, QStringLiteral("motor"), kMotorOrange, this);
    connect(m_scopeChooser, &ApplyScopeChooser::changed, this, &MotorDialog::refresh);
    layout->addWidget(m_scopeChooser);

    auto* actions = new QHBoxLayout;
    auto* test = new QPushButton(QStringLiteral("TEST"), this);
    test->setObjectName(QStringLiteral("motorTest"));
    showButtonSign(test, shell::KitIcon::play);
    connect(test, &QPushButton::clicked, this, &MotorDialog::sendPaperTest);
    auto* cancel = new QPushButton(QStringLiteral("CANCEL"), this);
    cancel->setObjectName(QStringLiteral("motorCancel"));
    connect(cancel, &QPushButton::clicked, this, &MotorDialog::closeRequested);
    m_apply = new QPushButton(this);
    m_apply->setObjectName(QStringLiteral("motorApply"));
    connect(m_apply, &QPushButton::clicked, this, &MotorDialog::apply);
    actions->addWidget(test);
    actions->addStretch(1);
    actions->addWidget(cancel);
    actions->addWidget(m_apply);
    layout->addLayout(actions);
}

// Pushes the fields into the widgets and changes no field itself. Any handler that alters a field
// shown elsewhere calls it, as does the scope chooser when its choice changes.
void MotorDialog::refresh()
{
    for (auto it = m_presets.cbegin(); it != m_presets.cend(); ++it) {
        // Qt ignores unchecking the checked button of an auto-exclusive group; checking the
        // matching button is what releases the old one.
        it.value()->setChecked(it.key() == m_preset);
    }
    {
        // Without the blockers, setValue() would run the slider handlers: the paper handler would
        // turn a preset just chosen into Custom, and rounding to notches would leak back into the
        // fields. A stored 155 ms shows at notch 15 and stays 155 until the slider is moved.
        const QSignalBlocker paper(m_paperSlider);
        const QSignalBlocker power(m_powerSlider);
        const QSignalBlocker eco(m_ecoSlider);
        m_paperSlider->setValue(m_paperTime / kPaperStepMs);
        m_powerSlider->setValue(m_motorPwm);
        // With eco off the field is 0, below the slider's range, so the hidden slider rests at 10
        // mm, which is notch 2.
        m_ecoSlider->setValue(std::max(m_paperEco, 10) / kEcoStepMm);
        const QSignalBlocker ramp(m_ramp);
        m_ramp->setChecked(m_motorRamp);
        m_eco->setChecked(m_paperEco > 0);
    }
    m_paperLabel->setText(QStringLiteral("%1ms").arg(m_paperTime));
    m_powerLabel->setText(QStringLiteral("%1%").arg(m_motorPwm));
    m_ecoLabel->setText(QStringLiteral("%1mm").arg(m_paperEco));
    m_ecoSlider->setVisible(m_paperEco > 0);
    m_ecoLabel->setVisible(m_paperEco > 0);
    const ApplyScope scope = m_scopeChooser->scope();
    m_apply->setText(m_applying             ? QString()
            : scope == ApplyScope::single   ? QStringLiteral("APPLY")
            : scope == ApplyScope::selected ? QStringLiteral("APPLY TO SELECTED")
                                            : QStringLiteral("APPLY TO ALL"));
    // Its check, or its hourglass while the settings go out.
    showButtonSign(m_apply, m_applying ? shell::KitIcon::hourglass : shell::KitIcon::check);
    // Closed while a send is running, and while the chooser reports an empty selection. apply()
    // tests the same two conditions again.
    m_apply->setEnabled(!m_applying && !m_scopeChooser->emptySelection());
}

// The two pistol and rifle presets set paper time and motor power together and leave ramp and eco
// as they are. Custom only changes the mark and keeps the current values.
void MotorDialog::choosePreset(MotorPreset preset)
{
    m_preset = preset;
    if (preset == MotorPreset::airRifle || preset == MotorPreset::airPistol) {
        m_paperTime = preset == MotorPreset::airRifle ? 150 : 300;
        m_motorPwm = 3;
    }
    refresh();
}

ApplyScope MotorDialog::scope() const
{
    return m_scopeChooser->scope();
}

const QSet<int>& MotorDialog::selection() const
{
    return m_scopeChooser->selection();
}

// Shows the text on the messenger found from this dialog. If none is found, the message is
// dropped.
void MotorDialog::report(const QString& text, const QColor& colour, int durationMs)
{
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, colour, durationMs);
    }
}

// Sends the settings in the chosen scope, records them in the lane manager, asks to be closed and
// then shows the result. An exception on the way leaves the dialog open with an error message and
// the button ready for another try.
void MotorDialog::apply()
{
    // Also covers direct calls and a second call made from a slot while the first is still
    // running.
    if (m_applying || m_scopeChooser->emptySelection()) {
        return;
    }
    // Set before refresh(), so the button is already closed and shows the hourglass when the lane
    // manager announces the changes made below.
    m_applying = true;
    refresh();
    // The slot behind closeRequested may delete this dialog. The code after it must ask this
    // pointer before touching a member.
    QPointer<MotorDialog> self(this);
    try {
        // Thrown rather than returned, so that a vanished controller takes the same path as other
        // failures: a message, then the button is opened again.
        if (!m_controller) {
            throw std::runtime_error("the range controller is not running");
        }
        TargetLinks& links = m_controller->links();
        QList<Json> commands { target::oneKeyCommand("PAPER_TIME", m_paperTime),
            target::oneKeyCommand("MOTOR_PWM", m_motorPwm),
            target::oneKeyCommand("MOTOR_RAMP", m_motorRamp ? 1 : 0) };
        if (m_paperEco >= 1) {
            commands.append(target::oneKeyCommand("PAPER_ECO", m_paperEco));
        }
        const TargetMotorSettings settings { m_motorPwm, m_motorRamp, m_paperTime, m_paperEco };
        // Updates only the lane's state in memory; the target itself learns the values from the
        // commands.
        const auto setSettings = [this, &settings](int lane) {
            m_lanes.updateLane(lane, [&settings](const LaneState& state) {
                LaneChanges changes;
                changes.motorSettings = settings;
                return state.with(changes);
            });
        };
        QString message;
        QColor colour = kMotorGreen;
        if (scope() == ApplyScope::all) {
            int count = 0;
            for (const Json& command : commands) {
                count = links.sendToLanes(command);
            }
            debugPrint(QStringLiteral("[MotorDialog] All-lanes apply: success=%1 targets").arg(count));
            for (const LaneState& lane : m_lanes.getConnectedLanes()) {
                setSettings(int(lane.lane));
            }
            message = QStringLiteral("Motor settings sent to %1 lanes").arg(count);
        } else if (scope() == ApplyScope::selected) {
            // A lane joins one of these two lists and not both, so their sizes add up to the
            // number of lanes tried.
            QList<int> succeeded;
            QList<int> failed;
            const QList<int> lanes = ascending(selection());
            for (int lane : lanes) {
                bool allWritten = true;
                for (const Json& command : commands) {
                    // The send stands to the left of the && on purpose. The other way round, one
                    // failed command would short-circuit and the remaining commands for that lane
                    // would not be sent.
                    allWritten = links.sendToLane(lane, command) && allWritten;
                }
                // The lane's settings in memory change only if every command was written. A lane
                // that took some of them keeps its old record and is listed as failed.
                if (allWritten) {
                    setSettings(lane);
                    succeeded << lane;
                } else {
                    failed << lane;
                }
            }
            debugPrint(QStringLiteral("[MotorDialog] Selected apply: success=%1, failed=%2 (%3)")
                           .arg(succeeded.size())
                           .arg(failed.size())
                           .arg(laneList(failed, QString(), QStringLiteral(", "))));
            // With lanes 2, 4 and 6 chosen and 6 failing, the text reads "sent to 2/3 lanes"
            // followed by "Failed: L6", in orange.
            message = QStringLiteral("Motor settings sent to %1/%2 lanes")
                          .arg(succeeded.size())
                          .arg(lanes.size());
            if (!failed.isEmpty()) {
                message += QStringLiteral(" \u00B7 Failed: ")
                    + laneList(failed, QStringLiteral("L"), QStringLiteral(", "));
                colour = kMotorOrange;
            }
        } else {
            bool allWritten = true;
            for (const Json& command : commands) {
                allWritten = links.sendToLane(m_lane, command) && allWritten;
            }
            debugPrint(QStringLiteral("[MotorDialog] Single lane apply: Lane %1 \u2192 %2")
                           .arg(m_lane)
                           .arg(allWritten ? QStringLiteral("OK") : QStringLiteral("FAILED")));
            if (allWritten) {
                setSettings(m_lane);
                message = QStringLiteral("Motor settings sent to Lane %1").arg(m_lane);
            } else {
                message = QStringLiteral("Motor settings FAILED for Lane %1").arg(m_lane);
                colour = kMotorRed;
            }
        }
        // Looked up before the signal, because the search starts from this dialog, which may be
        // gone afterwards. It is a QPointer since the messenger could go too, and the message and
        // colour are locals for the same reason.
        QPointer<shell::SnackBarMessenger> messenger = shell::SnackBarMessenger::of(this);
        m_applying = false;
        Q_EMIT closeRequested();
        if (messenger) {
            messenger->showSnackBar(message, colour, kMotorReportMs);
        }
    } catch (const std::exception& e) {
        // A slot of closeRequested can throw as well, after the dialog has been deleted.
        if (self) {
            report(QStringLiteral("Failed to apply: ") + errorText(e), kMotorRed, kMotorFailureMs);
        }
    }
    // Reached after success and after failure. If the dialog still exists, this replaces the
    // hourglass with the check and opens the button.
    if (self) {
        m_applying = false;
        refresh();
    }
}

// Sends the feed test in the same scope as apply() but leaves the fields and the lane manager
// untouched, and the dialog stays open. Without a controller it returns with no message.
void MotorDialog::sendPaperTest()
{
    if (!m_controller) {
        return;
    }
    TargetLinks& links = m_controller->links();
    const Json command = target::oneKeyCommand("TEST", 6);
    if (scope() == ApplyScope::all) {
        const int count = links.sendToLanes(command);
        report(QStringLiteral("Paper test sent to %1 target%2")
                   .arg(count)
                   .arg(count == 1 ? QString() : QStringLiteral("s")),
            kMotorOrange, kMotorReportMs);
    } else if (scope() == ApplyScope::selected) {
        const QList<int> lanes = ascending(selection());
        QList<int> failed;
        for (int lane : lanes) {
            if (!links.sendToLane(lane, command)) {
                failed << lane;
            }
        }
        // The cast is needed because Qt 6 list sizes are 64-bit. Three lanes with one failure give
        // 2, shown as "2/3".
        const int ok = int(lanes.size() - failed.size());
        if (failed.isEmpty()) {
            report(QStringLiteral("Paper test sent to %1 lanes").arg(ok), kMotorOrange, kMotorReportMs);
        } else {
            report(QStringLiteral("Paper test sent to %1/%2 lanes \u00B7 Failed: ").arg(ok).arg(lanes.size())
                    + laneList(failed, QStringLiteral("L"), QStringLiteral(", ")),
                kMotorRed, kMotorReportMs);
        }
    } else if (links.sendToLane(m_lane, command)) {
        report(QStringLiteral("Paper test sent to Lane %1").arg(m_lane), kMotorOrange, kMotorReportMs);
    } else {
        report(QStringLiteral("Paper test FAILED for Lane %1").arg(m_lane), kMotorRed, kMotorReportMs);
    }
}

} // namespace tarvex::range

#include "moc_motor_dialog.cpp"
