#pragma once

#include "range/scheduling/relay_list.h"

#include "range/competition_ui/competition_ui_support.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace tarvex::range::contest
{

// "Relays": every relay of the competition as a card with the actions its state allows.
class RelayListScreen : public QWidget
{
    Q_OBJECT

public:
    RelayListScreen(CompetitionUiServices services, competition::Competition competition, QWidget* parent = nullptr);

    RelayList& list() { return *m_list; }

    QCoro::Task<> deleteRelayWithReason(RelayListRow row);
    QCoro::Task<> toggleRelayLock(RelayListRow row, bool locked);
    // "Add Relay <n>" without a row, "Edit" with one; the list reloads after a save.
    QCoro::Task<> openRelayEditor(std::optional<RelayListRow> row);

private:
    void rebuild();
    QWidget* relayCard(const RelayListRow& row);
    // The relay run wizard at the row's relay; the list reloads when it closes.
    QCoro::Task<> openRelayRun(RelayListRow row);

    CompetitionUiServices m_services;
    RelayList* m_list = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_columnLayout = nullptr;
    QPushButton* m_add = nullptr;
    bool m_editorOpening = false;
};

// "Delete Relay <n>?": the trimmed written reason on Delete, none otherwise.
QCoro::Task<std::optional<QString>> askRelayDeletionReason(QWidget* context, int relayNumber);

} // namespace tarvex::range::contest
