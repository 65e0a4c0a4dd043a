#pragma once

#include "pdf/pdf_files.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::shadow
{

enum class ShadowResultFlow { lane, training };

// What the result pages of both shadow races share: the flow they were opened in, the share sheet
// and folder the export goes through, the history action, the buttons by their label and the
// close.
class ShadowResultPage : public QWidget
{
    Q_OBJECT

public:
    QPushButton* button(const QString& label) const;

protected:
    ShadowResultPage(ShadowResultFlow flow, std::function<void()> history,
        std::shared_ptr<shell::SystemActions> actions, QWidget* parent);

    // A written file is offered in the export-complete dialog while the page shows; none is offered
    // when write answers none. A failure is logged under the race's name and told on the page.
    void runExport(const QString& raceName, const std::function<std::optional<tarvex::pdf::SavedFile>()>& write);
    void close();

    ShadowResultFlow m_flow;
    std::shared_ptr<shell::SystemActions> m_actions;
    std::function<void()> m_history;
};

} // namespace tarvex::shadow
