#pragma once

#include "core/field/FieldTypes.h"

#include <cmath>
#include <vector>

// The engine's inner pieces: vectors, the elements, the image series of the soil and the averaged
// potential of a uniform line source. Internal to the field engine; everything here is allocation
// free once built.
namespace kz::field::kernel {

struct Vec {
    double x = 0, y = 0, z = 0;
};
inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double norm(Vec a) {
    return std::sqrt(dot(a, a));
}
inline Vec toVec(const Point3& p) {
    return {p.x, p.y, p.z};
}
inline Point3 toPoint(Vec v) {
    return {v.x, v.y, v.z};
}

// A straight element with a uniform leakage current; z is the depth.
struct Element {
    Vec a, b, u, mid; // ends, unit direction a -> b, middle
    double length = 0;
    double radius = 0;
    int layer = 0; // 0: upper (or uniform), 1: lower
    int conductor = 0;
};
Element makeElement(Vec a, Vec b, double radius, int conductor, int layer);

// One image of a point source at depth s: the image lies at depth sigma·s + shift and carries
// weight·I (the weight holds ρ/4π).
struct Image {
    double sigma;
    double shift;
    double weight;
};

// The images for one pair of layers (observer, source), in groups of equal order n; a sum stops
// when a group adds less than 1e-9 of it.
struct ImageSeries {
    std::vector<Image> images;
    std::vector<int> groupStart; // group g is images[groupStart[g], groupStart[g + 1])
    int groups() const { return int(groupStart.size()) - 1; }
};

class Green {
public:
    explicit Green(const FieldSoil& soil);
    // Soil with two different layers (k != 0); otherwise uniform rho1.
    bool layered() const { return layered_; }
    double boundary() const { return h_; }
    int layerOf(double depth) const { return layered_ && depth > h_ ? 1 : 0; }
    const ImageSeries& series(int observerLayer, int sourceLayer) const {
        return series_[observerLayer][sourceLayer];
    }
    // The series for an observer on the surface: there the images pair up (depths σs + c and
    // −σs − c lie equally far), so one of each pair with twice the weight.
    const ImageSeries& surfaceSeries(int sourceLayer) const { return surface_[sourceLayer]; }

private:
    bool layered_ = false;
    double h_ = 0;
    ImageSeries series_[2][2];
    ImageSeries surface_[2];
};

// The far part of a two-layer image series, tabulated. Images of order n and above lie farther than
// 10 element lengths below any observer: they act as points at the element's middle, and their sum
// is a smooth function of the horizontal distance for each pair of depths (observer, source) that
// occurs. This takes the hundreds of far images out of every kernel evaluation.
class ImageTail {
public:
    ImageTail() = default;
    // observerDepths and sourceDepths: the distinct depths of observers and of the sources' middles;
    // longest: the longest element; reach: the largest horizontal distance tabulated (farther ones
    // are summed directly); surface: observers on the surface, with the surface series.
    ImageTail(const Green& green, const std::vector<double>& observerDepths,
              const std::vector<double>& sourceDepths, double longest, double reach, bool surface);
    // Groups summed directly before the tail for the pair of depth classes; the series' full
    // length when there is no tail.
    int directGroups(int observerClass, int sourceClass) const {
        return tables_.empty() ? 1 << 30 : tables_[index(observerClass, sourceClass)].firstGroup;
    }
    // The tail's potential (with the weights) at a horizontal distance r.
    double value(int observerClass, int sourceClass, double r) const;

private:
    struct Table {
        int firstGroup = 1 << 30;
        double observerDepth = 0, sourceDepth = 0;
        const ImageSeries* series = nullptr;
        double step = 1;
        std::vector<double> values;
    };
    std::size_t index(int o, int s) const { return std::size_t(o) * sourceCount_ + std::size_t(s); }
    static double direct(const Table& t, double r);
    std::vector<Table> tables_;
    std::size_t sourceCount_ = 0;
};

// Distinct values (to 1e-9 m) and each item's class.
struct DepthClasses {
    std::vector<double> depths;
    std::vector<int> classOf;
};
DepthClasses classifyDepths(const std::vector<double>& depths);

// Bound on the image orders summed (|k| near 1 needs hundreds).
constexpr int maxImageOrder = 4000;
constexpr double seriesTolerance = 1e-9;

// ∫₀ᴸ ds / √(|P − A − s·u|² + a²): the potential at P of a unit line density along A + s·u,
// without ρ/4π; written without cancellation for P beyond either end.
double lineIntegral(Vec p, Vec a, Vec u, double length, double radius2);

// (1/(Lo·Ls)) ∫∫ 1/√(r² + a²) over the observer element and the source segment A -> B (direction u,
// length Ls): the average over the observer of the potential of the source at unit current,
// without ρ/4π. Parallel segments in closed form, near ones by Gauss quadrature over the observer
// (graded towards the closest point) with the inner integral analytic, far ones by Gauss points or
// the middles.
double averagePotential(const Element& observer, Vec a, Vec b, Vec u, double length, double radius2);

// Σ over the images of the source element of the weight times the averaged potential over the
// observer: the entry of the Galerkin matrix (Ом).
// groups: how many groups to sum (the rest is the tail's).
double mutualCoefficient(const Element& observer, const Element& source, const ImageSeries& series,
                         int groups = 1 << 30);

// The potential at a point P per ampere leaving the source element, summed over its images (В/А).
double pointPotential(Vec p, const Element& source, const ImageSeries& series, int groups = 1 << 30);

// Closest distance between two segments and the parameters (0..1) of the closest points.
double segmentDistance(Vec p1, Vec q1, Vec p2, Vec q2, double* s, double* t);

} // namespace kz::field::kernel
