#pragma once

#include "core/batch/CaseRunner.h"

#include <QJsonObject>

// A batch case of the field solution ("calculator": "field"): soil, conductors and groups, the
// fault current and the permissible touch and step voltages as texts with the decimal comma. The
// result gains "field" with R, GPR, the maxima and their places, the element count and the last
// change of R.
namespace kz {

void runFieldCase(const QJsonObject& fieldCase, CaseResult& result);

} // namespace kz
