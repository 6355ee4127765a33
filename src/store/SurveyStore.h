#pragma once

#include "core/soil/SoilSurvey.h"

#include <QString>
#include <QStringList>
#include <optional>

// Soundings kept by name (place, date, array, notes, the readings) in survey.db in the data folder.
// A survey is one row, its readings a text field of it, so every save is one write in one
// transaction: a save cut short leaves the surveys saved before it as they were.
namespace kz {

inline const QString surveyTableFile = QStringLiteral("survey.db");

// The names of the stored surveys, in name order; nullopt with the reason.
std::optional<QStringList> storedSurveyNames(const QString& dataDir, QString* error);
// The stored survey of that name (any letter case); nullopt with the reason, or an empty reason when
// none has the name.
std::optional<soil::Survey> loadSurvey(const QString& dataDir, const QString& name, QString* error);
// Writes the survey under its name, over the one of that name in any letter case: the caller asks the
// user first (storedSurveyNames). False with the reason.
bool saveSurvey(const QString& dataDir, const soil::Survey& survey, QString* error);
bool deleteSurvey(const QString& dataDir, const QString& name, QString* error);

// The readings as the table keeps them: a line per row, its cells (spacing, l, value, excluded "1")
// separated by tabs; and back.
QString surveyRowsText(const QList<soil::SurveyRow>& rows);
QList<soil::SurveyRow> surveyRowsFromText(const QString& text);

} // namespace kz
