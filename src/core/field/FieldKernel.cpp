#include "core/field/FieldKernel.h"

#include <algorithm>

namespace kz::field::kernel {

Element makeElement(Vec a, Vec b, double radius, int conductor, int layer) {
    Element e;
    e.a = a;
    e.b = b;
    e.length = norm(b - a);
    e.u = (b - a) * (1.0 / e.length);
    e.mid = (a + b) * 0.5;
    e.radius = radius;
    e.conductor = conductor;
    e.layer = layer;
    return e;
}

namespace {

void addImage(ImageSeries& s, double sigma, double shift, double weight) {
    s.images.push_back({sigma, shift, weight});
}
void closeGroup(ImageSeries& s) {
    s.groupStart.push_back(int(s.images.size()));
}

// 8-point Gauss-Legendre on [0, 1].
constexpr double gaussNodes[8] = {0.019855071751231856, 0.10166676129318664, 0.2372337950418355,
                                  0.4082826787521751,   0.5917173212478249,  0.7627662049581645,
                                  0.8983332387068134,   0.9801449282487681};
constexpr double gaussWeights[8] = {0.05061426814518813, 0.11119051722668724, 0.15685332293894363,
                                    0.18134189168918100, 0.18134189168918100, 0.15685332293894363,
                                    0.11119051722668724, 0.05061426814518813};
// 2-point Gauss-Legendre on [0, 1]: 0,5 ∓ 0,5/√3, weights 1/2.
constexpr double gauss2Low = 0.21132486540518713;
constexpr double gauss2High = 0.7886751345948129;

// H'' = 1/√(x² + c²): the double integral of the kernel over two collinear intervals.
inline double parallelPrimitive(double x, double c) {
    const double ax = std::fabs(x);
    const double r = std::sqrt(ax * ax + c * c);
    return ax * std::log((ax + r) / c) - r;
}

// The source's potential averaged over observer part [t0, t1] (parameters along the observer, in
// metres), graded towards t0 so that a log peak there is integrated well.
double gradedAverage(const Element& o, double t0, double t1, Vec a, Vec u, double length, double radius2) {
    const double span = t1 - t0;
    double sum = 0;
    for (int k = 0; k < 8; ++k) {
        const double xi = gaussNodes[k];
        const double t = t0 + span * xi * xi;
        sum += gaussWeights[k] * 2 * xi * lineIntegral(o.a + o.u * t, a, u, length, radius2);
    }
    return sum * std::fabs(span);
}

} // namespace

Green::Green(const FieldSoil& soil) {
    const double rho1 = soil.rho1;
    const double rho2 = soil.rho2;
    const double k = (rho2 - rho1) / (rho2 + rho1);
    layered_ = soil.h > 0 && k != 0;
    h_ = soil.h;
    const double c1 = rho1 / (4 * M_PI);
    for (auto& row : series_)
        for (auto& s : row) {
            s.images.clear();
            s.groupStart = {0};
        }
    for (auto& s : surface_) {
        s.images.clear();
        s.groupStart = {0};
    }
    if (!layered_) {
        ImageSeries& s = series_[0][0];
        addImage(s, 1, 0, c1);
        addImage(s, -1, 0, c1);
        closeGroup(s);
        addImage(surface_[0], 1, 0, 2 * c1);
        closeGroup(surface_[0]);
        return;
    }
    const double h = soil.h;
    const double c2 = rho2 / (4 * M_PI);
    const double c12 = rho1 * (1 + k) / (4 * M_PI);
    // Orders whose weight |k|ⁿ can no longer matter at 1e-9 are not listed at all.
    const int orders = std::min(maxImageOrder, int(std::ceil(std::log(1e-13) / std::log(std::fabs(k)))) + 1);

    ImageSeries& s11 = series_[0][0];
    addImage(s11, 1, 0, c1);
    addImage(s11, -1, 0, c1);
    closeGroup(s11);
    ImageSeries& s21 = series_[1][0]; // observer below, source above
    ImageSeries& s12 = series_[0][1]; // observer above, source below
    ImageSeries& s22 = series_[1][1];
    addImage(s21, 1, 0, c12);
    addImage(s21, -1, 0, c12);
    closeGroup(s21);
    addImage(s12, 1, 0, c12);
    addImage(s12, -1, 0, c12);
    closeGroup(s12);
    addImage(s22, 1, 0, c2);
    addImage(s22, -1, 2 * h, -k * c2);
    addImage(s22, -1, 0, (1 - k * k) * c2);
    closeGroup(s22);
    double kn = 1;
    for (int n = 1; n < orders; ++n) {
        kn *= k;
        const double d = 2 * n * h;
        addImage(s11, 1, d, c1 * kn);
        addImage(s11, -1, d, c1 * kn);
        addImage(s11, 1, -d, c1 * kn);
        addImage(s11, -1, -d, c1 * kn);
        closeGroup(s11);
        addImage(s21, 1, -d, c12 * kn);
        addImage(s21, -1, -d, c12 * kn);
        closeGroup(s21);
        addImage(s12, 1, d, c12 * kn);
        addImage(s12, -1, -d, c12 * kn);
        closeGroup(s12);
        addImage(s22, -1, -d, (1 - k * k) * c2 * kn);
        closeGroup(s22);
    }
    for (int layer = 0; layer < 2; ++layer) {
        const ImageSeries& full = series_[0][layer];
        ImageSeries& surface = surface_[layer];
        surface.images.clear();
        surface.groupStart = {0};
        for (int g = 0; g < full.groups(); ++g) {
            for (int i = full.groupStart[g]; i < full.groupStart[g + 1]; ++i)
                if (full.images[i].sigma > 0)
                    addImage(surface, 1, full.images[i].shift, 2 * full.images[i].weight);
            closeGroup(surface);
        }
    }
}

double lineIntegral(Vec p, Vec a, Vec u, double length, double radius2) {
    const Vec w = a - p;
    const double tA = dot(w, u);
    const double tB = tA + length;
    const double c2 = std::max(dot(w, w) - tA * tA, 0.0) + radius2;
    const double rA = std::sqrt(tA * tA + c2);
    const double rB = std::sqrt(tB * tB + c2);
    if (tA >= 0)
        return std::log((tB + rB) / (tA + rA));
    if (tB <= 0)
        return std::log((rA - tA) / (rB - tB));
    return std::log((tB + rB) * (rA - tA) / c2);
}

double averagePotential(const Element& o, Vec a, Vec b, Vec u, double length, double radius2) {
    const Vec mid = (a + b) * 0.5;
    const Vec dm = mid - o.mid;
    const double centre2 = dot(dm, dm);
    const double longer = std::max(o.length, length);
    if (centre2 > 400 * longer * longer)
        return 1 / std::sqrt(centre2 + radius2);
    if (centre2 > 9 * longer * longer) {
        const Vec o1 = o.a + o.u * (o.length * gauss2Low), o2 = o.a + o.u * (o.length * gauss2High);
        const Vec s1 = a + u * (length * gauss2Low), s2 = a + u * (length * gauss2High);
        auto inv = [radius2](Vec d) { return 1 / std::sqrt(dot(d, d) + radius2); };
        return 0.25 * (inv(o1 - s1) + inv(o1 - s2) + inv(o2 - s1) + inv(o2 - s2));
    }
    const Vec c = cross(o.u, u);
    if (dot(c, c) < 1e-14) {
        // Parallel (collinear included): closed form along the observer's axis.
        const Vec w = a - o.a;
        const double sa = dot(w, o.u);
        const double sb = dot(b - o.a, o.u);
        const double s0 = std::min(sa, sb), s1 = std::max(sa, sb);
        const double c2 = std::max(dot(w, w) - sa * sa, 0.0) + radius2;
        const double cc = std::sqrt(c2);
        const double t1 = o.length;
        const double integral = parallelPrimitive(t1 - s0, cc) - parallelPrimitive(-s0, cc) -
                                parallelPrimitive(t1 - s1, cc) + parallelPrimitive(-s1, cc);
        return integral / (o.length * length);
    }
    double s = 0, t = 0;
    const double gap = segmentDistance(o.a, o.b, a, b, &s, &t);
    double average;
    if (gap < 0.2 * o.length) {
        // Graded from the closest point to both ends of the observer.
        const double tc = s * o.length;
        average = 0;
        if (tc > 0)
            average += gradedAverage(o, tc, 0, a, u, length, radius2);
        if (tc < o.length)
            average += gradedAverage(o, tc, o.length, a, u, length, radius2);
        average /= o.length;
    } else {
        average = 0;
        for (int k = 0; k < 8; ++k)
            average +=
                gaussWeights[k] * lineIntegral(o.a + o.u * (o.length * gaussNodes[k]), a, u, length, radius2);
    }
    return average / length;
}

double mutualCoefficient(const Element& o, const Element& src, const ImageSeries& series, int groupLimit) {
    const double ra = 0.5 * (o.radius + src.radius);
    const double radius2 = ra * ra;
    double sum = 0;
    const int groups = std::min(series.groups(), groupLimit);
    for (int g = 0; g < groups; ++g) {
        double groupSum = 0;
        for (int i = series.groupStart[g]; i < series.groupStart[g + 1]; ++i) {
            const Image& im = series.images[i];
            const Vec a{src.a.x, src.a.y, im.sigma * src.a.z + im.shift};
            const Vec b{src.b.x, src.b.y, im.sigma * src.b.z + im.shift};
            const Vec u{src.u.x, src.u.y, im.sigma * src.u.z};
            groupSum += im.weight * averagePotential(o, a, b, u, src.length, radius2);
        }
        sum += groupSum;
        if (g > 0 && std::fabs(groupSum) <= seriesTolerance * std::fabs(sum))
            break;
    }
    return sum;
}

double pointPotential(Vec p, const Element& src, const ImageSeries& series, int groupLimit) {
    const double radius2 = src.radius * src.radius;
    const double far2 = 100 * src.length * src.length;
    double sum = 0;
    const int groups = std::min(series.groups(), groupLimit);
    for (int g = 0; g < groups; ++g) {
        double groupSum = 0;
        for (int i = series.groupStart[g]; i < series.groupStart[g + 1]; ++i) {
            const Image& im = series.images[i];
            const Vec mid{src.mid.x, src.mid.y, im.sigma * src.mid.z + im.shift};
            const Vec d = mid - p;
            const double dist2 = dot(d, d);
            if (dist2 > far2) {
                groupSum += im.weight / std::sqrt(dist2 + radius2);
            } else {
                const Vec a{src.a.x, src.a.y, im.sigma * src.a.z + im.shift};
                const Vec u{src.u.x, src.u.y, im.sigma * src.u.z};
                groupSum += im.weight * lineIntegral(p, a, u, src.length, radius2) / src.length;
            }
        }
        sum += groupSum;
        if (g > 0 && std::fabs(groupSum) <= seriesTolerance * std::fabs(sum))
            break;
    }
    return sum;
}

ImageTail::ImageTail(const Green& green, const std::vector<double>& observerDepths,
                     const std::vector<double>& sourceDepths, double longest, double reach, bool surface) {
    if (!green.layered() || observerDepths.size() * sourceDepths.size() > 4096)
        return;
    const double h = green.boundary();
    // An image of order n lies at least 2nh − z − s − L from an observer at depth z of a source
    // whose middle is at depth s; from ten element lengths on it acts as a point (error below 1e-3 of
    // its own small share). The table's step is a sixteenth of the nearest tail image's distance.
    const double pointFrom = 10 * longest;
    const double nearest = pointFrom;
    const double step = nearest / 16;
    const std::size_t points = std::size_t(reach / step) + 4;
    if (points > 100000)
        return;
    sourceCount_ = sourceDepths.size();
    tables_.resize(observerDepths.size() * sourceDepths.size());
    for (std::size_t o = 0; o < observerDepths.size(); ++o)
        for (std::size_t s = 0; s < sourceDepths.size(); ++s) {
            Table& t = tables_[o * sourceCount_ + s];
            t.observerDepth = observerDepths[o];
            t.sourceDepth = sourceDepths[s];
            const int sourceLayer = green.layerOf(t.sourceDepth);
            t.series = surface ? &green.surfaceSeries(sourceLayer)
                               : &green.series(green.layerOf(t.observerDepth), sourceLayer);
            const int first = std::max(
                1, int(std::ceil((pointFrom + t.observerDepth + t.sourceDepth + longest) / (2 * h))));
            t.firstGroup = std::min(first, t.series->groups());
            t.step = step;
            if (t.firstGroup < t.series->groups()) {
                t.values.resize(points);
                for (std::size_t i = 0; i < points; ++i)
                    t.values[i] = direct(t, double(i) * step);
            }
        }
}

double ImageTail::direct(const Table& t, double r) {
    const ImageSeries& series = *t.series;
    double sum = 0;
    for (int g = t.firstGroup; g < series.groups(); ++g) {
        double groupSum = 0;
        for (int i = series.groupStart[g]; i < series.groupStart[g + 1]; ++i) {
            const Image& im = series.images[i];
            const double dz = t.observerDepth - (im.sigma * t.sourceDepth + im.shift);
            groupSum += im.weight / std::sqrt(r * r + dz * dz);
        }
        sum += groupSum;
        if (std::fabs(groupSum) <= 1e-12 * std::fabs(sum))
            break;
    }
    return sum;
}

double ImageTail::value(int observerClass, int sourceClass, double r) const {
    if (tables_.empty())
        return 0;
    const Table& t = tables_[index(observerClass, sourceClass)];
    if (t.values.empty())
        return 0;
    const double x = r / t.step;
    const std::size_t i = std::size_t(x);
    if (i + 2 >= t.values.size())
        return direct(t, r);
    // Catmull-Rom; the tail is even in r, so the point before 0 mirrors the one after it.
    const double f = x - double(i);
    const double p0 = t.values[i == 0 ? 1 : i - 1], p1 = t.values[i], p2 = t.values[i + 1],
                 p3 = t.values[i + 2];
    return p1 + 0.5 * f * (p2 - p0 + f * (2 * p0 - 5 * p1 + 4 * p2 - p3 + f * (3 * (p1 - p2) + p3 - p0)));
}

DepthClasses classifyDepths(const std::vector<double>& depths) {
    DepthClasses out;
    out.classOf.reserve(depths.size());
    std::vector<std::pair<double, int>> sorted;
    for (double d : depths) {
        int found = -1;
        // Few distinct depths in a real device: a binary search over the sorted ones.
        auto it = std::lower_bound(sorted.begin(), sorted.end(), std::pair{d - 1e-9, -1});
        if (it != sorted.end() && std::fabs(it->first - d) <= 1e-9)
            found = it->second;
        if (found < 0) {
            found = int(out.depths.size());
            out.depths.push_back(d);
            sorted.insert(it, {d, found});
        }
        out.classOf.push_back(found);
    }
    return out;
}

double segmentDistance(Vec p1, Vec q1, Vec p2, Vec q2, double* sOut, double* tOut) {
    const Vec d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    double s = 0, t = 0;
    const double c = dot(d1, r);
    const double b = dot(d1, d2);
    const double denom = a * e - b * b;
    if (denom > 1e-12 * a * e)
        s = std::clamp((b * f - c * e) / denom, 0.0, 1.0);
    t = (b * s + f) / e;
    if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
    } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
    }
    *sOut = s;
    *tOut = t;
    return norm((p1 + d1 * s) - (p2 + d2 * t));
}

} // namespace kz::field::kernel
