#pragma once

#include "modes/ui/historical/picker_parts.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/themed_bottom_sheet.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tarvex::historical
{

// The frame the two browser sheets share: a dark rounded panel 85 % of the window high with a
// grab handle, a scrolling list of sections and rows, and a start button that closes the sheet.
class BrowserSheet : public QWidget
{
    Q_OBJECT

public:
    QSize sizeHint() const override;

protected:
    BrowserSheet(PickerGeneration generation, shell::ModalOverlay* overlay, const QString& name);

    QVBoxLayout* column() const { return m_column; }
    // The list area, where rows go; call once, between the controls and the start button.
    void addList();
    void addStartButton(const QString& name, const QString& colours);
    // Empties the list; the rows go on the next pass of the event loop.
    void clearRows();
    void addHeader(const QString& text, const QString& name);
    void addEmptyText(const QString& text, const QString& name);
    // A press on the row calls rowPressed with its index.
    void watchRow(QWidget* row, int index);
    virtual void rowPressed(int index) = 0;
    // Shows the start button with the text, or hides it without one.
    void showStart(const std::optional<QString>& text);

    bool eventFilter(QObject* watched, QEvent* event) override;

    PickerGeneration m_generation;
    PickerSizes m_sizes;
    QPointer<shell::ModalOverlay> m_overlay;
    QWidget* m_listHolder = nullptr;
    QVBoxLayout* m_rows = nullptr;

private:
    QVBoxLayout* m_column = nullptr;
    QPushButton* m_start = nullptr;
    QHash<QObject*, int> m_rowIndex;
};

// Shows a sheet made from the inputs; its choice when the start button closed it, none when it
// was closed any other way.
template <typename Sheet, typename Inputs>
QCoro::Task<std::optional<typename Sheet::Choice>> openBrowserSheet(QWidget* context, Inputs inputs)
{
    auto picked = std::make_shared<std::optional<typename Sheet::Choice>>();
    shell::ModalBuilder builder = [inputs = std::move(inputs), picked](shell::ModalOverlay* overlay) {
        auto* sheet = new Sheet(inputs, overlay);
        QObject::connect(overlay, &shell::ModalOverlay::finished, sheet,
            [sheet, picked](const std::optional<QVariant>& value) {
                if (value) {
                    *picked = sheet->selected();
                }
            });
        return sheet;
    };
    if (context == nullptr) {
        co_return std::nullopt;
    }
    // The see-through sheet without the light theme the themed sheet puts on its content: the
    // browser draws its own dark face, and under the light theme's style sheet that face was lost,
    // leaving its white title and amber headers on a light page.
    QPointer<shell::ModalOverlay> overlay = shell::newSeeThroughBottomSheet(context);
    QWidget* sheet = builder(overlay);
    sheet->setAttribute(Qt::WA_StyledBackground, true);
    overlay->setContent(sheet);
    if (!overlay || overlay->isFinished()) {
        co_return std::nullopt;
    }
    overlay->open();
    const std::optional<QVariant> answer = co_await overlay->result();
    if (!answer) {
        co_return std::nullopt;
    }
    co_return *picked;
}

} // namespace tarvex::historical
