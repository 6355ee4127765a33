#include "widgets/field/FieldWindow.h"

#include "core/field/ConductorGroups.h"
#include "report/FieldReport.h"
#include "widgets/common/DialogService.h"
#include "widgets/field/FieldPlanView.h"
#include "widgets/report/ReportExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kz {

FieldWindow::FieldWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(u"Заземлитель произвольной конфигурации (численный расчет)"_s);
    resize(1300, 720);

    // Soil and installation.
    auto* soilBox = new QGroupBox(u"Грунт и электроустановка"_s);
    auto* form = new QFormLayout(soilBox);
    twoLayer_ = new QCheckBox(u"Двухслойный грунт"_s);
    twoLayer_->setObjectName(u"chkTwoLayer"_s);
    form->addRow(twoLayer_);
    const QList<std::pair<QString, QString>> fields{{u"rho"_s, u"ρ, Ом·м"_s},
                                                    {u"rho1"_s, u"ρ1 верхнего слоя, Ом·м"_s},
                                                    {u"rho2"_s, u"ρ2 нижнего слоя, Ом·м"_s},
                                                    {u"h"_s, u"H, толщина верхнего слоя, м"_s},
                                                    {u"current"_s, u"Iз, А"_s},
                                                    {u"touchLimit"_s, u"Uпр доп, В"_s},
                                                    {u"stepLimit"_s, u"Uш доп, В"_s},
                                                    {u"permissible"_s, u"Rдоп, Ом"_s}};
    for (const auto& [key, label] : fields) {
        auto* edit = new QLineEdit;
        edit->setObjectName(u"Edit_"_s + key);
        form->addRow(label, edit);
        edits_.append({key, edit});
        connect(edit, &QLineEdit::textEdited, this, [this, key](const QString& text) {
            session_.setText(key, text);
            showResult();
        });
    }
    connect(twoLayer_, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_)
            return;
        session_.setTwoLayer(on);
        showSession();
    });

    // Conductors.
    auto* conductorBox = new QGroupBox(u"Проводники (x, y, z — м, z — глубина; d — диаметр, м)"_s);
    auto* conductorLayout = new QVBoxLayout(conductorBox);
    conductors_ = new QTableWidget(0, field::FieldInputs::conductorColumns);
    conductors_->setObjectName(u"gridConductors"_s);
    conductors_->setHorizontalHeaderLabels(field::conductorColumnNames());
    conductors_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    conductorLayout->addWidget(conductors_);
    auto* conductorButtons = new QHBoxLayout;
    auto* addConductor = new QPushButton(u"Добавить проводник"_s);
    addConductor->setObjectName(u"btnAddConductor"_s);
    auto* removeConductor = new QPushButton(u"Удалить проводник"_s);
    removeConductor->setObjectName(u"btnRemoveConductor"_s);
    conductorButtons->addWidget(addConductor);
    conductorButtons->addWidget(removeConductor);
    conductorLayout->addLayout(conductorButtons);
    connect(conductors_, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (showing_)
            return;
        session_.setConductorCell(row, column, conductors_->item(row, column)->text());
        showResult();
    });
    connect(addConductor, &QPushButton::clicked, this, [this] {
        session_.addConductor();
        showSession();
    });
    connect(removeConductor, &QPushButton::clicked, this, [this] {
        session_.removeConductor(conductors_->currentRow());
        showSession();
    });

    // Groups.
    auto* groupBox = new QGroupBox(u"Группы проводников"_s);
    auto* groupLayout = new QVBoxLayout(groupBox);
    groups_ = new QListWidget;
    groups_->setObjectName(u"listGroups"_s);
    // The list and the selected group's parameters side by side: the window fits a 768-pixel screen.
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(groups_, 3);
    groupLayout->addLayout(groupRow);
    auto* groupButtons = new QHBoxLayout;
    groupKind_ = new QComboBox;
    groupKind_->setObjectName(u"cmbGroupKind"_s);
    for (const QString& kind : field::groupKinds())
        groupKind_->addItem(field::groupKindName(kind), kind);
    auto* addGroup = new QPushButton(u"Добавить группу"_s);
    addGroup->setObjectName(u"btnAddGroup"_s);
    auto* removeGroup = new QPushButton(u"Удалить группу"_s);
    removeGroup->setObjectName(u"btnRemoveGroup"_s);
    auto* copyGroup = new QPushButton(u"Копировать"_s);
    copyGroup->setObjectName(u"btnCopyGroup"_s);
    groupButtons->addWidget(groupKind_, 1);
    groupButtons->addWidget(addGroup);
    groupButtons->addWidget(copyGroup);
    groupButtons->addWidget(removeGroup);
    groupLayout->addLayout(groupButtons);
    // The selected group's parameters, edited in place, and its shift on the plan.
    groupParameters_ = new QTableWidget(0, 2);
    groupParameters_->setObjectName(u"gridGroupParameters"_s);
    groupParameters_->setHorizontalHeaderLabels({u"Параметр"_s, u"Значение"_s});
    groupParameters_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    groupParameters_->verticalHeader()->hide();
    groupRow->addWidget(groupParameters_, 2);
    auto* moveRow = new QHBoxLayout;
    groupDx_ = new QLineEdit(u"0"_s);
    groupDx_->setObjectName(u"Edit_groupDx"_s);
    groupDy_ = new QLineEdit(u"0"_s);
    groupDy_->setObjectName(u"Edit_groupDy"_s);
    auto* moveGroup = new QPushButton(u"Сдвинуть"_s);
    moveGroup->setObjectName(u"btnMoveGroup"_s);
    moveRow->addWidget(new QLabel(u"Сдвиг dx, м"_s));
    moveRow->addWidget(groupDx_);
    moveRow->addWidget(new QLabel(u"dy, м"_s));
    moveRow->addWidget(groupDy_);
    moveRow->addWidget(moveGroup);
    groupLayout->addLayout(moveRow);
    connect(groups_, &QListWidget::currentRowChanged, this, [this] { showGroupParameters(); });
    connect(groupParameters_, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (showing_ || column != 1)
            return;
        const int group = groups_->currentRow();
        const QString fault = session_.setGroupParameter(group, groupParameters_->item(row, 0)->text(),
                                                         groupParameters_->item(row, 1)->text());
        showGroups(group);
        showResult();
        if (!fault.isEmpty())
            order_->setPlainText(fault);
    });
    connect(copyGroup, &QPushButton::clicked, this, [this] {
        session_.copyGroup(groups_->currentRow());
        showSession();
        groups_->setCurrentRow(groups_->count() - 1);
    });
    connect(moveGroup, &QPushButton::clicked, this, [this] {
        const int group = groups_->currentRow();
        const QString fault = session_.moveGroup(group, groupDx_->text(), groupDy_->text());
        showGroups(group);
        showResult();
        if (!fault.isEmpty())
            order_->setPlainText(fault);
    });
    connect(addGroup, &QPushButton::clicked, this, [this] {
        session_.addGroup(field::FieldSession::startingGroup(groupKind_->currentData().toString()));
        showSession();
    });
    connect(removeGroup, &QPushButton::clicked, this, [this] {
        session_.removeGroup(groups_->currentRow());
        showSession();
    });

    // Result.
    auto* calculate = new QPushButton(u"Выполнить расчет"_s);
    calculate->setObjectName(u"btnCalculate"_s);
    result_ = new QLineEdit;
    result_->setObjectName(u"EditVS1"_s);
    result_->setReadOnly(true);
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(new QLabel(u"R, Ом"_s));
    resultRow->addWidget(result_, 1);
    resultRow->addWidget(calculate);
    report_ = new QPushButton(u"Экспорт отчета в Microsoft Word"_s);
    report_->setObjectName(u"btnReport"_s);
    resultRow->addWidget(report_);
    connect(report_, &QPushButton::clicked, this, [this] {
        if (!session_.hasResult())
            return;
        const QString path = askReportPath(this, report_->text(), windowTitle() + u".docx"_s);
        if (path.isEmpty())
            return;
        QString error;
        if (writeFieldReport(session_.inputs(), session_.outcome(), path, &error))
            announceReport(path);
        else
            dialogs().showMessage(error);
    });
    order_ = new QPlainTextEdit;
    order_->setObjectName(u"Memo1"_s);
    order_->setReadOnly(true);
    connect(calculate, &QPushButton::clicked, this, [this] {
        session_.calculate();
        showResult();
    });

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(soilBox);
    leftLayout->addWidget(conductorBox, 2);
    leftLayout->addWidget(groupBox, 1);
    leftLayout->addLayout(resultRow);
    leftLayout->addWidget(order_, 1);

    // Plan and map.
    mapKind_ = new QComboBox;
    mapKind_->setObjectName(u"cmbMapKind"_s);
    mapKind_->addItem(u"Потенциал поверхности"_s, int(field::MapKind::Potential));
    mapKind_->addItem(u"Напряжение прикосновения"_s, int(field::MapKind::Touch));
    mapKind_->addItem(u"Напряжение шага"_s, int(field::MapKind::Step));
    connect(mapKind_, &QComboBox::activated, this, [this](int index) {
        session_.setMapKind(field::MapKind(mapKind_->itemData(index).toInt()));
        plan_->update();
    });
    plan_ = new FieldPlanView(session_);
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(mapKind_);
    rightLayout->addWidget(plan_, 1);

    auto* splitter = new QSplitter;
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    showSession();
}

