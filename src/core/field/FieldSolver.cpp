#include "core/field/FieldSolver.h"

#include "core/field/FieldKernel.h"
#include "core/field/SurfaceField.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <Eigen/LU>
#include <QLocale>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kz::field {

using namespace kernel;

namespace {

QString number(double value, int digits = 3) {
    // Messages quote lengths with the decimal comma like every text of the program.
    QString text = QString::number(value, 'g', digits);
    text.replace(u'.', u',');
    return text;
}

QString bytesText(double bytes) {
    if (bytes >= 1e9)
        return number(bytes / 1e9, 3) + u" ГБ"_s;
    return number(bytes / 1e6, 3) + u" МБ"_s;
}

std::size_t defaultMemoryLimit() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::size_t(2) << 30;
    // Half of the machine: the program, the system and other work keep the rest.
    return std::size_t(pages) * std::size_t(pageSize) / 2;
}

bool finitePoint(const Point3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A straight piece of a conductor between junctions (and the layer boundary).
struct Piece {
    Vec a, b;
    double radius;
    int conductor;
    int baseCount; // elements at the first level
};

// Splits every conductor at its junctions with the others, at its crossings and at the layer
// boundary, so that no element spans a junction: the Galerkin average of an element then never
// straddles the peak of a neighbour's potential.
std::vector<Piece> splitConductors(const QList<Conductor>& conductors, const Green& green, double firstLength,
                                   int minPerConductor) {
    const int n = int(conductors.size());
    std::vector<std::vector<double>> cuts(n);
    std::vector<Vec> a(n), b(n);
    for (int i = 0; i < n; ++i) {
        a[i] = toVec(conductors[i].a);
        b[i] = toVec(conductors[i].b);
    }
    for (int i = 0; i < n; ++i) {
        const double ri = conductors[i].radius;
        for (int j = i + 1; j < n; ++j) {
            const double touch = ri + conductors[j].radius;
            // Bounding boxes first: most pairs of a large device are far apart.
            if (std::min(a[i].x, b[i].x) > std::max(a[j].x, b[j].x) + touch ||
                std::min(a[j].x, b[j].x) > std::max(a[i].x, b[i].x) + touch ||
                std::min(a[i].y, b[i].y) > std::max(a[j].y, b[j].y) + touch ||
                std::min(a[j].y, b[j].y) > std::max(a[i].y, b[i].y) + touch ||
                std::min(a[i].z, b[i].z) > std::max(a[j].z, b[j].z) + touch ||
                std::min(a[j].z, b[j].z) > std::max(a[i].z, b[i].z) + touch)
                continue;
            double s = 0, t = 0;
            if (segmentDistance(a[i], b[i], a[j], b[j], &s, &t) <= touch) {
                cuts[i].push_back(s);
                cuts[j].push_back(t);
            }
        }
    }
    std::vector<Piece> pieces;
    for (int i = 0; i < n; ++i) {
        const double length = norm(b[i] - a[i]);
        const double radius = conductors[i].radius;
        // Cuts closer than a few radii to an end or to each other would make elements no longer
        // than thick; the layer boundary is always cut.
        const double keep = std::max(4 * radius, 1e-6) / length;
        std::vector<double> ts;
        for (double t : cuts[i])
            if (t > keep && t < 1 - keep)
                ts.push_back(t);
        double boundaryCut = -1;
        if (green.layered()) {
            const double h = green.boundary();
            if ((a[i].z - h) * (b[i].z - h) < 0) {
                boundaryCut = (h - a[i].z) / (b[i].z - a[i].z);
                std::erase_if(ts, [&](double t) { return std::fabs(t - boundaryCut) < keep; });
                ts.push_back(boundaryCut);
            }
        }
        std::sort(ts.begin(), ts.end());
        std::vector<double> kept{0};
        for (double t : ts)
            if (t - kept.back() >= keep || t == boundaryCut) {
                if (t == boundaryCut && t - kept.back() < keep && kept.size() > 1)
                    kept.back() = t;
                else
                    kept.push_back(t);
            }
        if (1 - kept.back() < keep && kept.size() > 1 && kept.back() != boundaryCut)
            kept.back() = 1;
        else
            kept.push_back(1);
        const Vec d = b[i] - a[i];
        const std::size_t first = pieces.size();
        int total = 0;
        for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
            const double pieceLength = (kept[k + 1] - kept[k]) * length;
            const int count = std::max(1, int(std::ceil(pieceLength / firstLength - 1e-9)));
            pieces.push_back({a[i] + d * kept[k], a[i] + d * kept[k + 1], radius, i, count});
            total += count;
        }
        if (total < minPerConductor)
            for (std::size_t k = first; k < pieces.size(); ++k) {
                const double share = norm(pieces[k].b - pieces[k].a) / length;
                pieces[k].baseCount =
                    std::max(pieces[k].baseCount, int(std::ceil(minPerConductor * share - 1e-9)));
            }
    }
    return pieces;
}

