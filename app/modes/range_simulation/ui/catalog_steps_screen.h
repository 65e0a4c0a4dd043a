#pragma once

#include "modes/range_simulation/academy_catalog_reader.h"
#include "modes/range_simulation/catalog_filter.h"
#include "modes/range_simulation/setup_steps.h"

#include <QColor>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace tarvex::simulation
{

class CatalogFilterBar;

// What one range simulation's catalogue steps call their widgets and the events they list.
struct CatalogStepsLook {
    QString page;
    QString back;
    QString title;
    QString body;
    QString countLine;
    QString filterBar; // empty: the bar keeps its own name
    QString noMatch;   // empty: the line has no name
    QString clearFilters;
    QColor accent;
    QString eventWord;
    QString eventsWord;
    // Only finals of exactly eight.
    bool finalsOnly = false;
};

// The three steps that pick a historical event of the range simulation catalogue: gender,
// discipline, then the filtered list of the catalogue's events, most recent first. Each simulation
// gives its texts, its empty step and its event rows.
class CatalogStepsScreen : public QWidget
{
    Q_OBJECT

public:
    using Step = SimulationSetupStep;

    ~CatalogStepsScreen() override;

    Step step() const { return m_step; }
    virtual QString title() const = 0;
    void chooseGender(const QString& gender);
    void chooseDiscipline(const QString& discipline);
    void back();
    const QList<AcademyCatalogEvent>& events() const;
    const CatalogFilterState& filterState() const { return m_filter; }

protected:
    CatalogStepsScreen(CatalogStepsLook look, QWidget* parent);

    void resizeEvent(QResizeEvent* event) override;
    // Builds the current step; a subclass calls it once at the end of its constructor.
    void rebuild();
    // The gender or the discipline step, into body.
    virtual void buildChoiceStep(Step step, QWidget* body) = 0;
    // The event step when the catalogue failed (error) or has no event for the choice.
    virtual void buildNoEventsStep(const std::optional<QString>& error, QWidget* body) = 0;
    // One event's row; its click opens what follows.
    virtual QPushButton* eventRow(const AcademyCatalogEvent& event, QWidget* list) = 0;

private:
    void buildEvents();
    void setFilter(const CatalogFilterState& filter);
    void refreshList();

    CatalogStepsLook m_look;
    Step m_step = Step::gender;
    std::optional<QString> m_gender;
    std::optional<QString> m_discipline;
    std::optional<QList<AcademyCatalogEvent>> m_events;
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
