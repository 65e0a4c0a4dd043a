/*
 * Builds a search field with a clear button and a row of checkable chips, and turns each user
 * action into a call to the owner. A chip click works out the new tier set from m_state but does
 * not store it. m_state changes after construction only in setState, through which the owner hands
 * back the filter and brings the field, the chips and their styles in line.
 */
#include "modes/range_simulation/ui/catalog_filter_bar.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tarvex::simulation
{

CatalogFilterBar::CatalogFilterBar(const CatalogFilterState& state, QColor accent, Handlers handlers, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_accent(accent)
    , m_handlers(std::move(handlers))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* searchRow = new QHBoxLayout;
    m_search = new QLineEdit(state.search, this);
    m_search->setObjectName(QStringLiteral("academy_filter_search"));
    m_search->setPlaceholderText(QStringLiteral("Search competition, city or country"));
    m_clear = new QPushButton(QStringLiteral("×"), this);
    m_clear->setObjectName(QStringLiteral("academy_filter_search_clear"));
    m_clear->setVisible(!state.search.isEmpty());
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_clear);
    layout->addLayout(searchRow);
    // textEdited fires for the user's typing only, not for setText or clear. So setState can write
    // the field without calling the owner back.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        if (m_handlers.searchChanged) {
            m_handlers.searchChanged(text);
        }
    });
    // clear emits no textEdited, so this handler hides the button and reports the empty search
    // itself.
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_search->clear();
        m_clear->setVisible(false);
        if (m_handlers.searchChanged) {
            m_handlers.searchChanged(QString());
        }
    });

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    // The chips are appended in the order of kAcademyLevels; setState relies on it when it pairs
    // chip i with level i.
    for (AcademyLevel level : kAcademyLevels) {
        auto* chip = new QPushButton(chipLabel(level), this);
        chip->setObjectName(QStringLiteral("academy_filter_chip_") + valueName(level));
        chip->setCheckable(true);
        connect(chip, &QPushButton::clicked, this, [this, level](bool checked) {
            // Works on a copy: with one tier in m_state and a second chip checked, the owner gets
            // both tiers, while m_state waits for setState.
            QSet<AcademyLevel> tiers = m_state.tiers;
            if (checked) {
                tiers.insert(level);
            } else {
                tiers.remove(level);
            }
            if (m_handlers.tiersChanged) {
                m_handlers.tiersChanged(tiers);
            }
        });
        m_tierChips.append(chip);
        chips->addWidget(chip);
    }
    m_junior = new QPushButton(QStringLiteral("Junior"), this);
    m_junior->setObjectName(QStringLiteral("academy_filter_chip_junior"));
    m_junior->setCheckable(true);
    connect(m_junior, &QPushButton::clicked, this, [this](bool checked) {
        if (m_handlers.juniorChanged) {
            m_handlers.juniorChanged(checked);
        }
    });
    chips->addWidget(m_junior);
    chips->addStretch(1);
    layout->addLayout(chips);
    setState(state);
}

void CatalogFilterBar::setState(const CatalogFilterState& state)
{
    m_state = state;
    // The owner may send each typed text straight back. Setting an equal text again would move the
    // cursor to the end while the user edits in the middle.
    if (m_search->text() != state.search) {
        m_search->setText(state.search);
        m_clear->setVisible(!state.search.isEmpty());
    }
    for (qsizetype i = 0; i < m_tierChips.size(); ++i) {
        const bool selected = state.tiers.contains(kAcademyLevels[i]);
        // setChecked does not emit clicked, so no handler runs from here.
        m_tierChips[i]->setChecked(selected);
        styleChip(m_tierChips[i], selected);
    }
    m_junior->setChecked(state.junior);
    styleChip(m_junior, state.junior);
}

void CatalogFilterBar::styleChip(QPushButton* chip, bool selected)
{
    // The selected chip is filled with its own accent at 22 percent opacity. HexArgb keeps that
    // alpha in the colour's name; the plain name would drop it.
    QColor fill = m_accent;
    fill.setAlphaF(0.22);
    chip->setStyleSheet(selected ? QStringLiteral("QPushButton { color: %1; border: 1px solid %1; background: %2; "
                                                  "border-radius: 12px; padding: 4px 10px; }")
                                       .arg(m_accent.name(), fill.name(QColor::HexArgb))
                                 : QStringLiteral("QPushButton { color: #9aa4b2; border: 1px solid #30363d; "
                                                  "background: transparent; border-radius: 12px; padding: 4px 10px; }"));
}

} // namespace tarvex::simulation

#include "moc_catalog_filter_bar.cpp"