std::vector<Element> elementsAt(const std::vector<Piece>& pieces, int level, const Green& green) {
    std::vector<Element> elements;
    for (const Piece& p : pieces) {
        const double length = norm(p.b - p.a);
        // Elements stay several radii long: the thin-wire kernel drifts on shorter ones.
        const int most = std::max(1, int(std::floor(length / (4 * p.radius))));
        const int count = std::min(most, p.baseCount << level);
        const Vec d = (p.b - p.a) * (1.0 / count);
        for (int k = 0; k < count; ++k) {
            const Vec a = p.a + d * k;
            const Vec b = k + 1 == count ? p.b : p.a + d * (k + 1);
            elements.push_back(makeElement(a, b, p.radius, p.conductor, green.layerOf((a.z + b.z) / 2)));
        }
    }
    return elements;
}

inline double horizontalDistance(Vec a, Vec b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

QString cancelledText() {
    return u"Расчет прерван."_s;
}

// Solves the Galerkin system of one level; the currents of the elements at 1 V, or empty when
// cancelled or not solvable.
bool solveLevel(const std::vector<Element>& elements, const Green& green, const FieldOptions& options,
                Eigen::VectorXd& currents, double* assemblySeconds, double* solveSeconds, QString* failure) {
    const int n = int(elements.size());
    auto start = std::chrono::steady_clock::now();
    std::vector<double> middles;
    double longest = 0, lowX = 1e300, highX = -1e300, lowY = 1e300, highY = -1e300;
    for (const Element& e : elements) {
        middles.push_back(e.mid.z);
        longest = std::max(longest, e.length);
        lowX = std::min(lowX, e.mid.x), highX = std::max(highX, e.mid.x);
        lowY = std::min(lowY, e.mid.y), highY = std::max(highY, e.mid.y);
    }
    const DepthClasses classes = classifyDepths(middles);
    const ImageTail tail(green, classes.depths, classes.depths, longest,
                         std::hypot(highX - lowX, highY - lowY), false);
    Eigen::MatrixXd matrix;
    auto assemble = [&]() -> bool {
        matrix.resize(n, n);
        std::atomic<bool> stopped = false;
        // Only the lower triangle: the matrix is symmetric by reciprocity, Cholesky reads no more.
#pragma omp parallel for schedule(dynamic, 8)
        for (int i = 0; i < n; ++i) {
            if (stopped.load(std::memory_order_relaxed))
                continue;
            if (options.cancel && options.cancel->load(std::memory_order_relaxed)) {
                stopped = true;
                continue;
            }
            const Element& observer = elements[std::size_t(i)];
            const int oc = classes.classOf[std::size_t(i)];
            double* column = matrix.col(i).data();
            for (int j = i; j < n; ++j) {
                const Element& source = elements[std::size_t(j)];
                const int sc = classes.classOf[std::size_t(j)];
                column[j] = mutualCoefficient(observer, source, green.series(observer.layer, source.layer),
                                              tail.directGroups(oc, sc)) +
                            tail.value(oc, sc, horizontalDistance(source.mid, observer.mid));
            }
        }
        return !stopped;
    };
    if (!assemble()) {
        *failure = cancelledText();
        return false;
    }
    *assemblySeconds += seconds(start);
    start = std::chrono::steady_clock::now();
    const Eigen::VectorXd ones = Eigen::VectorXd::Ones(n);
    {
        Eigen::LLT<Eigen::Ref<Eigen::MatrixXd>, Eigen::Lower> llt(matrix);
        if (llt.info() == Eigen::Success) {
            currents = llt.solve(ones);
            *solveSeconds += seconds(start);
            return true;
        }
    }
    // Not positive definite (elements too short against their radius): a pivoting solve of the
    // same system, assembled again since Cholesky overwrote it.
    if (!assemble()) {
        *failure = cancelledText();
        return false;
    }
    matrix.triangularView<Eigen::StrictlyUpper>() = matrix.transpose().triangularView<Eigen::StrictlyUpper>();
    Eigen::PartialPivLU<Eigen::Ref<Eigen::MatrixXd>> lu(matrix);
    currents = lu.solve(ones);
    *solveSeconds += seconds(start);
    if (!currents.allFinite()) {
        *failure = u"Система уравнений не решается: проверьте размеры проводников."_s;
        return false;
    }
    return true;
}

double memoryNeeded(std::size_t elements) {
    return double(elements) * double(elements) * 8.0;
}

} // namespace

