#include "core/field/ConductorGroups.h"

#include "core/common/NumberText.h"

#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using namespace Qt::StringLiterals;

namespace kz::field {

namespace {

enum class Rule {
    Coordinate, // any finite number
    Depth,      // 0 or more
    Positive,   // above 0
    Count,      // a whole number within minimum … maximum
    Angle,      // degrees, any finite number
};

constexpr double required = std::numeric_limits<double>::quiet_NaN();

struct Parameter {
    QString key;
    QString name; // what it is, for the messages
    Rule rule = Rule::Positive;
    double fallback = required; // NaN: the group must give it
    int minimum = 1;
    int maximum = 1;
};

struct Kind {
    QString kind;
    QString name;
    QList<Parameter> parameters;
};

// Counts are bounded so that a typing slip cannot make a device of millions of conductors.
constexpr int maxMeshes = 200;
constexpr int maxRods = 1000;
constexpr int maxSides = 360;
constexpr int maxRays = 64;

Parameter coordinate(const QString& key, const QString& name) {
    return {key, name, Rule::Coordinate, required, 1, 1};
}
Parameter depth(const QString& key, const QString& name) {
    return {key, name, Rule::Depth, required, 1, 1};
}
Parameter positive(const QString& key, const QString& name, double fallback = required) {
    return {key, name, Rule::Positive, fallback, 1, 1};
}
Parameter count(const QString& key, const QString& name, int minimum, int maximum,
                double fallback = required) {
    return {key, name, Rule::Count, fallback, minimum, maximum};
}

const QList<Kind>& kinds() {
    static const QList<Kind> all = [] {
        const Parameter x = coordinate(u"x"_s, u"координата x"_s);
        const Parameter y = coordinate(u"y"_s, u"координата y"_s);
        const Parameter z = depth(u"z"_s, u"глубина"_s);
        const Parameter d = positive(u"d"_s, u"диаметр"_s);
        const Parameter rodLength = positive(u"L"_s, u"длина стержня"_s);
        const Parameter stripD = positive(u"stripD"_s, u"диаметр полосы"_s);
        QList<Kind> list;
        list << Kind{u"rod"_s, u"стержень"_s, {x, y, depth(u"z"_s, u"глубина верха"_s), rodLength, d}};
        list << Kind{u"strip"_s,
                     u"полоса"_s,
                     {coordinate(u"x1"_s, u"координата x1"_s), coordinate(u"y1"_s, u"координата y1"_s),
                      coordinate(u"x2"_s, u"координата x2"_s), coordinate(u"y2"_s, u"координата y2"_s), z,
                      d}};
        list << Kind{u"ring"_s,
                     u"кольцо"_s,
                     {x, y, positive(u"D"_s, u"диаметр кольца"_s),
                      count(u"N"_s, u"число сторон"_s, 3, maxSides, 24), z, d}};
        list << Kind{u"grid"_s,
                     u"сетка"_s,
                     {x, y, positive(u"a"_s, u"размер по оси x"_s), positive(u"b"_s, u"размер по оси y"_s),
                      count(u"n"_s, u"число ячеек по оси x"_s, 1, maxMeshes),
                      count(u"m"_s, u"число ячеек по оси y"_s, 1, maxMeshes), z, d,
                      positive(u"rodL"_s, u"длина стержней"_s, 0),
                      positive(u"rodD"_s, u"диаметр стержней"_s, 0)}};
        list << Kind{u"row"_s,
                     u"ряд стержней"_s,
                     {x, y, count(u"count"_s, u"число стержней"_s, 1, maxRods),
                      positive(u"s"_s, u"расстояние между стержнями"_s, 0), rodLength,
                      depth(u"z"_s, u"глубина верха стержней и полосы"_s), d,
                      positive(u"stripD"_s, u"диаметр полосы"_s, 0)}};
        list << Kind{u"contour"_s,
                     u"контур из стержней"_s,
                     {x, y, positive(u"a"_s, u"размер по оси x"_s), positive(u"b"_s, u"размер по оси y"_s),
                      count(u"count"_s, u"число стержней"_s, 1, maxRods), rodLength,
                      depth(u"z"_s, u"глубина верха стержней и полосы"_s), d, stripD}};
        list << Kind{u"radial"_s,
                     u"лучевой заземлитель"_s,
                     {x,
                      y,
                      count(u"N"_s, u"число лучей"_s, 1, maxRays),
                      positive(u"L"_s, u"длина луча"_s),
                      z,
                      d,
                      {u"angle"_s, u"направление первого луча"_s, Rule::Angle, 0, 1, 1},
                      {u"step"_s, u"угол между лучами"_s, Rule::Angle, 0, 1, 1}}};
        return list;
    }();
    return all;
}

const Kind* kindOf(const QString& kind) {
    for (const Kind& k : kinds())
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// Parameters a group leaves out take their fallback; a fallback of 0 stands for "not used"
// (a grid without rods, a row of one rod) and is judged by the group's own rule.
double valueOf(const ConductorGroup& g, const Parameter& p) {
    return g.values.value(p.key, p.fallback);
}

QString groupPrefix(const ConductorGroup& g, int row) {
    return u"Группа "_s + QString::number(row) + u" ("_s + groupKindName(g.kind) + u"): "_s;
}

QString parameterName(const Parameter& p) {
    return p.key + u" ("_s + p.name + u')';
}

// A conductor with the parameter that sets its diameter, for the checks' messages.
struct Piece {
    Conductor c;
    QString diameterKey;
};

Conductor segment(double x1, double y1, double z1, double x2, double y2, double z2, double d) {
    return {{x1, y1, z1}, {x2, y2, z2}, d / 2};
}

Conductor rodAt(double x, double y, double z, double length, double d) {
    return segment(x, y, z, x, y, z + length, d);
}

QString rodsOf(const ConductorGroup& g) {
    return g.texts.value(u"rods"_s, u"none"_s);
}

void expandGrid(const ConductorGroup& g, QList<Piece>& out) {
    const double x = g.value(u"x"_s), y = g.value(u"y"_s), z = g.value(u"z"_s), d = g.value(u"d"_s);
    const double a = g.value(u"a"_s), b = g.value(u"b"_s);
    const int n = int(g.value(u"n"_s)), m = int(g.value(u"m"_s));
    // The node coordinates are computed once so that crossing lines meet exactly.
    QList<double> xs, ys;
    for (int i = 0; i <= n; ++i)
        xs << (i == n ? x + a : x + a * i / n);
    for (int j = 0; j <= m; ++j)
        ys << (j == m ? y + b : y + b * j / m);
    for (double yj : ys)
        out << Piece{segment(x, yj, z, x + a, yj, z, d), u"d"_s};
    for (double xi : xs)
        out << Piece{segment(xi, y, z, xi, y + b, z, d), u"d"_s};
    const QString rods = rodsOf(g);
    if (rods == u"none"_s)
        return;
    const double rodL = g.value(u"rodL"_s), rodD = g.value(u"rodD"_s);
    for (int j = 0; j <= m; ++j)
        for (int i = 0; i <= n; ++i) {
            const bool edgeX = i == 0 || i == n, edgeY = j == 0 || j == m;
            const bool wanted = rods == u"all"_s || (rods == u"perimeter"_s && (edgeX || edgeY)) ||
                                (rods == u"corners"_s && edgeX && edgeY);
            if (wanted)
                out << Piece{rodAt(xs[i], ys[j], z, rodL, rodD), u"rodD"_s};
        }
}

void expandRow(const ConductorGroup& g, QList<Piece>& out) {
    const double x = g.value(u"x"_s), y = g.value(u"y"_s), z = g.value(u"z"_s);
    const double s = g.value(u"s"_s), length = g.value(u"L"_s), d = g.value(u"d"_s);
    const int n = int(g.value(u"count"_s));
    for (int i = 0; i < n; ++i)
        out << Piece{rodAt(x + s * i, y, z, length, d), u"d"_s};
    // The strip runs from rod to rod, so that every rod's top is an end of the strip's pieces.
    for (int i = 0; i + 1 < n; ++i)
        out << Piece{segment(x + s * i, y, z, x + s * (i + 1), y, z, g.value(u"stripD"_s)), u"stripD"_s};
}

struct PlanPoint {
    double x = 0;
    double y = 0;
    bool rod = false;
};

// The points around the rectangle, counter-clockwise from (x, y): its corners and the rods, the
// corners taking rods first and the others going one by one to the side whose rods stand furthest
// apart, so that they stand as evenly as the sides allow.
QList<PlanPoint> contourPoints(double x, double y, double a, double b, int count) {
    const double sides[4] = {a, b, a, b};
    int onSide[4] = {0, 0, 0, 0};
    for (int k = 4; k < count; ++k) {
        int widest = 0;
        for (int s = 1; s < 4; ++s)
            if (sides[s] / (onSide[s] + 1) > sides[widest] / (onSide[widest] + 1))
                widest = s;
        ++onSide[widest];
    }
    const double cx[5] = {x, x + a, x + a, x, x};
    const double cy[5] = {y, y, y + b, y + b, y};
    QList<PlanPoint> points;
    for (int s = 0; s < 4; ++s) {
        points << PlanPoint{cx[s], cy[s], s < count};
        for (int k = 1; k <= onSide[s]; ++k) {
            const double t = double(k) / (onSide[s] + 1);
            points << PlanPoint{cx[s] + (cx[s + 1] - cx[s]) * t, cy[s] + (cy[s + 1] - cy[s]) * t, true};
        }
    }
    return points;
}

void expandContour(const ConductorGroup& g, QList<Piece>& out) {
    const double z = g.value(u"z"_s), length = g.value(u"L"_s), d = g.value(u"d"_s);
    const QList<PlanPoint> points = contourPoints(g.value(u"x"_s), g.value(u"y"_s), g.value(u"a"_s),
                                                  g.value(u"b"_s), int(g.value(u"count"_s)));
    for (const PlanPoint& p : points)
        if (p.rod)
            out << Piece{rodAt(p.x, p.y, z, length, d), u"d"_s};
    const double stripD = g.value(u"stripD"_s);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const PlanPoint& p = points[i];
        const PlanPoint& q = points[(i + 1) % points.size()];
        out << Piece{segment(p.x, p.y, z, q.x, q.y, z, stripD), u"stripD"_s};
    }
}

void expandRing(const ConductorGroup& g, QList<Piece>& out) {
    const double x = g.value(u"x"_s), y = g.value(u"y"_s), z = g.value(u"z"_s), d = g.value(u"d"_s);
    const double radius = g.value(u"D"_s) / 2;
    const int n = int(g.value(u"N"_s, 24));
    QList<double> xs, ys;
    for (int i = 0; i < n; ++i) {
        const double phi = 2 * std::numbers::pi * i / n;
        xs << x + radius * std::cos(phi);
        ys << y + radius * std::sin(phi);
    }
    for (int i = 0; i < n; ++i)
        out << Piece{segment(xs[i], ys[i], z, xs[(i + 1) % n], ys[(i + 1) % n], z, d), u"d"_s};
}

void expandRadial(const ConductorGroup& g, QList<Piece>& out) {
    const double x = g.value(u"x"_s), y = g.value(u"y"_s), z = g.value(u"z"_s), d = g.value(u"d"_s);
    const double length = g.value(u"L"_s);
    const int n = int(g.value(u"N"_s));
    const double first = g.value(u"angle"_s);
    const double step = g.values.contains(u"step"_s) ? g.value(u"step"_s) : 360.0 / n;
    for (int i = 0; i < n; ++i) {
        const double phi = (first + step * i) * std::numbers::pi / 180;
        out << Piece{segment(x, y, z, x + length * std::cos(phi), y + length * std::sin(phi), z, d), u"d"_s};
    }
}

QList<Piece> pieces(const ConductorGroup& g) {
    QList<Piece> out;
    if (g.kind == u"rod"_s) {
        out << Piece{
            rodAt(g.value(u"x"_s), g.value(u"y"_s), g.value(u"z"_s), g.value(u"L"_s), g.value(u"d"_s)),
            u"d"_s};
    } else if (g.kind == u"strip"_s) {
        const double z = g.value(u"z"_s);
        out << Piece{segment(g.value(u"x1"_s), g.value(u"y1"_s), z, g.value(u"x2"_s), g.value(u"y2"_s), z,
                             g.value(u"d"_s)),
                     u"d"_s};
    } else if (g.kind == u"ring"_s) {
        expandRing(g, out);
    } else if (g.kind == u"grid"_s) {
        expandGrid(g, out);
    } else if (g.kind == u"row"_s) {
        expandRow(g, out);
    } else if (g.kind == u"contour"_s) {
        expandContour(g, out);
    } else if (g.kind == u"radial"_s) {
        expandRadial(g, out);
    }
    return out;
}

double lengthOf(const Conductor& c) {
    return std::hypot(c.b.x - c.a.x, c.b.y - c.a.y, c.b.z - c.a.z);
}

std::optional<QString> checkParameter(const ConductorGroup& g, const Parameter& p, const QString& prefix) {
    const double v = valueOf(g, p);
    if (std::isnan(v))
        return prefix + u"не задан параметр "_s + parameterName(p) + u'.';
    if (!std::isfinite(v))
        return prefix + u"параметр "_s + parameterName(p) + u" не является числом."_s;
    switch (p.rule) {
    case Rule::Coordinate:
    case Rule::Angle:
        return std::nullopt;
    case Rule::Depth:
        if (v < 0)
            return prefix + u"параметр "_s + parameterName(p) +
                   u" не может быть меньше 0: проводник над землей."_s;
        return std::nullopt;
    case Rule::Positive:
        // A fallback of 0 marks a parameter the group may do without; whether it needs it is
        // judged after the parameters (a grid with rods, a row of several rods).
        if (v < 0 || (v == 0 && p.fallback != 0))
            return prefix + u"параметр "_s + parameterName(p) + u" должен быть больше 0."_s;
        return std::nullopt;
    case Rule::Count:
        if (v != std::floor(v) || v < p.minimum || v > p.maximum)
            return prefix + u"параметр "_s + parameterName(p) + u" должен быть целым числом от "_s +
                   QString::number(p.minimum) + u" до "_s + QString::number(p.maximum) + u'.';
        return std::nullopt;
    }
    return std::nullopt;
}

const Parameter* parameterOf(const Kind& k, const QString& key) {
    for (const Parameter& p : k.parameters)
        if (p.key == key)
            return &p;
    return nullptr;
}

// The parameters that become required by the others: the rods of a grid, the strip of a row.
std::optional<QString> checkDependent(const ConductorGroup& g, const Kind& k, const QString& prefix) {
    QStringList needed;
    if (g.kind == u"grid"_s) {
        const QString rods = rodsOf(g);
        if (!gridRodPlacements().contains(rods))
            return prefix + u"параметр rods (стержни сетки) должен быть одним из: "_s +
                   gridRodPlacements().join(u", "_s) + u'.';
        if (rods != u"none"_s)
            needed << u"rodL"_s << u"rodD"_s;
    } else if (g.kind == u"row"_s && g.value(u"count"_s) > 1) {
        needed << u"s"_s << u"stripD"_s;
    } else if (g.kind == u"radial"_s && g.values.contains(u"step"_s)) {
        // Two rays in one direction would lie along each other.
        const int n = int(g.value(u"N"_s));
        for (int i = 1; i < n; ++i) {
            const double turn = std::remainder(g.value(u"step"_s) * i, 360.0);
            if (std::abs(turn) < 1e-9)
                return prefix + u"при угле между лучами step "_s + formatGeneral(g.value(u"step"_s)) +
                       u"° лучи 1 и "_s + QString::number(i + 1) + u" лежат друг на друге."_s;
        }
    }
    for (const QString& key : needed)
        if (!(g.value(key) > 0))
            return prefix + u"параметр "_s + parameterName(*parameterOf(k, key)) +
                   (g.values.contains(key) ? u" должен быть больше 0."_s : u" не задан."_s);
    return std::nullopt;
}

QString lengthText(double v) {
    return formatGeneral(roundTo(v, 4));
}

} // namespace

QStringList groupKinds() {
    QStringList out;
    for (const Kind& k : kinds())
        out << k.kind;
    return out;
}

QString groupKindName(const QString& kind) {
    const Kind* k = kindOf(kind);
    return k ? k->name : kind;
}

QStringList groupKeys(const QString& kind) {
    QStringList out;
    if (const Kind* k = kindOf(kind))
        for (const Parameter& p : k->parameters)
            out << p.key;
    return out;
}

QStringList gridRodPlacements() {
    return {u"none"_s, u"corners"_s, u"perimeter"_s, u"all"_s};
}

QList<Conductor> expandGroup(const ConductorGroup& group) {
    QList<Conductor> out;
    for (const Piece& p : pieces(group))
        out << p.c;
    return out;
}

QList<Conductor> expandDevice(const FieldDevice& device) {
    QList<Conductor> out = device.conductors;
    for (const ConductorGroup& g : device.groups)
        out << expandGroup(g);
    return out;
}

std::optional<QString> checkGroup(const ConductorGroup& group, int row) {
    const Kind* k = kindOf(group.kind);
    if (!k)
        return u"Группа "_s + QString::number(row) + u": неизвестный вид «"_s + echoedText(group.kind) +
               u"» (допустимы: "_s + groupKinds().join(u", "_s) + u")."_s;
    const QString prefix = groupPrefix(group, row);
    for (auto it = group.values.cbegin(); it != group.values.cend(); ++it)
        if (!parameterOf(*k, it.key()))
            return prefix + u"у группы этого вида нет параметра "_s + echoedText(it.key()) + u'.';
    for (const Parameter& p : k->parameters)
        if (auto error = checkParameter(group, p, prefix))
            return error;
    if (auto error = checkDependent(group, *k, prefix))
        return error;
    for (const Piece& piece : pieces(group)) {
        const double length = lengthOf(piece.c);
        if (!(length > 0))
            return prefix + u"проводник нулевой длины: концы совпадают."_s;
        // The thin-wire model holds for a radius well below the length.
        if (!(piece.c.radius * 10 < length))
            return prefix + u"параметр "_s + parameterName(*parameterOf(*k, piece.diameterKey)) +
                   u" должен быть меньше пятой части длины проводника ("_s + lengthText(length) + u" м)."_s;
    }
    return std::nullopt;
}

std::optional<QString> checkDevice(const FieldDevice& device) {
    for (qsizetype i = 0; i < device.groups.size(); ++i)
        if (auto error = checkGroup(device.groups[i], int(i) + 1))
            return error;
    return std::nullopt;
}

GroupReading groupFromJson(const QJsonObject& object, int row) {
    const QString where = u"Группа "_s + QString::number(row) + u": "_s;
    const QJsonValue kindValue = object.value(u"kind"_s);
    if (!kindValue.isString())
        return {std::nullopt, where + u"не задан вид группы (kind)."_s};
    ConductorGroup g;
    g.kind = kindValue.toString();
    const Kind* k = kindOf(g.kind);
    if (!k)
        return {std::nullopt, *checkGroup(g, row)};
    const QString prefix = groupPrefix(g, row);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        if (key == u"kind"_s)
            continue;
        if (!it.value().isString())
            return {std::nullopt, prefix + u"значение параметра "_s + echoedText(key) +
                                      u" должно быть задано текстом (\"0,5\")."_s};
        const QString text = it.value().toString();
        if (g.kind == u"grid"_s && key == u"rods"_s) {
            g.texts.insert(key, text);
            continue;
        }
        const Parameter* p = parameterOf(*k, key);
        if (!p)
            return {std::nullopt, prefix + u"у группы этого вида нет параметра "_s + echoedText(key) + u'.'};
        double v = 0;
        if (!tryParseNumber(text, v))
            return {std::nullopt, prefix + u"параметр "_s + parameterName(*p) + u": «"_s + echoedText(text) +
                                      u"» не является числом."_s};
        g.values.insert(key, v);
    }
    return {g, {}};
}

