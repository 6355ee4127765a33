#include "core/field/FieldCalculation.h"

#include "core/common/NumberText.h"
#include "core/field/ConductorGroups.h"
#include "core/model/CalcCommon.h"
#include "core/model/CalcOrder.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace kz::field {

namespace {

// A number typed with the decimal comma; what names the field in the message.
std::optional<double> readNumber(const QString& text, const QString& what, QString* error) {
    double number = 0;
    if (tryParseNumber(text, number) && std::isfinite(number))
        return number;
    *error = what + (text.trimmed().isEmpty() ? u": не задано."_s
                                              : u": «"_s + echoedText(text) + u"» — не число."_s);
    return std::nullopt;
}

// A value that must be above zero when given.
bool readPositive(const QString& text, const QString& what, std::optional<double>* value, QString* error) {
    if (text.trimmed().isEmpty())
        return true;
    *value = readNumber(text, what, error);
    if (!*value)
        return false;
    if (!(**value > 0)) {
        *error = what + u": нужно значение больше нуля."_s;
        return false;
    }
    return true;
}

std::optional<FieldSoil> readSoil(const FieldInputs& in, QString* error) {
    if (!in.twoLayer) {
        const auto rho = readNumber(in.rho, u"Удельное сопротивление грунта (rho)"_s, error);
        return rho ? std::optional(FieldSoil::uniform(*rho)) : std::nullopt;
    }
    const auto rho1 = readNumber(in.rho1, u"Удельное сопротивление верхнего слоя (rho1)"_s, error);
    if (!rho1)
        return std::nullopt;
    const auto rho2 = readNumber(in.rho2, u"Удельное сопротивление нижнего слоя (rho2)"_s, error);
    if (!rho2)
        return std::nullopt;
    const auto h = readNumber(in.h, u"Толщина верхнего слоя (h)"_s, error);
    if (!h)
        return std::nullopt;
    if (!(*h > 0)) {
        *error = u"Толщина верхнего слоя (h) должна быть больше нуля."_s;
        return std::nullopt;
    }
    return FieldSoil::twoLayer(*rho1, *rho2, *h);
}

std::optional<QList<Conductor>> readConductors(const QList<QStringList>& rows, QString* error) {
    const QStringList names = conductorColumnNames();
    QList<Conductor> out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].size() != FieldInputs::conductorColumns) {
            *error = u"Проводник %1: нужно 7 чисел x1, y1, z1, x2, y2, z2, d."_s.arg(i + 1);
            return std::nullopt;
        }
        double v[FieldInputs::conductorColumns];
        for (int k = 0; k < FieldInputs::conductorColumns; ++k) {
            const auto number = readNumber(rows[i][k], u"Проводник %1, %2"_s.arg(i + 1).arg(names[k]), error);
            if (!number)
                return std::nullopt;
            v[k] = *number;
        }
        out.append({{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, v[6] / 2});
    }
    return out;
}

// The engine numbers the conductors of the expanded device; those that came from a group are
// named by it as well, since the user has no row of theirs.
QString withGroupNames(const QString& message, const FieldDevice& device, qsizetype loose) {
    static const QRegularExpression numbers(u"(?<=Проводник |Проводники | и )(\\d+)"_s);
    QList<std::pair<qsizetype, int>> ends; // the last conductor number of each group
    qsizetype count = loose;
    for (int g = 0; g < device.groups.size(); ++g) {
        count += expandGroup(device.groups[g]).size();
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
                out += u" (группа %1, %2)"_s.arg(g + 1).arg(groupKindName(device.groups[g].kind));
                break;
            }
    }
    return out + message.mid(from);
}

QString shown(double value) {
    return formatGeneral(roundTo(value, 3));
}
QString place(QPointF p) {
    return u"(%1; %2) м"_s.arg(shown(p.x()), shown(p.y()));
}

} // namespace

QStringList conductorColumnNames() {
    return {u"x1"_s, u"y1"_s, u"z1"_s, u"x2"_s, u"y2"_s, u"z2"_s, u"d"_s};
}

