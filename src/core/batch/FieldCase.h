#pragma once

#include "core/batch/CaseRunner.h"
#include "core/field/FieldCalculation.h"

#include <QJsonObject>

// A batch case of the field solution ("calculator": "field"): soil, conductors and groups, the
// fault current and the permissible touch and step voltages as texts with the decimal comma. The
// result gains "field" with R, GPR, the maxima and their places, the element count and the last
// change of R.
namespace kz {

// computed, when given, is told the inputs and the outcome of a case that computed (for its report).
using FieldComputed = std::function<void(const field::FieldInputs&, const field::FieldOutcome&)>;
void runFieldCase(const QJsonObject& fieldCase, CaseResult& result, const FieldComputed& computed = {});

} // namespace kz
