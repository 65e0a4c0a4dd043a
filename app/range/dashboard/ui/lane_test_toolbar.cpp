/*
 * Offers four hardware tests as icon buttons over the lanes that the current test runner covers.
 * The constructor makes the buttons from one table, then connects them by object name, and refresh
 * greys them out or colours them whenever the lane manager reports a change. A press asks m_runner
 * for a runner and either starts a test on it, with view supplying the way to show notices and ask
 * for confirmation, or opens a dialog with the runner's controller and targets.
 */
#include "range/dashboard/ui/lane_test_toolbar.h"
#include "range/setup/ui/lane_hardware_dialogs.h"

#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/target_action_dialogs.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>

namespace tarvex::range
{

namespace
{

const QColor kTestOrange { 0xFF, 0x98, 0x00 };
const QColor kTestBlue { 0x58, 0xA6, 0xFF };
const QColor kTestGrey { 0x6E, 0x76, 0x81 };

// One row of the button table. The colour is the one for the enabled state; refresh replaces it
// with grey while the toolbar is disabled.
struct LaneTestTool {
    const char* objectName;
    const char* label;
    shell::KitIcon sign;
    QColor colour;
};

} // namespace

// runner must be callable from the start: refresh calls it at the end of this constructor and
// again on every lane change, not just on a press.
LaneTestToolbar::LaneTestToolbar(
    LaneManager& lanes, std::function<TargetTestRunner()> runner, QWidget* parent)
    : QWidget(parent)
    , m_runner(std::move(runner))
{
    setObjectName(QStringLiteral("laneTestToolbar"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // In a narrow window the row of buttons scrolls sideways instead of being squeezed.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* row = new QWidget(scroll);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The kit's painted signs, the same as the target controls bar's for the same tests: the range
    // machine's fonts draw the picture characters in colour or as empty boxes.
    const QList<LaneTestTool> tools { { "testLedButton", "Test LED", shell::KitIcon::lightbulb, kTestOrange },
        { "testPaperButton", "Test Paper", shell::KitIcon::page, kTestOrange },
        { "brightnessButton", "Brightness", shell::KitIcon::stars, kTestBlue },
        { "motorSettingsButton", "Motor Settings", shell::KitIcon::tools, kTestOrange } };
    for (const LaneTestTool& tool : tools) {
        auto* button = new QToolButton(row);
        button->setObjectName(QString::fromLatin1(tool.objectName));
        // The sign and the colour are kept on the button as properties, since refresh paints the
        // icon again each time and has no access to this table.
        button->setProperty("kitSign", static_cast<int>(tool.sign));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(QString::fromUtf8(tool.label));
        button->setProperty("toolColour", tool.colour);
        button->setFixedSize(44, 44);
        layout->addWidget(button);
        m_buttons.append(button);
    }
    layout->addStretch(1);
    scroll->setWidget(row);
    outer->addWidget(scroll);
    // The names asked for here must match the table above. For a name that is not in it button
    // returns null, the connection fails with a warning and the press does nothing.
    connect(button(QStringLiteral("testLedButton")), &QToolButton::clicked, this, [this] {
        if (m_enabled) {
            m_runner().ledTest(view());
        }
    });
    connect(button(QStringLiteral("testPaperButton")), &QToolButton::clicked, this, [this] {
        if (m_enabled) {
            m_runner().paperTest(view());
        }
    });
    connect(button(QStringLiteral("brightnessButton")), &QToolButton::clicked, this, [this] {
        // The controller is checked and then used, so both must come from the same runner; a
        // second call of m_runner could give another one.
        const TargetTestRunner runner = m_runner();
        if (m_enabled && runner.controller()) {
            openLaneBrightness(this, *runner.controller(), runner.targets());
        }
    });
    connect(button(QStringLiteral("motorSettingsButton")), &QToolButton::clicked, this, [this] {
        const TargetTestRunner runner = m_runner();
        if (m_enabled && runner.controller()) {
            openLaneMotorSettings(this, *runner.controller(), runner.targets());
        }
    });
    connect(&lanes, &LaneManager::changed, this, &LaneTestToolbar::refresh);
    refresh();
}

// Finds a button by its object name, or gives null when there is none of that name.
QToolButton* LaneTestToolbar::button(const QString& objectName) const
{
    for (QToolButton* one : m_buttons) {
        if (one->objectName() == objectName) {
            return one;
        }
    }
    return nullptr;
}

void LaneTestToolbar::refresh()
{
    // A runner without targets disables the whole toolbar. The press handlers test the same flag.
    m_enabled = !m_runner().targets().isEmpty();
    for (QToolButton* one : std::as_const(m_buttons)) {
        const QColor colour = m_enabled ? one->property("toolColour").value<QColor>() : kTestGrey;
        one->setEnabled(m_enabled);
        one->setIcon(
            shell::kitIcon(static_cast<shell::KitIcon>(one->property("kitSign").toInt()), colour, 24));
        // The background is the button's own colour at an alpha of 40 out of 255: the orange gives
        // rgba(255, 152, 0, 40) behind an icon in full orange.
        one->setStyleSheet(
            QStringLiteral("QToolButton { color: %1; background: rgba(%2, %3, %4, 40); border-radius: 8px; }")
                .arg(colour.name())
                .arg(colour.red())
                .arg(colour.green())
                .arg(colour.blue()));
    }
}

// Makes the callbacks through which a test reaches the screen. They hold the toolbar by QPointer,
// because a test can still be running after the toolbar is deleted.
TestRunnerView LaneTestToolbar::view()
{
    QPointer<LaneTestToolbar> self(this);
    TestRunnerView view;
    view.screen = this;
    view.notice = [self](const QString& text, NoticeTone tone, int durationMs) {
        if (self) {
            if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(self)) {
                messenger->showSnackBar(text, noticeToneColour(tone), durationMs);
            }
        }
    };
    view.confirmLive = [self](LiveSessionPrompt prompt) -> QCoro::Task<bool> {
        // With the toolbar gone nobody can be asked, and the answer is no. self is read before the
        // wait and not after it.
        if (!self) {
            co_return false;
        }
        co_return co_await showLiveSessionDialog(self, std::move(prompt));
    };
    return view;
}

} // namespace tarvex::range

#include "moc_lane_test_toolbar.cpp"
