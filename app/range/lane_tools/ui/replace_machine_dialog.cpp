#include "range/lane_tools/ui/replace_machine_dialog.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"
#include "target/discovered_device.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

const QString kSwapOrange = QStringLiteral("#F0883E");
const QString kSwapRed = QStringLiteral("#F85149");
const QString kSwapGreen = QStringLiteral("#3FB950");

QLabel* swapLabel(const QString& name, QWidget* parent, const QString& style = {})
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    if (!style.isEmpty()) {
        label->setStyleSheet(style);
    }
    return label;
}

QPushButton* swapButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// The kit's sign as a picture of its own, in its colour: the check, cross, swap and signal
// characters came out as colour pictures or in the font's own shapes.
QLabel* swapSign(const QString& name, QWidget* parent)
{
    auto* sign = new QLabel(parent);
    sign->setObjectName(name);
    return sign;
}

void showSwapSign(QLabel* sign, shell::KitIcon icon, const QString& colour, int size)
{
    sign->setPixmap(shell::kitIcon(icon, QColor(colour), size).pixmap(size, size));
    sign->setFixedSize(size, size);
}

// A filled button of the dialog (its gold face) draws its sign in the ink its words take there.
QIcon swapButtonSign(shell::KitIcon icon)
{
    return shell::kitIcon(icon, shell::readableTextOn(shell::appDialogColours::primary), 18);
}

// A target row: light on the dialog while not chosen, in the gold face's ink once chosen.
QIcon swapRowSign(shell::KitIcon icon, int size)
{
    QIcon sign = shell::kitIcon(icon, shell::appDialogColours::onSurface, size);
    sign.addPixmap(shell::kitIcon(icon, shell::readableTextOn(shell::appDialogColours::primary), size)
                       .pixmap(size, size),
        QIcon::Normal, QIcon::On);
    return sign;
}

QString warningText()
{
    return QStringLiteral("Do not disconnect or power off the target.");
}

} // namespace

