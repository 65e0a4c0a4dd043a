#pragma once

#include "competition/competition_records.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::competition
{

// Picks several of the given candidates for one event; stores nothing.
class AddPlayersToEventDialog : public QWidget
{
    Q_OBJECT

public:
    AddPlayersToEventDialog(QList<CompPlayer> candidates, CompEvent event, shell::ModalOverlay* overlay,
        QWidget* parent = nullptr);

    // Opens the dialog over the window of context; the chosen candidates, none when cancelled.
    static QCoro::Task<std::optional<QList<CompPlayer>>> choose(
        QWidget* context, QList<CompPlayer> candidates, CompEvent event);

    QList<CompPlayer> visibleCandidates() const;
    QList<CompPlayer> chosen() const;
    void setSearchText(const QString& text);
    void toggle(const QString& playerId);
    void selectAllOrNone();

Q_SIGNALS:
    // The add button was pressed with these players; the dialog closes next.
    void addPressed(const QList<CompPlayer>& players);

private:
    void rebuild();

    QList<CompPlayer> m_candidates;
    QSet<QString> m_selected;
    QString m_search;
    QLineEdit* m_searchField;
    QLabel* m_count;
    QPushButton* m_selectAll;
    QPushButton* m_add;
    QVBoxLayout* m_rows;
    QWidget* m_list;
};

} // namespace tarvex::competition
