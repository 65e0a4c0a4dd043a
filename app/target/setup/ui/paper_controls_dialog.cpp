/*
 * Sets how far the paper advances for one of two drives and reports each choice through the
 * callbacks in Inputs. m_useBirch decides which stored number the slider, figure and presets work
 * on: m_stepTime for Birch, m_paperTime for Alder. A slider release, a preset click or a change of
 * drive stores the choice, redraws the controls and then hands a settings object and a log line to
 * the owner. The stored numbers, not the slider, are the truth: the slider position is derived
 * from them and may be rounded.
 */
#include "target/setup/ui/paper_controls_dialog.h"

#include "shell/ui/icon_kit.h"
#include "target/setup/hardware_commands.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvex::target
{

namespace
{

constexpr int kPaperTitleSign = 24;

// The Alder slider counts steps of this size, not milliseconds, so its range is 25 / 25 = 1 to
// 1000 / 25 = 40. Both limits must stay multiples of the step for those divisions to come out
// whole.
constexpr int kAlderStepMs = 25;
constexpr int kAlderMinMs = 25;
constexpr int kAlderMaxMs = 1000;
constexpr int kBirchMin = 1;
constexpr int kBirchMax = 200;
// The names and the two value tables share one index: preset 2 is Average, 250 ms on Alder and 30
// on Birch. A new preset needs an entry in all three.
const std::array<const char*, 4> kPaperPresetNames { "Less", "Standard", "Average", "Full" };
// Each time is a multiple of kAlderStepMs inside the slider's range, so the handle lands exactly
// on the preset: 175 ms is position 7.
constexpr std::array<int, 4> kAlderPresets { 100, 175, 250, 500 };
constexpr std::array<int, 4> kBirchPresets { 10, 15, 30, 50 };

const QString kPresetChosen = QStringLiteral("QPushButton { background: #2E7D32; color: white; }");
const QString kDriveChosen
    = QStringLiteral("QPushButton { background: #FF9800; color: black; border: 2px solid #E65100; }");

} // namespace

// Zero or negative numbers count as not set and become 250 ms, step 15 and count 1. The numbers
// are read from m_inputs because the argument has been moved from by then; this relies on m_inputs
// being declared before them in the class.
PaperControlsDialog::PaperControlsDialog(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_paperTime(m_inputs.paperTime > 0 ? m_inputs.paperTime : 250)
    , m_stepTime(m_inputs.stepTime > 0 ? m_inputs.stepTime : 15)
    , m_stepCount(m_inputs.stepCount > 0 ? m_inputs.stepCount : 1)
    , m_useBirch(m_inputs.useBirchPaper)
    , m_alder(new QPushButton(QStringLiteral("Alder\nDC Motor"), this))
    , m_birch(new QPushButton(QStringLiteral("Birch\nStepper"), this))
    , m_value(new QLabel(this))
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_test(new QPushButton(QStringLiteral("Test Paper"), this))
{
    setObjectName(QStringLiteral("paperControlsDialog"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    // The kit's painted sign before the title, in the title's ink: the range machine's fonts draw
    // the picture character in colour or as an empty box.
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    m_titleSign = new QLabel(this);
    auto* sign = m_titleSign;
    sign->setObjectName(QStringLiteral("paperControlsSign"));
    // Needs m_titleSign already set, since the painter writes straight into that label.
    paintTitleSign();
    sign->setFixedSize(kPaperTitleSign, kPaperTitleSign);
    heading->addWidget(sign);
    auto* title = new QLabel(QStringLiteral("Paper Controls"), this);
    title->setObjectName(QStringLiteral("paperControlsTitle"));
    title->setProperty("role", QStringLiteral("headlineSmall"));
    heading->addWidget(title, 1);
    layout->addLayout(heading);

    auto* drives = new QHBoxLayout;
    m_alder->setObjectName(QStringLiteral("paperDriveAlder"));
    m_birch->setObjectName(QStringLiteral("paperDriveBirch"));
    for (QPushButton* card : { m_alder, m_birch }) {
        // A checkable button flips its own state on a click, before the handler runs; showDrive
        // then sets both cards from m_useBirch, so exactly one stays checked.
        card->setCheckable(true);
        drives->addWidget(card);
    }
    connect(m_alder, &QPushButton::clicked, this, [this] { selectPaperDrive(false); });
    connect(m_birch, &QPushButton::clicked, this, [this] { selectPaperDrive(true); });
    layout->addLayout(drives);

    m_value->setObjectName(QStringLiteral("paperValue"));
    m_value->setAlignment(Qt::AlignCenter);
    // The application's style sheet gives every widget the body size, which a plain font would not
    // beat: the figure's size and weight are the label's own rule.
    m_value->setStyleSheet(QStringLiteral("font-size: 32px; font-weight: bold;"));
    layout->addWidget(m_value);

    m_slider->setObjectName(QStringLiteral("paperSlider"));
    layout->addWidget(m_slider);
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        // While the handle is held, the stored number and the figure follow it, but nothing is
        // sent. A drag through ten positions would otherwise write ten settings to the target.
        if (!m_slider->isSliderDown()) {
            return;
        }
        (m_useBirch ? m_stepTime : m_paperTime) = sliderValue(position);
        showValue();
    });
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        // The release sends the final value once. On Alder position 12 gives 12 * 25 = 300 ms; on
        // Birch the position is the step itself and goes out together with the unchanged step
        // count.
        const int value = sliderValue(m_slider->value());
        (m_useBirch ? m_stepTime : m_paperTime) = value;
        showValue();
        if (m_useBirch) {
            sendStepSettings(value, m_stepCount);
        } else {
            sendPaperTime(value);
        }
    });

    auto* presets = new QHBoxLayout;
    for (int i = 0; i < int(kPaperPresetNames.size()); ++i) {
        auto* preset = new QPushButton(this);
        preset->setObjectName(QStringLiteral("paperPreset") + QString::fromLatin1(kPaperPresetNames[i]));
        // The index is captured by value and the drive is looked up at the time of the click, so
        // the same four buttons serve both drives without being reconnected.
        connect(preset, &QPushButton::clicked, this,
            [this, i] { choosePreset(m_useBirch ? kBirchPresets[i] : kAlderPresets[i]); });
        presets->addWidget(preset);
        m_presets.append(preset);
    }
    layout->addLayout(presets);

    m_test->setObjectName(QStringLiteral("paperTestButton"));
    connect(m_test, &QPushButton::clicked, this, &PaperControlsDialog::runPaperTest);
    layout->addWidget(m_test);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("paperDone"));
    connect(done, &QPushButton::clicked, this, &PaperControlsDialog::doneClicked);
    layout->addWidget(done);

    // Without a link the slider, presets and test button are disabled, while the drive cards and
    // Done stay usable: a drive can still be chosen and reported.
    const bool connected = m_inputs.connected;
    m_slider->setEnabled(connected);
    for (QPushButton* preset : m_presets) {
        preset->setEnabled(connected);
    }
    m_test->setEnabled(connected);
    m_test->setStyleSheet(connected ? QStringLiteral("QPushButton { border: 1px solid #FF9800; }")
                                    : QStringLiteral("QPushButton { border: 1px solid grey; }"));
    // Comes last because it sets the slider's range and position and labels the buttons in
    // m_presets, which must all exist by now.
    showDrive();
}

