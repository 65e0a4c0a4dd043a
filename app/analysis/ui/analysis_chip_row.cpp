/*
 * Builds a strip of push buttons inside a sideways scroll area, all in the constructor, and passes
 * each click on as an index. The selection is fixed at construction: a click changes neither the
 * highlight nor selected(), so showing another choice takes a new row.
 */
#include "analysis/ui/analysis_chip_row.h"

#include "shell/ui/dark_palette.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/side_scroll_area.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tarvex::analysis
{

AnalysisChipRow::AnalysisChipRow(const QString& name, const QStringList& labels, int selected,
    std::function<void(int index)> chosen, QWidget* parent)
    : QWidget(parent)
    , m_selected(selected)
{
    setObjectName(name);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new shell::SideScrollArea(this);
    scroll->setObjectName(name + QStringLiteral("Scroll"));
    auto* strip = new QWidget(scroll);
    strip->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (int i = 0; i < labels.size(); ++i) {
        auto* chip = new QPushButton(labels[i], strip);
        chip->setObjectName(name + QStringLiteral("Chip%1").arg(i));
        // A selected index outside the list highlights no chip.
        const bool on = i == selected;
        // The highlight blue is written twice, in the style and as the QColor that picks the text
        // colour; change both together.
        chip->setStyleSheet(on
                ? QStringLiteral("QPushButton { background: #2F81F7; color: %1; font-weight: bold;"
                                 " border-radius: 14px; padding: 6px 14px; }")
                      .arg(shell::readableTextOn(QColor(0x2F, 0x81, 0xF7)).name())
                : QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                                 " border-radius: 14px; padding: 6px 14px; }")
                      .arg(shell::darkPalette.surface.name(), shell::darkPalette.text.name(),
                          shell::darkPalette.border.name()));
        // Measured after the style is set so that padding and bold text count; the chip then
        // cannot be squeezed below its label.
        chip->setMinimumWidth(chip->sizeHint().width());
        // The index is captured by value, as the loop variable is gone by the time of a click.
        connect(chip, &QPushButton::clicked, this, [chosen, i] {
            if (chosen) {
                chosen(i);
            }
        });
        row->addWidget(chip);
        m_chips.append(chip);
    }
    // Takes up spare width so that a few chips stay together at the start.
    row->addStretch(1);
    scroll->setRow(strip);
    outer->addWidget(scroll);
}

} // namespace tarvex::analysis

#include "moc_analysis_chip_row.cpp"
