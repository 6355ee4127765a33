#include "report/FieldReport.h"

#include "core/common/NumberText.h"
#include "core/field/ConductorGroups.h"
#include "report/DocxWriter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kz {

namespace {

// Blue (low) through green and yellow to red (high).
QColor mapColour(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromHsvF(float((1 - t) * 0.66), 0.85f, 0.95f);
}

QString shown(double v) {
    return formatGeneral(roundTo(v, v < 10 ? 2 : 1));
}

ReportParagraph paragraph(const QString& text, bool bold = false, int size = 12) {
    ReportParagraph p;
    ReportRun run;
    run.text = text;
    run.font = u"Times New Roman"_s;
    run.size = size;
    run.bold = bold;
    p.runs << run;
    return p;
}

} // namespace

void paintFieldPlan(QPainter& p, const QRect& rect, const FieldPicture& picture) {
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect, Qt::white);
    const QList<field::Conductor>& conductors = picture.conductors;
    const field::FieldMap* map = picture.map;
    const std::vector<double>* values = picture.values;

    // The world area: the map's, or the conductors' with a margin.
    QRectF world;
    if (map) {
        world = map->area;
    } else {
        for (const field::Conductor& c : conductors)
            world = world.united(QRectF(QPointF(c.a.x, c.a.y), QPointF(c.b.x, c.b.y))
                                     .normalized()
                                     .adjusted(-0.01, -0.01, 0.01, 0.01));
        if (world.isEmpty())
            world = QRectF(-5, -5, 10, 10);
        const double margin = std::max(2.0, std::max(world.width(), world.height()) / 10);
        world.adjust(-margin, -margin, margin, margin);
    }
    const int legendWidth = map ? 90 : 0;
    const QRectF canvas = QRectF(rect).adjusted(30, 10, -10 - legendWidth, -30);
    const double scale = std::min(canvas.width() / world.width(), canvas.height() / world.height());
    const QPointF origin(canvas.left() + (canvas.width() - world.width() * scale) / 2,
                         canvas.top() + (canvas.height() + world.height() * scale) / 2);
    // y grows upwards on the plan.
    const auto toScreen = [&](double x, double y) {
        return QPointF(origin.x() + (x - world.left()) * scale, origin.y() - (y - world.top()) * scale);
    };

    if (map && values) {
        const auto [lowIt, highIt] = std::minmax_element(values->begin(), values->end());
        const double low = *lowIt, high = std::max(*highIt, low + 1e-12);
        QImage image(map->columns, map->rows, QImage::Format_RGB32);
        for (int r = 0; r < map->rows; ++r)
            for (int c = 0; c < map->columns; ++c)
                image.setPixelColor(c, map->rows - 1 - r,
                                    mapColour((map->value(*values, c, r) - low) / (high - low)));
        const QRectF target(toScreen(world.left(), world.bottom()), toScreen(world.right(), world.top()));
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, image);

        // Contours: ten levels by marching squares, each cell's crossings joined.
        p.setPen(QPen(QColor(40, 40, 40, 150), 1));
        for (int level = 1; level < 10; ++level) {
            const double v = low + (high - low) * level / 10;
            for (int r = 0; r + 1 < map->rows; ++r)
                for (int c = 0; c + 1 < map->columns; ++c) {
                    const double corner[4] = {map->value(*values, c, r), map->value(*values, c + 1, r),
                                              map->value(*values, c + 1, r + 1),
                                              map->value(*values, c, r + 1)};
                    const QPointF at[4] = {map->node(c, r), map->node(c + 1, r), map->node(c + 1, r + 1),
                                           map->node(c, r + 1)};
                    QPointF cross[4];
                    int count = 0;
                    for (int e = 0; e < 4; ++e) {
                        const double a = corner[e], b = corner[(e + 1) % 4];
                        if ((a < v) != (b < v)) {
                            const double t = (v - a) / (b - a);
                            const QPointF q = at[e] + (at[(e + 1) % 4] - at[e]) * t;
                            cross[count++] = toScreen(q.x(), q.y());
                        }
                    }
                    for (int k = 0; k + 1 < count; k += 2)
                        p.drawLine(cross[k], cross[k + 1]);
                }
        }
        // Beyond the permissible value: hatched.
        if (const auto limit = picture.limit) {
            QPainterPath over;
            const double cw = map->area.width() / (map->columns - 1),
                         ch = map->area.height() / (map->rows - 1);
            for (int r = 0; r < map->rows; ++r)
                for (int c = 0; c < map->columns; ++c)
                    if (map->value(*values, c, r) > *limit) {
                        const QPointF n = map->node(c, r);
                        over.addRect(QRectF(toScreen(n.x() - cw / 2, n.y() + ch / 2),
                                            toScreen(n.x() + cw / 2, n.y() - ch / 2)));
                    }
            p.fillPath(over.simplified(), QBrush(QColor(0, 0, 0, 160), Qt::BDiagPattern));
        }
        // Legend.
        const QRectF bar(rect.right() - legendWidth + 8, canvas.top() + 20, 18, canvas.height() - 40);
        for (int k = 0; k < int(bar.height()); ++k)
            p.fillRect(QRectF(bar.left(), bar.bottom() - k - 1, bar.width(), 1), mapColour(k / bar.height()));
        p.setPen(Qt::black);
        p.drawRect(bar);
        const QString unit = u" В"_s;
        for (int k = 0; k <= 4; ++k) {
            const double v = low + (high - low) * k / 4;
            p.drawText(QPointF(bar.right() + 4, bar.bottom() - bar.height() * k / 4 + 4), shown(v) + unit);
        }
        const QString title = picture.kind == field::MapKind::Potential ? u"φ"_s
                              : picture.kind == field::MapKind::Touch   ? u"Uпр"_s
                                                                              : u"Uш"_s;
        p.drawText(QPointF(bar.left(), bar.top() - 6), title);
    }

    // The conductors: strips as lines, rods (vertical) as dots.
    for (const field::Conductor& c : conductors) {
        const QPointF a = toScreen(c.a.x, c.a.y), b = toScreen(c.b.x, c.b.y);
        if (QLineF(a, b).length() < 1.5) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(a, 3.5, 3.5);
        } else {
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(a, b);
        }
    }
    // The maxima.
    if (const auto& m = picture.maxima) {
        const auto mark = [&](QPointF at, const QString& label, QColor colour) {
            const QPointF s = toScreen(at.x(), at.y());
            p.setPen(QPen(colour, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(s, 6, 6);
            p.drawText(s + QPointF(8, -8), label);
        };
        mark(m->touchAt, u"Uпр max %1 В"_s.arg(shown(m->touchMax)), Qt::magenta);
        mark(m->stepAt, u"Uш max %1 В"_s.arg(shown(m->stepMax)), Qt::darkBlue);
    }
    // Dimensions of the conductors' extent.
    QRectF extent;
    for (const field::Conductor& c : conductors)
        extent = extent.united(
            QRectF(QPointF(c.a.x, c.a.y), QPointF(c.b.x, c.b.y)).normalized().adjusted(0, 0, 1e-9, 1e-9));
    if (!extent.isEmpty()) {
        p.setPen(Qt::black);
        const QPointF bl = toScreen(extent.left(), extent.top()), br = toScreen(extent.right(), extent.top());
        const QPointF tl = toScreen(extent.left(), extent.bottom());
        p.drawLine(bl + QPointF(0, 14), br + QPointF(0, 14));
        p.drawText(QPointF((bl.x() + br.x()) / 2 - 20, bl.y() + 27), shown(extent.width()) + u" м"_s);
        p.drawLine(tl - QPointF(14, 0), bl - QPointF(14, 0));
        p.save();
        p.translate(tl.x() - 18, (tl.y() + bl.y()) / 2 + 20);
        p.rotate(-90);
        p.drawText(QPointF(0, 0), shown(extent.height()) + u" м"_s);
        p.restore();
    }
}


QList<ReportParagraph> fieldReportParagraphs(const field::FieldInputs& inputs, const field::FieldOutcome& outcome,
                                             const QList<std::pair<QString, QString>>& pictures) {
    QList<ReportParagraph> out;
    ReportParagraph title = paragraph(u"Заземлитель произвольной конфигурации (численный расчет)"_s, true, 14);
    title.alignment = ReportParagraph::Alignment::Center;
    out << title;
    out << paragraph(u"Проводники"_s, true);
    for (qsizetype i = 0; i < inputs.conductors.size(); ++i)
        out << paragraph(u"Проводник %1: x1, y1, z1, x2, y2, z2, d = %2 м."_s.arg(i + 1).arg(
            inputs.conductors[i].join(u"; "_s)));
    for (qsizetype i = 0; i < inputs.groups.size(); ++i)
        out << paragraph(u"Группа %1. %2."_s.arg(i + 1).arg(field::describeGroup(inputs.groups[i])));
    out << paragraph(u"Всего проводников в расчете: %1."_s.arg(outcome.conductors.size()));
    out << paragraph(u"Порядок расчета"_s, true);
    for (const QString& line : outcome.order)
        out << paragraph(line);
    out << paragraph(u"Результаты"_s, true);
    for (const QString& line : outcome.messages + outcome.warnings)
        out << paragraph(line);
    for (const auto& [caption, path] : pictures) {
        out << paragraph(caption, true);
        ReportParagraph p;
        p.alignment = ReportParagraph::Alignment::Center;
        ReportRun run;
        run.picture = path;
        p.runs << run;
        out << p;
    }
    return out;
}

bool writeFieldReport(const field::FieldInputs& inputs, const field::FieldOutcome& outcome, const QString& path,
                      QString* error) {
    if (!outcome.ok()) {
        *error = outcome.error;
        return false;
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *error = u"Ошибка. Не удалось создать временную папку для рисунков отчета."_s;
        return false;
    }
    std::optional<field::FieldMap> map;
    if (outcome.current) {
        const field::SurfaceField surface(outcome.solution);
        map = surface.map(surface.mapArea(), field::FieldSession::mapNodes, field::FieldSession::mapNodes,
                          *outcome.current);
    }
    QList<std::pair<QString, QString>> pictures;
    const auto render = [&](const QString& caption, const FieldPicture& picture) {
        QImage image(900, 720, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintFieldPlan(painter, image.rect(), picture);
        painter.end();
        const QString file = dir.filePath(u"field-%1.png"_s.arg(pictures.size()));
        if (image.save(file))
            pictures.append({caption, file});
    };
    FieldPicture plan{outcome.conductors, nullptr, nullptr, field::MapKind::Touch, std::nullopt, outcome.maxima};
    render(u"План заземлителя"_s, plan);
    if (map) {
        render(u"Напряжение прикосновения, В"_s,
               {outcome.conductors, &*map, &map->touch, field::MapKind::Touch, outcome.touchLimit, outcome.maxima});
        render(u"Напряжение шага, В"_s,
               {outcome.conductors, &*map, &map->step, field::MapKind::Step, outcome.stepLimit, outcome.maxima});
    }
    return writeDocx(fieldReportParagraphs(inputs, outcome, pictures), path, error);
}

} // namespace kz
