#pragma once

#include "modes/range_simulation/catalog_filter.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace tarvex::simulation
{

// The search field and the tier and Junior chips over a competition list. It keeps only its text
// field; every change goes to its owner, which holds the filter state.
class CatalogFilterBar : public QWidget
{
    Q_OBJECT

public:
    struct Handlers {
        std::function<void(const QString&)> searchChanged;
        std::function<void(const QSet<AcademyLevel>&)> tiersChanged;
        std::function<void(bool)> juniorChanged;
    };

    CatalogFilterBar(const CatalogFilterState& state, QColor accent, Handlers handlers, QWidget* parent = nullptr);

    // The owner's state after a change; a differing search text replaces the field's.
    void setState(const CatalogFilterState& state);

private:
    void styleChip(QPushButton* chip, bool selected);

    CatalogFilterState m_state;
    QColor m_accent;
    Handlers m_handlers;
    QLineEdit* m_search = nullptr;
    QPushButton* m_clear = nullptr;
    QList<QPushButton*> m_tierChips;
    QPushButton* m_junior = nullptr;
};

} // namespace tarvex::simulation
