/*
 * Offers the announcement styles as a row of exclusive buttons, with the session as the one place
 * where the choice is kept. A click goes to the session, and refresh brings the buttons back in
 * line when the style was changed elsewhere. The session is held weakly, so once it is destroyed
 * clicks and refreshes do nothing.
 */
#include "range/finals_ui/announcement_style_selector.h"

#include "competition/finals/finals_session_service.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace tarvex::range::finals_ui
{

AnnouncementStyleSelector::AnnouncementStyleSelector(finals::FinalsSessionService& session, QWidget* parent)
    : QWidget(parent)
    , m_session(&session)
    , m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("announcementStyleSelector"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const std::pair<finals::AnnouncementStyle, const char*> segments[] = {
        { finals::AnnouncementStyle::ttsVoice, "TTS" },
        { finals::AnnouncementStyle::tonesText, "TONES" },
        { finals::AnnouncementStyle::both, "BOTH" },
    };
    for (const auto& [style, text] : segments) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromLatin1(text));
        button->setObjectName(QStringLiteral("style_") + finals::storedName(style));
        button->setCheckable(true);
        // A deep blue under the chosen style: its text reads there at 4.5 : 1 or more.
        button->setStyleSheet(QStringLiteral("QToolButton { color: #C9D1D9; padding: 2px 8px; }"
                                             " QToolButton:checked { background: #0D419D; color: white; }"));
        // The enum value doubles as the button's id, which lets idClicked and checkedId be cast
        // straight back to a style.
        m_group->addButton(button, int(style));
        row->addWidget(button);
    }
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (m_session) {
            m_session->setAnnouncementStyle(finals::AnnouncementStyle(id));
        }
    });
    refresh();
}

void AnnouncementStyleSelector::refresh()
{
    if (!m_session) {
        return;
    }
    if (QAbstractButton* button = m_group->button(int(m_session->announcementStyle()))) {
        // Checking a button in code does not emit idClicked, so following the session never writes
        // back to it.
        button->setChecked(true);
    }
}

finals::AnnouncementStyle AnnouncementStyleSelector::selected() const
{
    // checkedId is -1 while no button is checked; this turns it into the style with value 0.
    return finals::AnnouncementStyle(std::max(0, m_group->checkedId()));
}

} // namespace tarvex::range::finals_ui

#include "moc_announcement_style_selector.cpp"
