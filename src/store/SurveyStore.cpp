#include "store/SurveyStore.h"

#include "store/FileCheck.h"
#include "store/PrivateConnection.h"
#include "store/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace kz {

namespace {

QString arrayText(soil::Array a) {
    return a == soil::Array::Wenner ? u"wenner"_s : u"schlumberger"_s;
}
QString kindText(soil::ReadingKind k) {
    return k == soil::ReadingKind::Resistance ? u"R"_s : u"rho"_s;
}

// The file's table, opened; the reason in error when it cannot be.
struct Opened {
    std::optional<PrivateConnection> connection;
    QString path;
    QString table;
};
bool openTable(const QString& dataDir, Opened& o, QString* error) {
    const TableDef* def = findTableDef(surveyTableFile);
    o.path = QDir(dataDir).filePath(surveyTableFile);
    if (!def || !QFileInfo::exists(o.path)) {
        *error = fileProblemMessage(FileProblem::Missing, o.path);
        return false;
    }
    o.table = u"\""_s + def->sqlName() + u"\""_s;
    o.connection.emplace(o.path, u"kz_survey_"_s, u"QSQLITE_BUSY_TIMEOUT=5000"_s);
    QSqlDatabase db = o.connection->db();
    if (!db.open()) {
        *error = engineFailure(o.path, db.lastError()).message;
        return false;
    }
    return true;
}

// The key of the row of that name in any letter case, -1 for none; nullopt when the table cannot
// be read.
std::optional<qint64> rowOf(QSqlDatabase& db, const Opened& o, const QString& name, QString* error) {
    QSqlQuery find(db);
    if (!find.exec(u"SELECT \"Kod\", \"Name\" FROM "_s + o.table + u" ORDER BY \"Kod\""_s)) {
        *error = engineFailure(o.path, find.lastError()).message;
        return std::nullopt;
    }
    while (find.next())
        if (find.value(1).toString().compare(name, Qt::CaseInsensitive) == 0)
            return find.value(0).toLongLong();
    return -1;
}

QString oneLine(QString text) {
    text.replace(u'\t', u' ');
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

} // namespace

QString surveyRowsText(const QList<soil::SurveyRow>& rows) {
    QStringList lines;
    for (const soil::SurveyRow& r : rows)
        lines << oneLine(r.spacing) + u'\t' + oneLine(r.potential) + u'\t' + oneLine(r.value) + u'\t' +
                     (r.excluded ? u"1"_s : QString());
    return lines.join(u'\n');
}

QList<soil::SurveyRow> surveyRowsFromText(const QString& text) {
    QList<soil::SurveyRow> rows;
    if (text.isEmpty())
        return rows;
    for (const QString& line : text.split(u'\n')) {
        const QStringList cells = line.split(u'\t');
        rows.append({cells.value(0), cells.value(1), cells.value(2), cells.value(3) == u"1"_s});
    }
    return rows;
}

std::optional<QStringList> storedSurveyNames(const QString& dataDir, QString* error) {
    Opened o;
    if (!openTable(dataDir, o, error))
        return std::nullopt;
    QSqlDatabase db = o.connection->db();
    QSqlQuery q(db);
    if (!q.exec(u"SELECT \"Name\" FROM "_s + o.table)) {
        *error = engineFailure(o.path, q.lastError()).message;
        return std::nullopt;
    }
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    return names;
}

std::optional<soil::Survey> loadSurvey(const QString& dataDir, const QString& name, QString* error) {
    Opened o;
    if (!openTable(dataDir, o, error))
        return std::nullopt;
    QSqlDatabase db = o.connection->db();
    const auto kod = rowOf(db, o, name, error);
    if (!kod || *kod < 0)
        return std::nullopt;
    QSqlQuery q(db);
    q.prepare(
        u"SELECT \"Name\", \"Place\", \"SurveyDate\", \"Arr\", \"Reading\", \"Notes\", \"Readings\" FROM "_s +
        o.table + u" WHERE \"Kod\" = ?"_s);
    q.addBindValue(*kod);
    if (!q.exec() || !q.next()) {
        *error = engineFailure(o.path, q.lastError()).message;
        return std::nullopt;
    }
    soil::Survey s;
    s.name = q.value(0).toString();
    s.place = q.value(1).toString();
    s.date = q.value(2).toString();
    s.array = q.value(3).toString() == u"schlumberger"_s ? soil::Array::Schlumberger : soil::Array::Wenner;
    s.kind = q.value(4).toString() == u"R"_s ? soil::ReadingKind::Resistance : soil::ReadingKind::Apparent;
    s.notes = q.value(5).toString();
    s.rows = surveyRowsFromText(q.value(6).toString());
    return s;
}

bool saveSurvey(const QString& dataDir, const soil::Survey& survey, QString* error) {
    const QString name = survey.name.trimmed();
    if (name.isEmpty()) {
        *error = u"Ошибка. Введите название измерений."_s;
        return false;
    }
    Opened o;
    if (!openTable(dataDir, o, error))
        return false;
    QSqlDatabase db = o.connection->db();
    if (!db.transaction()) {
        *error = engineFailure(o.path, db.lastError()).message;
        return false;
    }
    bool ok = false;
    QSqlError failure;
    if (const auto kod = rowOf(db, o, name, error)) {
        QSqlQuery write(db);
        const QString fields =
            u"\"Name\" = ?, \"Place\" = ?, \"SurveyDate\" = ?, \"Arr\" = ?, \"Reading\" = ?, "
            u"\"Notes\" = ?, \"Readings\" = ?"_s;
        if (*kod >= 0)
            write.prepare(u"UPDATE "_s + o.table + u" SET "_s + fields + u" WHERE \"Kod\" = ?"_s);
        else
            write.prepare(
                u"INSERT INTO "_s + o.table +
                u" (\"Name\", \"Place\", \"SurveyDate\", \"Arr\", \"Reading\", \"Notes\", \"Readings\") "
                u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
        for (const QVariant& v :
             QVariantList{name, survey.place, survey.date, arrayText(survey.array), kindText(survey.kind),
                          survey.notes, surveyRowsText(survey.rows)})
            write.addBindValue(v);
        if (*kod >= 0)
            write.addBindValue(*kod);
        ok = write.exec();
        if (!ok)
            failure = write.lastError();
        if (ok && !db.commit()) {
            failure = db.lastError();
            ok = false;
        }
        if (!ok)
            *error = engineFailure(o.path, failure).message;
    }
    if (!ok)
        db.rollback();
    return ok;
}

bool deleteSurvey(const QString& dataDir, const QString& name, QString* error) {
    Opened o;
    if (!openTable(dataDir, o, error))
        return false;
    QSqlDatabase db = o.connection->db();
    const auto kod = rowOf(db, o, name, error);
    if (!kod)
        return false;
    if (*kod < 0)
        return true;
    QSqlQuery q(db);
    q.prepare(u"DELETE FROM "_s + o.table + u" WHERE \"Kod\" = ?"_s);
    q.addBindValue(*kod);
    if (!q.exec()) {
        *error = engineFailure(o.path, q.lastError()).message;
        return false;
    }
    return true;
}

} // namespace kz