QJsonObject groupToJson(const ConductorGroup& group) {
    QJsonObject out{{u"kind"_s, group.kind}};
    for (auto it = group.values.cbegin(); it != group.values.cend(); ++it)
        out.insert(it.key(), formatGeneral(it.value()));
    for (auto it = group.texts.cbegin(); it != group.texts.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

ConductorGroup rodGroup(double x, double y, double z, double length, double d) {
    return {u"rod"_s, {{u"x"_s, x}, {u"y"_s, y}, {u"z"_s, z}, {u"L"_s, length}, {u"d"_s, d}}, {}};
}

ConductorGroup stripGroup(double x1, double y1, double x2, double y2, double z, double d) {
    return {u"strip"_s,
            {{u"x1"_s, x1}, {u"y1"_s, y1}, {u"x2"_s, x2}, {u"y2"_s, y2}, {u"z"_s, z}, {u"d"_s, d}},
            {}};
}

ConductorGroup ringGroup(double x, double y, double diameter, double z, double d) {
    return {u"ring"_s, {{u"x"_s, x}, {u"y"_s, y}, {u"D"_s, diameter}, {u"z"_s, z}, {u"d"_s, d}}, {}};
}

ConductorGroup gridGroup(double x, double y, double a, double b, int n, int m, double z, double d,
                         const QString& rods, double rodLength, double rodD) {
    ConductorGroup g{u"grid"_s,
                     {{u"x"_s, x},
                      {u"y"_s, y},
                      {u"a"_s, a},
                      {u"b"_s, b},
                      {u"n"_s, n},
                      {u"m"_s, m},
                      {u"z"_s, z},
                      {u"d"_s, d}},
                     {{u"rods"_s, rods}}};
    if (rods != u"none"_s) {
        g.values.insert(u"rodL"_s, rodLength);
        g.values.insert(u"rodD"_s, rodD);
    }
    return g;
}

ConductorGroup rowGroup(double x, double y, int count, double s, double length, double z, double d,
                        double stripD) {
    return {u"row"_s,
            {{u"x"_s, x},
             {u"y"_s, y},
             {u"count"_s, count},
             {u"s"_s, s},
             {u"L"_s, length},
             {u"z"_s, z},
             {u"d"_s, d},
             {u"stripD"_s, stripD}},
            {}};
}

ConductorGroup contourGroup(double x, double y, double a, double b, int count, double length, double z,
                            double d, double stripD) {
    return {u"contour"_s,
            {{u"x"_s, x},
             {u"y"_s, y},
             {u"a"_s, a},
             {u"b"_s, b},
             {u"count"_s, count},
             {u"L"_s, length},
             {u"z"_s, z},
             {u"d"_s, d},
             {u"stripD"_s, stripD}},
            {}};
}

ConductorGroup radialGroup(double x, double y, int rays, double length, double z, double d, double step) {
    return {u"radial"_s,
            {{u"x"_s, x},
             {u"y"_s, y},
             {u"N"_s, rays},
             {u"L"_s, length},
             {u"z"_s, z},
             {u"d"_s, d},
             {u"step"_s, step}},
            {}};
}

QList<std::pair<double, double>> contourRodPlaces(double x, double y, double a, double b, int count) {
    QList<std::pair<double, double>> out;
    for (const PlanPoint& p : contourPoints(x, y, a, b, count))
        if (p.rod)
            out << std::pair{p.x, p.y};
    return out;
}

double totalLength(const QList<Conductor>& conductors) {
    double sum = 0;
    for (const Conductor& c : conductors)
        sum += lengthOf(c);
    return sum;
}

QString describeGroup(const ConductorGroup& g) {
    QStringList parts;
    for (const QString& key : groupKeys(g.kind))
        if (g.values.contains(key))
            parts << key + u" = "_s + formatGeneral(g.values.value(key));
    for (auto it = g.texts.begin(); it != g.texts.end(); ++it)
        parts << it.key() + u": "_s + it.value();
    return groupKindName(g.kind) + u": "_s + parts.join(u", "_s);
}

} // namespace kz::field