ReplaceMachineDialog::ReplaceMachineDialog(
    HardwareSwapInputs inputs, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_swap(std::move(inputs))
    , m_overlay(overlay)
    , m_titleSign(swapSign(QStringLiteral("replaceMachineSign"), this))
    , m_title(swapLabel(
          QStringLiteral("replaceMachineTitle"), this, QStringLiteral("font-size: 17px; font-weight: bold;")))
    , m_pages(new QStackedWidget(this))
{
    // A lane name is shown as it is, never read as markup.
    m_title->setTextFormat(Qt::PlainText);
    setObjectName(QStringLiteral("replaceMachineDialog"));
    setFixedWidth(420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(m_titleSign);
    titleRow->addWidget(m_title, 1);
    layout->addLayout(titleRow);
    layout->addWidget(m_pages);

    // Select a target.
    auto* select = new QWidget(m_pages);
    auto* selectColumn = new QVBoxLayout(select);
    selectColumn->setContentsMargins(0, 0, 0, 0);
    auto* card = new QWidget(select);
    card->setObjectName(QStringLiteral("replaceCurrentCard"));
    auto* cardColumn = new QVBoxLayout(card);
    m_currentSign = swapSign(QStringLiteral("replaceCurrentSign"), card);
    m_current = swapLabel(QStringLiteral("replaceCurrentTarget"), card);
    m_current->setTextFormat(Qt::PlainText);
    m_shots = swapLabel(QStringLiteral("replaceShotCount"), card);
    m_shooter = swapLabel(QStringLiteral("replaceShooter"), card);
    auto* currentRow = new QHBoxLayout;
    currentRow->setSpacing(6);
    currentRow->addWidget(m_currentSign);
    currentRow->addWidget(m_current, 1);
    cardColumn->addLayout(currentRow);
    cardColumn->addWidget(m_shots);
    cardColumn->addWidget(m_shooter);
    selectColumn->addWidget(card);
    auto* heading = new QHBoxLayout;
    auto* headingText = new QLabel(QStringLiteral("Select New Target"), select);
    headingText->setStyleSheet(QStringLiteral("font-weight: bold;"));
    heading->addWidget(headingText, 1);
    m_scanning = new QProgressBar(select);
    m_scanning->setObjectName(QStringLiteral("replaceScanning"));
    m_scanning->setRange(0, 0);
    m_scanning->setFixedWidth(60);
    m_scanning->setTextVisible(false);
    heading->addWidget(m_scanning);
    m_rescan = swapButton(QStringLiteral("Rescan"), QStringLiteral("replaceRescan"), select);
    m_rescan->setIcon(swapButtonSign(shell::KitIcon::refresh));
    heading->addWidget(m_rescan);
    selectColumn->addLayout(heading);
    auto* scroll = new QScrollArea(select);
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(220);
    m_targetList = new QWidget(scroll);
    m_targetList->setObjectName(QStringLiteral("replaceTargetList"));
    m_targetColumn = new QVBoxLayout(m_targetList);
    m_targetColumn->setContentsMargins(0, 0, 0, 0);
    m_noTargets = swapLabel(QStringLiteral("replaceNoTargets"), m_targetList);
    m_noTargets->setText(QStringLiteral(
        "No available targets found.\nMake sure the new Target is powered on and connected to the network."));
    m_targetColumn->addWidget(m_noTargets);
    m_targetColumn->addStretch(1);
    scroll->setWidget(m_targetList);
    selectColumn->addWidget(scroll);
    auto* selectButtons = new QHBoxLayout;
    selectButtons->addStretch(1);
    QPushButton* cancel = swapButton(QStringLiteral("CANCEL"), QStringLiteral("replaceCancel"), select);
    m_swapButton = swapButton(QStringLiteral("SWAP MACHINE"), QStringLiteral("replaceSwap"), select);
    m_swapButton->setIcon(swapButtonSign(shell::KitIcon::compareArrows));
    selectButtons->addWidget(cancel);
    selectButtons->addWidget(m_swapButton);
    selectColumn->addLayout(selectButtons);
    m_pages->addWidget(select);

    // Connecting and restoring.
    auto* progress = new QWidget(m_pages);
    auto* progressColumn = new QVBoxLayout(progress);
    m_progress = new QProgressBar(progress);
    m_progress->setObjectName(QStringLiteral("replaceProgress"));
    m_progress->setTextVisible(false);
    m_progressText = swapLabel(QStringLiteral("replaceProgressText"), progress);
    QLabel* warning = swapLabel(
        QStringLiteral("replaceWarning"), progress, QStringLiteral("color: ") + kSwapRed + QLatin1Char(';'));
    warning->setText(warningText());
    progressColumn->addWidget(m_progress);
    progressColumn->addWidget(m_progressText);
    progressColumn->addWidget(warning);
    m_pages->addWidget(progress);

    // Complete.
    auto* complete = new QWidget(m_pages);
    auto* completeColumn = new QVBoxLayout(complete);
    QLabel* check = swapSign(QStringLiteral("replaceCompleteIcon"), complete);
    showSwapSign(check, shell::KitIcon::checkCircle, kSwapGreen, 56);
    QLabel* success
        = swapLabel(QStringLiteral("replaceSuccess"), complete, QStringLiteral("font-weight: bold;"));
    success->setText(QStringLiteral("Machine replaced successfully!"));
    m_completeText = swapLabel(QStringLiteral("replaceCompleteText"), complete);
    QPushButton* done = swapButton(QStringLiteral("DONE"), QStringLiteral("replaceDone"), complete);
    completeColumn->addWidget(check, 0, Qt::AlignHCenter);
    completeColumn->addWidget(success);
    completeColumn->addWidget(m_completeText);
    completeColumn->addWidget(done, 0, Qt::AlignRight);
    m_pages->addWidget(complete);

    // Failed.
    auto* failed = new QWidget(m_pages);
    auto* failedColumn = new QVBoxLayout(failed);
    QLabel* cross = swapSign(QStringLiteral("replaceFailedIcon"), failed);
    showSwapSign(cross, shell::KitIcon::error, kSwapRed, 56);
    m_failedText = swapLabel(QStringLiteral("replaceFailedText"), failed);
    QLabel* safe = swapLabel(QStringLiteral("replaceSafeText"), failed);
    safe->setText(QStringLiteral("Your shots are safe in the app. You can try again."));
    auto* failedButtons = new QHBoxLayout;
    failedButtons->addStretch(1);
    QPushButton* close = swapButton(QStringLiteral("CLOSE"), QStringLiteral("replaceClose"), failed);
    QPushButton* again = swapButton(QStringLiteral("TRY AGAIN"), QStringLiteral("replaceTryAgain"), failed);
    // An orange face with ink that reads on it: orange words on the dialog's gold button did not.
    again->setStyleSheet(shell::filledButtonStyle(QColor(kSwapOrange)));
    failedButtons->addWidget(close);
    failedButtons->addWidget(again);
    failedColumn->addWidget(cross, 0, Qt::AlignHCenter);
    failedColumn->addWidget(m_failedText);
    failedColumn->addWidget(safe);
    failedColumn->addLayout(failedButtons);
    m_pages->addWidget(failed);

    connect(cancel, &QPushButton::clicked, this, [this] { finish(false); });
    connect(close, &QPushButton::clicked, this, [this] { finish(false); });
    connect(done, &QPushButton::clicked, this, [this] { finish(true); });
    connect(again, &QPushButton::clicked, this, [this] { m_swap.tryAgain(); });
    connect(m_rescan, &QPushButton::clicked, this, [this] { m_swap.rescan(); });
    connect(m_swapButton, &QPushButton::clicked, this, [this] { m_swap.swapMachine(); });
    connect(&m_swap, &HardwareSwap::changed, this, &ReplaceMachineDialog::redraw);
    m_swap.open();
    redraw();
}

shell::ModalOverlay* ReplaceMachineDialog::open(QWidget* context, HardwareSwapInputs inputs)
{
    return shell::openAppDialog(
        context, [inputs](shell::ModalOverlay* where) { return new ReplaceMachineDialog(inputs, where); },
        false);
}

QCoro::Task<bool> ReplaceMachineDialog::ask(QWidget* context, HardwareSwapInputs inputs)
{
    shell::ModalOverlay* overlay = open(context, std::move(inputs));
    if (overlay == nullptr) {
        co_return false;
    }
    const std::optional<QVariant> value = co_await overlay->result();
    co_return value && value->toBool();
}

void ReplaceMachineDialog::finish(bool done)
{
    if (m_overlay) {
        m_overlay->close(done);
    }
}

void ReplaceMachineDialog::rebuildTargets()
{
    const QList<QPushButton*> old = m_targetList->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    for (QPushButton* button : old) {
        // A target's own click may be what redraws the list.
        button->hide();
        button->deleteLater();
    }
    const QList<target::DiscoveredDevice> targets = m_swap.availableTargets();
    m_noTargets->setVisible(targets.isEmpty());
    const std::optional<target::DiscoveredDevice>& selected = m_swap.selectedDevice();
    int row = 0;
    for (const target::DiscoveredDevice& device : targets) {
        const bool chosen = selected && selected->key() == device.key();
        auto* button = new QPushButton(m_targetList);
        button->setObjectName(QStringLiteral("replaceTarget_") + device.key());
        button->setText(target::laneLabelForIp(device.ip) + QLatin1Char('\n') + device.ip);
        button->setIcon(swapRowSign(shell::KitIcon::circuitBoard, 22));
        button->setIconSize(QSize(22, 22));
        button->setCheckable(true);
        button->setChecked(chosen);
        QFont font = button->font();
        font.setBold(chosen);
        button->setFont(font);
        connect(button, &QPushButton::clicked, this, [this, device] { m_swap.select(device); });
        m_targetColumn->insertWidget(row++, button);
    }
}

void ReplaceMachineDialog::redraw()
{
    const SwapStep step = m_swap.step();
    if (step == SwapStep::failed) {
        showSwapSign(m_titleSign, shell::KitIcon::error, kSwapRed, 22);
    } else if (step == SwapStep::complete) {
        showSwapSign(m_titleSign, shell::KitIcon::checkCircle, kSwapGreen, 22);
    } else {
        showSwapSign(m_titleSign, shell::KitIcon::compareArrows, kSwapOrange, 22);
    }
    m_title->setText(m_swap.titleText());
    switch (step) {
    case SwapStep::selectTarget: {
        m_pages->setCurrentIndex(0);
        const bool connected = m_swap.laneConnected();
        showSwapSign(m_currentSign, connected ? shell::KitIcon::wifi : shell::KitIcon::wifiOff,
            connected ? shell::appDialogColours::onSurface.name() : kSwapRed, 18);
        m_current->setText(m_swap.currentTargetText());
        m_current->setStyleSheet(
            connected ? QString() : QStringLiteral("color: ") + kSwapRed + QLatin1Char(';'));
        m_shots->setText(m_swap.shotsText());
        const std::optional<QString> shooter = m_swap.shooterText();
        m_shooter->setVisible(shooter.has_value());
        m_shooter->setText(shooter.value_or(QString()));
        const bool scanning = m_swap.isScanning();
        m_scanning->setVisible(scanning);
        m_rescan->setVisible(!scanning);
        rebuildTargets();
        m_swapButton->setEnabled(m_swap.selectedDevice().has_value());
        break;
    }
    case SwapStep::connecting:
        m_pages->setCurrentIndex(1);
        m_progress->setRange(0, 0);
        m_progressText->setText(QStringLiteral("Connecting to new target..."));
        break;
    case SwapStep::restoring:
        m_pages->setCurrentIndex(1);
        if (m_swap.restoreTotal() == 0) {
            m_progress->setRange(0, 0);
        } else {
            m_progress->setRange(0, m_swap.restoreTotal());
            m_progress->setValue(m_swap.restoredCount());
        }
        m_progressText->setText(m_swap.restoringText());
        break;
    case SwapStep::complete:
        m_pages->setCurrentIndex(2);
        m_completeText->setText(m_swap.completeText());
        break;
    case SwapStep::failed:
        m_pages->setCurrentIndex(3);
        m_failedText->setText(m_swap.failedText());
        break;
    }
}

} // namespace tarvex::range

#include "moc_replace_machine_dialog.cpp"
