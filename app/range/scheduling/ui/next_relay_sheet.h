#pragma once

#include "range/scheduling/next_relay.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::range::contest
{

// "Next Relay <R>": the group's next pending relay lane by lane while another relay runs.
class NextRelaySheet : public QWidget
{
    Q_OBJECT

public:
    // Without an overlay the sheet finds the one it is shown in.
    NextRelaySheet(competition::CompetitionRepository& repository, QString groupId, QList<int> laneNumbers,
        shell::ModalOverlay* overlay = nullptr, QWidget* parent = nullptr);

    NextRelay& model() { return *m_model; }

    QCoro::Task<> assignNextRelayLane(int lane);
    QCoro::Task<> autoFillNextRelay();
    QCoro::Task<> createNextRelay();

Q_SIGNALS:
    // An action has ended (its reload included).
    void settled();

private:
    void redraw();
    void message(const QString& text);
    shell::ModalOverlay* overlay();
    // The sheet's overlay has not closed.
    bool isOpen();

    NextRelay* m_model;
    QPointer<shell::ModalOverlay> m_overlay;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_body = nullptr;
    bool m_acting = false;
};

// Opens the sheet over nine tenths of the window of context; ends when it closes.
QCoro::Task<> showNextRelaySheet(QWidget* context, std::shared_ptr<competition::CompetitionRepository> repository,
    QString groupId, QList<int> laneNumbers);

} // namespace tarvex::range::contest
