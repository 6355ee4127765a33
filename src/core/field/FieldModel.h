#pragma once

#include "core/field/FieldTypes.h"

// A handbook calculator's device in the field solution's terms: its conductors as groups, from the
// calculator's own inputs, and the soil its formula uses.
namespace kz::field {

struct FieldModel {
    FieldDevice device;
    FieldSoil soil;
};

} // namespace kz::field
