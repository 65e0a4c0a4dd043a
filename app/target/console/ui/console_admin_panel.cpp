#include "target/console/ui/console_admin_panel.h"

#include "shell/ui/snack_bar_messenger.h"
#include "target/console/maintenance_texts.h"
#include "target/console/ui/console_widgets.h"
#include "target/console/ui/target_console.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::target::console
{

namespace
{

QLabel* fieldError(QWidget* parent)
{
    auto* error = new QLabel(QStringLiteral("Enter a number"), parent);
    error->setStyleSheet(QStringLiteral("color: #F85149;"));
    error->hide();
    return error;
}

} // namespace

ConsoleAdminPanel::ConsoleAdminPanel(TargetConsole& console, QWidget* parent)
    : QWidget(parent)
    , m_console(console)
{
    setObjectName(QStringLiteral("consoleAdminPanel"));
    setAutoFillBackground(true);
    const TargetConsole::Inputs& inputs = console.inputs();
    auto* outer = new QVBoxLayout(this);
    QPushButton* close = nullptr;
    outer->addLayout(panelTitleRow(QStringLiteral("Admin Panel"), this, QStringLiteral("adminPanelClose"), &close));
    connect(close, &QPushButton::clicked, this, &ConsoleAdminPanel::closeRequested);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    auto* layout = new QVBoxLayout(body);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    const auto commandButton = [this, body](const QString& name, const QString& text, const QString& command) {
        auto* button = new QPushButton(text, body);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, [this, command] {
            if (m_console.inputs().sendRaw) {
                m_console.inputs().sendRaw(command);
            }
            Q_EMIT closeRequested();
        });
        return button;
    };
    layout->addWidget(sectionHeading(QStringLiteral("System Diagnostics"), body));
    layout->addWidget(commandButton(QStringLiteral("adminRunDiagnostics"), QStringLiteral("Run Full Diagnostics"), QStringLiteral(R"({"TEST":1})")));
    layout->addWidget(commandButton(QStringLiteral("adminSensorTest"), QStringLiteral("Sensor Test"), QStringLiteral(R"({"TEST":1})")));
    layout->addWidget(commandButton(QStringLiteral("adminPaperTest"), QStringLiteral("Paper Test"), QStringLiteral(R"({"TEST":6})")));
    layout->addWidget(commandButton(QStringLiteral("adminPanelLedTest"), QStringLiteral("LED Test"), QStringLiteral(R"({"TEST":14})")));
    layout->addWidget(sectionHeading(QStringLiteral("Advanced Configuration"), body));
    layout->addWidget(commandButton(QStringLiteral("adminResetSettings"), QStringLiteral("Reset Settings"), QStringLiteral(R"({"RESET":1})")));
    layout->addWidget(commandButton(QStringLiteral("adminPanelFactoryReset"), QStringLiteral("Factory Reset"), QStringLiteral(R"({"FACTORY_RESET":1})")));
    auto* calibrate = new QPushButton(QStringLiteral("Calibrate Target"), body);
    calibrate->setObjectName(QStringLiteral("adminCalibrateTarget"));
    calibrate->setEnabled(inputs.isConnected && inputs.hasEventType);
    layout->addWidget(calibrate);
    layout->addWidget(commandButton(QStringLiteral("adminBackupSettings"), QStringLiteral("Backup Settings"), QStringLiteral(R"({"NONVOL_BACKUP":0})")));
    layout->addWidget(commandButton(QStringLiteral("adminRestoreSettings"), QStringLiteral("Restore Settings"), QStringLiteral(R"({"NONVOL_RESTORE":0})")));

    layout->addWidget(sectionHeading(QStringLiteral("Calibration Settings"), body));
    auto* angleRow = new QHBoxLayout;
    auto* angle = new QLineEdit(m_console.adminState().angle, body);
    angle->setObjectName(QStringLiteral("adminAngleField"));
    angle->setPlaceholderText(QStringLiteral("Sensor Angle (degrees)"));
    auto* angleError = fieldError(body);
    angleError->setObjectName(QStringLiteral("adminAngleError"));
    auto* setAngle = new QPushButton(QStringLiteral("Set Angle"), body);
    setAngle->setObjectName(QStringLiteral("adminSetAngle"));
    angleRow->addWidget(angle, 1);
    angleRow->addWidget(setAngle);
    layout->addLayout(angleRow);
    layout->addWidget(angleError);
    connect(angle, &QLineEdit::textChanged, this, [this](const QString& text) { m_console.adminState().angle = text; });
    connect(setAngle, &QPushButton::clicked, this,
        [this, angle, angleError] { sendNumber(QStringLiteral("ANGLE"), angle, angleError, true); });

    layout->addWidget(sectionHeading(QStringLiteral("XY Axis Calibration"), body));
    auto* grid = new QGridLayout;
    int row = 0;
    for (const char* key : { "NORTH_X", "NORTH_Y", "SOUTH_X", "SOUTH_Y", "EAST_X", "EAST_Y", "WEST_X", "WEST_Y" }) {
        const QString name = QString::fromLatin1(key);
        auto* field = new QLineEdit(m_console.adminState().calibrationValues.value(name), body);
        field->setObjectName(QStringLiteral("adminCal_") + name);
        auto* send = consoleSendButton(body);
        send->setObjectName(QStringLiteral("adminCalSend_") + name);
        auto* error = fieldError(body);
        grid->addWidget(new QLabel(name, body), row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(send, row, 2);
        grid->addWidget(error, row, 3);
        connect(field, &QLineEdit::textChanged, this,
            [this, name](const QString& text) { m_console.adminState().calibrationValues.insert(name, text); });
        connect(send, &QPushButton::clicked, this, [this, name, field, error] { sendNumber(name, field, error, false); });
        ++row;
    }
    layout->addLayout(grid);

    layout->addWidget(sectionHeading(QStringLiteral("Target Name Configuration"), body));
    layout->addWidget(new QLabel(QStringLiteral("Select a name for this target:"), body));
    auto* names = new QComboBox(body);
    names->setObjectName(QStringLiteral("adminTargetName"));
    for (int id = 0; id < kTargetNameCount; ++id) {
        names->addItem(QStringLiteral("%1 - %2").arg(id).arg(id == 0 ? QStringLiteral("TARVEX (Default)") : targetNameForId(id)));
    }
    names->setCurrentIndex(m_console.adminState().nameId);
    layout->addWidget(names);
    auto* setName = new QPushButton(QStringLiteral("Set Target Name"), body);
    setName->setObjectName(QStringLiteral("adminPanelSetName"));
    setName->setEnabled(inputs.isConnected);
    layout->addWidget(setName);
    layout->addWidget(new QLabel(QStringLiteral("Note: This setting will persist in the target device memory."), body));
    layout->addWidget(new QLabel(QStringLiteral("\u2022 ID 0: TARVEX (Default)"), body));
    layout->addWidget(new QLabel(QStringLiteral("\u2022 ID 1-30: LANE01 through LANE30"), body));
    layout->addStretch();
    connect(names, &QComboBox::currentIndexChanged, this, [this](int id) { m_console.adminState().nameId = id; });
    connect(setName, &QPushButton::clicked, this, [this] {
        if (!m_console.inputs().isConnected) {
            showSnack(QStringLiteral("Not connected to target"), true);
            return;
        }
        const int id = m_console.adminState().nameId;
        if (m_console.inputs().sendJsonCommand) {
            m_console.inputs().sendJsonCommand(Json { { "NAME_ID", id } });
        }
        showSnack(QStringLiteral("Target name changed to ") + targetNameForId(id), false);
    });
    connect(calibrate, &QPushButton::clicked, this, [this] {
        Q_EMIT closeRequested();
        if (!m_console.inputs().practiceMode) {
            showSnack(QStringLiteral("Calibration is only available in Practice mode"), true);
            return;
        }
        if (m_console.inputs().openCalibration) {
            m_console.inputs().openCalibration();
        }
    });
}

void ConsoleAdminPanel::sendNumber(const QString& key, QLineEdit* field, QLabel* error, bool clearAfter)
{
    if (field->text().isEmpty()) {
        error->hide();
        return;
    }
    const std::optional<double> value = parseCommandNumber(field->text());
    if (!value) {
        error->show();
        return;
    }
    error->hide();
    if (m_console.inputs().sendRaw) {
        m_console.inputs().sendRaw(jsonText(numberCommand(key, *value)));
    }
    if (clearAfter) {
        field->clear();
    }
}

void ConsoleAdminPanel::showSnack(const QString& text, bool error)
{
    // The console outlives the panel, which closes on some paths before its message shows.
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(&m_console)) {
        messenger->showSnackBar(text, error ? QColor(0xF8, 0x51, 0x49) : QColor(0x2E, 0x7D, 0x32), 4000);
    }
}

} // namespace tarvex::target::console

#include "moc_console_admin_panel.cpp"
