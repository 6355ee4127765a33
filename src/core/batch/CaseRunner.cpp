#include "core/batch/CaseRunner.h"

#include "core/batch/FieldCase.h"
#include "core/batch/SurveyCase.h"
#include "core/calculators/CalculatorList.h"
#include "core/session/FieldCheck.h"

#include <QBuffer>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QJsonDocument>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace kz {

CaseRunner::CaseRunner(const FrameData& data) : data_(data) {}

namespace {

// Lone surrogates (half of a character pair, as "\ud800" in JSON) become U+FFFD: no XML, JSON or
// file name may hold them. True when any was replaced.
bool replaceLoneSurrogates(QString& text) {
    bool replaced = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
            replaced = true;
        }
    }
    return replaced;
}

// The same through a JSON value: every string, every key.
QJsonValue withValidText(const QJsonValue& value, bool* replaced) {
    if (value.isString()) {
        QString text = value.toString();
        *replaced = replaceLoneSurrogates(text) || *replaced;
        return text;
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out.append(withValidText(v, replaced));
        return out;
    }
    if (value.isObject()) {
        const QJsonObject in = value.toObject();
        QJsonObject out;
        for (auto it = in.begin(); it != in.end(); ++it) {
            QString key = it.key();
            *replaced = replaceLoneSurrogates(key) || *replaced;
            out.insert(key, withValidText(it.value(), replaced));
        }
        return out;
    }
    return value;
}

// The elements of the JSON array of cases, read from a device one at a time, each as its own
// bytes for Qt's parser: only the element in hand is held. It only splits, checking no more than
// where an element ends; anything it cannot split (not an array, a broken structure between the
// elements) stops it with split() false, and the text is then left to the parser whole.
class CaseReader {
public:
    explicit CaseReader(QIODevice& in) : in_(in) {}

    // The next element; false at the end of the array or where the text cannot be split.
    bool next(QByteArray* element) {
        // What was read is dropped now and then, not at every element.
        if (at_ > (1 << 20)) {
            buffer_.remove(0, at_);
            at_ = 0;
        }
        if (state_ == State::Start) {
            if (!skipBlanks() || byte(at_) != '[')
                return stop();
            ++at_;
            state_ = State::First;
        }
        if (state_ == State::Done || !skipBlanks())
            return stop();
        const int c = byte(at_);
        if (c == ']') {
            ++at_;
            // Only blanks may follow the array.
            if (skipBlanks())
                return stop();
            state_ = State::Done;
            return false;
        }
        if (state_ == State::Following) {
            if (c != ',')
                return stop();
            ++at_;
            if (!skipBlanks())
                return stop();
        }
        const qsizetype end = elementEnd(at_);
        if (end < 0)
            return stop();
        *element = buffer_.mid(at_, end - at_);
        at_ = end;
        state_ = State::Following;
        return true;
    }
    bool split() const { return state_ == State::Done; }

private:
    enum class State { Start, First, Following, Done, Broken };

    bool stop() {
        state_ = State::Broken;
        return false;
    }
    // The byte at i, more read as needed; -1 past the end.
    int byte(qsizetype i) {
        while (i >= buffer_.size()) {
            const QByteArray more = in_.read(1 << 16);
            if (more.isEmpty())
                return -1;
            buffer_ += more;
        }
        return static_cast<unsigned char>(buffer_.at(i));
    }
    // Past JSON's blanks; false at the end of the text.
    bool skipBlanks() {
        for (int c = byte(at_); c >= 0; c = byte(++at_))
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return true;
        return false;
    }
    // Where the element starting at from ends; -1 where the text ends first. Keeps to strings
    // and brackets only: what the element holds is the parser's to judge.
    qsizetype elementEnd(qsizetype from) {
        int depth = 0;
        bool inString = false;
        for (qsizetype i = from;; ++i) {
            const int c = byte(i);
            if (c < 0)
                return -1;
            if (inString) {
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inString = false;
                if (!inString && depth == 0)
                    return i + 1;
                continue;
            }
            if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    return i; // a scalar before the array's end
                if (--depth == 0)
                    return i + 1;
            } else if (depth == 0 && (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
                return i; // a scalar
            }
        }
    }