std::optional<QString> checkConductors(const QList<Conductor>& conductors, const FieldSoil& soil) {
    if (!(soil.rho1 > 0) || !std::isfinite(soil.rho1))
        return u"Удельное сопротивление грунта (верхнего слоя) должно быть больше нуля."_s;
    if (soil.h < 0 || !std::isfinite(soil.h))
        return u"Толщина верхнего слоя грунта не может быть отрицательной."_s;
    if (soil.isTwoLayer() && (!(soil.rho2 > 0) || !std::isfinite(soil.rho2)))
        return u"Удельное сопротивление нижнего слоя грунта должно быть больше нуля."_s;
    if (conductors.isEmpty())
        return u"Нет ни одного проводника."_s;
    if (conductors.size() > maxConductorCount)
        return u"Проводников %1: численный расчет принимает не больше %2. Уменьшите их число: "
               u"длинный прямой проводник задается одной строкой."_s.arg(conductors.size())
                   .arg(maxConductorCount);
    const bool layered = soil.isTwoLayer() && soil.rho1 != soil.rho2;
    for (int i = 0; i < conductors.size(); ++i) {
        const Conductor& c = conductors[i];
        const QString row = u"Проводник %1: "_s.arg(i + 1);
        if (!finitePoint(c.a) || !finitePoint(c.b) || !std::isfinite(c.radius))
            return row + u"координаты и радиус должны быть числами."_s;
        if (c.a.z < 0 || c.b.z < 0)
            return row +
                   u"конец выше поверхности земли (глубина %1 м); глубина не может быть отрицательной."_s.arg(
                       number(std::min(c.a.z, c.b.z)));
        const double length = norm(toVec(c.b) - toVec(c.a));
        if (!(length > 1e-6))
            return row + u"длина равна нулю (начало и конец совпадают)."_s;
        if (!(c.radius > 0))
            return row + u"радиус должен быть больше нуля."_s;
        if (c.radius >= length / 10)
            return row +
                   u"радиус %1 м не меньше десятой части длины %2 м: проводник слишком толст для своей длины."_s
                       .arg(number(c.radius), number(length));
        if (layered && std::fabs(c.a.z - soil.h) < c.radius && std::fabs(c.b.z - soil.h) < c.radius)
            return row + u"лежит на границе слоев грунта (глубина %1 м). Сместите проводник по глубине "
                         u"или измените толщину верхнего слоя."_s.arg(number(soil.h));
    }
    // Conductors lying one along another: their currents cannot be told apart.
    for (int i = 0; i < conductors.size(); ++i) {
        const Vec ai = toVec(conductors[i].a), bi = toVec(conductors[i].b);
        const Vec ui = (bi - ai) * (1 / norm(bi - ai));
        for (int j = i + 1; j < conductors.size(); ++j) {
            const Vec aj = toVec(conductors[j].a), bj = toVec(conductors[j].b);
            const double touch = conductors[i].radius + conductors[j].radius;
            if (std::min(ai.x, bi.x) > std::max(aj.x, bj.x) + touch ||
                std::min(aj.x, bj.x) > std::max(ai.x, bi.x) + touch ||
                std::min(ai.y, bi.y) > std::max(aj.y, bj.y) + touch ||
                std::min(aj.y, bj.y) > std::max(ai.y, bi.y) + touch)
                continue;
            const Vec uj = (bj - aj) * (1 / norm(bj - aj));
            const Vec c = cross(ui, uj);
            if (dot(c, c) > 1e-6)
                continue;
            const Vec w = aj - ai;
            const double along = dot(w, ui);
            if (dot(w, w) - along * along > touch * touch)
                continue;
            const double s0 = std::min(along, dot(bj - ai, ui)), s1 = std::max(along, dot(bj - ai, ui));
            const double overlap = std::min(s1, norm(bi - ai)) - std::max(s0, 0.0);
            if (overlap > touch)
                return u"Проводники %1 и %2 лежат один вдоль другого (общий участок %3 м): "
                       u"удалите один из них или разнесите их."_s.arg(i + 1)
                           .arg(j + 1)
                           .arg(number(overlap));
        }
    }
    return std::nullopt;
}

