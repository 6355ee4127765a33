#include "core/batch/SurveyCase.h"

#include "core/batch/CaseRunner.h"
#include "core/common/NumberText.h"
#include "core/soil/SurveyApply.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace kz {

namespace {

double rounded(double v, int decimals) {
    return double(roundTo(v, decimals));
}

QJsonArray bandJson(const soil::Band& b, int decimals) {
    return QJsonArray{rounded(b.low, decimals), rounded(b.high, decimals)};
}

} // namespace

std::optional<soil::Survey> surveyFromJson(const QJsonValue& value, QString* error) {
    const auto refuse = [error](const QString& why) {
        *error = u"survey: "_s + why;
        return std::nullopt;
    };
    if (!value.isObject())
        return refuse(
            u"должен быть объектом JSON: {\"array\": ..., \"readings\": [...], \"reading\": ...}"_s);
    const QJsonObject o = value.toObject();
    soil::Survey s;
    const QString array = o.value(u"array"_s).toString();
    if (array == u"wenner"_s)
        s.array = soil::Array::Wenner;
    else if (array == u"schlumberger"_s)
        s.array = soil::Array::Schlumberger;
    else
        return refuse(u"установка \"array\" должна быть \"wenner\" или \"schlumberger\""_s);
    const QJsonValue reading = o.value(u"reading"_s);
    if (reading.isUndefined() || reading.toString() == u"rho"_s)
        s.kind = soil::ReadingKind::Apparent;
    else if (reading.toString() == u"R"_s)
        s.kind = soil::ReadingKind::Resistance;
    else
        return refuse(
            u"\"reading\" должно быть \"rho\" (кажущееся сопротивление, Ом·м) или \"R\" (сопротивление, Ом)"_s);
    if (!o.value(u"readings"_s).isArray())
        return refuse(u"\"readings\" должно быть списком измерений"_s);
    const bool wenner = s.array == soil::Array::Wenner;
    const int cells = wenner ? 2 : 3;
    const QJsonArray rows = o.value(u"readings"_s).toArray();
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonArray row = rows[i].toArray();
        bool texts = rows[i].isArray() && row.size() == cells;
        for (const QJsonValue& c : row)
            texts = texts && c.isString();
        if (!texts)
            return refuse(u"измерение "_s + QString::number(i + 1) + u" должно быть списком из "_s +
                          (wenner ? u"двух текстов [a, значение]"_s : u"трех текстов [L, l, значение]"_s));
        s.rows.append(wenner ? soil::SurveyRow{row[0].toString(), {}, row[1].toString()}
                             : soil::SurveyRow{row[0].toString(), row[1].toString(), row[2].toString()});
    }
    s.name = o.value(u"name"_s).toString();
    s.place = o.value(u"place"_s).toString();
    s.date = o.value(u"date"_s).toString();
    s.notes = o.value(u"notes"_s).toString();
    return s;
}

QJsonObject surveyToJson(const soil::SurveyFit& fit) {
    QJsonObject o;
    o.insert(u"array"_s, fit.array == soil::Array::Wenner ? u"wenner"_s : u"schlumberger"_s);
    o.insert(u"model"_s, fit.twoLayer ? u"two-layer"_s : u"uniform"_s);
    o.insert(u"rho"_s, rounded(fit.rho, 4));
    o.insert(u"uniformRms"_s, rounded(fit.uniformRms, 3));
    o.insert(u"uniformMaxDeviation"_s, rounded(fit.uniformMax, 3));
    if (fit.twoLayer) {
        o.insert(u"rho1"_s, rounded(fit.model.rho1, 4));
        o.insert(u"rho2"_s, rounded(fit.model.rho2, 4));
        o.insert(u"h"_s, rounded(fit.model.h, 4));
        o.insert(u"rms"_s, rounded(fit.rms, 3));
        o.insert(u"maxDeviation"_s, rounded(fit.maxDeviation, 3));
        o.insert(u"rho1Band"_s, bandJson(fit.rho1Band, 4));
        o.insert(u"rho2Band"_s, bandJson(fit.rho2Band, 4));
        o.insert(u"hBand"_s, bandJson(fit.hBand, 4));
    } else {
        // One soil: both layers are it.
        o.insert(u"rho1"_s, rounded(fit.rho, 4));
        o.insert(u"rho2"_s, rounded(fit.rho, 4));
        o.insert(u"rms"_s, rounded(fit.uniformRms, 3));
        o.insert(u"maxDeviation"_s, rounded(fit.uniformMax, 3));
    }
    QJsonArray outliers;
    QJsonArray readings;
    for (const soil::ReadingFit& r : fit.readings) {
        QJsonObject one;
        one.insert(u"row"_s, r.reading.row + 1);
        one.insert(u"rhoA"_s, rounded(r.reading.apparent, 4));
        one.insert(u"model"_s, rounded(fit.twoLayer ? r.twoLayer : r.uniform, 4));
        one.insert(u"deviation"_s, rounded(r.deviation, 3));
        if (r.outlier) {
            one.insert(u"outlier"_s, true);
            outliers.append(r.reading.row + 1);
        }
        readings.append(one);
    }
    o.insert(u"outliers"_s, outliers);
    o.insert(u"readings"_s, readings);
    return o;
}

bool runCaseSurvey(const QJsonObject& caseObject, CalculatorSession* session, const FrameData& data,
                   CaseResult& result) {
    const auto survey = surveyFromJson(caseObject.value(u"survey"_s), &result.error);
    if (!survey)
        return false;
    const soil::SurveyFit fit = soil::fitSurvey(*survey);
    result.said = true;
    if (!fit.fitted()) {
        result.error = u"survey: "_s + fit.errors.join(u' ');
        return false;
    }
    result.messages += fit.notes;
    if (!session) {
        result.survey = surveyToJson(fit);
        return true;
    }
    if (session->soilCount() == 0) {
        result.error = u"survey: у калькулятора нет рамки грунта, в которую можно записать результат"_s;
        return false;
    }
    result.survey = surveyToJson(fit);
    // The resistance over the ±1σ box: the same case with the model at each corner.
    if (const auto band =
            soil::rangeOverBands(fit, [&](const soil::TwoLayerModel& m) -> std::optional<double> {
                CalculatorSession corner = *session;
                soil::SurveyFit at = fit;
                at.model = m;
                soil::applySurvey(corner, data, at);
                corner.calculate();
                if (const auto r = corner.resistance())
                    return double(*r);
                return std::nullopt;
            }))
        result.survey.insert(u"rBand"_s, QJsonArray{rounded(band->low, 2), rounded(band->high, 2)});
    result.messages += soil::applySurvey(*session, data, fit);
    return true;
}

} // namespace kz
