#pragma once

#include "range/controller/relay_end.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>

class QPushButton;

namespace tarvex::shell
{
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::range
{

// The range officer's note that a relay is over: the relay, its shooters and group, when it
// completed, and each end-of-relay PDF with its file or its failure. "Open Folder" and "Share"
// act on the files that exist; "Done" closes it.
class RelayCompleteDialog : public QWidget
{
    Q_OBJECT

public:
    // now: the completion time shown when the relay has none.
    RelayCompleteDialog(RelayEndSummary summary, std::shared_ptr<shell::SystemActions> actions,
        std::function<void()> done, const QDateTime& now, QWidget* parent = nullptr);

    const RelayEndSummary& summary() const { return m_summary; }
    // The report lines as shown, in order.
    QStringList reportLines() const { return m_lines; }

private:
    void openFolder();
    void share();

    RelayEndSummary m_summary;
    std::shared_ptr<shell::SystemActions> m_actions;
    QStringList m_lines;
};

// Opens the dialog over the window of context, not dismissible beside it; completes when it closes.
QCoro::Task<> showRelayCompleteDialog(
    QWidget* context, RelayEndSummary summary, std::shared_ptr<shell::SystemActions> actions);

} // namespace tarvex::range
