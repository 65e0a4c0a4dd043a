#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tarvex::shell
{

class MigrationUiController;

// The migration screens: the working, failure or quarantine view of the controller's stage, rebuilt
// whenever the controller changes. Fills the host's content area until the root view replaces it.
class MigrationView : public QWidget
{
    Q_OBJECT

public:
    explicit MigrationView(MigrationUiController& controller, QWidget* parent = nullptr);

private:
    void rebuild();
    void buildWorking(QVBoxLayout* column);
    void buildFailure(QVBoxLayout* column);
    void buildQuarantine(QVBoxLayout* column);
    void addShareRow(QVBoxLayout* column);

    QPointer<MigrationUiController> m_controller;
    QWidget* m_content = nullptr;
};

} // namespace tarvex::shell
