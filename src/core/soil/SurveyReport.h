#pragma once

#include "core/model/ReportModel.h"
#include "core/soil/SurveyFit.h"

// The survey a calculator's soil came from, at the end of its report: where and when it was made,
// the readings against the model, the fitted models with their RMS and bands, and the chart.
namespace kz {
class CalculatorSession;
}

namespace kz::soil {

// chartPath: a picture of the readings and the models; empty for none.
void writeSurveyReport(ReportBuilder& w, const Survey& survey, const SurveyFit& fit,
                       const QString& chartPath);

// Whether the soil of the session is still the one the fit wrote (nothing changed since by hand).
bool surveyStillApplies(const CalculatorSession& session, const SurveyFit& fit);

} // namespace kz::soil
