#pragma once

#include "core/field/FieldSession.h"
#include "core/model/ReportModel.h"

#include <QList>
#include <QRect>
#include <optional>

class QPainter;

// The field solution drawn and reported: the plan with its map (the window draws the same picture
// on screen) and the .docx report the window's command and the batch both write.
namespace kz {

struct FieldPicture {
    QList<field::Conductor> conductors;
    const field::FieldMap* map = nullptr;       // no map: the plan alone
    const std::vector<double>* values = nullptr; // the map's values shown
    field::MapKind kind = field::MapKind::Touch;
    std::optional<double> limit; // hatched above it
    std::optional<field::SafetyMaxima> maxima;
};

// Top view: the map with contours, legend and hatching, the conductors (strips as lines, rods as
// dots), the maxima marked and the dimensions of the device.
void paintFieldPlan(QPainter& painter, const QRect& rect, const FieldPicture& picture);

// The report's paragraphs: the conductors and groups, the calculation order, the results, then the
// pictures (caption, PNG path).
QList<ReportParagraph> fieldReportParagraphs(const field::FieldInputs& inputs, const field::FieldOutcome& outcome,
                                             const QList<std::pair<QString, QString>>& pictures);
// Renders the plan and the touch and step maps offscreen and writes the .docx; false with the reason.
bool writeFieldReport(const field::FieldInputs& inputs, const field::FieldOutcome& outcome, const QString& path,
                      QString* error);

} // namespace kz
