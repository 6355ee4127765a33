#pragma once

#include "core/field/FieldTypes.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The groups of conductors a device is put together from, and what each expands into. Kinds and
// their parameters (lengths in metres, d a diameter, z a depth):
//   "rod"     x, y, z (top), L, d
//   "strip"   x1, y1, x2, y2, z, d
//   "ring"    x, y (centre), D, N (sides of the polygon, 24 unless given), z, d
//   "grid"    x, y (a corner), a (along x), b (along y), n, m (meshes along x and y), z, d;
//             the text "rods" none | corners | perimeter | all with rodL, rodD: rods hang from nodes
//   "row"     x, y (first rod), count, s (spacing along x), L, z (rod tops and the strip), d, stripD
//   "contour" x, y (corner), a, b, count (rods around the perimeter, the corners first), L, z, d, stripD
//   "radial"  x, y (centre), N (rays), L (ray length), z, d; angle (first ray, degrees, 0 unless
//             given) and step (between rays, 360/N unless given)
// Conductors that meet share exact end points, or one's end lies exactly on the other: a grid's
// conductors are its full lines, the solution splits them at their crossings.
namespace kz::field {

// The kinds in the order a list offers them.
QStringList groupKinds();
// The Russian name of a kind ("сетка"); the kind itself when unknown.
QString groupKindName(const QString& kind);
// The numeric parameters of a kind in the order a table shows them; empty for an unknown kind.
QStringList groupKeys(const QString& kind);
// "Сетка: x = 0, y = 0, …" — a group as the list and the report show it.
QString describeGroup(const ConductorGroup& group);
// The rod placements of a grid.
QStringList gridRodPlacements();

// The conductors of a group that passed checkGroup; an unknown kind gives none.
QList<Conductor> expandGroup(const ConductorGroup& group);
// The device's loose conductors, then those of its groups in order.
QList<Conductor> expandDevice(const FieldDevice& device);

// The first fault of a group: a parameter missing or out of its range, an unknown kind or rod
// placement, a conductor of no length or too thick for its length. The message names the group by
// its row (as the user counts, from 1) and the parameter.
std::optional<QString> checkGroup(const ConductorGroup& group, int row);
// The first fault of any group of the device.
std::optional<QString> checkDevice(const FieldDevice& device);

// A group read from a case of the batch: {"kind": "grid", "x": "0", ..., "rods": "perimeter"},
// every value a text with the decimal comma. The group, or a message naming the row and the key.
struct GroupReading {
    std::optional<ConductorGroup> group;
    QString error;
};
GroupReading groupFromJson(const QJsonObject& object, int row);
// The same object with the group's values as texts with the decimal comma.
QJsonObject groupToJson(const ConductorGroup& group);

// The conductors' diameter where a handbook formula takes none (a grid's): a strip 0,04 m wide.
constexpr double assumedDiameter = 0.02;

// Groups made in code, by their parameters in the order above.
ConductorGroup rodGroup(double x, double y, double z, double length, double d);
ConductorGroup stripGroup(double x1, double y1, double x2, double y2, double z, double d);
ConductorGroup ringGroup(double x, double y, double diameter, double z, double d);
// rods: none, corners, perimeter or all (then rodLength and rodD are used).
ConductorGroup gridGroup(double x, double y, double a, double b, int n, int m, double z, double d,
                         const QString& rods = QStringLiteral("none"), double rodLength = 0, double rodD = 0);
ConductorGroup rowGroup(double x, double y, int count, double s, double length, double z, double d,
                        double stripD);
ConductorGroup contourGroup(double x, double y, double a, double b, int count, double length, double z,
                            double d, double stripD);
// Rays from the centre: the first along x, each next one step degrees on.
ConductorGroup radialGroup(double x, double y, int rays, double length, double z, double d, double step);
// Where count rods stand on a rectangle's perimeter, as a contour places them: the corners first,
// then each next one on the side whose rods stand furthest apart.
QList<std::pair<double, double>> contourRodPlaces(double x, double y, double a, double b, int count);

// The total length of conductors, metres.
double totalLength(const QList<Conductor>& conductors);

} // namespace kz::field
