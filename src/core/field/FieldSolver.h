#pragma once

#include "core/field/FieldTypes.h"

#include <QList>
#include <QString>
#include <atomic>
#include <cstddef>
#include <optional>

// The field solution of a grounding device: boundary elements on thin wires (method of moments,
// Galerkin), a uniform leakage current per element, the Green's function of the uniform half-space
// or of two-layer soil. All conductors are bonded: one potential.
namespace kz::field {

struct FieldOptions {
    double maxElementLength = 0; // metres; 0: chosen from the device's size
    int minElementsPerConductor = 2;
    double tolerance = 0.005; // refine until R changes less than this (relative)
    int maxRefinements = 4;
    std::size_t memoryLimitBytes = 0; // 0: a default from the machine's memory
    const std::atomic<bool>* cancel = nullptr;
};

// One element of the solution. current: the amperes leaking from the element when the device is at
// a potential of 1 V (ΣI = 1/R); for a total current I multiply by I·R.
struct FieldElement {
    Point3 a, b;
    double radius = 0;
    double current = 0;
    int conductor = 0; // index into the conductors solved (0-based)
};

struct FieldSolution {
    QString failure; // Russian message naming the conductor or the limit; empty: solved
    QString notice;  // a solution that stands with a reservation (refinement stopped by memory)
    double R = 0;    // Ом, for a device potential V and total current: R = V / ΣI
    int elementCount = 0;
    int refinements = 0;
    double change = 0;            // relative change of R at the last refinement
    QList<FieldElement> elements; // leakage currents for the device at 1 V
    FieldSoil soil;
    double assemblySeconds = 0; // summed over the refinements
    double solveSeconds = 0;
    bool ok() const { return failure.isEmpty(); }
};

// Most conductors a device may have: a dense system beyond it takes minutes and gigabytes.
constexpr int maxConductorCount = 3000;

// The first fault of the conductors or the soil, naming the row (1-based); nullopt when they can be
// solved.
std::optional<QString> checkConductors(const QList<Conductor>&, const FieldSoil&);

// Solves the device at 1 V, refining the elements until R settles. Checks the input first.
FieldSolution solveField(const QList<Conductor>&, const FieldSoil&, const FieldOptions& = {});

// The potential of the surface (z = 0) at (x, y) per ampere of total current, volts.
// See SurfaceField.h for maps, touch and step voltages.
double surfacePotentialPerAmpere(const FieldSolution&, double x, double y);

} // namespace kz::field
