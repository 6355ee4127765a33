#pragma once

#include "core/soil/SurveyFit.h"

#include <QString>
#include <QStringList>

// A fitted soil model put into a calculator: the layers' resistivities as the soil frames'
// measured resistivities p0 and the upper layer's thickness as H, written as the program writes,
// with the frames' rule that p0 lies within the chosen soil's range.
namespace kz {

class CalculatorSession;
class FrameData;
struct SoilState;

namespace soil {

// The soil a frame takes for a measured resistivity: the chosen one while its range holds the
// value; otherwise the listed soil whose range holds it with its default nearest to it (the
// first in list order on a tie); the chosen one still when none holds it (held false).
struct SoilChoice {
    QString soil;
    bool changed = false;
    bool held = true;
};
SoilChoice soilForResistivity(double p0, const SoilState& current, const QStringList& names,
                              const FrameData& data);

// The text a resistivity or thickness is written as: two decimals.
QString modelText(double value);

// What a soil frame takes for a layer's resistivity: p0's text, the soil to choose (empty: the
// chosen one stays) and what is to be said ("ρ1 = 300 Ом·м вне пределов грунта ...").
struct LayerValue {
    QString measured;
    QString soil;
    QString said;
};
LayerValue layerValue(const SoilState& current, const QString& layer, double value, const QStringList& names,
                      const FrameData& data);
// A frame's state with no session behind it (the two-layer soil dialog) given that value.
void setLayer(SoilState& state, const LayerValue& value, const FrameData& data);

// Writes the answer of the fit into the session (over the reference values it was opened on): a
// two-layer calculator takes ρ1, ρ2 and h (the uniform answer: ρ in both layers, H kept), a
// one-layer calculator the uniform model's ρ (said when the answer is two layers). Returns what is
// to be said: each soil that was changed and why, a value no listed soil holds.
QStringList applySurvey(CalculatorSession& session, const FrameData& data, const SurveyFit& fit);

// The input of the upper layer's thickness of a two-layer calculator.
inline const QString thicknessInputName = QStringLiteral("EditH");

} // namespace soil
} // namespace kz
