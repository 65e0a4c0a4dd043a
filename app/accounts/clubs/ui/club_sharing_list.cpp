/*
 * Shows one row per club that a profile shares with and lets the user end the sharing from that
 * row. Fetching and drawing are kept apart: load() gathers the clubs into m_clubs and calls
 * rebuild(), which draws the card body from m_loading and m_clubs alone. leave() has the club
 * service take the profile out, tells the owner through the callback, then loads again. Both
 * coroutines watch the widget through a QPointer, as it may be destroyed while they wait.
 */
#include "accounts/clubs/ui/club_sharing_list.h"

#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_service.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "shell/ui/own_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::clubs
{

ClubSharingList::ClubSharingList(
    QString profileId, ClubSectionServices services, std::function<void()> onChanged, QWidget* parent)
    : ClubCardPanel(
        shell::KitIcon::share, QStringLiteral("Sharing"), QStringLiteral("clubSharingList"), parent)
    , m_profileId(std::move(profileId))
    , m_services(std::move(services))
    , m_onChanged(std::move(onChanged))
{
    rebuild();
    load();
}

QStringList ClubSharingList::clubTexts() const
{
    QStringList texts;
    for (const auto& club : m_clubs) {
        texts << club.second;
    }
    return texts;
}

void ClubSharingList::rebuild()
{
    QVBoxLayout* layout = freshBody();
    QWidget* body = this->body();
    if (m_loading) {
        layout->addWidget(new QLabel(QStringLiteral("Loading…"), body));
    } else if (m_clubs.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Not sharing with any club yet."), body);
        none->setObjectName(QStringLiteral("sharingNone"));
        layout->addWidget(none);
    } else {
        for (const auto& club : std::as_const(m_clubs)) {
            auto* row = new QHBoxLayout;
            auto* name = new QLabel(body);
            QFont font = name->font();
            font.setPointSize(14);
            shell::setOwnFont(name, font);
            // The text is cut to 320 pixels as measured in the label's font, so the font has to be
            // set before this.
            name->setText(name->fontMetrics().elidedText(club.second, Qt::ElideRight, 320));
            row->addWidget(name, 1);
            auto* leaveButton = new QPushButton(QStringLiteral("Leave"), body);
            leaveButton->setObjectName(QStringLiteral("sharingLeave_") + club.first);
            leaveButton->setFlat(true);
            // The id is captured by value, so the click does not depend on m_clubs, which load()
            // replaces.
            connect(leaveButton, &QPushButton::clicked, this, [this, id = club.first] { leave(id); });
            row->addWidget(leaveButton);
            layout->addLayout(row);
        }
    }
}

QCoro::Task<> ClubSharingList::load()
{
    QPointer<ClubSharingList> self(this);
    const QString profileId = m_profileId;
    try {
        auto repository = m_services.repository();
        QList<QPair<QString, QString>> clubs;
        QStringList seen;
        for (const ShareGrant& grant : co_await repository->activeGrantsOfProfile(profileId)) {
            // Several grants to one club give one row: grants to A, B and A again list A, then B.
            // Other grantee types are passed over.
            if (grant.granteeType != GranteeType::club || seen.contains(grant.granteeId)) {
                continue;
            }
            seen << grant.granteeId;
            const std::optional<Club> club = co_await repository->clubById(grant.granteeId);
            // A club the repository does not find is shown by its id.
            clubs.append({ grant.granteeId, club ? club->name : grant.granteeId });
        }
        if (!self) {
            co_return;
        }
        // Stored after the whole walk, so a failure midway keeps the former rows.
        m_clubs = clubs;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] sharing list load failed: ") + errorText(e));
    }
    if (!self) {
        co_return;
    }
    m_loading = false;
    rebuild();
}

QCoro::Task<> ClubSharingList::leave(QString clubId)
{
    QPointer<ClubSharingList> self(this);
    try {
        auto clubs = m_services.clubs();
        co_await clubs->leaveClub(clubId, m_profileId);
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[Clubs] leaving the club failed: ") + errorText(e));
        co_return;
    }
    if (!self) {
        co_return;
    }
    if (m_onChanged) {
        m_onChanged();
    }
    // The callback may have destroyed this list, so the pointer is tested again before loading.
    if (self) {
        co_await load();
    }
}

} // namespace tarvex::clubs

#include "moc_club_sharing_list.cpp"
