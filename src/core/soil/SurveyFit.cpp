#include "core/soil/SurveyFit.h"

#include "core/common/NumberText.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kz::soil {

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

// Solves m·x = b by Gaussian elimination with partial pivoting; false when m is singular.
bool solve3(Mat3 m, Vec3 b, Vec3& x) {
    for (int c = 0; c < 3; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 3; ++r)
            if (std::abs(m[r][c]) > std::abs(m[pivot][c]))
                pivot = r;
        if (!(std::abs(m[pivot][c]) > 0))
            return false;
        std::swap(m[c], m[pivot]);
        std::swap(b[c], b[pivot]);
        for (int r = c + 1; r < 3; ++r) {
            const double f = m[r][c] / m[c][c];
            for (int j = c; j < 3; ++j)
                m[r][j] -= f * m[c][j];
            b[r] -= f * b[c];
        }
    }
    for (int r = 2; r >= 0; --r) {
        double s = b[r];
        for (int j = r + 1; j < 3; ++j)
            s -= m[r][j] * x[j];
        x[r] = s / m[r][r];
    }
    return std::isfinite(x[0]) && std::isfinite(x[1]) && std::isfinite(x[2]);
}

// The inverse of a symmetric positive matrix, through its scaled form so that columns of very
// different size (h against the resistivities) do not pass for singular; nullopt when it is.
std::optional<Mat3> inverse(const Mat3& a) {
    Vec3 s;
    for (int i = 0; i < 3; ++i) {
        if (!(a[i][i] > 0))
            return std::nullopt;
        s[i] = 1 / std::sqrt(a[i][i]);
    }
    Mat3 scaled;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            scaled[i][j] = a[i][j] * s[i] * s[j];
    Mat3 out;
    for (int c = 0; c < 3; ++c) {
        Vec3 e{0, 0, 0};
        e[c] = 1;
        Vec3 x;
        if (!solve3(scaled, e, x))
            return std::nullopt;
        for (int r = 0; r < 3; ++r)
            out[r][c] = x[r] * s[r] * s[c];
    }
    // A scaled matrix this close to singular leaves a parameter undetermined by the readings.
    for (int i = 0; i < 3; ++i)
        if (!(out[i][i] > 0) || out[i][i] * a[i][i] > 1e12)
            return std::nullopt;
    return out;
}

// The two-layer least-squares problem over the included readings.
class TwoLayerProblem {
public:
    TwoLayerProblem(Array array, const QList<Reading>& readings) : array_(array) {
        for (const Reading& r : readings)
            if (!r.excluded) {
                used_.append(r);
                logs_.append(std::log(r.apparent));
            }
    }
    int size() const { return int(used_.size()); }

    struct Point {
        Vec3 p{};
        std::vector<double> residuals;
        std::vector<Vec3> jacobian;
        double cost = 0; // Σr²
    };
    static TwoLayerModel model(const Vec3& p) { return {std::exp(p[0]), std::exp(p[1]), std::exp(p[2])}; }
    // False, with the row whose series did not converge, when the model gives no value there.
    bool evaluate(const Vec3& p, Point& out, int* failedRow) const {
        const TwoLayerModel m = model(p);
        const double k = reflection(m.rho1, m.rho2);
        const double dk = (1 - k * k) / 2; // ∂k/∂log ρ2 = −∂k/∂log ρ1
        out.p = p;
        out.residuals.resize(used_.size());
        out.jacobian.resize(used_.size());
        out.cost = 0;
        for (int i = 0; i < used_.size(); ++i) {
            const Apparent a = apparentResistivity(array_, m, used_[i], fitSeriesTerms);
            if (!a.converged || !(a.f > 0)) {
                if (failedRow)
                    *failedRow = used_[i].row;
                return false;
            }
            const double r = p[0] + std::log(a.f) - logs_[i];
            out.residuals[i] = r;
            out.jacobian[i] = {1 - a.fk / a.f * dk, a.fk / a.f * dk, a.fh / a.f * m.h};
            out.cost += r * r;
        }
        return std::isfinite(out.cost);
    }

private:
    Array array_;
    QList<Reading> used_;
    QList<double> logs_;
};

