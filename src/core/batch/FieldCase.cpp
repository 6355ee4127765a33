#include "core/batch/FieldCase.h"

#include "core/common/NumberText.h"
#include "core/field/ConductorGroups.h"
#include "core/field/FieldSolver.h"
#include "core/field/SurfaceField.h"

#include <QJsonArray>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace kz {

namespace {

// A number of the case: a text with the decimal comma (or a JSON number). what names the field in
// the message.
std::optional<double> readNumber(const QJsonValue& value, const QString& what, QString* error) {
    if (value.isDouble())
        return value.toDouble();
    double number = 0;
    if (value.isString() && tryParseNumber(value.toString(), number) && std::isfinite(number))
        return number;
    *error = what + u": "_s +
             (value.isString() ? u"«"_s + echoedText(value.toString()) + u"» — не число"_s : u"нужно число"_s) +
             u'.';
    return std::nullopt;
}

std::optional<field::FieldSoil> readSoil(const QJsonValue& value, QString* error) {
    if (!value.isObject()) {
        *error = u"soil: нужен объект {\"rho\": …} или {\"rho1\": …, \"rho2\": …, \"h\": …}."_s;
        return std::nullopt;
    }
    const QJsonObject soil = value.toObject();
    if (soil.contains(u"rho"_s)) {
        const auto rho = readNumber(soil.value(u"rho"_s), u"Удельное сопротивление грунта (soil.rho)"_s, error);
        return rho ? std::optional(field::FieldSoil::uniform(*rho)) : std::nullopt;
    }
    const auto rho1 = readNumber(soil.value(u"rho1"_s), u"Удельное сопротивление верхнего слоя (soil.rho1)"_s, error);
    if (!rho1)
        return std::nullopt;
    const auto rho2 = readNumber(soil.value(u"rho2"_s), u"Удельное сопротивление нижнего слоя (soil.rho2)"_s, error);
    if (!rho2)
        return std::nullopt;
    const auto h = readNumber(soil.value(u"h"_s), u"Толщина верхнего слоя (soil.h)"_s, error);
    if (!h)
        return std::nullopt;
    if (!(*h > 0)) {
        *error = u"Толщина верхнего слоя (soil.h) должна быть больше нуля."_s;
        return std::nullopt;
    }
    return field::FieldSoil::twoLayer(*rho1, *rho2, *h);
}

std::optional<QList<field::Conductor>> readConductors(const QJsonValue& value, QString* error) {
    QList<field::Conductor> out;
    if (value.isUndefined())
        return out;
    if (!value.isArray()) {
        *error = u"conductors: нужен массив строк [x1, y1, z1, x2, y2, z2, d]."_s;
        return std::nullopt;
    }
    static const QStringList names{u"x1"_s, u"y1"_s, u"z1"_s, u"x2"_s, u"y2"_s, u"z2"_s, u"d"_s};
    const QJsonArray rows = value.toArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonArray row = rows[i].toArray();
        if (!rows[i].isArray() || row.size() != names.size()) {
            *error = u"Проводник %1: нужно 7 чисел x1, y1, z1, x2, y2, z2, d."_s.arg(i + 1);
            return std::nullopt;
        }
        double v[7];
        for (int k = 0; k < 7; ++k) {
            const auto number = readNumber(row[k], u"Проводник %1, %2"_s.arg(i + 1).arg(names[k]), error);
            if (!number)
                return std::nullopt;
            v[k] = *number;
        }
        out.append({{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, v[6] / 2});
    }
    return out;
}

// The engine numbers the conductors of the expanded device; those that came from a group are
// named by it as well, since the case has no row of theirs.
QString withGroupNames(QString message, const field::FieldDevice& device, qsizetype loose) {
    static const QRegularExpression numbers(u"(?<=Проводник |Проводники | и )(\\d+)"_s);
    QList<std::pair<qsizetype, int>> ends; // last conductor number of each group
    qsizetype count = loose;
    for (int g = 0; g < device.groups.size(); ++g) {
        count += field::expandGroup(device.groups[g]).size();
        ends.append({count, g});
    }
    QString out;
    qsizetype from = 0;
    for (auto it = numbers.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype n = m.captured(1).toLongLong();
        out += message.mid(from, m.capturedEnd(1) - from);
        from = m.capturedEnd(1);
        if (n <= loose)
            continue;
        for (const auto& [last, g] : ends)
            if (n <= last) {
                out += u" (группа %1, %2)"_s.arg(g + 1).arg(field::groupKindName(device.groups[g].kind));
                break;
            }
    }
    return out + message.mid(from);
}

QJsonArray place(QPointF p) { return {p.x(), p.y()}; }

QString shown(double value) { return formatGeneral(roundTo(value, 3)); }

} // namespace

