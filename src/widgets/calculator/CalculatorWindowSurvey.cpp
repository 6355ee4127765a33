// The calculator window's soil from a survey: the button beside the soil tabs, the dialog, and its
// fit written through the session.
#include "widgets/calculator/CalculatorWindow.h"

#include "core/soil/SurveyApply.h"
#include "store/StoredFrameData.h"
#include "widgets/common/DialogService.h"
#include "widgets/survey/SurveyDialog.h"

#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace kz {

void CalculatorWindow::wireSurvey() {
    // The two-layer windows: the layers and H are what a survey gives.
    auto* tabs = d_.twoLayerSoil ? findChild<QTabWidget*>(d_.soilTabsName) : nullptr;
    if (!tabs)
        return;
    auto* button = new QPushButton(u"Грунт по измерениям..."_s, tabs);
    button->setObjectName(QStringLiteral("btnSurvey"));
    button->setToolTip(u"Подобрать р1, р2 и H по результатам электрического зондирования"_s);
    tabs->setCornerWidget(button, Qt::TopRightCorner);
    connect(button, &QPushButton::clicked, this, &CalculatorWindow::openSurvey);
}

void CalculatorWindow::openSurvey() {
    SurveyDialog dialog(this);
    if (survey_)
        dialog.setSurvey(*survey_);
    // The window's R over a model: its session as it stands with the model in place.
    dialog.setTarget(windowTitle(), [this](const soil::TwoLayerModel& m) -> std::optional<double> {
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
    });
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
}

} // namespace kz