    QIODevice& in_;
    QByteArray buffer_;
    qsizetype at_ = 0;
    State state_ = State::Start;
};

// One element parsed alone; nullopt when the parser refuses it.
std::optional<QJsonValue> parseCase(const QByteArray& element) {
    QJsonParseError error;
    if (element.startsWith('{')) {
        const QJsonDocument doc = QJsonDocument::fromJson(element, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return std::nullopt;
        return doc.object();
    }
    // A document is an object or an array: anything else is parsed as an array of one.
    const QJsonDocument doc = QJsonDocument::fromJson('[' + element + ']', &error);
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

// Only an escape can hold half of a character pair: the cases are cleaned when one may.
bool mayHoldLoneSurrogates(const QByteArray& json) {
    return json.contains("\\ud") || json.contains("\\uD");
}

} // namespace

ResultsWriter::ResultsWriter(QIODevice& out) : out_(out), pending_("[\n") {}

void ResultsWriter::write(const QJsonObject& result) {
    // Qt writes an element of an array the same whatever the array holds besides: the array of
    // this one result, less its brackets, is the result as the whole array's text has it.
    const QByteArray text = QJsonDocument(QJsonArray{result}).toJson(QJsonDocument::Indented);
    if (!first_)
        pending_ += ",\n";
    first_ = false;
    pending_.append(text.constData() + 2, text.size() - 5); // "[\n" … "\n]\n"
    if (pending_.size() >= (1 << 16))
        flush();
}

bool ResultsWriter::finish() {
    pending_ += first_ ? "]\n" : "\n]\n";
    flush();
    return !failed_;
}

void ResultsWriter::flush() {
    if (!failed_ && !pending_.isEmpty()) {
        errno = 0;
        auto* file = qobject_cast<QFileDevice*>(&out_);
        if (out_.write(pending_) != pending_.size() || (file && !file->flush())) {
            failed_ = true;
            full_ = errno == ENOSPC;
        }
    }
    pending_.resize(0);
}

QString invalidTextMessage() {
    return u"В тексте случая были недопустимые знаки (половины суррогатных пар): они заменены знаком \uFFFD."_s;
}

void CaseRunner::setReports(const QString& dir, ReportWriter writer) {
    reportDir_ = dir;
    reportWriter_ = std::move(writer);
}

CaseResult CaseRunner::runCase(const QJsonValue& value) {
    CaseResult result;
    if (!value.isObject()) {
        result.error = u"случай должен быть объектом JSON"_s;
        return result;
    }
    bool replaced = false;
    const QJsonObject c =
        mayHoldLoneSurrogates_ ? withValidText(value, &replaced).toObject() : value.toObject();
    if (replaced) {
        result.messages << invalidTextMessage();
        result.said = true;
    }
    const auto refuse = [&result](const QString& error) {
        result.error = error;
        return result;
    };
    result.calculator = c.value(u"calculator"_s).toString();
    result.name = c.value(u"name"_s);
    if (result.calculator == u"field"_s) {
        runFieldCase(c, result, [this, &result](const field::FieldInputs& in, const field::FieldOutcome& out) {
            if (reportDir_.isEmpty() || !fieldReportWriter_)
                return;
            const QString path = reportPathFor(result.name.toString(), u"field"_s);
            noteReport(fieldReportWriter_(in, out, path, &result.reportError), path, result);
        });
        return result;
    }
    if (result.calculator == surveyCalculatorName) {
        if (c.contains(u"inputs"_s))
            return refuse(u"калькулятор survey принимает только ключ survey"_s);
        result.ran = runCaseSurvey(c, nullptr, data_, result);
        return result;
    }
    const Calculator* calculator = findCalculator(result.calculator);
    if (!calculator)
        return refuse(u"неизвестный калькулятор \""_s + result.calculator + u"\""_s);
    if (c.contains(u"inputs"_s) && !c.value(u"inputs"_s).isObject())
        return refuse(u"поле inputs должно быть объектом JSON: имя поля ввода и его значение"_s);
    auto opened = opened_.find(result.calculator);
    if (opened == opened_.end()) {
        CalculatorSession session(*calculator, data_);
        session.open();
        auto outputs = std::make_shared<const OpenedOutputs>(session.outputs());
        opened = opened_.emplace(result.calculator, Opened{std::move(session), std::move(outputs)}).first;
    }
    CalculatorSession session = opened->second.session;
    result.opened = opened->second.outputs;

    // The calculator's own order first (a construction before its size), whatever the order of
    // the keys; the frames' and the toolbar's inputs after them.
    const QJsonObject inputs = c.value(u"inputs"_s).toObject();
    QList<std::pair<int, QString>> pending;
    for (auto it = inputs.begin(); it != inputs.end(); ++it) {
        if (it.key().endsWith(u"SizeSetMode"_s))
            return refuse(u"режим списка размеров задается кнопками btnAllMat, btnRecMat и btnDopMat"_s);
        const int position = session.position(it.key());
        if (position < 0) {
            QString error;
            if (!session.set(it.key(), it.value(), &error) && error.isEmpty())
                error = u"нет поля "_s + it.key();
            return refuse(error);
        }
        pending.append({position, it.key()});
    }
    std::stable_sort(pending.begin(), pending.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [position, name] : std::as_const(pending)) {
        if (!session.set(name, inputs.value(name), &result.error)) {
            result.messages += session.messages();
            result.said = true;
            return result;
        }
    }
    if (c.contains(u"survey"_s) && !runCaseSurvey(c, &session, data_, result))
        return result;
    session.calculate();
    result.outputs = session.outputs();
    result.messages += session.messages();
    result.warnings = session.warnings();
    result.said = true;
    result.ran = true;
    // A worked case asks for the check with "field": true.
    if ((fieldCheck_ || c.value(u"field"_s).toBool()) && session.hasResult()) {
        const FieldCheckResult check = runFieldCheck(session);
        result.field = fieldCheckJson(check);
        if (const auto warning = fieldCheckWarning(check))
            result.warnings << *warning;
    }
    if (!reportDir_.isEmpty() && reportWriter_)
        writeReport(session, result.name.toString(), result);
    return result;
}

QString CaseRunner::freeReportPath(const QString& base) {
    // Never over a file already there, nor through a link: a second case of the same name, or a
    // file left in the folder, moves the report to the next free name.
    const QDir dir(reportDir_);
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base + u".docx"_s : base + u" ("_s + QString::number(n) + u").docx"_s;
        const QString path = dir.filePath(name);
        const QFileInfo entry(path);
        if (!claimedReports_.contains(name.toCaseFolded()) && !entry.exists() && !entry.isSymLink()) {
            claimedReports_.insert(name.toCaseFolded());
            return path;
        }
    }
}

