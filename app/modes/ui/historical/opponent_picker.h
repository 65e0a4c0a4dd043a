#pragma once

#include "modes/historical/opponent_browser_list.h"
#include "modes/ui/historical/browser_sheet.h"

#include <QSet>

#include <functional>

class QLineEdit;
class QToolButton;

namespace tarvex::historical
{

// Adds (true) or removes a favourite; the opener's set is changed when it completes.
using ToggleFavorite = std::function<QCoro::Task<>(QString name, bool add)>;

struct OpponentPickerInputs {
    QList<HistoricalAthleteEntry> opponents;
    // The opener's set, read on every rebuild; never null.
    std::shared_ptr<const QSet<QString>> favoriteNames;
    ToggleFavorite onToggleFavorite;
    PickerGeneration generation = PickerGeneration::desktop;
};

// The Vidovu Rizod opponent sheet: search, region chips, favourites first, the rest by score in
// pages of 100, and a start button once a row is chosen.
class OpponentPicker : public BrowserSheet
{
    Q_OBJECT

public:
    using Choice = HistoricalAthleteEntry;

    OpponentPicker(OpponentPickerInputs inputs, shell::ModalOverlay* overlay);

    std::optional<HistoricalAthleteEntry> selected() const { return m_selected; }
    QLineEdit* searchField() const { return m_search; }

private:
    void rebuild();
    QWidget* makeRow(const OpponentBrowserList::Row& row);
    QCoro::Task<> toggleFavorite(QString name);
    void rowPressed(int index) override;

    OpponentPickerInputs m_inputs;
    OpponentBrowserList m_list;
    std::optional<HistoricalAthleteEntry> m_selected;
    QList<HistoricalAthleteEntry> m_shownEntries;
    QLabel* m_counts = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clear = nullptr;
    QList<QPushButton*> m_chips;
};

// The chosen opponent, or none when the sheet was closed any other way.
QCoro::Task<std::optional<HistoricalAthleteEntry>> openOpponentPicker(
    QWidget* context, OpponentPickerInputs inputs);

} // namespace tarvex::historical
