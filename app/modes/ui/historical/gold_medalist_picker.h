#pragma once

#include "modes/historical/gold_medalist_browser_list.h"
#include "modes/historical/historical_queries.h"
#include "modes/ui/historical/opponent_picker.h"

namespace tarvex::historical
{

struct GoldMedalistPickerInputs {
    QList<HistoricalFinalist> entries;
    // The name of the tier whose gold medalists are listed.
    QString subtitle;
    PickerGeneration generation = PickerGeneration::desktop;
    // Desktop only: the opener's favourites and their toggle.
    std::shared_ptr<const QSet<QString>> favoriteNames;
    ToggleFavorite onToggleFavorite;
    // The English title of a competition name; the name itself when unset.
    CompetitionTitle englishTitle;
};

// The Rizuro Vorize gold-medalist sheet: search, score or date order, favourites first on the
// desktop, and a start button once a row is chosen. The lane copy has no stars and no clear button.
class GoldMedalistPicker : public BrowserSheet
{
    Q_OBJECT

public:
    using Choice = HistoricalFinalist;

    GoldMedalistPicker(GoldMedalistPickerInputs inputs, shell::ModalOverlay* overlay);

    std::optional<HistoricalFinalist> selected() const { return m_selected; }

private:
    void rowPressed(int index) override;
    bool hasFavorites() const;
    void rebuild();
    QWidget* makeRow(const HistoricalFinalist& entry);
    QCoro::Task<> toggleFavorite(QString name);
    void setSort(ShadowFinalsSort sort);
    QString key(const QString& lane, const QString& desktop) const;

    GoldMedalistPickerInputs m_inputs;
    GoldMedalistBrowserList m_list;
    std::optional<HistoricalFinalist> m_selected;
    QList<HistoricalFinalist> m_shownEntries;
    QLabel* m_counts = nullptr;
    QLineEdit* m_search = nullptr;
    QList<QPushButton*> m_sortChips;
};

QCoro::Task<std::optional<HistoricalFinalist>> openGoldMedalistPicker(
    QWidget* context, GoldMedalistPickerInputs inputs);

} // namespace tarvex::historical
