#pragma once

#include "core/soil/SurveyFit.h"

#include <QJsonObject>
#include <QJsonValue>
#include <optional>

// A survey in the batch: the case key "survey", {"array": "wenner" or "schlumberger", "reading":
// "rho" or "R", "readings": [["1", "423,4"], ...]} (Schlumberger readings [L, l, value]), as texts
// with the decimal comma. A two-layer calculator's case takes the fitted model in place of both
// layers' p0 and H; a case of the calculator "survey" is the fit alone.
namespace kz {

class CalculatorSession;
class FrameData;
struct CaseResult;

inline const QString surveyCalculatorName = QStringLiteral("survey");

// The survey of a case's "survey" key; nullopt with the reason.
std::optional<soil::Survey> surveyFromJson(const QJsonValue& value, QString* error);
// The fit as the result's "survey" object: the model taken, its RMS and largest deviation (%),
// the two-layer bands, the outliers' row numbers and each reading against the model.
QJsonObject surveyToJson(const soil::SurveyFit& fit);

// Runs the case's survey: fitted, its notes said, and with a session its model written into it and
// the range of the resistance over the bands added ("rBand"). False with result.error set when the
// survey cannot be read or fitted, or the calculator cannot take it.
bool runCaseSurvey(const QJsonObject& caseObject, CalculatorSession* session, const FrameData& data,
                   CaseResult& result);

} // namespace kz
