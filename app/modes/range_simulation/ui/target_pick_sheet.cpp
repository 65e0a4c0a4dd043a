#include "modes/range_simulation/ui/target_pick_sheet.h"

#include "shell/ui/dark_theme.h"
#include "shell/ui/modal_overlay.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace tarvex::simulation
{

TargetPickSheet::TargetPickSheet(const QList<target::DiscoveredDevice>& targets,
    const QStringList& takenAddresses, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("targetPickSheet"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("PICK A TARGET"), this);
    heading->setStyleSheet(QStringLiteral("font-weight: bold; letter-spacing: 2px;"));
    layout->addWidget(heading);
    if (targets.isEmpty()) {
        auto* none
            = new QLabel(QStringLiteral("No targets available yet. They appear here automatically — or close "
                                        "this sheet and tap \"Scan Targets\"."),
                this);
        none->setObjectName(QStringLiteral("targetPickNone"));
        none->setWordWrap(true);
        layout->addWidget(none);
        layout->addStretch(1);
        return;
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    for (qsizetype index = 0; index < targets.size(); ++index) {
        const target::DiscoveredDevice& device = targets.at(index);
        const bool taken = takenAddresses.contains(device.ip);
        auto* row = new QPushButton(list);
        row->setObjectName(QStringLiteral("targetPick_") + device.key());
        auto* rowLayout = new QVBoxLayout(row);
        auto* name = new QLabel(device.name.value_or(target::laneLabelForIp(device.ip)), row);
        auto* line
            = new QLabel(taken ? QStringLiteral("Already assigned to another real lane.") : device.ip, row);
        line->setObjectName(QStringLiteral("targetPickLine_") + device.key());
        for (QLabel* label : { name, line }) {
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            rowLayout->addWidget(label);
        }
        // The row's two lines are labels, which the theme colours as text on the sheet: on the
        // row's button face they take the button's own text colour, and a taken row's note stays
        // readable on its grey face.
        // The colour is named, not taken from the palette: a label is styled before the sheet's
        // light palette reaches it, and would take the application's own button text.
        row->setStyleSheet(QStringLiteral("QLabel { color: %1; } QLabel:disabled { color: #4a4f55; }")
                               .arg(shell::appLightScheme().onPrimary.name()));
        row->setMinimumHeight(56);
        row->setEnabled(!taken);
        const int at = static_cast<int>(index);
        connect(row, &QPushButton::clicked, this, [overlay, at] {
            if (overlay != nullptr) {
                overlay->close(QVariant(at));
            }
        });
        rows->addWidget(row);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
}

} // namespace tarvex::simulation

#include "moc_target_pick_sheet.cpp"
