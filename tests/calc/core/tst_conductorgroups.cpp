#include "core/field/ConductorGroups.h"

#include <QJsonDocument>
#include <QTest>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace kz::field;

namespace {

ConductorGroup group(const QString& kind, const QMap<QString, double>& values, const QString& rods = {}) {
    ConductorGroup g{kind, values, {}};
    if (!rods.isEmpty())
        g.texts.insert(u"rods"_s, rods);
    return g;
}

double longest(const QList<Conductor>& cs) {
    double out = 0;
    for (const Conductor& c : cs)
        out = std::max(out, std::hypot(c.b.x - c.a.x, c.b.y - c.a.y, c.b.z - c.a.z));
    return out;
}

} // namespace

Q_DECLARE_METATYPE(kz::field::ConductorGroup)

class TestConductorGroups : public QObject {
    Q_OBJECT
private slots:
    // Counts and lengths worked out from each kind's picture.
    void expansion_data() {
        QTest::addColumn<ConductorGroup>("g");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("longestPiece");
        QTest::addColumn<double>("shallowest");
        QTest::addColumn<double>("deepest");
        QTest::newRow("rod") << group(u"rod"_s,
                                      {{u"x"_s, 1}, {u"y"_s, 2}, {u"z"_s, 0.5}, {u"L"_s, 3}, {u"d"_s, 0.016}})
                             << 1 << 3.0 << 3.0 << 0.5 << 3.5;
        // A 3-4-5 triangle's hypotenuse.
        QTest::newRow("strip")
            << group(u"strip"_s,
                     {{u"x1"_s, 0}, {u"y1"_s, 0}, {u"x2"_s, 3}, {u"y2"_s, 4}, {u"z"_s, 0.7}, {u"d"_s, 0.01}})
            << 1 << 5.0 << 5.0 << 0.7 << 0.7;
        // A hexagon's side equals the circle's radius: 6 · 10 m.
        QTest::newRow("ring, 6 sides")
            << group(u"ring"_s,
                     {{u"x"_s, 0}, {u"y"_s, 0}, {u"D"_s, 20}, {u"N"_s, 6}, {u"z"_s, 0.5}, {u"d"_s, 0.01}})
            << 6 << 60.0 << 10.0 << 0.5 << 0.5;
        // 24 sides unless given: 24 · 20 · sin(7,5°) = 62,6526 m.
        QTest::newRow("ring, default sides")
            << group(u"ring"_s, {{u"x"_s, 0}, {u"y"_s, 0}, {u"D"_s, 20}, {u"z"_s, 0}, {u"d"_s, 0.01}}) << 24
            << 62.6526 << 2.6105 << 0.0 << 0.0;
        // 20 × 10 m in 4 × 2 meshes: 3 lines of 20 m and 5 of 10 m.
        const QMap<QString, double> grid{{u"x"_s, 0},    {u"y"_s, 0},       {u"a"_s, 20},  {u"b"_s, 10},
                                         {u"n"_s, 4},    {u"m"_s, 2},       {u"z"_s, 0.5}, {u"d"_s, 0.01},
                                         {u"rodL"_s, 3}, {u"rodD"_s, 0.016}};
        QTest::newRow("grid, no rods")
            << group(u"grid"_s, grid, u"none"_s) << 8 << 110.0 << 20.0 << 0.5 << 0.5;
        QTest::newRow("grid, rods unnamed") << group(u"grid"_s, grid) << 8 << 110.0 << 20.0 << 0.5 << 0.5;
        QTest::newRow("grid, corner rods")
            << group(u"grid"_s, grid, u"corners"_s) << 12 << 122.0 << 20.0 << 0.5 << 3.5;
        // 15 nodes, 3 of them inside: 12 rods on the perimeter.
        QTest::newRow("grid, perimeter rods")
            << group(u"grid"_s, grid, u"perimeter"_s) << 20 << 146.0 << 20.0 << 0.5 << 3.5;
        QTest::newRow("grid, rods at every node")
            << group(u"grid"_s, grid, u"all"_s) << 23 << 155.0 << 20.0 << 0.5 << 3.5;
        // 5 rods of 2,5 m and the strip from rod to rod in 4 pieces of 3 m.
        const QMap<QString, double> row{{u"x"_s, 0},   {u"y"_s, 0},   {u"count"_s, 5}, {u"s"_s, 3},
                                        {u"L"_s, 2.5}, {u"z"_s, 0.7}, {u"d"_s, 0.016}, {u"stripD"_s, 0.02}};
        QTest::newRow("row") << group(u"row"_s, row) << 9 << 24.5 << 3.0 << 0.7 << 3.2;
        QTest::newRow("row of one rod")
            << group(
                   u"row"_s,
                   {{u"x"_s, 0}, {u"y"_s, 0}, {u"count"_s, 1}, {u"L"_s, 2.5}, {u"z"_s, 0.7}, {u"d"_s, 0.016}})
            << 1 << 2.5 << 2.5 << 0.7 << 3.2;
        // 6 × 3 m with 6 rods: the corners and the middles of the long sides, 3 m apart all round.
        QMap<QString, double> contour{{u"x"_s, 0},   {u"y"_s, 0},     {u"a"_s, 6},
                                      {u"b"_s, 3},   {u"count"_s, 6}, {u"L"_s, 3},
                                      {u"z"_s, 0.7}, {u"d"_s, 0.016}, {u"stripD"_s, 0.02}};
        QTest::newRow("contour") << group(u"contour"_s, contour) << 12 << 36.0 << 3.0 << 0.7 << 3.7;
        // Three rods at three corners: the strip still closes the rectangle.
        contour[u"count"_s] = 3;
        QTest::newRow("contour, 3 rods") << group(u"contour"_s, contour) << 7 << 27.0 << 6.0 << 0.7 << 3.7;
        QTest::newRow("radial")
            << group(u"radial"_s,
                     {{u"x"_s, 0}, {u"y"_s, 0}, {u"N"_s, 3}, {u"L"_s, 10}, {u"z"_s, 0.7}, {u"d"_s, 0.02}})
            << 3 << 30.0 << 10.0 << 0.7 << 0.7;
    }
    void expansion() {
        QFETCH(ConductorGroup, g);
        QFETCH(int, count);
        QFETCH(double, length);
        QFETCH(double, longestPiece);
        QFETCH(double, shallowest);
        QFETCH(double, deepest);
        QCOMPARE(checkGroup(g, 1), std::nullopt);
        const QList<Conductor> cs = expandGroup(g);
        QCOMPARE(cs.size(), count);
        QVERIFY2(std::abs(totalLength(cs) - length) < 1e-4, qPrintable(QString::number(totalLength(cs))));
        QVERIFY2(std::abs(longest(cs) - longestPiece) < 1e-4, qPrintable(QString::number(longest(cs))));
        double top = 1e9, bottom = -1e9;
        for (const Conductor& c : cs) {
            top = std::min({top, c.a.z, c.b.z});
            bottom = std::max({bottom, c.a.z, c.b.z});
        }
        QCOMPARE(top, shallowest);
        QCOMPARE(bottom, deepest);
    }

