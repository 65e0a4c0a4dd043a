#include "modes/range_simulation/ui/target_pick_sheet.h"

#include "modes/range_simulation/ui/sim_setup_steps.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/pop_with_item.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace tarvex::simulation
{

TargetPickSheet::TargetPickSheet(
    const QList<target::DiscoveredDevice>& targets, const QStringList& takenAddresses, QWidget* parent)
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
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
        // readable on its dimmed face.
        // The colours are named: the theme's button text is the dark ink of its orange buttons.
        const QString labels = QStringLiteral("QLabel { color: %1; } QLabel:disabled { color: %2; }")
                                   .arg(shell::palette::text.name(), shell::palette::textMuted.name());
        // A list row on the sheet's dark face, not the application's orange action button.
        row->setMinimumHeight(56);
        styleSetupRow(row, QColor(0x30, 0x36, 0x3d));
        row->setStyleSheet(row->styleSheet() + labels);
        row->setEnabled(!taken);
        const int at = static_cast<int>(index);
        connect(row, &QPushButton::clicked, this, [row, at] { shell::popWithItem(row, QVariant(at)); });
        rows->addWidget(row);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
}

} // namespace tarvex::simulation

#include "moc_target_pick_sheet.cpp"
