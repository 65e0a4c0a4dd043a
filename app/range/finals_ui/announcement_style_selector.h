#pragma once

#include "competition/finals/finals_enums.h"

#include <QPointer>
#include <QWidget>

class QButtonGroup;

namespace tarvex::finals
{

class FinalsSessionService;

// "TTS" / "TONES" / "BOTH": the session's announcement style, which it hands to the announcer and
// stores on the loaded final.
class AnnouncementStyleSelector : public QWidget
{
    Q_OBJECT

public:
    explicit AnnouncementStyleSelector(FinalsSessionService& session, QWidget* parent = nullptr);

    // Follows the session's style.
    void refresh();
    AnnouncementStyle selected() const;

private:
    QPointer<FinalsSessionService> m_session;
    QButtonGroup* m_group;
};

} // namespace tarvex::finals
