#include "core/soil/SurveyReport.h"

#include "core/common/NumberText.h"
#include "core/session/CalculatorSession.h"
#include "core/soil/SurveyApply.h"

using namespace Qt::StringLiterals;

namespace kz::soil {

namespace {

QString shown(double v) {
    return formatGeneral(roundTo(v, 2));
}
QString band(const Band& b) {
    return u" (±1σ: "_s + shown(b.low) + u" … "_s + shown(b.high) + u")"_s;
}

} // namespace

void writeSurveyReport(ReportBuilder& w, const Survey& survey, const SurveyFit& fit,
                       const QString& chartPath) {
    const QChar cr = reportCr;
    const bool wenner = fit.array == Array::Wenner;
    w.setAlignment(ReportParagraph::Alignment::Left);
    w.WordText(QString(cr));
    w.WordTitle(u"Грунт по результатам измерений"_s + cr);
    w.setAlignment(ReportParagraph::Alignment::Left);
    QString about = u"Электрическое зондирование, установка "_s + (wenner ? u"Веннера"_s : u"Шлюмберже"_s);
    if (!survey.name.trimmed().isEmpty())
        about += u", «"_s + survey.name.trimmed() + u"»"_s;
    if (!survey.place.trimmed().isEmpty())
        about += u", "_s + survey.place.trimmed();
    if (!survey.date.trimmed().isEmpty())
        about += u", "_s + survey.date.trimmed();
    w.WordText(about + u'.' + cr);
    if (!survey.notes.trimmed().isEmpty())
        w.WordText(survey.notes.trimmed() + cr);
    w.WordText(u"Измерения (ρк - кажущееся удельное сопротивление, Ом·м; в скобках - по принятой модели и "
               u"отклонение от нее):"_s +
               cr);
    for (const ReadingFit& r : fit.readings) {
        QString line = wenner ? u"a = "_s + formatGeneral(r.reading.spacing) + u" м"_s
                              : u"AB/2 = "_s + formatGeneral(r.reading.spacing) + u" м, MN/2 = "_s +
                                    formatGeneral(r.reading.potential) + u" м"_s;
        line += u": ρк = "_s + shown(r.reading.apparent) + u" ("_s +
                shown(fit.twoLayer ? r.twoLayer : r.uniform) + u"; "_s +
                formatGeneral(roundTo(r.deviation, 1)) + u" %)"_s;
        if (r.reading.excluded)
            line += u" - исключено из подбора"_s;
        else if (r.outlier)
            line += u" - вероятный выброс"_s;
        w.WordText(line + cr);
    }
    w.WordText(u"Однородный грунт: ρ = "_s + shown(fit.rho) + u" Ом·м, среднеквадратичное отклонение "_s +
               shown(fit.uniformRms) + u" %, наибольшее "_s + shown(fit.uniformMax) + u" %."_s + cr);
    if (fit.twoLayerFitted)
        w.WordText(u"Двухслойный грунт: ρ1 = "_s + shown(fit.model.rho1) + u" Ом·м"_s +
                   (fit.twoLayer ? band(fit.rho1Band) : QString()) + u", ρ2 = "_s + shown(fit.model.rho2) +
                   u" Ом·м"_s + (fit.twoLayer ? band(fit.rho2Band) : QString()) +
                   u", толщина верхнего слоя h = "_s + shown(fit.model.h) + u" м"_s +
                   (fit.twoLayer ? band(fit.hBand) : QString()) + u", среднеквадратичное отклонение "_s +
                   shown(fit.rms) + u" %, наибольшее "_s + shown(fit.maxDeviation) + u" %."_s + cr);
    w.WordText((fit.twoLayer ? u"В расчете принята двухслойная модель."_s
                             : u"В расчете принята однородная модель."_s) +
               cr);
    for (const QString& note : fit.notes)
        w.WordText(note + cr);
    if (!chartPath.isEmpty()) {
        w.setAlignment(ReportParagraph::Alignment::Center);
        w.WordPictureFile(chartPath);
        w.setAlignment(ReportParagraph::Alignment::Left);
    }
}

bool surveyStillApplies(const CalculatorSession& session, const SurveyFit& fit) {
    if (!fit.fitted() || session.soilCount() == 0)
        return false;
    if (session.soilCount() >= 2 && session.position(thicknessInputName) >= 0) {
        const double upper = fit.twoLayer ? fit.model.rho1 : fit.rho;
        const double lower = fit.twoLayer ? fit.model.rho2 : fit.rho;
        return session.soil(0).measured == modelText(upper) && session.soil(1).measured == modelText(lower) &&
               (!fit.twoLayer || session.text(thicknessInputName) == modelText(fit.model.h));
    }
    return session.soil(0).measured == modelText(fit.rho);
}

} // namespace kz::soil
