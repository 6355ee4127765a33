#pragma once

#include "core/field/FieldModel.h"
#include "core/field/FieldSession.h"

// A handbook calculator's device opened in the field solution's window: its groups as they are (a
// grid stays a grid group, rods stay rods) and its soil, so that the designer can add to it.
namespace kz::field {

// Replaces what the session holds with the device and its soil (texts with the decimal comma);
// the fault current and the permissible voltages are left as they were.
void loadHandbookDevice(FieldSession& session, const FieldModel& model);

} // namespace kz::field
