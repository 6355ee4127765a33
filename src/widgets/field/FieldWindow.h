#pragma once

#include "core/field/FieldSession.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kz {

class FieldPlanView;

// "Заземлитель произвольной конфигурации (численный расчет)": the conductors and groups of a device,
// the soil, the fault current and the permissible voltages; R, the maxima and the map of the
// surface. A view of its FieldSession.
class FieldWindow : public QDialog {
    Q_OBJECT
public:
    explicit FieldWindow(QWidget* parent = nullptr);
    field::FieldSession& session() { return session_; }
    // Redraws everything from the session (after it was filled from outside).
    void showSession();

private:
    void showConductors();
    // The list of groups, current the one at that row (or the last), and its parameters.
    void showGroups(int current);
    void showGroupParameters();
    void showResult();

    field::FieldSession session_;
    QCheckBox* twoLayer_;
    QList<std::pair<QString, QLineEdit*>> edits_;
    QTableWidget* conductors_;
    QListWidget* groups_;
    QComboBox* groupKind_;
    QTableWidget* groupParameters_;
    QLineEdit* groupDx_;
    QLineEdit* groupDy_;
    QLineEdit* result_;
    QPushButton* report_;
    QPlainTextEdit* order_;
    QComboBox* mapKind_;
    FieldPlanView* plan_;
    bool showing_ = false;
};

} // namespace kz
