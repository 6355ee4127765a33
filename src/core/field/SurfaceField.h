#pragma once

#include "core/field/FieldKernel.h"
#include "core/field/FieldSolver.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <vector>

// What a solved device does at the surface for a fault current: the potential, the touch voltage
// (the device's potential rise minus the surface potential) and the step voltage (the largest
// difference of potential between two surface points 1 m apart), on a map and at their maxima.
namespace kz::field {

struct SafetyMaxima {
    double current = 0;  // А
    double gpr = 0;      // В, Iз·R
    double touchMax = 0; // В, within the outline (the convex hull of the conductors seen from above)
    QPointF touchAt;
    double touchMaxOutside = 0; // В, within 1 m beyond the outline
    QPointF touchOutsideAt;
    double stepMax = 0; // В, over the map area
    QPointF stepAt;
};

// Values on a grid of nodes: columns along x, rows along y, the corners of the area included.
struct FieldMap {
    QRectF area;
    int columns = 0;
    int rows = 0;
    double current = 0;
    std::vector<double> potential, touch, step; // В, row after row
    QPointF node(int column, int row) const;
    double value(const std::vector<double>& values, int column, int row) const {
        return values[std::size_t(row) * std::size_t(columns) + std::size_t(column)];
    }
};

class SurfaceField {
public:
    explicit SurfaceField(const FieldSolution& solution);

    double resistance() const { return R_; }
    // В per ampere of total current.
    double potentialPerAmpere(QPointF p) const;
    // The largest difference of potential between two points 1 m apart centred at p, В/А.
    double stepPerAmpere(QPointF p) const;

    // The convex hull of the conductors seen from above, counter-clockwise.
    const QList<QPointF>& outline() const { return outline_; }
    // 0 inside the outline (or on it), else the distance to it.
    double distanceToOutline(QPointF p) const;
    // The outline's bounding box with a margin of a fifth of its size, at least 5 m.
    QRectF mapArea() const;

    FieldMap map(const QRectF& area, int columns, int rows, double current) const;
    SafetyMaxima maxima(double current) const;

private:
    // One image of an element's current, summed directly.
    struct Source {
        kernel::Vec mid, a, u;
        double length, radius2, far2, weight;
    };
    // An element's far images, tabulated.
    struct TailSource {
        double x, y, current;
        int depthClass;
    };

    kernel::Green green_;
    std::vector<kernel::Element> elements_;
    kernel::ImageTail tail_;
    std::vector<Source> sources_;
    std::vector<TailSource> tails_;
    std::vector<double> currents_; // А per ampere of total current
    double R_ = 0;
    QList<QPointF> outline_;
};

} // namespace kz::field
