#include "core/batch/FieldCase.h"

#include "core/common/NumberText.h"
#include "core/field/ConductorGroups.h"
#include "core/field/FieldCalculation.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace kz {

namespace {

// A value of the case as the text a user would type: texts as they are, JSON numbers with the
// decimal comma; anything else stays visible in the message as not a number.
QString typed(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return formatGeneral(value.toDouble());
    if (value.isUndefined())
        return {};
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

// The case's fields as the calculation takes them; false with the error of a field of the wrong shape.
bool readInputs(const QJsonObject& c, field::FieldInputs& in, QString* error) {
    const QJsonValue soil = c.value(u"soil"_s);
    if (!soil.isObject()) {
        *error = u"soil: нужен объект {\"rho\": …} или {\"rho1\": …, \"rho2\": …, \"h\": …}."_s;
        return false;
    }
    const QJsonObject s = soil.toObject();
    in.twoLayer = !s.contains(u"rho"_s);
    in.rho = typed(s.value(u"rho"_s));
    in.rho1 = typed(s.value(u"rho1"_s));
    in.rho2 = typed(s.value(u"rho2"_s));
    in.h = typed(s.value(u"h"_s));
    const QJsonValue conductors = c.value(u"conductors"_s);
    if (!conductors.isUndefined() && !conductors.isArray()) {
        *error = u"conductors: нужен массив строк [x1, y1, z1, x2, y2, z2, d]."_s;
        return false;
    }
    for (const QJsonValue& row : conductors.toArray()) {
        QStringList texts;
        for (const QJsonValue& cell : row.toArray())
            texts << typed(cell);
        in.conductors << texts;
    }
    const QJsonValue groups = c.value(u"groups"_s);
    if (!groups.isUndefined() && !groups.isArray()) {
        *error = u"groups: нужен массив групп {\"kind\": …}."_s;
        return false;
    }
    const QJsonArray list = groups.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const field::GroupReading reading = field::groupFromJson(list[i].toObject(), int(i + 1));
        if (!reading.group) {
            *error = reading.error;
            return false;
        }
        in.groups << *reading.group;
    }
    in.current = typed(c.value(u"current"_s));
    in.touchLimit = typed(c.value(u"touchLimit"_s));
    in.stepLimit = typed(c.value(u"stepLimit"_s));
    in.permissible = typed(c.value(u"permissible"_s));
    // A number given as an empty text is a field left empty by mistake, not one left out.
    for (const char* key : {"current", "touchLimit", "stepLimit", "permissible"})
        if (c.contains(QLatin1StringView(key)) &&
            typed(c.value(QLatin1StringView(key))).trimmed().isEmpty()) {
            *error = QLatin1StringView(key) + u": не задано."_s;
            return false;
        }
    return true;
}

QJsonArray place(QPointF p) {
    return {p.x(), p.y()};
}

QString shown(double value) {
    return formatGeneral(roundTo(value, 3));
}

} // namespace

void runFieldCase(const QJsonObject& c, CaseResult& result, const FieldComputed& computed) {
    result.said = true;
    field::FieldInputs inputs;
    if (!readInputs(c, inputs, &result.error))
        return;
    const field::FieldOutcome outcome = field::calculateField(inputs);
    if (!outcome.ok()) {
        result.error = outcome.error;
        return;
    }
    result.ran = true;
    const field::FieldSolution& s = outcome.solution;
    QJsonObject out{{u"R"_s, s.R}, {u"elements"_s, s.elementCount}, {u"change"_s, s.change}};
    result.outputs.append({u"R"_s, shown(s.R)});
    if (const auto& m = outcome.maxima) {
        out.insert(u"GPR"_s, m->gpr);
        out.insert(u"touchMax"_s, m->touchMax);
        out.insert(u"touchAt"_s, place(m->touchAt));
        out.insert(u"touchMaxOutside"_s, m->touchMaxOutside);
        out.insert(u"touchOutsideAt"_s, place(m->touchOutsideAt));
        out.insert(u"stepMax"_s, m->stepMax);
        out.insert(u"stepAt"_s, place(m->stepAt));
        result.outputs.append({u"GPR"_s, shown(m->gpr)});
        result.outputs.append({u"touchMax"_s, shown(m->touchMax)});
        result.outputs.append({u"touchMaxOutside"_s, shown(m->touchMaxOutside)});
        result.outputs.append({u"stepMax"_s, shown(m->stepMax)});
    }
    result.messages = outcome.messages;
    result.warnings = outcome.warnings;
    result.field = out;
    if (computed)
        computed(inputs, outcome);
}

} // namespace kz