QString CaseRunner::reportPathFor(const QString& caseName, const QString& prefix) {
    // The case's name is the file's: only what a file name may hold.
    QString base = caseName.trimmed();
    static const QString forbidden = u"/\\:*?\"<>|"_s;
    for (QChar& ch : base)
        if (forbidden.contains(ch) || ch.unicode() < 32)
            ch = u'_';
    if (base.isEmpty() || base == u"."_s || base == u".."_s)
        base = prefix + u'_' + QString::number(++unnamedReports_);
    return freeReportPath(base);
}

void CaseRunner::noteReport(bool written, const QString& path, CaseResult& result) {
    if (written) {
        result.report = path;
        return;
    }
    ++failedReports_;
    if (result.reportError.isEmpty())
        result.reportError = u"Ошибка. Не удалось записать отчет в файл "_s + path + u'.';
}

void CaseRunner::writeReport(const CalculatorSession& session, const QString& caseName, CaseResult& result) {
    const CalculatorDescriptor& d = session.calculator().description();
    if (!d.report || !session.hasResult())
        return;
    const QString path = reportPathFor(caseName, d.className);
    noteReport(reportWriter_(session.calculator(), session.reportSource(), path, &result.reportError), path,
               result);
}

bool CaseRunner::runDocument(const QByteArray& json, const EachResult& each) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isArray()) {
        CaseResult r;
        r.error = parseError.error != QJsonParseError::NoError
                      ? u"ошибка JSON в позиции "_s + QString::number(parseError.offset) + u": "_s +
                            parseError.errorString()
                      : u"файл случаев должен содержать массив JSON"_s;
        each(r);
        return false;
    }
    mayHoldLoneSurrogates_ = mayHoldLoneSurrogates(json);
    bool allRan = true;
    for (const QJsonValue& v : doc.array()) {
        const CaseResult r = runCase(v);
        allRan = allRan && r.ran;
        each(r);
    }
    return allRan;
}

