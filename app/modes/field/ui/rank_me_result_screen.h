#pragma once

#include "modes/field/rank_me.h"
#include "modes/field/ui/field_result_page.h"

namespace tarvex::field
{

// The page after a Zive Da: the shooter's rank inside the tier's field with a badge coloured by the
// percentile, the share beaten, and the whole field with its six series.
class RankMeResultScreen : public FieldResultPage
{
    Q_OBJECT

public:
    // history: desktop only, and only with an active player. actions: the share sheet and the folder
    // the export is revealed in; none: the desktop's own.
    RankMeResultScreen(RankMeResult result, FieldResultFlow flow, std::function<void()> history = {},
        std::shared_ptr<shell::SystemActions> actions = {}, QWidget* parent = nullptr);

    const RankMeResult& result() const { return m_result; }
    QColor accent() const;

protected:
    QByteArray buildPdf(mode_records::FieldPdfFlow flow) const override;
    QString pdfFileName() const override;

private:
    void build();

    RankMeResult m_result;
};

} // namespace tarvex::field
