#pragma once

#include "range/competition_ui/competition_ui_support.h"
#include "range/finals_ui/finals_setup_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::finals
{
class FinalsRepository;
} // namespace tarvex::finals

namespace tarvex::range::finals_ui
{

// One NR (paper target) finalist: a registered shooter of the competition, or typed in.
class AddNrFinalistSheet : public QWidget
{
    Q_OBJECT

public:
    AddNrFinalistSheet(QString finalId, QSet<QString> finalistPlayerIds, shell::ModalOverlay* overlay,
        QWidget* parent = nullptr);

    // Over context; none when dismissed.
    static QCoro::Task<std::optional<finals::FinalsEntry>> open(QWidget* context, QString finalId,
        competition::Competition competition, std::shared_ptr<competition::CompetitionRepository> repository,
        QSet<QString> finalistPlayerIds);

    void setPlayers(QList<competition::CompPlayer> players);
    std::optional<finals::FinalsEntry> entry() const { return m_entry; }

private:
    void refilter();
    void addRegistered();
    void addFreeText();
    void refuse(const QString& text);

    QString m_finalId;
    QSet<QString> m_finalistPlayerIds;
    shell::ModalOverlay* m_overlay;
    QList<competition::CompPlayer> m_players;
    std::optional<QString> m_picked;
    std::optional<finals::FinalsEntry> m_entry;
    QProgressBar* m_busy;
    QLineEdit* m_search;
    QListWidget* m_list;
    QLabel* m_noMatch;
    QLineEdit* m_registeredScore;
    QLineEdit* m_name;
    QLineEdit* m_club;
    QLineEdit* m_bib;
    QLineEdit* m_freeScore;
    QLabel* m_error;
};

// Who shoots a final and on which lane: the top qualifiers, NR finalists, start order and lanes,
// saved with the final in one transaction.
class FinalsSetupScreen : public range::contest::CompetitionResultScreen
{
    Q_OBJECT

public:
    FinalsSetupScreen(std::shared_ptr<competition::CompetitionRepository> competitions,
        std::shared_ptr<finals::FinalsRepository> finals, competition::Competition competition,
        training::EventType event, std::optional<finals::Final> existing, QWidget* parent = nullptr);

    QCoro::Task<> load();
    QCoro::Task<> addNrFinalist();
    QCoro::Task<> confirm();
    void moveEntry(int from, int to);
    // Told of a confirmed final of a real competition (the cloud's finals node); never of a practice one.
    using CreatedAnnouncement
        = std::function<void(competition::Competition competition, finals::Final final, QList<finals::FinalsEntry> entries)>;
    void setCreatedAnnouncement(CreatedAnnouncement announce) { m_announceCreated = std::move(announce); }

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    const FinalsSetupModel& model() const { return m_model; }
    // The saved final once confirmed.
    const std::optional<finals::Final>& saved() const { return m_saved; }

private:
    void rebuild();
    void setSaving(bool saving);

    std::shared_ptr<competition::CompetitionRepository> m_competitions;
    std::shared_ptr<finals::FinalsRepository> m_finals;
    competition::Competition m_competition;
    FinalsSetupModel m_model;
    std::optional<finals::Final> m_saved;
    CreatedAnnouncement m_announceCreated;
    bool m_loading = true;
    bool m_saving = false;
    QProgressBar* m_spinner;
    QWidget* m_body;
    QLabel* m_header;
    QPushButton* m_addNr;
    QLabel* m_empty;
    QListWidget* m_rows;
    QPushButton* m_confirm;
};

} // namespace tarvex::range::finals_ui
