#pragma once

#include "shell/ui/icon_kit.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
class SheetHeightShare;
} // namespace tarvex::shell

namespace tarvex::historical
{

// One competition the picker offers: what it shows and the fields the search looks in.
struct CompetitionPickerEntry {
    QString title;
    QStringList details;
    QStringList searchFields;
    bool selected = false;
    // Consecutive entries of one section share a heading "<section> (<shown>)"; none without one.
    QString section {};
    QColor accent {};
    // The kit's painted signs leading the title and, by index, the detail lines; none where unset.
    std::optional<shell::KitIcon> sign {};
    QList<std::optional<shell::KitIcon>> detailSigns {};
};

// The lobbies' sheet of competitions: "Select Competition", a search that filters at every keystroke
// in lower case, and the entries under their section headings, a section left empty hidden; a tap
// closes it with the entry's index.
class CompetitionPickerSheet : public QWidget
{
    Q_OBJECT

public:
    CompetitionPickerSheet(
        QList<CompetitionPickerEntry> entries, QColor accent, shell::ModalOverlay* overlay);

    QLineEdit* searchField() const { return m_search; }
    // The indexes shown for the current search text.
    QList<int> shownEntries() const { return m_shown; }
    // The share of the window's height the sheet takes: 0.7 at first, dragged between 0.4 and 0.9.
    double heightShare() const;
    QSize sizeHint() const override;

    static constexpr double kOpenShare = 0.7;
    static constexpr double kMinShare = 0.4;
    static constexpr double kMaxShare = 0.9;

private:
    void rebuild();

    QList<CompetitionPickerEntry> m_entries;
    QColor m_accent;
    shell::ModalOverlay* m_overlay;
    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_list = nullptr;
    QList<int> m_shown;
    shell::SheetHeightShare* m_height;
};

// Opens the sheet over context; the index tapped, none when it was closed any other way.
QCoro::Task<std::optional<int>> pickCompetition(
    QWidget* context, QList<CompetitionPickerEntry> entries, QColor accent);

} // namespace tarvex::historical
