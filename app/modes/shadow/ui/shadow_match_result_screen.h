#pragma once

#include "modes/records/shadow_match_result.h"
#include "modes/shadow/ui/shadow_result_page.h"

#include <functional>
#include <memory>

namespace tarvex::shadow
{

// The page that closes a Vidovu Rizod: verdict, both totals with inner tens and the gap, the series
// side by side, the closing sentence on the lane, and the actions (lane: export, done; training:
// export, history when given, back to the Academy).
class ShadowMatchResultScreen : public ShadowResultPage
{
    Q_OBJECT

public:
    // actions: the lane's share sheet and the folder the export is revealed in; none: the desktop's own.
    ShadowMatchResultScreen(mode_records::ShadowMatchResult result, ShadowResultFlow flow,
        std::function<void()> history = {}, std::shared_ptr<shell::SystemActions> actions = {},
        QWidget* parent = nullptr);

    const mode_records::ShadowMatchResult& result() const { return m_result; }

    // "+2", "-0.3": the gap with a leading "+" when the user won.
    static QString gapText(const mode_records::ShadowMatchResult& result);
    // The lane's closing sentence.
    static QString closingSentence(const mode_records::ShadowMatchResult& result);

private:
    void exportPdf();

    mode_records::ShadowMatchResult m_result;
};

} // namespace tarvex::shadow
