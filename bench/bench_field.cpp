// The field engine's speed on substation grids: element counts, assembly, solve and map times.
#include "core/field/FieldSolver.h"
#include "core/field/SurfaceField.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace kz::field;

namespace {

// A square grid side × side of lines × lines conductors at a depth, optionally with rods on the
// perimeter nodes.
QList<Conductor> substationGrid(double side, int lines, double depth, int rods, double rodLength) {
    QList<Conductor> out;
    const double radius = 0.005;
    for (int i = 0; i < lines; ++i) {
        const double c = side * i / (lines - 1);
        out.append({{0, c, depth}, {side, c, depth}, radius});
        out.append({{c, 0, depth}, {c, side, depth}, radius});
    }
    // Rods evenly along the perimeter, on its nodes.
    const int perimeterNodes = 4 * (lines - 1);
    for (int k = 0; k < rods; ++k) {
        const int node = k * perimeterNodes / rods;
        const int side4 = node / (lines - 1), at = node % (lines - 1);
        const double step = side / (lines - 1);
        double x = 0, y = 0;
        switch (side4) {
        case 0:
            x = at * step, y = 0;
            break;
        case 1:
            x = side, y = at * step;
            break;
        case 2:
            x = side - at * step, y = side;
            break;
        default:
            x = 0, y = side - at * step;
            break;
        }
        out.append({{x, y, depth}, {x, y, depth + rodLength}, 0.008});
    }
    return out;
}

void run(const char* title, const QList<Conductor>& device, const FieldSoil& soil, bool withMap,
         const FieldOptions& options = {}) {
    QElapsedTimer total;
    total.start();
    const FieldSolution s = solveField(device, soil, options);
    const double solveTotal = total.nsecsElapsed() / 1e9;
    if (!s.ok()) {
        std::printf("%s: %s\n", title, qPrintable(s.failure));
        return;
    }
    std::printf("%s\n  R = %.4f Ohm, %d elements, %d refinements, change %.3f %%\n"
                "  assembly %.3f s, solve %.3f s, total %.3f s\n",
                title, s.R, s.elementCount, s.refinements, 100 * s.change, s.assemblySeconds, s.solveSeconds,
                solveTotal);
    if (!withMap)
        return;
    const SurfaceField field(s);
    QElapsedTimer t;
    t.start();
    const FieldMap map = field.map(field.mapArea(), 100, 100, 1000);
    std::printf("  map 100 x 100 (potential, touch, step): %.3f s\n", t.nsecsElapsed() / 1e9);
    t.restart();
    const SafetyMaxima m = field.maxima(1000);
    std::printf("  maxima at 1000 A: GPR %.1f V, touch %.1f V at (%.2f; %.2f), beyond outline %.1f V, "
                "step %.1f V at (%.2f; %.2f): %.3f s\n",
                m.gpr, m.touchMax, m.touchAt.x(), m.touchAt.y(), m.touchMaxOutside, m.stepMax, m.stepAt.x(),
                m.stepAt.y(), t.nsecsElapsed() / 1e9);
    Q_UNUSED(map);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QList<Conductor> grid70 = substationGrid(70, 11, 0.5, 20, 7.5);
    run("70 x 70 m, 11 x 11 conductors, 20 rods of 7,5 m, uniform 100 Ohm m", grid70, FieldSoil::uniform(100),
        true);
    run("70 x 70 m, 11 x 11 conductors, 20 rods of 7,5 m, two layers 300 / 100 Ohm m, h 6,096 m", grid70,
        FieldSoil::twoLayer(300, 100, 6.096), true);
    run("200 x 200 m, 21 x 21 conductors, uniform 100 Ohm m", substationGrid(200, 21, 0.5, 0, 0),
        FieldSoil::uniform(100), true);
    // The same at a fixed size of about 3 500 elements, one solve.
    FieldOptions fixed;
    fixed.maxElementLength = 2.5;
    fixed.maxRefinements = 0;
    run("200 x 200 m, 21 x 21 conductors, uniform, elements of 2,5 m, no refinement",
        substationGrid(200, 21, 0.5, 0, 0), FieldSoil::uniform(100), false, fixed);
    return 0;
}