void FieldWindow::showSession() {
    showing_ = true;
    const field::FieldInputs& in = session_.inputs();
    twoLayer_->setChecked(in.twoLayer);
    for (const auto& [key, edit] : std::as_const(edits_)) {
        if (edit->text() != session_.text(key))
            edit->setText(session_.text(key));
        const bool layerField = key == u"rho1"_s || key == u"rho2"_s || key == u"h"_s;
        edit->setEnabled(key == u"rho"_s ? !in.twoLayer : layerField ? in.twoLayer : true);
    }
    showing_ = false;
    showConductors();
    showGroups(groups_->currentRow());
    showResult();
}

void FieldWindow::showConductors() {
    showing_ = true;
    const field::FieldInputs& in = session_.inputs();
    conductors_->setRowCount(int(in.conductors.size()));
    for (int r = 0; r < in.conductors.size(); ++r)
        for (int c = 0; c < field::FieldInputs::conductorColumns; ++c) {
            QTableWidgetItem* item = conductors_->item(r, c);
            if (!item)
                conductors_->setItem(r, c, item = new QTableWidgetItem);
            item->setText(in.conductors[r].value(c));
        }
    showing_ = false;
}

void FieldWindow::showGroups(int current) {
    const QSignalBlocker blocker(groups_);
    groups_->clear();
    for (const field::ConductorGroup& g : session_.inputs().groups)
        groups_->addItem(field::describeGroup(g));
    groups_->setCurrentRow(std::min(current, groups_->count() - 1));
    showGroupParameters();
}

