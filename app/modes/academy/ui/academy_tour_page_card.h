#pragma once

#include "modes/academy/academy_tour_pages.h"

#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QVBoxLayout;

namespace tarvex::academy
{

// One page of the guided tour, also shown alone by the hubs' "What is this?": header, sections in
// one column below 800 pixels of width and two from there, the "Don't show this popup again" row
// and the footer buttons the card was given actions for.
class AcademyTourPageCard : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        AcademyTourPage page;
        AcademyStats stats;
        AcademyHost host = AcademyHost::desktop;
        // The desktop's matched group.
        std::optional<QString> eventGroup;
        std::function<void()> primaryAction;
        std::function<void()> nextAction;
        std::function<void()> skipTourAction;
        bool dontShowAgain = false;
        std::function<void(bool)> onDontShowAgainChanged;
    };

    explicit AcademyTourPageCard(Inputs inputs, QWidget* parent = nullptr);

    int columnCount() const { return m_columns; }
    const AcademyTourPage& page() const { return m_inputs.page; }
    QString filled(const QString& text) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutSections(int columns);
    QWidget* buildSection(const AcademyTourSection& section);

    Inputs m_inputs;
    QGridLayout* m_sections = nullptr;
    QList<QWidget*> m_sectionViews;
    int m_columns = 0;
};

} // namespace tarvex::academy