// Where the search may go: the resistivities and h within bounds around what was measured, and
// the contrast ρ2/ρ1 within 10⁻⁴ … 10⁴ (|k| ≤ 0,9998), beyond which no sounding tells them apart
// and the series grow long. A model on an edge is not determined by the readings.
struct Box {
    Vec3 low{};
    Vec3 high{};
    static constexpr double maxContrast = 9.2103403719761836; // ln 10⁴
    Vec3 clamp(Vec3 p) const {
        for (int i = 0; i < 3; ++i)
            p[i] = std::clamp(p[i], low[i], high[i]);
        p[1] = std::clamp(p[1], p[0] - maxContrast, p[0] + maxContrast);
        return p;
    }
    bool onEdge(const Vec3& p) const {
        for (int i = 0; i < 3; ++i)
            if (p[i] <= low[i] + 1e-9 || p[i] >= high[i] - 1e-9)
                return true;
        return std::abs(p[1] - p[0]) >= maxContrast - 1e-9;
    }
};

struct Descent {
    bool ok = false;
    TwoLayerProblem::Point best;
    int failedRow = -1;
};

// Levenberg–Marquardt from one starting point, the steps kept within the box.
Descent descend(const TwoLayerProblem& problem, const Box& box, const Vec3& start, int iterations) {
    Descent d;
    TwoLayerProblem::Point cur, trial;
    if (!problem.evaluate(box.clamp(start), cur, &d.failedRow))
        return d;
    double lambda = 1e-3;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        Mat3 a{};
        Vec3 g{0, 0, 0};
        for (size_t i = 0; i < cur.residuals.size(); ++i) {
            const Vec3& j = cur.jacobian[i];
            for (int r = 0; r < 3; ++r) {
                g[r] += j[r] * cur.residuals[i];
                for (int c = 0; c < 3; ++c)
                    a[r][c] += j[r] * j[c];
            }
        }
        double largest = std::max({a[0][0], a[1][1], a[2][2]});
        bool accepted = false;
        Vec3 moved{0, 0, 0};
        while (lambda < 1e12) {
            Mat3 m = a;
            for (int r = 0; r < 3; ++r)
                m[r][r] += lambda * std::max(a[r][r], 1e-12 * largest);
            Vec3 step;
            Vec3 minusG{-g[0], -g[1], -g[2]};
            if (solve3(m, minusG, step)) {
                // At most a factor e² in any parameter per step: a long step lands where the series
                // run long and the model says nothing, and costs more than the steps it saves.
                const double longest = std::max({std::abs(step[0]), std::abs(step[1]), std::abs(step[2])});
                if (longest > 2)
                    for (double& x : step)
                        x *= 2 / longest;
                Vec3 next = box.clamp({cur.p[0] + step[0], cur.p[1] + step[1], cur.p[2] + step[2]});
                if (problem.evaluate(next, trial, nullptr) && trial.cost < cur.cost) {
                    for (int r = 0; r < 3; ++r)
                        moved[r] = next[r] - cur.p[r];
                    accepted = true;
                    lambda = std::max(lambda / 3, 1e-12);
                    break;
                }
            }
            lambda *= 4;
        }
        if (!accepted)
            break;
        const double gain = cur.cost - trial.cost;
        std::swap(cur, trial);
        const double stepSize = std::max({std::abs(moved[0]), std::abs(moved[1]), std::abs(moved[2])});
        if (stepSize < 1e-10 || gain <= 1e-12 * cur.cost || cur.cost < 1e-28)
            break;
    }
    d.ok = true;
    d.best = std::move(cur);
    return d;
}

struct Deviation {
    double rms = 0;
    double max = 0;
};

Deviation deviation(const QList<ReadingFit>& readings, bool twoLayer) {
    Deviation d;
    int n = 0;
    for (const ReadingFit& r : readings) {
        if (r.reading.excluded)
            continue;
        const double model = twoLayer ? r.twoLayer : r.uniform;
        const double dev = (model / r.reading.apparent - 1) * 100;
        d.rms += dev * dev;
        d.max = std::max(d.max, std::abs(dev));
        ++n;
    }
    d.rms = n > 0 ? std::sqrt(d.rms / n) : 0;
    return d;
}

QString percent(double v) {
    return formatGeneral(roundTo(v, 2)) + u" %"_s;
}

