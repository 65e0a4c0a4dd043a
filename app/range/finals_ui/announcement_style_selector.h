#pragma once

#include "competition/finals/finals_enums.h"

#include <QPointer>
#include <QWidget>

class QButtonGroup;

namespace tarvex::finals
{
class FinalsSessionService;
} // namespace tarvex::finals

namespace tarvex::range::finals_ui
{

// "TTS" / "TONES" / "BOTH": the session's announcement style, which it hands to the announcer and
// stores on the loaded final.
class AnnouncementStyleSelector : public QWidget
{
    Q_OBJECT

public:
    explicit AnnouncementStyleSelector(finals::FinalsSessionService& session, QWidget* parent = nullptr);

    // Follows the session's style.
    void refresh();
    finals::AnnouncementStyle selected() const;

private:
    QPointer<finals::FinalsSessionService> m_session;
    QButtonGroup* m_group;
};

} // namespace tarvex::range::finals_ui
