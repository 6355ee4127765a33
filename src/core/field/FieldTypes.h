#pragma once

#include <QList>
#include <QMap>
#include <QString>

// A grounding device as built, in the terms the field solution works in: straight conductors in
// metres, z the depth below the surface (z >= 0), all bonded to one potential; and the soil it
// lies in. The handbook calculators describe their devices in these terms, the field window edits
// them and the batch reads them.
namespace kz::field {

struct Point3 {
    double x = 0;
    double y = 0;
    double z = 0; // depth below the surface, >= 0
};

// A straight conductor of circular equivalent cross-section.
struct Conductor {
    Point3 a;
    Point3 b;
    double radius = 0; // half the equivalent diameter, metres
};

// Uniform soil (rho1 only, h = 0) or two layers: rho1 down to depth h, rho2 below.
struct FieldSoil {
    double rho1 = 100;
    double rho2 = 100;
    double h = 0; // 0: uniform rho1

    static FieldSoil uniform(double rho) { return {rho, rho, 0}; }
    static FieldSoil twoLayer(double rho1, double rho2, double h) { return {rho1, rho2, h}; }
    bool isTwoLayer() const { return h > 0; }
};

// A group of conductors added in one step, kept with its parameters so that it can be edited,
// moved, copied or deleted as a whole, and expanded into conductors for the solution. Its kind and
// parameter names are those the batch uses ("rod", "strip", "ring", "grid", "row", "contour",
// "radial"; parameters by their batch keys, lengths in metres).
struct ConductorGroup {
    QString kind;
    QMap<QString, double> values;
    QMap<QString, QString> texts; // parameters that are not numbers (a grid's rod placement)

    double value(const QString& key, double fallback = 0) const { return values.value(key, fallback); }
};

// A device: loose conductors and groups.
struct FieldDevice {
    QList<Conductor> conductors;
    QList<ConductorGroup> groups;
};

} // namespace kz::field
