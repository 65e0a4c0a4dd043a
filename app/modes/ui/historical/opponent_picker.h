#pragma once

#include "modes/historical/opponent_browser_list.h"
#include "modes/ui/historical/picker_parts.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
} // namespace tarvex::shell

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
class OpponentPicker : public QWidget
{
    Q_OBJECT

public:
    OpponentPicker(OpponentPickerInputs inputs, shell::ModalOverlay* overlay);

    QSize sizeHint() const override;
    std::optional<HistoricalAthleteEntry> selected() const { return m_selected; }

    QLineEdit* searchField() const { return m_search; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    QWidget* makeRow(const OpponentBrowserList::Row& row, QWidget* parent);
    QCoro::Task<> toggleFavorite(QString name);
    void select(const HistoricalAthleteEntry& entry);

    OpponentPickerInputs m_inputs;
    PickerSizes m_sizes;
    QPointer<shell::ModalOverlay> m_overlay;
    OpponentBrowserList m_list;
    std::optional<HistoricalAthleteEntry> m_selected;
    QLabel* m_counts = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clear = nullptr;
    QList<QPushButton*> m_chips;
    QWidget* m_listHolder = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QPushButton* m_start = nullptr;
    QHash<QObject*, HistoricalAthleteEntry> m_rowEntries;
};

// Shows the sheet over context; the chosen opponent, or none when it was closed any other way.
QCoro::Task<std::optional<HistoricalAthleteEntry>> openOpponentPicker(
    QWidget* context, OpponentPickerInputs inputs);

} // namespace tarvex::historical
