#pragma once

#include "modes/range_simulation/academy_catalog_reader.h"
#include "modes/range_simulation/catalog_filter.h"
#include "modes/range_simulation/setup_steps.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace tarvex::simulation
{

class CatalogFilterBar;

// The three steps that pick the historical final to race on the range: gender, discipline, final
// (the catalogue's finals of exactly eight).
class TxFinalsChooserScreen : public QWidget
{
    Q_OBJECT

public:
    using Step = SimulationSetupStep;

    explicit TxFinalsChooserScreen(QWidget* parent = nullptr);
    ~TxFinalsChooserScreen() override;

    Step step() const { return m_step; }
    QString title() const;
    void chooseGender(const QString& gender);
    void chooseDiscipline(const QString& discipline);
    void back();
    const QList<AcademyCatalogEvent>& finals() const;

private:
    void rebuild();
    void buildFinals();
    void setFilter(const CatalogFilterState& filter);
    void refreshList();

    Step m_step = Step::gender;
    std::optional<QString> m_gender;
    std::optional<QString> m_discipline;
    std::optional<QList<AcademyCatalogEvent>> m_finals;
    std::optional<QString> m_error;
    CatalogFilterState m_filter;
    std::unique_ptr<AcademyCatalogReader> m_reader;
    QLabel* m_title = nullptr;
    QProgressBar* m_progress = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_outer = nullptr;
    QLabel* m_count = nullptr;
    CatalogFilterBar* m_bar = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QWidget* m_list = nullptr;
};

} // namespace tarvex::simulation
