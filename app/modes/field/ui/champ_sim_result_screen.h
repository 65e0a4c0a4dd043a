#pragma once

#include "modes/field/champ_sim_rows.h"
#include "modes/field/championship_sim.h"
#include "modes/field/ui/field_result_page.h"

namespace tarvex::field
{

// The page after a Championship Sim: where the qualification total would have placed in the real
// field, the finals cut, the gap to it and the whole field with the shooter's line. Everything it
// says about the final follows the table's ranks.
class ChampSimResultScreen : public FieldResultPage
{
    Q_OBJECT

public:
    // history: desktop only, and only with an active player. actions: the share sheet and the folder
    // the export is revealed in; none: the desktop's own.
    ChampSimResultScreen(ChampSimResult result, FieldResultFlow flow, std::function<void()> history = {},
        std::shared_ptr<shell::SystemActions> actions = {}, QWidget* parent = nullptr);

    const ChampSimResult& result() const { return m_result; }
    const ChampSimTable& table() const { return m_table; }
    QColor accent() const;

protected:
    QByteArray buildPdf(mode_records::FieldPdfFlow flow) const override;
    QString pdfFileName() const override;

private:
    void build();
    QWidget* cutLine() const;

    ChampSimResult m_result;
    ChampSimTable m_table;
};

} // namespace tarvex::field