int PaperControlsDialog::sliderValue(int position) const
{
    // Position 10 is 250 ms on Alder and step 10 on Birch.
    return m_useBirch ? position : position * kAlderStepMs;
}

int PaperControlsDialog::sliderPosition(int value) const
{
    if (m_useBirch) {
        return std::clamp(value, kBirchMin, kBirchMax);
    }
    // A stored time off the grid or out of range shows unchanged; the slider takes the nearest step.
    const int clamped = std::clamp(value, kAlderMinMs, kAlderMaxMs);
    // 260 ms is 10.4 steps and lands on position 10; 990 ms is 39.6 steps and lands on 40. The
    // result is a position for the handle and is not written back to the stored time.
    return int(std::lround(double(clamped) / kAlderStepMs));
}

void PaperControlsDialog::showDrive()
{
    m_alder->setChecked(!m_useBirch);
    m_birch->setChecked(m_useBirch);
    // The theme draws a checked button as any other: the chosen drive's card gets its own fill and edge.
    for (QPushButton* card : { m_alder, m_birch }) {
        card->setStyleSheet(card->isChecked() ? kDriveChosen : QString());
    }
    // Changing the range can move the handle by itself, as when Birch position 150 meets Alder's
    // top of 40. Blocked signals keep such a move from being taken for the user's choice.
    const QSignalBlocker blocker(m_slider);
    // The range is set before the value because the slider clamps a value to its current range:
    // Birch step 50 set under Alder's 1 to 40 would end at 40.
    if (m_useBirch) {
        m_slider->setRange(kBirchMin, kBirchMax);
    } else {
        m_slider->setRange(kAlderMinMs / kAlderStepMs, kAlderMaxMs / kAlderStepMs);
    }
    m_slider->setValue(sliderPosition(m_useBirch ? m_stepTime : m_paperTime));
    for (int i = 0; i < m_presets.size(); ++i) {
        const int value = m_useBirch ? kBirchPresets[i] : kAlderPresets[i];
        m_presets[i]->setText(QStringLiteral("%1\n%2 %3")
                                  .arg(QString::fromLatin1(kPaperPresetNames[i]))
                                  .arg(value)
                                  .arg(m_useBirch ? QStringLiteral("step") : QStringLiteral("ms")));
    }
    showValue();
}

