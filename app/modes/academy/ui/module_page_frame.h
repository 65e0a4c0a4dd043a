#pragma once

#include "modes/academy/ui/module_stage_card_view.h"
#include "shell/ui/icon_kit.h"
#include "training/session_timing_preset.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QScrollArea;
class QStackedWidget;

namespace tarvex::academy
{

// What the three training-module pages share: the top bar (back to the Academy, the title, the PRO
// mark), a spinner while the page loads, the error view with "Go Back", and the scrolling content
// that fades and slides in once loaded.
class ModulePageFrame : public QWidget
{
    Q_OBJECT

public:
    ModulePageFrame(const QString& title, const QString& objectName, QWidget* parent = nullptr);

    bool isLoading() const;
    // Empty while no error is shown.
    QString errorText() const;

protected:
    void showLoading();
    void showError(const QString& text);
    // Replaces the content and shows it; the layout receives the page's sections, top to bottom.
    QVBoxLayout* beginContent();
    void revealContent();
    void closePage();
    static QLabel* pageLabel(
        const QString& text, const QString& name, QWidget* parent, const QString& style = {});
    // The icon and title line, the tagline (none when empty) and the module's explanation; the icon
    // is the kit's sign in the Academy's amber.
    static void addHeader(QVBoxLayout* content, shell::KitIcon sign, const QString& title,
        const QString& tagline, const QString& intro);
    // The Academy's amber: the modules' header signs and trophies, readable on the dark page.
    static QColor amber();
    // The ladder's heading, its lead line when there is one, and one card per stage; a tap on an
    // unlocked card starts the match.
    template <typename Card>
    void addLadder(QVBoxLayout* content, const QString& heading, const std::optional<QString>& lead,
        const QList<Card>& cards, const std::function<void()>& start)
    {
        QWidget* host = content->parentWidget();
        content->addWidget(pageLabel(
            heading, QStringLiteral("academyStagesTitle"), host, QStringLiteral("font-weight: bold;")));
        if (lead) {
            content->addWidget(pageLabel(*lead, {}, host));
        }
        for (const Card& card : cards) {
            auto* view = new ModuleStageCardView(card, host);
            connect(view, &ModuleStageCardView::tapped, this, start);
            content->addWidget(view);
        }
    }
    // Applies the opening load while the page lives: its error, or what apply makes of it.
    template <typename Load, typename Apply> void applyLoad(QCoro::Task<Load> task, Apply apply)
    {
        showLoading();
        auto run
            = [](QPointer<ModulePageFrame> self, QCoro::Task<Load> pending, Apply then) -> QCoro::Task<> {
            const Load load = co_await std::move(pending);
            if (!self) {
                co_return;
            }
            if (load.error) {
                self->showError(*load.error);
                co_return;
            }
            then(load);
        };
        run(QPointer<ModulePageFrame>(this), std::move(task), std::move(apply));
    }
    // The shooting screen over the page: leaving the run comes back here.
    void openShootingScreen(const training::SessionTimingPreset& preset);
    // Run each time the page is shown again after a page over it closed: a run played meanwhile has
    // changed the stored progress the page shows.
    void setReloadOnReturn(std::function<void()> reload) { m_reload = std::move(reload); }
    void showEvent(QShowEvent* event) override;

private:
    std::function<void()> m_reload;
    bool m_shownOnce = false;
    QStackedWidget* m_body;
    QWidget* m_loading;
    QWidget* m_error;
    QLabel* m_errorText;
    QScrollArea* m_scroll;
};

} // namespace tarvex::academy
