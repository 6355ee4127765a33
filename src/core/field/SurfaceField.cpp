#include "core/field/SurfaceField.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace kz::field {

using namespace kernel;

namespace {

double crossZ(QPointF o, QPointF a, QPointF b) {
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// Andrew's monotone chain; collinear points dropped.
QList<QPointF> convexHull(QList<QPointF> points) {
    std::sort(points.begin(), points.end(),
              [](QPointF a, QPointF b) { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3)
        return points;
    QList<QPointF> hull(2 * points.size());
    qsizetype k = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        while (k >= 2 && crossZ(hull[k - 2], hull[k - 1], points[i]) <= 1e-12)
            --k;
        hull[k++] = points[i];
    }
    for (qsizetype i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && crossZ(hull[k - 2], hull[k - 1], points[i - 1]) <= 1e-12)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

double segmentDistance2D(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
    const QPointF q = a + d * t;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// Pattern search for the largest value of f over the points where allowed holds, from start with
// a first step; stops at a centimetre.
QPointF climb(const std::function<double(QPointF)>& f, const std::function<bool(QPointF)>& allowed,
              QPointF start, double step, double* best) {
    QPointF at = start;
    *best = f(at);
    int evaluations = 0;
    while (step > 0.01 && evaluations < 400) {
        bool moved = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (!dx && !dy)
                    continue;
                const QPointF q = at + QPointF(dx * step, dy * step);
                if (!allowed(q))
                    continue;
                const double v = f(q);
                ++evaluations;
                if (v > *best) {
                    *best = v;
                    at = q;
                    moved = true;
                }
            }
        if (!moved)
            step /= 2;
    }
    return at;
}

// The best of a set of candidates after climbing from the few highest.
QPointF bestOf(std::vector<std::pair<double, QPointF>> candidates, const std::function<double(QPointF)>& f,
               const std::function<bool(QPointF)>& allowed, double step, double* value) {
    std::sort(candidates.begin(), candidates.end(), [](auto& a, auto& b) { return a.first > b.first; });
    QPointF bestAt;
    *value = -1e300;
    const std::size_t tries = std::min<std::size_t>(candidates.size(), 4);
    for (std::size_t i = 0; i < tries; ++i) {
        double v = 0;
        const QPointF at = climb(f, allowed, candidates[i].second, step, &v);
        if (v > *value) {
            *value = v;
            bestAt = at;
        }
    }
    return bestAt;
}

} // namespace

QPointF FieldMap::node(int column, int row) const {
    const double x = columns > 1 ? area.left() + area.width() * column / (columns - 1) : area.center().x();
    const double y = rows > 1 ? area.top() + area.height() * row / (rows - 1) : area.center().y();
    return {x, y};
}

SurfaceField::SurfaceField(const FieldSolution& solution) : green_(solution.soil), R_(solution.R) {
    QList<QPointF> ends;
    for (const FieldElement& fe : solution.elements) {
        elements_.push_back(makeElement(toVec(fe.a), toVec(fe.b), fe.radius, fe.conductor,
                                        green_.layerOf((fe.a.z + fe.b.z) / 2)));
        currents_.push_back(fe.current * solution.R);
        ends << QPointF(fe.a.x, fe.a.y) << QPointF(fe.b.x, fe.b.y);
    }
    outline_ = convexHull(ends);
    std::vector<double> middles;
    double longest = 0;
    for (const Element& e : elements_) {
        middles.push_back(e.mid.z);
        longest = std::max(longest, e.length);
    }
    const DepthClasses classes = classifyDepths(middles);
    // Tabulated as far as a map of the device and three times its size around it reaches.
    const QRectF area = mapArea();
    const double reach = 4 * std::hypot(area.width(), area.height()) + 100;
    tail_ = ImageTail(green_, {0.0}, classes.depths, longest, reach, true);
    // The images summed directly, flat: the map evaluates them millions of times.
    for (std::size_t k = 0; k < elements_.size(); ++k) {
        const Element& e = elements_[k];
        const int depthClass = classes.classOf[k];
        const ImageSeries& series = green_.surfaceSeries(e.layer);
        const int groups = std::min(series.groups(), tail_.directGroups(0, depthClass));
        for (int i = series.groupStart[0]; i < series.groupStart[groups]; ++i) {
            const Image& im = series.images[std::size_t(i)];
            Source s;
            s.mid = {e.mid.x, e.mid.y, im.sigma * e.mid.z + im.shift};
            s.a = {e.a.x, e.a.y, im.sigma * e.a.z + im.shift};
            s.u = {e.u.x, e.u.y, im.sigma * e.u.z};
            s.length = e.length;
            s.radius2 = e.radius * e.radius;
            s.far2 = 100 * e.length * e.length;
            s.weight = im.weight * currents_[k];
            sources_.push_back(s);
        }
        if (tail_.directGroups(0, depthClass) < series.groups())
            tails_.push_back({e.mid.x, e.mid.y, currents_[k], depthClass});
    }
}

double SurfaceField::potentialPerAmpere(QPointF p) const {
    const Vec at{p.x(), p.y(), 0};
    double sum = 0;
    for (const Source& s : sources_) {
        const Vec d = s.mid - at;
        const double dist2 = dot(d, d);
        // Beyond ten lengths the line acts as a point (error below 1e-3 of its share).
        sum += dist2 > s.far2 ? s.weight / std::sqrt(dist2 + s.radius2)
                              : s.weight * lineIntegral(at, s.a, s.u, s.length, s.radius2) / s.length;
    }
    for (const TailSource& t : tails_) {
        const double dx = t.x - at.x, dy = t.y - at.y;
        sum += t.current * tail_.value(0, t.depthClass, std::sqrt(dx * dx + dy * dy));
    }
    return sum;
}

double SurfaceField::stepPerAmpere(QPointF p) const {
    // The difference over a metre is largest along the potential's slope at the middle.
    const double d = 0.05;
    const double gx = potentialPerAmpere(p + QPointF(d, 0)) - potentialPerAmpere(p - QPointF(d, 0));
    const double gy = potentialPerAmpere(p + QPointF(0, d)) - potentialPerAmpere(p - QPointF(0, d));
    const double g = std::hypot(gx, gy);
    const QPointF half = g > 0 ? QPointF(gx / g, gy / g) * 0.5 : QPointF(0.5, 0);
    return std::fabs(potentialPerAmpere(p + half) - potentialPerAmpere(p - half));
}

double SurfaceField::distanceToOutline(QPointF p) const {
    const qsizetype n = outline_.size();
    if (n == 0)
        return 0;
    if (n == 1)
        return std::hypot(p.x() - outline_[0].x(), p.y() - outline_[0].y());
    bool inside = n >= 3;
    double nearest = 1e300;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF a = outline_[i], b = outline_[(i + 1) % n];
        if (crossZ(a, b, p) < 0)
            inside = false;
        nearest = std::min(nearest, segmentDistance2D(p, a, b));
    }
    return inside || nearest < 1e-9 ? 0 : nearest;
}

QRectF SurfaceField::mapArea() const {
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (QPointF p : outline_) {
        left = std::min(left, p.x()), right = std::max(right, p.x());
        top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
    }
    if (outline_.isEmpty())
        return {};
    const double margin = std::max(5.0, std::max(right - left, bottom - top) / 5);
    return QRectF(QPointF(left - margin, top - margin), QPointF(right + margin, bottom + margin));
}

FieldMap SurfaceField::map(const QRectF& area, int columns, int rows, double current) const {
    FieldMap m;
    m.area = area;
    m.columns = std::max(columns, 2);
    m.rows = std::max(rows, 2);
    m.current = current;
    const std::size_t count = std::size_t(m.columns) * std::size_t(m.rows);
    m.potential.assign(count, 0);
    m.touch.assign(count, 0);
    m.step.assign(count, 0);
    const double gpr = current * R_;
#pragma omp parallel for schedule(dynamic, 1)
    for (int row = 0; row < m.rows; ++row)
        for (int column = 0; column < m.columns; ++column) {
            const std::size_t k = std::size_t(row) * std::size_t(m.columns) + std::size_t(column);
            m.potential[k] = current * potentialPerAmpere(m.node(column, row));
            m.touch[k] = gpr - m.potential[k];
        }
        // The slope from the neighbouring nodes gives the direction; the step is taken over a metre.
#pragma omp parallel for schedule(dynamic, 1)
    for (int row = 0; row < m.rows; ++row)
        for (int column = 0; column < m.columns; ++column) {
            const int c0 = std::max(column - 1, 0), c1 = std::min(column + 1, m.columns - 1);
            const int r0 = std::max(row - 1, 0), r1 = std::min(row + 1, m.rows - 1);
            const double gx = (m.value(m.potential, c1, row) - m.value(m.potential, c0, row)) /
                              (m.node(c1, row).x() - m.node(c0, row).x());
            const double gy = (m.value(m.potential, column, r1) - m.value(m.potential, column, r0)) /
                              (m.node(column, r1).y() - m.node(column, r0).y());
            const double g = std::hypot(gx, gy);
            const QPointF half = g > 0 ? QPointF(gx / g, gy / g) * 0.5 : QPointF(0.5, 0);
            const QPointF p = m.node(column, row);
            m.step[std::size_t(row) * std::size_t(m.columns) + std::size_t(column)] =
                current * std::fabs(potentialPerAmpere(p + half) - potentialPerAmpere(p - half));
        }
    return m;
}

SafetyMaxima SurfaceField::maxima(double current) const {
    SafetyMaxima result;
    result.current = current;
    result.gpr = current * R_;
    if (outline_.isEmpty())
        return result;
    const QRectF area = mapArea();
    const double spacing = std::max(area.width(), area.height()) / 99;
    const int columns = int(std::ceil(area.width() / spacing)) + 1;
    const int rows = int(std::ceil(area.height() / spacing)) + 1;
    const FieldMap grid = map(area, columns, rows, 1.0);

    std::vector<std::pair<double, QPointF>> inside, beyond, slope;
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column) {
            const QPointF p = grid.node(column, row);
            const double distance = distanceToOutline(p);
            const double touch = grid.value(grid.touch, column, row);
            if (distance == 0)
                inside.push_back({touch, p});
            else if (distance <= 1)
                beyond.push_back({touch, p});
            slope.push_back({grid.value(grid.step, column, row), p});
        }
    // Thin outlines (a row of rods, one strip) hold no node: their corners and edges do.
    for (qsizetype i = 0; i < outline_.size(); ++i) {
        const QPointF a = outline_[i], b = outline_[(i + 1) % outline_.size()];
        for (int k = 0; k < 20; ++k) {
            const QPointF p = a + (b - a) * (k / 20.0);
            inside.push_back({R_ - potentialPerAmpere(p), p});
        }
    }
    const auto touch = [this](QPointF p) { return R_ - potentialPerAmpere(p); };
    double value = 0;
    result.touchAt = bestOf(
        inside, touch, [this](QPointF p) { return distanceToOutline(p) == 0; }, spacing, &value);
    result.touchMax = current * value;
    if (!beyond.empty()) {
        result.touchOutsideAt = bestOf(
            beyond, touch,
            [this](QPointF p) {
                const double d = distanceToOutline(p);
                return d > 0 && d <= 1;
            },
            spacing / 2, &value);
        result.touchMaxOutside = current * value;
    }
    result.stepAt = bestOf(
        slope, [this](QPointF p) { return stepPerAmpere(p); }, [area](QPointF p) { return area.contains(p); },
        spacing, &value);
    result.stepMax = current * value;
    return result;
}

} // namespace kz::field
