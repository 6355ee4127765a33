#include "core/soil/SurveyApply.h"

#include "core/common/NumberText.h"
#include "core/session/CalculatorSession.h"
#include "core/session/FrameData.h"
#include "core/session/FrameStates.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kz::soil {

namespace {

bool holds(double min, double max, double v) {
    return min <= v && v <= max;
}

QString rangeOf(double min, double max) {
    return u"("_s + formatGeneral(min) + u" - "_s + formatGeneral(max) + u")"_s;
}

// One frame set to a resistivity as the program writes: the soil first, then p0.
void writeLayer(CalculatorSession& session, int index, const QString& layer, double value, QStringList& said,
                const FrameData& data) {
    const QString prefix = session.calculator().description().soilFrames.value(index).prefix;
    const LayerValue planned = layerValue(session.soil(index), layer, value, session.soilNames(), data);
    if (!planned.soil.isEmpty())
        session.edit(prefix + u"ComboGrunt"_s, planned.soil, false);
    if (!planned.said.isEmpty())
        said << planned.said;
    session.edit(prefix + u"EditRo0"_s, planned.measured, false);
}

} // namespace

QString modelText(double value) {
    return formatGeneral(roundTo(value, 2));
}

LayerValue layerValue(const SoilState& current, const QString& layer, double value, const QStringList& names,
                      const FrameData& data) {
    LayerValue out;
    out.measured = modelText(value);
    const double written = parseNumber(out.measured).value_or(value);
    const SoilChoice choice = soilForResistivity(written, current, names, data);
    if (choice.changed) {
        const auto soil = data.soil(choice.soil);
        out.soil = choice.soil;
        out.said = layer + u" = "_s + out.measured + u" Ом·м вне пределов грунта «"_s + current.name +
                   u"» "_s + rangeOf(current.min, current.max) + u": выбран грунт «"_s + choice.soil +
                   u"» "_s + rangeOf(soil ? soil->min : 0, soil ? soil->max : 0) + u'.';
    } else if (!choice.held) {
        out.said =
            layer + u" = "_s + out.measured +
            u" Ом·м не входит в пределы ни одного грунта из списка: значение записано, но расчет его не "
            u"примет."_s;
    }
    return out;
}

void setLayer(SoilState& state, const LayerValue& value, const FrameData& data) {
    if (!value.soil.isEmpty())
        state.chooseType(value.soil, data);
    state.measured = value.measured;
    state.updateCalculated();
}

SoilChoice soilForResistivity(double p0, const SoilState& current, const QStringList& names,
                              const FrameData& data) {
    SoilChoice out{current.name, false, true};
    if (!current.name.isEmpty() && holds(current.min, current.max, p0))
        return out;
    double nearest = 0;
    for (const QString& name : names) {
        const auto soil = data.soil(name);
        if (!soil || !holds(soil->min, soil->max, p0))
            continue;
        const auto standard = parseNumber(soil->defaultText);
        const double distance =
            standard && *standard > 0 ? std::abs(std::log(double(*standard) / p0)) : 1e300;
        if (!out.changed || distance < nearest) {
            out.soil = name;
            out.changed = true;
            nearest = distance;
        }
    }
    out.held = out.changed;
    return out;
}

QStringList applySurvey(CalculatorSession& session, const FrameData& data, const SurveyFit& fit) {
    QStringList said;
    if (!fit.fitted() || session.soilCount() == 0)
        return said;
    if (session.soilCount() >= 2 && session.position(thicknessInputName) >= 0) {
        const double upper = fit.twoLayer ? fit.model.rho1 : fit.rho;
        const double lower = fit.twoLayer ? fit.model.rho2 : fit.rho;
        writeLayer(session, 0, u"ρ1"_s, upper, said, data);
        writeLayer(session, 1, u"ρ2"_s, lower, said, data);
        if (fit.twoLayer)
            session.edit(thicknessInputName, modelText(fit.model.h), false);
        return said;
    }
    writeLayer(session, 0, u"ρ"_s, fit.rho, said, data);
    if (fit.twoLayer)
        said
            << u"Измерения показывают двухслойный грунт, а расчет ведется для однородного: записано удельное "
               u"сопротивление однородной модели ρ = "_s +
                   modelText(fit.rho) + u" Ом·м."_s;
    return said;
}

} // namespace kz::soil
