/*
 * Asks which local player an account belongs to and stores the answer. offerShooterLink() reads
 * the current tie and the recent players, lets decideShooterPrompt() judge whether to ask, then
 * shows ShooterLinkSheet in a modal overlay and waits. The sheet writes nothing itself: it closes
 * the overlay with the chosen player id, or with an invalid QVariant for a skip, and the coroutine
 * links the account after that.
 */
#include "accounts/ui/shooter_link.h"

#include "accounts/account_link_service.h"
#include "accounts/shooter_prompt.h"
#include "players/player_repository.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/own_font.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::accounts
{

// The selection starts as the suggested id, so a suggestion can be accepted with Link alone. The
// players are read during construction and not kept.
ShooterLinkSheet::ShooterLinkSheet(const QList<players::Player>& players,
    const std::optional<QString>& suggested, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_overlay(overlay)
    , m_selected(suggested)
    , m_link(new QPushButton(QStringLiteral("Link"), this))
    , m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("shooterLinkSheet"));
    // A QWidget subclass needs this attribute to paint the background given by its style sheet.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        QStringLiteral("QWidget#shooterLinkSheet { background: #1B1F27; border-top-left-radius: 20px;"
                       " border-top-right-radius: 20px; } QLabel { color: #E5E7EB; }"
                       " QRadioButton { color: #E5E7EB; }"
                       " QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 20);
    auto* handle = new QWidget(this);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: #4B5563; border-radius: 2px;"));
    layout->addWidget(handle, 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Which shooter are you?"), this);
    title->setObjectName(QStringLiteral("shooterLinkTitle"));
    QFont font = title->font();
    font.setPointSize(16);
    font.setBold(true);
    shell::setOwnFont(title, font);
    layout->addWidget(title);
    auto* text
        = new QLabel(QStringLiteral("We'll sync this shooter's profile and sessions to your account."), this);
    text->setWordWrap(true);
    layout->addWidget(text);

    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    m_group->setExclusive(true);
    for (const players::Player& player : players) {
        auto* row = new QRadioButton(player.name, list);
        row->setObjectName(QStringLiteral("shooterRow_") + player.id);
        // Matches the row to m_selected. setChecked() does not emit clicked, so select() runs for
        // the user's own clicks and not for this.
        row->setChecked(suggested && *suggested == player.id);
        m_group->addButton(row);
        rows->addWidget(row);
        // A missing club and one of blanks both come out empty here, and the row then gets no
        // second line.
        const QString club = player.club.value_or(QString()).trimmed();
        if (!club.isEmpty()) {
            auto* clubLine = new QLabel(club, list);
            clubLine->setStyleSheet(QStringLiteral("color: #8B93A1; padding-left: 24px;"));
            rows->addWidget(clubLine);
        }
        // The id is copied into the lambda, as the player reference ends with the loop.
        connect(row, &QRadioButton::clicked, this, [this, id = player.id] { select(id); });
    }
    rows->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    // Caps the list at half the height of the overlay's parent, so 800 pixels leave it at most 400
    // and a long list scrolls while the buttons stay in view.
    if (overlay != nullptr && overlay->parentWidget() != nullptr) {
        scroll->setMaximumHeight(overlay->parentWidget()->height() / 2);
    }
    layout->addWidget(scroll);

    auto* buttons = new QHBoxLayout;
    auto* skip = new QPushButton(QStringLiteral("Skip for now"), this);
    skip->setObjectName(QStringLiteral("shooterLinkSkip"));
    m_link->setObjectName(QStringLiteral("shooterLinkLink"));
    // Without a suggestion, Link stays disabled until select() is called by the first row click.
    m_link->setEnabled(m_selected.has_value());
    buttons->addWidget(skip);
    buttons->addStretch();
    buttons->addWidget(m_link);
    layout->addLayout(buttons);
    connect(skip, &QPushButton::clicked, this, [this] {
        if (m_overlay) {
            // An invalid QVariant means "no choice"; offerShooterLink() tells it from an id with
            // isValid().
            m_overlay->close(QVariant());
        }
    });
    connect(m_link, &QPushButton::clicked, this, [this] {
        if (m_overlay && m_selected) {
            m_overlay->close(QVariant(*m_selected));
        }
    });
}

void ShooterLinkSheet::select(const QString& playerId)
{
    m_selected = playerId;
    m_link->setEnabled(true);
}

// The services and strings are taken by value because the coroutine outlives the caller's
// expression. The context is a plain pointer and must be alive at the call.
QCoro::Task<> offerShooterLink(QWidget* context, std::shared_ptr<AccountLinkService> links,
    std::shared_ptr<players::PlayerRepository> repository, std::optional<QString> accountEmail, QString uid,
    bool force)
{
    if (!links || !repository) {
        co_return;
    }
    // Taken before the first co_await, so it turns null if the widget is deleted while the lookups
    // run.
    QPointer<QWidget> view(context);
    std::optional<QString> tied = co_await links->getLinkedPlayerId(uid);
    const QList<players::Player> players = co_await repository->getRecentPlayers();
    // Drops the tie just read, so the decision is made as for an account with none and a linked
    // user can be asked again.
    if (force) {
        tied.reset();
    }
    const ShooterPrompt prompt = decideShooterPrompt(accountEmail, tied, players);
    // The page may have been deleted or hidden during the two waits. No co_await stands between
    // this test and the overlay's construction, so view cannot vanish in between.
    if (!prompt.show || !view || !view->isVisible()) {
        co_return;
    }
    // Not the themed sheet: its light theme would replace the sheet's own dark look.
    QPointer<shell::ModalOverlay> overlay = new shell::ModalOverlay(view, shell::ModalOverlay::Kind::bottomSheet);
    // The sheet rounds its top corners, so the surface behind it must be see-through or its square
    // corners would show.
    overlay->surface()->setAttribute(Qt::WA_TranslucentBackground, true);
    overlay->surface()->setStyleSheet(QStringLiteral("QWidget#modalSurface { background: transparent; }"));
    overlay->setBarrierDismissible(true);
    overlay->setContent(new ShooterLinkSheet(players, prompt.suggestedPlayerId, overlay));
    overlay->open();
    // The coroutine rests here until the overlay has a result. Afterwards it uses just links and
    // uid, which it owns, and no widget.
    const std::optional<QVariant> chosen = co_await overlay->result();
    // No result, the invalid value of a skip and an empty id all leave the stored link as it was.
    if (chosen && chosen->isValid() && !chosen->toString().isEmpty()) {
        co_await links->linkAccountPlayer(uid, chosen->toString());
    }
}

} // namespace tarvex::accounts

#include "moc_shooter_link.cpp"