void FieldWindow::showGroupParameters() {
    showing_ = true;
    const QList<std::pair<QString, QString>> parameters = session_.groupParameters(groups_->currentRow());
    groupParameters_->setRowCount(int(parameters.size()));
    // The items are kept and refilled: this runs inside the edited item's own change signal.
    for (int r = 0; r < parameters.size(); ++r)
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* item = groupParameters_->item(r, c);
            if (!item) {
                groupParameters_->setItem(r, c, item = new QTableWidgetItem);
                if (c == 0)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            }
            item->setText(c == 0 ? parameters[r].first : parameters[r].second);
        }
    showing_ = false;
}

void FieldWindow::showResult() {
    result_->setText(session_.resultText());
    report_->setEnabled(session_.hasResult());
    // As in the handbook calculators: the result's colour tells the verdict, its hint says it.
    const std::optional<bool> verdict = session_.verdict();
    result_->setStyleSheet(!verdict  ? QString()
                           : *verdict ? u"QLineEdit { background: #d8f5d8; }"_s
                                      : u"QLineEdit { background: #ffd8d8; }"_s);
    result_->setToolTip(!verdict  ? QString()
                        : *verdict ? u"R <= Rдоп.: заземляющее устройство можно использовать."_s
                                   : u"R > Rдоп.: заземляющее устройство нельзя использовать."_s);
    QStringList lines = session_.messages();
    if (session_.hasResult())
        lines = session_.outcome().order + QStringList{QString()} + lines;
    order_->setPlainText(lines.join(u'\n'));
    mapKind_->setCurrentIndex(mapKind_->findData(int(session_.mapKind())));
    plan_->update();
}

} // namespace kz
