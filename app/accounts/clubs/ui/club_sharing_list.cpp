#include "accounts/clubs/ui/club_sharing_list.h"

#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_service.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "shell/service_locator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::clubs
{

ClubSharingList::ClubSharingList(QString profileId, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent)
    , m_profileId(std::move(profileId))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("clubSharingList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(new QLabel(QStringLiteral("\U0001F517  Sharing"), this));
    layout->addSpacing(8);
    m_rows = new QVBoxLayout;
    layout->addLayout(m_rows);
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
    if (m_body != nullptr) {
        // Out of the tree at once, so that nothing finds the old rows until they are deleted.
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_loading) {
        layout->addWidget(new QLabel(QStringLiteral("Loading…"), m_body));
    } else if (m_clubs.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Not sharing with any club yet."), m_body);
        none->setObjectName(QStringLiteral("sharingNone"));
        layout->addWidget(none);
    } else {
        for (const auto& club : std::as_const(m_clubs)) {
            auto* row = new QHBoxLayout;
            auto* name = new QLabel(m_body);
            QFont font = name->font();
            font.setPointSize(14);
            name->setFont(font);
            name->setText(name->fontMetrics().elidedText(club.second, Qt::ElideRight, 320));
            row->addWidget(name, 1);
            auto* leaveButton = new QPushButton(QStringLiteral("Leave"), m_body);
            leaveButton->setObjectName(QStringLiteral("sharingLeave_") + club.first);
            leaveButton->setFlat(true);
            connect(leaveButton, &QPushButton::clicked, this, [this, id = club.first] { leave(id); });
            row->addWidget(leaveButton);
            layout->addLayout(row);
        }
    }
    m_rows->addWidget(m_body);
}

QCoro::Task<> ClubSharingList::load()
{
    QPointer<ClubSharingList> self(this);
    const QString profileId = m_profileId;
    try {
        auto repository = shell::ServiceLocator::instance().lookup<ClubRepository>();
        QList<QPair<QString, QString>> clubs;
        QStringList seen;
        for (const ShareGrant& grant : co_await repository->activeGrantsOfProfile(profileId)) {
            if (grant.granteeType != GranteeType::club || seen.contains(grant.granteeId)) {
                continue;
            }
            seen << grant.granteeId;
            const std::optional<Club> club = co_await repository->clubById(grant.granteeId);
            clubs.append({ grant.granteeId, club ? club->name : grant.granteeId });
        }
        if (!self) {
            co_return;
        }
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
        auto clubs = shell::ServiceLocator::instance().lookup<ClubService>();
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
    if (self) {
        co_await load();
    }
}

} // namespace tarvex::clubs