    // Conductors that meet share the very same coordinates: every rod's top is a node of the grid
    // or an end of the strip's pieces.
    void rodsMeetExactly() {
        ConductorGroup contour = group(u"contour"_s, {{u"x"_s, 0.1},
                                                      {u"y"_s, 0.3},
                                                      {u"a"_s, 7.3},
                                                      {u"b"_s, 2.9},
                                                      {u"count"_s, 11},
                                                      {u"L"_s, 3},
                                                      {u"z"_s, 0.7},
                                                      {u"d"_s, 0.016},
                                                      {u"stripD"_s, 0.02}});
        const QList<Conductor> cs = expandGroup(contour);
        int rods = 0;
        for (const Conductor& rod : cs) {
            if (rod.a.x != rod.b.x || rod.a.y != rod.b.y)
                continue;
            ++rods;
            const bool met = std::any_of(cs.begin(), cs.end(), [&](const Conductor& s) {
                return s.a.z == s.b.z && s.a.x == rod.a.x && s.a.y == rod.a.y && s.a.z == rod.a.z;
            });
            QVERIFY(met);
        }
        QCOMPARE(rods, 11);
    }

    // Every fault names the group's row and the parameter.
    void faults_data() {
        QTest::addColumn<ConductorGroup>("g");
        QTest::addColumn<QString>("message");
        const QMap<QString, double> rod{
            {u"x"_s, 0}, {u"y"_s, 0}, {u"z"_s, 0.5}, {u"L"_s, 3}, {u"d"_s, 0.016}};
        auto with = [](QMap<QString, double> v, const QString& key, double value) {
            v.insert(key, value);
            return v;
        };
        auto without = [](QMap<QString, double> v, const QString& key) {
            v.remove(key);
            return v;
        };
        QTest::newRow("unknown kind") << group(u"plate"_s, rod) << u"Группа 3: неизвестный вид «plate»"_s;
        QTest::newRow("missing") << group(u"rod"_s, without(rod, u"L"_s))
                                 << u"Группа 3 (стержень): не задан параметр L (длина стержня)."_s;
        QTest::newRow("above the ground") << group(u"rod"_s, with(rod, u"z"_s, -0.1))
                                          << u"Группа 3 (стержень): параметр z (глубина верха) не может"_s;
        QTest::newRow("zero diameter")
            << group(u"rod"_s, with(rod, u"d"_s, 0)) << u"d (диаметр) должен быть больше 0"_s;
        QTest::newRow("foreign key") << group(u"rod"_s, with(rod, u"rodL"_s, 3)) << u"нет параметра rodL"_s;
        QTest::newRow("too thick") << group(u"rod"_s, with(rod, u"d"_s, 0.6))
                                   << u"d (диаметр) должен быть меньше пятой части длины проводника (3 м)"_s;
        QTest::newRow("zero length")
            << group(u"strip"_s,
                     {{u"x1"_s, 1}, {u"y1"_s, 1}, {u"x2"_s, 1}, {u"y2"_s, 1}, {u"z"_s, 0.5}, {u"d"_s, 0.01}})
            << u"проводник нулевой длины"_s;
        // 24 sides of a 1 m ring are 0,13 m long.
        QTest::newRow("ring too thick for its sides")
            << group(u"ring"_s, {{u"x"_s, 0}, {u"y"_s, 0}, {u"D"_s, 1}, {u"z"_s, 0.5}, {u"d"_s, 0.05}})
            << u"d (диаметр) должен быть меньше пятой части длины проводника (0,1305 м)"_s;
        const QMap<QString, double> grid{{u"x"_s, 0}, {u"y"_s, 0}, {u"a"_s, 20},  {u"b"_s, 10},
                                         {u"n"_s, 4}, {u"m"_s, 2}, {u"z"_s, 0.5}, {u"d"_s, 0.01}};
        QTest::newRow("fractional meshes")
            << group(u"grid"_s, with(grid, u"n"_s, 2.5))
            << u"n (число ячеек по оси x) должен быть целым числом от 1 до 200."_s;
        QTest::newRow("no rod placement")
            << group(u"grid"_s, grid, u"some"_s)
            << u"rods (стержни сетки) должен быть одним из: none, corners, perimeter, all."_s;
        QTest::newRow("rods without length")
            << group(u"grid"_s, grid, u"corners"_s) << u"rodL (длина стержней) не задан."_s;
        QTest::newRow("row without spacing")
            << group(u"row"_s, {{u"x"_s, 0},
                                {u"y"_s, 0},
                                {u"count"_s, 3},
                                {u"L"_s, 3},
                                {u"z"_s, 0.5},
                                {u"d"_s, 0.016},
                                {u"stripD"_s, 0.02}})
            << u"Группа 3 (ряд стержней): параметр s (расстояние между стержнями) не задан."_s;
        QTest::newRow("strip too thick for the spacing")
            << group(u"row"_s, {{u"x"_s, 0},
                                {u"y"_s, 0},
                                {u"count"_s, 3},
                                {u"s"_s, 0.1},
                                {u"L"_s, 3},
                                {u"z"_s, 0.5},
                                {u"d"_s, 0.016},
                                {u"stripD"_s, 0.02}})
            << u"stripD (диаметр полосы) должен быть меньше пятой части"_s;
        QTest::newRow("rays along each other") << group(u"radial"_s, {{u"x"_s, 0},
                                                                      {u"y"_s, 0},
                                                                      {u"N"_s, 3},
                                                                      {u"L"_s, 10},
                                                                      {u"z"_s, 0.5},
                                                                      {u"d"_s, 0.02},
                                                                      {u"step"_s, 180}})
                                               << u"лучи 1 и 3 лежат друг на друге"_s;
    }
    void faults() {
        QFETCH(ConductorGroup, g);
        QFETCH(QString, message);
        const auto error = checkGroup(g, 3);
        QVERIFY(error);
        QVERIFY2(error->contains(message), qPrintable(*error));
        FieldDevice device{
            {},
            {group(u"rod"_s, {{u"x"_s, 0}, {u"y"_s, 0}, {u"z"_s, 0.5}, {u"L"_s, 3}, {u"d"_s, 0.016}}), g, g}};
        QVERIFY2(checkDevice(device)->startsWith(u"Группа 2"_s), qPrintable(*checkDevice(device)));
    }

