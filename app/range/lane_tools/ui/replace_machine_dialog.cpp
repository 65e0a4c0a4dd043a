#include "range/lane_tools/ui/replace_machine_dialog.h"

#include "shell/ui/app_dialog.h"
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
    , m_title(swapLabel(
          QStringLiteral("replaceMachineTitle"), this, QStringLiteral("font-size: 17px; font-weight: bold;")))
    , m_pages(new QStackedWidget(this))
{
    // The title leads with a coloured sign; the swap text after it is escaped.
    m_title->setTextFormat(Qt::RichText);
    setObjectName(QStringLiteral("replaceMachineDialog"));
    setFixedWidth(420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(m_title);
    layout->addWidget(m_pages);

    // Select a target.
    auto* select = new QWidget(m_pages);
    auto* selectColumn = new QVBoxLayout(select);
    selectColumn->setContentsMargins(0, 0, 0, 0);
    auto* card = new QWidget(select);
    card->setObjectName(QStringLiteral("replaceCurrentCard"));
    auto* cardColumn = new QVBoxLayout(card);
    m_current = swapLabel(QStringLiteral("replaceCurrentTarget"), card);
    m_shots = swapLabel(QStringLiteral("replaceShotCount"), card);
    m_shooter = swapLabel(QStringLiteral("replaceShooter"), card);
    cardColumn->addWidget(m_current);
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
    m_rescan = swapButton(QStringLiteral("\u21bb Rescan"), QStringLiteral("replaceRescan"), select);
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
    m_swapButton = swapButton(QStringLiteral("\u21c4 SWAP MACHINE"), QStringLiteral("replaceSwap"), select);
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
    QLabel* check = swapLabel(QStringLiteral("replaceCompleteIcon"), complete,
        QStringLiteral("font-size: 48px; color: ") + kSwapGreen + QLatin1Char(';'));
    check->setText(QStringLiteral("\u2714"));
    check->setAlignment(Qt::AlignCenter);
    QLabel* success
        = swapLabel(QStringLiteral("replaceSuccess"), complete, QStringLiteral("font-weight: bold;"));
    success->setText(QStringLiteral("Machine replaced successfully!"));
    m_completeText = swapLabel(QStringLiteral("replaceCompleteText"), complete);
    QPushButton* done = swapButton(QStringLiteral("DONE"), QStringLiteral("replaceDone"), complete);
    completeColumn->addWidget(check);
    completeColumn->addWidget(success);
    completeColumn->addWidget(m_completeText);
    completeColumn->addWidget(done, 0, Qt::AlignRight);
    m_pages->addWidget(complete);

    // Failed.
    auto* failed = new QWidget(m_pages);
    auto* failedColumn = new QVBoxLayout(failed);
    QLabel* cross = swapLabel(QStringLiteral("replaceFailedIcon"), failed,
        QStringLiteral("font-size: 48px; color: ") + kSwapRed + QLatin1Char(';'));
    cross->setText(QStringLiteral("\u2716"));
    cross->setAlignment(Qt::AlignCenter);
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
    failedColumn->addWidget(cross);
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
        button->setText(
            QStringLiteral("\u25a6  ") + target::laneLabelForIp(device.ip) + QLatin1Char('\n') + device.ip);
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
    const QString icon = step == SwapStep::failed
        ? QStringLiteral("<span style='color:%1'>\u2716</span> ").arg(kSwapRed)
        : step == SwapStep::complete
        ? QStringLiteral("<span style='color:%1'>\u2714</span> ").arg(kSwapGreen)
        : QStringLiteral("<span style='color:%1'>\u21c4</span> ").arg(kSwapOrange);
    m_title->setText(icon + m_swap.titleText().toHtmlEscaped());
    switch (step) {
    case SwapStep::selectTarget: {
        m_pages->setCurrentIndex(0);
        const bool connected = m_swap.laneConnected();
        m_current->setText((connected ? QStringLiteral("\U0001F4F6 ") : QStringLiteral("\u2298 "))
            + m_swap.currentTargetText());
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