QString uniformTaken(double rho) {
    return u" Принята однородная модель: ρ = "_s + formatGeneral(roundTo(rho, 2)) + u" Ом·м."_s;
}

const QString noTwoLayers = u"Данные не показывают двухслойного строения грунта: "_s;

} // namespace

int SurveyFit::outlierCount() const {
    return int(
        std::count_if(readings.begin(), readings.end(), [](const ReadingFit& r) { return r.outlier; }));
}

SurveyFit fitSurvey(const Survey& survey) {
    const ReadReadings read = readReadings(survey);
    if (!read.errors.isEmpty()) {
        SurveyFit fit;
        fit.array = survey.array;
        fit.errors = read.errors;
        return fit;
    }
    SurveyFit fit = fitReadings(survey.array, read.readings);
    fit.notes = read.notes + fit.notes;
    return fit;
}

SurveyFit fitReadings(Array array, const QList<Reading>& readings) {
    SurveyFit fit;
    fit.array = array;
    QList<Reading> used;
    for (const Reading& r : readings)
        if (!r.excluded)
            used.append(r);
    if (used.isEmpty()) {
        fit.errors << (readings.isEmpty()
                           ? u"Нет ни одного измерения: для подбора грунта нужно хотя бы одно."_s
                           : u"Все измерения исключены: для подбора грунта нужно хотя бы одно."_s);
        return fit;
    }

    // Uniform earth: the least squares on log ρa is the geometric mean.
    double meanLog = 0;
    for (const Reading& r : used)
        meanLog += std::log(r.apparent);
    meanLog /= used.size();
    fit.rho = std::exp(meanLog);
    fit.uniformFitted = true;
    for (const Reading& r : readings)
        fit.readings.append({r, fit.rho, 0, 0, false});
    const Deviation uniform = deviation(fit.readings, false);
    fit.uniformRms = uniform.rms;
    fit.uniformMax = uniform.max;

    const int m = int(used.size());
    if (m < 4) {
        fit.notes << u"Для двухслойной модели нужно не менее четырех измерений, учтено "_s +
                         QString::number(m) + u'.' + uniformTaken(fit.rho);
    } else {
        // Starting points from the readings themselves: ρ1 from the shortest spacings, ρ2 from the
        // longest and beyond them along their trend, h at the short, middle and long spacings.
        std::stable_sort(used.begin(), used.end(),
                         [](const Reading& a, const Reading& b) { return a.spacing < b.spacing; });
        const double first = std::log(used.first().apparent);
        const double last = std::log(used.last().apparent);
        double lowLog = first, highLog = first;
        for (const Reading& r : used) {
            lowLog = std::min(lowLog, std::log(r.apparent));
            highLog = std::max(highLog, std::log(r.apparent));
        }
        const double sMin = std::log(used.first().spacing);
        const double sMax = std::log(used.last().spacing);
        Box box;
        box.low = {lowLog - std::log(100.0), lowLog - std::log(100.0), sMin - std::log(1000.0)};
        box.high = {highLog + std::log(100.0), highLog + std::log(100.0), sMax + std::log(100.0)};
        const double half = std::log(0.5);
        const QList<double> depths = {sMin + half, (sMin + sMax) / 2 + half, sMax + half};
        const QList<double> lowers = {last, last + (last - first) + (last >= first ? 1.0 : -1.0)};
        const TwoLayerProblem problem(array, readings);
        // A few steps from every start, then the best of them carried to the end: the starts
        // that lead to the same minimum are not followed all the way.
        Descent best;
        int failedRow = -1;
        for (double lower : lowers) {
            for (double depth : depths) {
                const Descent d = descend(problem, box, {first, lower, depth}, 8);
                if (!d.ok) {
                    failedRow = d.failedRow;
                    continue;
                }
                if (!best.ok || d.best.cost < best.best.cost)
                    best = d;
            }
        }
        if (best.ok)
            best = descend(problem, box, best.best.p, 200);
        if (!best.ok) {
            fit.notes << noTwoLayers + u"ряд двухслойной модели не сходится за "_s +
                             QString::number(fitSeriesTerms) + u" членов (строка "_s +
                             QString::number(failedRow + 1) + u")."_s + uniformTaken(fit.rho);
        } else {
            fit.twoLayerFitted = true;
            fit.model = TwoLayerProblem::model(best.best.p);
            for (ReadingFit& r : fit.readings)
                r.twoLayer = apparentResistivity(array, fit.model, r.reading).value;
            const Deviation two = deviation(fit.readings, true);
            fit.rms = two.rms;
            fit.maxDeviation = two.max;

            Mat3 a{};
            for (const Vec3& j : best.best.jacobian)
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        a[r][c] += j[r] * j[c];
            const auto inv = inverse(a);
            const double variance = best.best.cost / (m - 3);
            if (inv) {
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        fit.covariance[r][c] = variance * (*inv)[r][c];
                const auto band = [&](int i) {
                    const double s = std::sqrt(fit.covariance[i][i]);
                    return Band{std::exp(best.best.p[i] - s), std::exp(best.best.p[i] + s)};
                };
                fit.rho1Band = band(0);
                fit.rho2Band = band(1);
                fit.hBand = band(2);
            }

            // Two layers must explain clearly more than one: the residual variance per degree of
            // freedom at most a quarter of the uniform one, and the uniform model visibly off.
            const double uniformVariance = fit.uniformRms * fit.uniformRms * m / (m - 1);
            const double twoVariance = fit.rms * fit.rms * m / (m - 3);
            const QString compared = u" (СКО "_s + percent(fit.rms) + u" против "_s +
                                     percent(fit.uniformRms) + u" у однородной)."_s;
            if (fit.uniformRms < 0.1) {
                fit.notes << noTwoLayers + u"однородная модель совпадает с измерениями (СКО "_s +
                                 percent(fit.uniformRms) + u")."_s + uniformTaken(fit.rho);
            } else if (!(twoVariance <= uniformVariance / 4)) {
                fit.notes
                    << noTwoLayers +
                           u"двухслойная модель отклоняется от измерений почти так же, как однородная"_s +
                           compared + uniformTaken(fit.rho);
            } else if (!inv) {
                fit.notes << noTwoLayers + u"измерения не определяют толщину и сопротивления слоев"_s +
                                 compared + uniformTaken(fit.rho);
            } else if (box.onEdge(best.best.p)) {
                fit.notes
                    << noTwoLayers +
                           u"подбор уходит за пределы разносов и сопротивлений, при которых измеряли"_s +
                           compared + uniformTaken(fit.rho);
            } else {
                fit.twoLayer = true;
            }
        }
    }

    // A reading is set against the RMS of the others: in its own RMS a single wild reading hides
    // itself (it can never exceed √m times the RMS it inflates).
    double sumSquares = 0;
    for (ReadingFit& r : fit.readings) {
        const double model = fit.twoLayer ? r.twoLayer : r.uniform;
        r.deviation = (model / r.reading.apparent - 1) * 100;
        if (!r.reading.excluded)
            sumSquares += r.deviation * r.deviation;
    }
    if (m >= 3) {
        for (ReadingFit& r : fit.readings) {
            if (r.reading.excluded)
                continue;
            const double others = std::sqrt(std::max(0.0, sumSquares - r.deviation * r.deviation) / (m - 1));
            r.outlier = std::abs(r.deviation) > 3 * others && std::abs(r.deviation) > outlierFloorPercent;
        }
    }
    return fit;
}

std::optional<Band> rangeOverBands(const SurveyFit& fit,
                                   const std::function<std::optional<double>(const TwoLayerModel&)>& value) {
    if (!fit.twoLayer)
        return std::nullopt;
    std::optional<Band> out;
    const auto take = [&](const TwoLayerModel& m) {
        const auto v = value(m);
        if (!v || !std::isfinite(*v))
            return;
        if (!out)
            out = Band{*v, *v};
        out->low = std::min(out->low, *v);
        out->high = std::max(out->high, *v);
    };
    take(fit.model);
    for (int corner = 0; corner < 8; ++corner) {
        take({corner & 1 ? fit.rho1Band.high : fit.rho1Band.low,
              corner & 2 ? fit.rho2Band.high : fit.rho2Band.low,
              corner & 4 ? fit.hBand.high : fit.hBand.low});
    }
    return out;
}

} // namespace kz::soil