void runFieldCase(const QJsonObject& c, CaseResult& result) {
    result.said = true;
    const auto soil = readSoil(c.value(u"soil"_s), &result.error);
    if (!soil)
        return;
    auto conductors = readConductors(c.value(u"conductors"_s), &result.error);
    if (!conductors)
        return;
    field::FieldDevice device;
    device.conductors = *conductors;
    if (c.contains(u"groups"_s)) {
        if (!c.value(u"groups"_s).isArray()) {
            result.error = u"groups: нужен массив групп {\"kind\": …}."_s;
            return;
        }
        const QJsonArray groups = c.value(u"groups"_s).toArray();
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const field::GroupReading reading = field::groupFromJson(groups[i].toObject(), int(i + 1));
            if (!reading.group) {
                result.error = reading.error;
                return;
            }
            device.groups.append(*reading.group);
        }
        if (const auto fault = field::checkDevice(device)) {
            result.error = *fault;
            return;
        }
    }
    const qsizetype loose = conductors->size();
    *conductors = field::expandDevice(device);
    if (conductors->isEmpty()) {
        result.error = u"Нет ни одного проводника: задайте conductors или groups."_s;
        return;
    }
    std::optional<double> current, touchLimit, stepLimit;
    if (c.contains(u"current"_s)) {
        current = readNumber(c.value(u"current"_s), u"Ток замыкания на землю Iз (current)"_s, &result.error);
        if (!current)
            return;
        if (!(*current > 0)) {
            result.error = u"Ток замыкания на землю Iз (current) должен быть больше нуля."_s;
            return;
        }
    }
    for (auto [key, name, limit] : {std::tuple{u"touchLimit"_s, u"Допустимое напряжение прикосновения"_s, &touchLimit},
                                    std::tuple{u"stepLimit"_s, u"Допустимое напряжение шага"_s, &stepLimit}}) {
        if (!c.contains(key))
            continue;
        *limit = readNumber(c.value(key), name + u" ("_s + key + u')', &result.error);
        if (!*limit)
            return;
        if (!(**limit > 0)) {
            result.error = name + u" ("_s + key + u") должно быть больше нуля."_s;
            return;
        }
    }

    const field::FieldSolution solution = field::solveField(*conductors, *soil);
    if (!solution.ok()) {
        result.error = withGroupNames(solution.failure, device, loose);
        return;
    }
    result.ran = true;
    QJsonObject out{{u"R"_s, solution.R}, {u"elements"_s, solution.elementCount}, {u"change"_s, solution.change}};
    result.outputs.append({u"R"_s, shown(solution.R)});
    result.messages << u"Сопротивление заземлителя R = %1 Ом (%2 элементов, изменение R при последнем уточнении "
                       u"%3 %)."_s.arg(shown(solution.R))
                           .arg(solution.elementCount)
                           .arg(formatGeneral(roundTo(100 * solution.change, 3)));
    if (!solution.notice.isEmpty())
        result.warnings << solution.notice;
    if (current) {
        const field::SurfaceField surface(solution);
        const field::SafetyMaxima m = surface.maxima(*current);
        out.insert(u"GPR"_s, m.gpr);
        out.insert(u"touchMax"_s, m.touchMax);
        out.insert(u"touchAt"_s, place(m.touchAt));
        out.insert(u"touchMaxOutside"_s, m.touchMaxOutside);
        out.insert(u"touchOutsideAt"_s, place(m.touchOutsideAt));
        out.insert(u"stepMax"_s, m.stepMax);
        out.insert(u"stepAt"_s, place(m.stepAt));
        result.outputs.append({u"GPR"_s, shown(m.gpr)});
        result.outputs.append({u"touchMax"_s, shown(m.touchMax)});
        result.outputs.append({u"touchMaxOutside"_s, shown(m.touchMaxOutside)});
        result.outputs.append({u"stepMax"_s, shown(m.stepMax)});
        const auto at = [](QPointF p) { return u"(%1; %2) м"_s.arg(shown(p.x()), shown(p.y())); };
        result.messages << u"Потенциал заземлителя при Iз = %1 А: %2 В."_s.arg(shown(*current), shown(m.gpr));
        result.messages << u"Наибольшее напряжение прикосновения в контуре заземлителя %1 В в точке %2; "
                           u"в полосе 1 м за контуром %3 В в точке %4."_s.arg(shown(m.touchMax), at(m.touchAt),
                                                                           shown(m.touchMaxOutside),
                                                                           at(m.touchOutsideAt));
        result.messages << u"Наибольшее напряжение шага %1 В в точке %2."_s.arg(shown(m.stepMax), at(m.stepAt));
        const double touchWorst = std::max(m.touchMax, m.touchMaxOutside);
        if (touchLimit)
            result.messages << (touchWorst > *touchLimit
                                    ? u"Напряжение прикосновения %1 В больше допустимого %2 В."_s
                                    : u"Напряжение прикосновения %1 В не больше допустимого %2 В."_s)
                                   .arg(shown(touchWorst), shown(*touchLimit));
        if (stepLimit)
            result.messages << (m.stepMax > *stepLimit ? u"Напряжение шага %1 В больше допустимого %2 В."_s
                                                       : u"Напряжение шага %1 В не больше допустимого %2 В."_s)
                                   .arg(shown(m.stepMax), shown(*stepLimit));
    }
    result.field = out;
}

} // namespace kz
