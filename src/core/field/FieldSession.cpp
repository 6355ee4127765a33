#include "core/field/FieldSession.h"

#include "core/common/NumberText.h"
#include "core/field/ConductorGroups.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace kz::field {

FieldSession::FieldSession() {
    inputs_.current = u"1000"_s;
    inputs_.permissible = u"4"_s; // as the installation frame opens
    // A start that computes: a 20 × 20 m grid of 4 × 4 meshes with rods at its corners.
    inputs_.groups << gridGroup(0, 0, 20, 20, 4, 4, 0.5, 0.01, u"corners"_s, 3, 0.016);
}

void FieldSession::edited() {
    computed_ = false;
    map_.reset();
}

void FieldSession::setText(const QString& key, const QString& text) {
    QString* field = key == u"rho"_s          ? &inputs_.rho
                     : key == u"rho1"_s       ? &inputs_.rho1
                     : key == u"rho2"_s       ? &inputs_.rho2
                     : key == u"h"_s          ? &inputs_.h
                     : key == u"current"_s    ? &inputs_.current
                     : key == u"touchLimit"_s ? &inputs_.touchLimit
                     : key == u"stepLimit"_s  ? &inputs_.stepLimit
                     : key == u"permissible"_s ? &inputs_.permissible
                                              : nullptr;
    if (!field || *field == text)
        return;
    *field = text;
    edited();
}

QString FieldSession::text(const QString& key) const {
    return key == u"rho"_s          ? inputs_.rho
           : key == u"rho1"_s       ? inputs_.rho1
           : key == u"rho2"_s       ? inputs_.rho2
           : key == u"h"_s          ? inputs_.h
           : key == u"current"_s    ? inputs_.current
           : key == u"touchLimit"_s ? inputs_.touchLimit
           : key == u"stepLimit"_s  ? inputs_.stepLimit
           : key == u"permissible"_s ? inputs_.permissible
                                    : QString();
}

void FieldSession::setTwoLayer(bool twoLayer) {
    if (inputs_.twoLayer == twoLayer)
        return;
    inputs_.twoLayer = twoLayer;
    edited();
}

void FieldSession::setConductorCell(int row, int column, const QString& text) {
    if (row < 0 || row >= inputs_.conductors.size() || column < 0 || column >= FieldInputs::conductorColumns)
        return;
    inputs_.conductors[row][column] = text;
    edited();
}

void FieldSession::addConductor() {
    // A strip of 5 m at 0,5 m beside the last one, which the user then moves.
    const int n = int(inputs_.conductors.size());
    const QString y = formatGeneral(2.0 * n);
    inputs_.conductors << QStringList{u"0"_s, y, u"0,5"_s, u"5"_s, y, u"0,5"_s, u"0,01"_s};
    edited();
}

void FieldSession::removeConductor(int row) {
    if (row < 0 || row >= inputs_.conductors.size())
        return;
    inputs_.conductors.removeAt(row);
    edited();
}

void FieldSession::addGroup(const ConductorGroup& group) {
    inputs_.groups << group;
    edited();
}

void FieldSession::removeGroup(int index) {
    if (index < 0 || index >= inputs_.groups.size())
        return;
    inputs_.groups.removeAt(index);
    edited();
}

QString FieldSession::setGroupParameter(int index, const QString& key, const QString& text) {
    if (index < 0 || index >= inputs_.groups.size())
        return {};
    QJsonObject object = groupToJson(inputs_.groups[index]);
    object.insert(key, text);
    const GroupReading reading = groupFromJson(object, index + 1);
    if (!reading.group)
        return reading.error;
    inputs_.groups[index] = *reading.group;
    edited();
    return {};
}

QString FieldSession::moveGroup(int index, const QString& dx, const QString& dy) {
    if (index < 0 || index >= inputs_.groups.size())
        return {};
    double shift[2];
    const QString texts[2] = {dx, dy};
    for (int k = 0; k < 2; ++k)
        if (!tryParseNumber(texts[k], shift[k]) || !std::isfinite(shift[k]))
            return u"Сдвиг группы %1 по %2: «%3» — не число."_s.arg(index + 1)
                .arg(k == 0 ? u"x"_s : u"y"_s, echoedText(texts[k]));
    ConductorGroup& g = inputs_.groups[index];
    // Every kind places itself by these keys: a point (x, y) or the ends of a strip.
    for (const QString& key : {u"x"_s, u"x1"_s, u"x2"_s})
        if (g.values.contains(key))
            g.values[key] += shift[0];
    for (const QString& key : {u"y"_s, u"y1"_s, u"y2"_s})
        if (g.values.contains(key))
            g.values[key] += shift[1];
    edited();
    return {};
}