bool CaseRunner::run(QIODevice& cases, const EachResult& each) {
    if (cases.isSequential())
        return runDocument(cases.readAll(), each);
    // The whole text is read once through first: malformed JSON anywhere runs no case.
    const qint64 start = cases.pos();
    bool wellFormed = true;
    {
        CaseReader reader(cases);
        QByteArray element;
        while (wellFormed && reader.next(&element))
            wellFormed = parseCase(element).has_value();
        wellFormed = wellFormed && reader.split();
    }
    if (!cases.seek(start))
        return false;
    // What the reader cannot split, the parser reads whole and names the fault.
    if (!wellFormed)
        return runDocument(cases.readAll(), each);
    CaseReader reader(cases);
    QByteArray element;
    bool allRan = true;
    while (reader.next(&element)) {
        mayHoldLoneSurrogates_ = mayHoldLoneSurrogates(element);
        const CaseResult r = runCase(*parseCase(element));
        allRan = allRan && r.ran;
        each(r);
    }
    mayHoldLoneSurrogates_ = true;
    return allRan;
}

bool CaseRunner::run(QIODevice& cases, QIODevice& out, bool* allRan, bool* deviceFull) {
    ResultsWriter writer(out);
    *allRan = run(cases, [&writer](const CaseResult& r) { writer.write(r.toJson()); });
    const bool written = writer.finish();
    if (deviceFull)
        *deviceFull = writer.deviceFull();
    return written;
}

QJsonArray CaseRunner::run(const QByteArray& json, bool* allRan) {
    QJsonArray results;
    QBuffer cases;
    cases.setData(json);
    cases.open(QIODevice::ReadOnly);
    *allRan = run(cases, [&results](const CaseResult& r) { results.append(r.toJson()); });
    return results;
}

QByteArray CaseRunner::runToText(const QByteArray& json, bool* allRan) {
    QBuffer cases;
    cases.setData(json);
    cases.open(QIODevice::ReadOnly);
    QByteArray text;
    QBuffer out(&text);
    out.open(QIODevice::WriteOnly);
    run(cases, out, allRan);
    return text;
}

OpenedOutputs::OpenedOutputs(CalculatorSession::ShownTexts shown) : texts(std::move(shown)) {
    for (const auto& [field, text] : texts)
        json.insert(field, text);
    sameOrder = json.size() == texts.size() &&
                std::equal(texts.cbegin(), texts.cend(), json.keys().cbegin(),
                           [](const auto& shownText, const QString& key) { return shownText.first == key; });
}

QJsonObject CaseResult::toJson() const {
    QJsonObject o;
    if (!calculator.isNull())
        o.insert(u"calculator"_s, calculator);
    if (!name.isUndefined())
        o.insert(u"name"_s, name);
    if (!error.isEmpty())
        o.insert(u"error"_s, error);
    if (ran) {
        QJsonObject shown;
        const bool sameFields =
            opened && opened->sameOrder &&
            std::equal(outputs.cbegin(), outputs.cend(), opened->texts.cbegin(), opened->texts.cend(),
                       [](const auto& a, const auto& b) { return a.first == b.first; });
        if (sameFields) {
            shown = opened->json;
            auto at = shown.begin();
            for (qsizetype i = 0; i < outputs.size(); ++i, ++at)
                if (outputs[i].second != opened->texts[i].second)
                    at.value() = outputs[i].second;
        } else {
            for (const auto& [field, text] : outputs)
                shown.insert(field, text);
        }
        o.insert(u"outputs"_s, shown);
    }
    if (said)
        o.insert(u"messages"_s, QJsonArray::fromStringList(messages));
    if (!report.isEmpty())
        o.insert(u"report"_s, report);
    if (!reportError.isEmpty())
        o.insert(u"reportError"_s, reportError);
    if (!warnings.isEmpty())
        o.insert(u"warnings"_s, QJsonArray::fromStringList(warnings));
    if (!field.isEmpty())
        o.insert(u"field"_s, field);
    if (!survey.isEmpty())
        o.insert(u"survey"_s, survey);
    return o;
}

} // namespace kz