    void deviceKeepsLooseConductorsFirst() {
        const Conductor loose{{0, 0, 1}, {5, 0, 1}, 0.005};
        FieldDevice device{
            {loose},
            {group(u"radial"_s,
                   {{u"x"_s, 0}, {u"y"_s, 0}, {u"N"_s, 4}, {u"L"_s, 2}, {u"z"_s, 0.5}, {u"d"_s, 0.02}})}};
        const QList<Conductor> cs = expandDevice(device);
        QCOMPARE(cs.size(), 5);
        QCOMPARE(cs.first().b.x, 5.0);
        QCOMPARE(totalLength(cs), 13.0);
    }

    void json_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("grid") << QByteArray(
                                     R"({"kind":"grid","x":"0","y":"-1,5","a":"20,5","b":"10","n":"4","m":"2",
                                               "z":"0,5","d":"0,01","rods":"perimeter","rodL":"3","rodD":"0,016"})")
                              << QString();
        QTest::newRow("no kind") << QByteArray(R"({"x":"0"})") << u"Группа 2: не задан вид группы (kind)."_s;
        QTest::newRow("unknown kind")
            << QByteArray(R"({"kind":"mesh"})") << u"Группа 2: неизвестный вид «mesh»"_s;
        QTest::newRow("a JSON number")
            << QByteArray(R"({"kind":"rod","L":3})")
            << u"Группа 2 (стержень): значение параметра L должно быть задано текстом"_s;
        QTest::newRow("a decimal point")
            << QByteArray(R"({"kind":"rod","L":"3.5"})")
            << u"Группа 2 (стержень): параметр L (длина стержня): «3.5» не является числом."_s;
        QTest::newRow("foreign key") << QByteArray(R"({"kind":"rod","D":"3"})")
                                     << u"Группа 2 (стержень): у группы этого вида нет параметра D."_s;
    }
    void json() {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        const GroupReading read = groupFromJson(object, 2);
        QVERIFY2(read.error.startsWith(error), qPrintable(read.error));
        QCOMPARE(read.group.has_value(), error.isEmpty());
        if (!read.group)
            return;
        QCOMPARE(read.group->value(u"y"_s), -1.5);
        QCOMPARE(read.group->value(u"a"_s), 20.5);
        QCOMPARE(read.group->texts.value(u"rods"_s), u"perimeter"_s);
        QCOMPARE(groupToJson(*read.group), object);
        QCOMPARE(checkGroup(*read.group, 2), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestConductorGroups)
#include "tst_conductorgroups.moc"