void PaperControlsDialog::showValue()
{
    // Read from the stored number rather than from the slider, so an Alder time of 260 shows as
    // 260 ms although the handle stands at 250.
    const int value = m_useBirch ? m_stepTime : m_paperTime;
    const QString text
        = m_useBirch ? QStringLiteral("%1 step").arg(value) : QStringLiteral("%1 ms").arg(value);
    m_value->setText(text);
    m_slider->setToolTip(text);
    for (int i = 0; i < m_presets.size(); ++i) {
        // A preset lights up on an exact match: 250 ms marks Average, 260 ms marks none. The
        // values within a table differ, so two can't be lit together.
        const int preset = m_useBirch ? kBirchPresets[i] : kAlderPresets[i];
        m_presets[i]->setStyleSheet(preset == value ? kPresetChosen : QString());
        m_presets[i]->setProperty("chosen", preset == value);
    }
}

void PaperControlsDialog::choosePreset(int value)
{
    (m_useBirch ? m_stepTime : m_paperTime) = value;
    {
        // The inner block ends the signal blocking right after the move, so the slider reports the
        // user's drags again.
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(sliderPosition(value));
    }
    showValue();
    if (m_useBirch) {
        sendStepSettings(value, m_stepCount);
    } else {
        sendPaperTime(value);
    }
}

void PaperControlsDialog::selectPaperDrive(bool birch)
{
    // Clicking the chosen card has just unchecked it, so the cards are redrawn to check it again.
    // The owner is not called and nothing is sent, as the drive has not changed.
    if (birch == m_useBirch) {
        showDrive();
        return;
    }
    m_useBirch = birch;
    showDrive();
    // Reported before the link is checked, so the owner learns of the new drive even when there is
    // no target to write to.
    if (m_inputs.onPaperDriveChanged) {
        m_inputs.onPaperDriveChanged(birch);
    }
    if (!m_inputs.connected) {
        return;
    }
    // The new drive's stored number goes out at once, so the target does not wait for the next
    // slider or preset choice.
    if (birch) {
        sendStepSettings(m_stepTime, m_stepCount);
    } else {
        sendPaperTime(m_paperTime);
    }
}

void PaperControlsDialog::sendPaperTime(int ms)
{
    // Returning here skips the log line too, so the log shows no setting that was not handed over.
    // The time is sent as given; the stored time and the figure are left alone.
    if (!m_inputs.connected) {
        return;
    }
    if (m_inputs.onSendSettings) {
        m_inputs.onSendSettings(dcMotorPaperCommand(ms));
    }
    if (m_inputs.onLog) {
        m_inputs.onLog(QStringLiteral(">> PAPER_TIME:%1 (Alder)").arg(ms));
    }
}

void PaperControlsDialog::sendStepSettings(int step, int count)
{
    if (!m_inputs.connected) {
        return;
    }
    // Step and count travel in one object, which is why each caller passes m_stepCount even when
    // just the step was changed.
    if (m_inputs.onSendSettings) {
        m_inputs.onSendSettings(stepperPaperCommand(step, count));
    }
    if (m_inputs.onLog) {
        m_inputs.onLog(QStringLiteral(">> STEP_TIME:%1, STEP_COUNT:%2 (Birch)").arg(step).arg(count));
    }
}

void PaperControlsDialog::runPaperTest()
{
    // The same object goes out whichever drive is chosen, and the stored numbers stay as they are.
    if (m_inputs.onSendSettings) {
        m_inputs.onSendSettings(oneKeyCommand("TEST", 6));
    }
    if (m_inputs.onLog) {
        m_inputs.onLog(QStringLiteral(">> TEST:6 (paper feed test)"));
    }
}

void PaperControlsDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The sign is a finished pixmap in one colour, so unlike text it does not follow a new palette
    // and has to be painted again.
    if (event->type() == QEvent::PaletteChange) {
        paintTitleSign();
    }
}

void PaperControlsDialog::paintTitleSign()
{
    m_titleSign->setPixmap(
        shell::kitIcon(shell::KitIcon::page, palette().color(QPalette::WindowText), kPaperTitleSign)
            .pixmap(kPaperTitleSign, kPaperTitleSign));
}

} // namespace tarvex::target

#include "moc_paper_controls_dialog.cpp"
