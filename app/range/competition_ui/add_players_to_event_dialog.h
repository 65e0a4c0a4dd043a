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

namespace tarvex::range::contest
{

// Picks several of the given candidates for one event; stores nothing.
class AddPlayersToEventDialog : public QWidget
{
    Q_OBJECT

public:
    AddPlayersToEventDialog(QList<competition::CompPlayer> candidates, competition::CompEvent event, shell::ModalOverlay* overlay,
        QWidget* parent = nullptr);

    // Opens the dialog over the window of context; the chosen candidates, none when cancelled.
    static QCoro::Task<std::optional<QList<competition::CompPlayer>>> choose(
        QWidget* context, QList<competition::CompPlayer> candidates, competition::CompEvent event);

    QList<competition::CompPlayer> visibleCandidates() const;
    QList<competition::CompPlayer> chosen() const;
    void setSearchText(const QString& text);
    void toggle(const QString& playerId);
    void selectAllOrNone();

Q_SIGNALS:
    // The add button was pressed with these players; the dialog closes next.
    void addPressed(const QList<competition::CompPlayer>& players);

private:
    void rebuild();

    QList<competition::CompPlayer> m_candidates;
    QSet<QString> m_selected;
    QString m_search;
    QLineEdit* m_searchField;
    QLabel* m_count;
    QPushButton* m_selectAll;
    QPushButton* m_add;
    QVBoxLayout* m_rows;
    QWidget* m_list;
};

} // namespace tarvex::range::contest