FieldSolution solveField(const QList<Conductor>& conductors, const FieldSoil& soil,
                         const FieldOptions& options) {
    FieldSolution solution;
    solution.soil = soil;
    if (auto fault = checkConductors(conductors, soil)) {
        solution.failure = *fault;
        return solution;
    }
    const Green green(soil);
    double lowX = 1e300, lowY = 1e300, lowZ = 1e300, highX = -1e300, highY = -1e300, highZ = -1e300;
    for (const Conductor& c : conductors)
        for (const Point3& p : {c.a, c.b}) {
            lowX = std::min(lowX, p.x), highX = std::max(highX, p.x);
            lowY = std::min(lowY, p.y), highY = std::max(highY, p.y);
            lowZ = std::min(lowZ, p.z), highZ = std::max(highZ, p.z);
        }
    const double size = norm(Vec{highX - lowX, highY - lowY, highZ - lowZ});
    const double firstLength = options.maxElementLength > 0 ? options.maxElementLength : size / 20;
    const std::vector<Piece> pieces =
        splitConductors(conductors, green, firstLength, std::max(1, options.minElementsPerConductor));
    const std::size_t memoryLimit =
        options.memoryLimitBytes ? options.memoryLimitBytes : defaultMemoryLimit();

    std::vector<Element> solved;
    Eigen::VectorXd solvedCurrents;
    double previousR = 0;
    for (int level = 0; level <= std::max(0, options.maxRefinements); ++level) {
        std::vector<Element> elements = elementsAt(pieces, level, green);
        if (level > 0 && elements.size() == solved.size())
            break; // every element is already as short as its radius allows
        if (memoryNeeded(elements.size()) > double(memoryLimit)) {
            const QString size =
                u"Система из %1 элементов требует %2 памяти, доступно %3"_s.arg(elements.size())
                    .arg(bytesText(memoryNeeded(elements.size())), bytesText(memoryLimit));
            if (level == 0) {
                solution.failure = size + u": увеличьте длину элемента или уменьшите число проводников."_s;
                return solution;
            }
            solution.notice =
                size + u": уточнение остановлено, изменение R при последнем уточнении %1 %."_s.arg(
                           number(solution.change * 100, 2));
            break;
        }
        Eigen::VectorXd currents;
        if (!solveLevel(elements, green, options, currents, &solution.assemblySeconds, &solution.solveSeconds,
                        &solution.failure))
            return solution;
        const double total = currents.sum();
        if (!(total > 0) || !std::isfinite(total)) {
            solution.failure = u"Расчет не дал тока растекания: проверьте проводники."_s;
            return solution;
        }
        const double R = 1 / total;
        solved = std::move(elements);
        solvedCurrents = std::move(currents);
        solution.R = R;
        solution.refinements = level;
        if (level > 0) {
            solution.change = std::fabs(R - previousR) / R;
            if (solution.change < options.tolerance)
                break;
        }
        previousR = R;
    }
    solution.elementCount = int(solved.size());
    solution.elements.reserve(qsizetype(solved.size()));
    for (std::size_t k = 0; k < solved.size(); ++k) {
        const Element& e = solved[k];
        solution.elements.append(
            {toPoint(e.a), toPoint(e.b), e.radius, solvedCurrents[Eigen::Index(k)], e.conductor});
    }
    return solution;
}

double surfacePotentialPerAmpere(const FieldSolution& solution, double x, double y) {
    return SurfaceField(solution).potentialPerAmpere({x, y});
}

} // namespace kz::field
