// The calculator window's soil from a survey: the button beside the soil tabs, the dialog, and its
// fit written through the session.
#include "widgets/calculator/CalculatorWindow.h"

#include "core/soil/SurveyApply.h"
#include "core/soil/SurveyReport.h"
#include "store/StoredFrameData.h"
#include "widgets/common/DialogService.h"
#include "widgets/frames/SoilFrame.h"
#include "widgets/survey/SurveyDialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace kz {

namespace {

// The row of a frame's layout that holds the widget, searched through nested layouts.
QBoxLayout* rowHolding(QLayout* layout, QWidget* widget) {
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return qobject_cast<QBoxLayout*>(layout);
        if (QBoxLayout* found = rowHolding(item->layout(), widget))
            return found;
    }
    return nullptr;
}

} // namespace

void CalculatorWindow::wireSurvey() {
    // The two-layer windows beside their soil tabs: the layers and H are what a survey gives. A
    // window of one soil frame beside its range: the uniform soil's ρ.
    QPushButton* button = nullptr;
    if (auto* tabs = d_.twoLayerSoil ? findChild<QTabWidget*>(d_.soilTabsName) : nullptr) {
        button = new QPushButton(u"Грунт по измерениям..."_s, tabs);
        button->setToolTip(u"Подобрать р1, р2 и H по результатам электрического зондирования"_s);
        tabs->setCornerWidget(button, Qt::TopRightCorner);
    } else if (d_.soilFrames.size() == 1) {
        auto* frame = findChild<SoilFrame*>(d_.soilFrames.first().name);
        QBoxLayout* row =
            frame ? rowHolding(frame->lblRMinMax()->parentWidget()->layout(), frame->lblRMinMax()) : nullptr;
        if (!row)
            return;
        button = new QPushButton(u"По измерениям..."_s, frame->lblRMinMax()->parentWidget());
        button->setToolTip(u"Удельное сопротивление однородного грунта по результатам электрического "
                           u"зондирования"_s);
        row->insertWidget(row->indexOf(frame->lblRMinMax()) + 1, button);
    }
    if (!button)
        return;
    button->setObjectName(QStringLiteral("btnSurvey"));
    connect(button, &QPushButton::clicked, this, &CalculatorWindow::openSurvey);
}

void CalculatorWindow::openSurvey() {
    SurveyDialog dialog(this);
    if (survey_)
        dialog.setSurvey(*survey_);
    // The window's R over a model: its session as it stands with the model in place.
    SurveyDialog::Resistance resistance;
    if (session_->soilCount() >= 2)
        resistance = [this](const soil::TwoLayerModel& m) -> std::optional<double> {
            CalculatorSession trial = *session_;
            trial.setListener(nullptr);
            soil::SurveyFit at;
            at.uniformFitted = true;
            at.twoLayer = true;
            at.model = m;
            soil::applySurvey(trial, *frameData_, at);
            trial.calculate();
            if (const auto r = trial.resistance())
                return double(*r);
            return std::nullopt;
        };
    dialog.setTarget(windowTitle(), resistance);
    const int result = dialogs().execModal(&dialog);
    survey_ = dialog.survey();
    if (result == QDialog::Accepted && dialog.fit().fitted())
        applySoilSurvey(dialog.fit());
}

void CalculatorWindow::applySoilSurvey(const soil::SurveyFit& fit) {
    // The values go in as the program writes them; one calculation follows, with its messages.
    session_->setAutoCalculation(false);
    const QStringList said = soil::applySurvey(*session_, *frameData_, fit);
    redraw();
    if (!said.isEmpty())
        dialogs().showMessage(said.join(u'\n'));
    calculate(true);
    session_->setAutoCalculation(autoCalculation());
    appliedSurvey_ = fit;
    appliedFrom_ = survey_.value_or(soil::Survey{});
}

void CalculatorWindow::writeSurveyReport(ReportBuilder& report) {
    if (!appliedSurvey_ || !soil::surveyStillApplies(*session_, *appliedSurvey_))
        return;
    // The chart's picture is read when the document is written, after this returns.
    if (!reportPictures_)
        reportPictures_ = std::make_unique<QTemporaryDir>();
    const QString chart = reportPictures_->filePath(u"survey.png"_s);
    const bool drawn = reportPictures_->isValid() && saveSurveyChart(*appliedSurvey_, chart);
    soil::writeSurveyReport(report, appliedFrom_, *appliedSurvey_, drawn ? chart : QString());
}

} // namespace kz