void FieldSession::copyGroup(int index) {
    if (index < 0 || index >= inputs_.groups.size())
        return;
    inputs_.groups << ConductorGroup(inputs_.groups[index]);
    edited();
}

QList<std::pair<QString, QString>> FieldSession::groupParameters(int index) const {
    QList<std::pair<QString, QString>> out;
    if (index < 0 || index >= inputs_.groups.size())
        return out;
    const QJsonObject object = groupToJson(inputs_.groups[index]);
    QStringList keys = groupKeys(inputs_.groups[index].kind);
    for (const QString& key : object.keys())
        if (!keys.contains(key) && key != u"kind"_s)
            keys << key;
    for (const QString& key : keys)
        if (object.contains(key))
            out.append({key, object.value(key).toString()});
    return out;
}

ConductorGroup FieldSession::startingGroup(const QString& kind) {
    if (kind == u"rod"_s)
        return rodGroup(0, 0, 0.5, 3, 0.016);
    if (kind == u"strip"_s)
        return stripGroup(0, 0, 10, 0, 0.5, 0.01);
    if (kind == u"ring"_s)
        return ringGroup(0, 0, 10, 0.5, 0.01);
    if (kind == u"grid"_s)
        return gridGroup(0, 0, 20, 20, 4, 4, 0.5, 0.01, u"perimeter"_s, 3, 0.016);
    if (kind == u"row"_s)
        return rowGroup(0, 0, 4, 6, 3, 0.5, 0.016, 0.01);
    if (kind == u"contour"_s)
        return contourGroup(0, 0, 12, 12, 8, 3, 0.5, 0.016, 0.01);
    return radialGroup(0, 0, 4, 10, 0.5, 0.01, 90);
}

QList<Conductor> FieldSession::drawnConductors() const {
    QList<Conductor> out;
    for (const QStringList& row : inputs_.conductors) {
        double v[FieldInputs::conductorColumns];
        bool numbers = row.size() == FieldInputs::conductorColumns;
        for (int k = 0; numbers && k < FieldInputs::conductorColumns; ++k)
            numbers = tryParseNumber(row[k], v[k]);
        if (numbers)
            out.append({{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, v[6] / 2});
    }
    for (const ConductorGroup& g : inputs_.groups)
        if (!checkGroup(g, 1))
            out << expandGroup(g);
    return out;
}

void FieldSession::calculate() {
    outcome_ = calculateField(inputs_);
    computed_ = true;
    map_.reset();
    if (outcome_.ok() && outcome_.current) {
        const SurfaceField surface(outcome_.solution);
        map_ = std::make_shared<const FieldMap>(
            surface.map(surface.mapArea(), mapNodes, mapNodes, *outcome_.current));
    }
}

QString FieldSession::resultText() const {
    return hasResult() ? formatGeneral(roundTo(outcome_.solution.R, 3)) : QString();
}

QStringList FieldSession::messages() const {
    if (!computed_)
        return {};
    if (!outcome_.ok())
        return {outcome_.error};
    return outcome_.messages + outcome_.warnings;
}

std::optional<bool> FieldSession::verdict() const {
    return hasResult() ? outcome_.usable : std::nullopt;
}

const std::vector<double>* FieldSession::mapValues() const {
    if (!map_)
        return nullptr;
    switch (mapKind_) {
    case MapKind::Potential:
        return &map_->potential;
    case MapKind::Touch:
        return &map_->touch;
    case MapKind::Step:
        return &map_->step;
    }
    return nullptr;
}

std::optional<double> FieldSession::mapLimit() const {
    if (mapKind_ == MapKind::Touch)
        return outcome_.touchLimit;
    if (mapKind_ == MapKind::Step)
        return outcome_.stepLimit;
    return std::nullopt;
}

} // namespace kz::field