FieldOutcome calculateField(const FieldInputs& in, const FieldOptions& options) {
    FieldOutcome out;
    const auto soil = readSoil(in, &out.error);
    if (!soil)
        return out;
    out.soil = *soil;
    const auto loose = readConductors(in.conductors, &out.error);
    if (!loose)
        return out;
    const FieldDevice device{*loose, in.groups};
    if (const auto fault = checkDevice(device)) {
        out.error = *fault;
        return out;
    }
    out.conductors = expandDevice(device);
    if (out.conductors.isEmpty()) {
        out.error = u"Нет ни одного проводника: задайте проводники или группы."_s;
        return out;
    }
    if (!readPositive(in.current, u"Ток замыкания на землю Iз (current)"_s, &out.current, &out.error) ||
        !readPositive(in.touchLimit, u"Допустимое напряжение прикосновения (touchLimit)"_s, &out.touchLimit,
                      &out.error) ||
        !readPositive(in.stepLimit, u"Допустимое напряжение шага (stepLimit)"_s, &out.stepLimit, &out.error) ||
        !readPositive(in.permissible, u"Допустимое сопротивление Rдоп (permissible)"_s, &out.permissible,
                      &out.error))
        return out;

    out.solution = solveField(out.conductors, out.soil, options);
    if (!out.solution.ok()) {
        out.error = withGroupNames(out.solution.failure, device, loose->size());
        return out;
    }
    const FieldSolution& s = out.solution;
    if (!s.notice.isEmpty())
        out.warnings << s.notice;
    if (out.soil.isTwoLayer())
        out.order << u"Грунт двухслойный: ρ1 = %1 Ом·м до глубины H = %2 м, ρ2 = %3 Ом·м; "
                     u"k = (ρ2 − ρ1)/(ρ2 + ρ1) = %4."_s.arg(
                         shown(out.soil.rho1), shown(out.soil.h), shown(out.soil.rho2),
                         shown((out.soil.rho2 - out.soil.rho1) / (out.soil.rho2 + out.soil.rho1)));
    else
        out.order << u"Грунт однородный: ρ = %1 Ом·м."_s.arg(shown(out.soil.rho1));
    out.order
        << u"Метод: граничные элементы на тонких проводниках (метод моментов, Галеркин), ток растекания "
           u"постоянен по элементу, %1."_s.arg(out.soil.isTwoLayer()
                                                   ? u"функция Грина двухслойного грунта (ряд изображений)"_s
                                                   : u"функция Грина полупространства"_s);
    out.order << u"Проводников %1, элементов %2; уточнений %3, изменение R при последнем %4 %."_s
                     .arg(out.conductors.size())
                     .arg(s.elementCount)
                     .arg(s.refinements)
                     .arg(formatGeneral(roundTo(100 * s.change, 3)));
    out.order << u"R = U / ΣI = %1 Ом."_s.arg(shown(s.R));
    out.messages << u"Сопротивление заземлителя R = %1 Ом (%2 элементов, изменение R при последнем уточнении "
                    u"%3 %)."_s.arg(shown(s.R))
                        .arg(s.elementCount)
                        .arg(formatGeneral(roundTo(100 * s.change, 3)));
    if (out.permissible) {
        // The same words as the handbook calculators', the same rule: R equal to Rдоп is usable.
        out.usable = isUsable(*out.permissible, s.R);
        const QString verdict = verdictText(*out.usable, u"заземлитель"_s, u"R"_s);
        out.order << u"Допустимое сопротивление Rдоп = %1 Ом."_s.arg(shown(*out.permissible)) << verdict;
        out.messages << verdict;
    }
    if (!out.current)
        return out;
    const SafetyMaxima m = SurfaceField(s).maxima(*out.current);
    out.maxima = m;
    out.order << u"Потенциал заземлителя Uз = Iз·R = %1·%2 = %3 В."_s.arg(shown(*out.current), shown(s.R),
                                                                          shown(m.gpr));
    out.order << u"Напряжение прикосновения Uпр = Uз − φ(x, y): наибольшее в контуре %1 В в точке %2, "
                 u"в полосе 1 м за контуром %3 В в точке %4."_s.arg(
                     shown(m.touchMax), place(m.touchAt), shown(m.touchMaxOutside), place(m.touchOutsideAt));
    out.order << u"Напряжение шага (разность потенциалов точек в 1 м): наибольшее %1 В в точке %2."_s.arg(
        shown(m.stepMax), place(m.stepAt));
    out.messages << u"Потенциал заземлителя при Iз = %1 А: %2 В."_s.arg(shown(*out.current), shown(m.gpr));
    out.messages << u"Наибольшее напряжение прикосновения в контуре заземлителя %1 В в точке %2; "
                    u"в полосе 1 м за контуром %3 В в точке %4."_s.arg(shown(m.touchMax), place(m.touchAt),
                                                                       shown(m.touchMaxOutside),
                                                                       place(m.touchOutsideAt));
    out.messages << u"Наибольшее напряжение шага %1 В в точке %2."_s.arg(shown(m.stepMax), place(m.stepAt));
    const double touchWorst = std::max(m.touchMax, m.touchMaxOutside);
    if (out.touchLimit)
        out.messages << (touchWorst > *out.touchLimit
                             ? u"Напряжение прикосновения %1 В больше допустимого %2 В."_s
                             : u"Напряжение прикосновения %1 В не больше допустимого %2 В."_s)
                            .arg(shown(touchWorst), shown(*out.touchLimit));
    if (out.stepLimit)
        out.messages << (m.stepMax > *out.stepLimit ? u"Напряжение шага %1 В больше допустимого %2 В."_s
                                                    : u"Напряжение шага %1 В не больше допустимого %2 В."_s)
                            .arg(shown(m.stepMax), shown(*out.stepLimit));
    return out;
}

} // namespace kz::field
