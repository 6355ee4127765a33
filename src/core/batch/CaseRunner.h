#pragma once

#include "core/field/FieldCalculation.h"
#include "core/session/CalculatorSession.h"

#include <QByteArray>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <functional>
#include <map>
#include <memory>

// The batch mode: a JSON array of cases in, a JSON array of results out, every case computed on a
// calculator session without any window. A case names the calculator ("TDVertFm") and gives input
// texts by name: the calculator's own inputs by their plain names, a frame's field qualified where
// it would be ambiguous ("pFrame1.EditRo0"). Every case starts from the calculator as it opens; the
// inputs are set in the calculator's own order whatever the order of the keys.
namespace kz {

// The texts a calculator shows as it opens, also as the JSON object of a result's outputs. A
// result's outputs are written over a copy of it, only where they differ: far cheaper than
// building the object afresh, key by key, for every case.
struct OpenedOutputs {
    OpenedOutputs(CalculatorSession::ShownTexts shown);
    CalculatorSession::ShownTexts texts;
    QJsonObject json;
    bool sameOrder = false; // the object's keys in the order of the texts
};

// What became of one case: an error, or the texts shown and the messages said.
struct CaseResult {
    QString calculator;
    QJsonValue name; // undefined when the case has none
    QString error;
    bool ran = false;
    CalculatorSession::ShownTexts outputs; // in the order of their names
    QStringList messages;
    bool said = false; // messages belong to the result (a case that ran, or failed on an input)
    QString report;
    QString reportError;
    // Conditions of the formula that hold only weakly: the result stands, approximate.
    QStringList warnings;
    // The field solution's figures (R, GPR, maxima and their places) of a "field" case.
    QJsonObject field;
    // The calculator's outputs as it opened, which outputs is written over; none: built afresh.
    std::shared_ptr<const OpenedOutputs> opened;
    // The fit of the case's survey, when it has one.
    QJsonObject survey;

    QJsonObject toJson() const;
};

// The message of a case whose texts held invalid characters, replaced before it ran.
QString invalidTextMessage();

// The results as indented JSON text, written as each comes: the same bytes Qt's document writer
// gives for the whole array, without ever holding it. Written in chunks; a write that fails is
// remembered and nothing more is written.
class ResultsWriter {
public:
    explicit ResultsWriter(QIODevice& out);
    void write(const QJsonObject& result);
    // The closing bracket, and everything flushed; false when any write failed.
    bool finish();
    // A write failed for want of room on the device.
    bool deviceFull() const { return full_; }

private:
    void flush();

    QIODevice& out_;
    QByteArray pending_;
    bool first_ = true;
    bool failed_ = false;
    bool full_ = false;
};

class CaseRunner {
public:
    explicit CaseRunner(const FrameData& data);

    // Writes the report of a computed case to path; false with the reason.
    using ReportWriter =
        std::function<bool(const Calculator&, const ReportSource&, const QString& path, QString* error)>;
    // Each computed case's report is written there as "<case name>.docx"; empty: none.
    void setReports(const QString& dir, ReportWriter writer);
    // The writer of a field case's report (the report library's, handed in by the batch command).
    using FieldReportWriter = std::function<bool(const field::FieldInputs&, const field::FieldOutcome&,
                                                 const QString& path, QString* error)>;
    void setFieldReports(FieldReportWriter writer) { fieldReportWriter_ = std::move(writer); }
    // Each computed case of a wire-type calculator gains the field check of its device ("field").
    void setFieldCheck(bool on) { fieldCheck_ = on; }

    // Every case read from cases, one at a time, its result handed on as soon as it is computed:
    // neither the cases nor the results are ever held all at once. Malformed JSON anywhere is one
    // error result and no case runs. False when any case could not be run.
    using EachResult = std::function<void(const CaseResult&)>;
    bool run(QIODevice& cases, const EachResult& each);
    // The results written to out as indented JSON text (ResultsWriter); false when a write failed.
    bool run(QIODevice& cases, QIODevice& out, bool* allRan, bool* deviceFull = nullptr);
    // One result per case, held; allRan is false when any case could not be run.
    QJsonArray run(const QByteArray& json, bool* allRan);
    // The same results as indented JSON text.
    QByteArray runToText(const QByteArray& json, bool* allRan);
    CaseResult runCase(const QJsonValue& value);
    // Reports that were due but could not be written.
    int failedReports() const { return failedReports_; }

private:
    // The cases as one document: for input the reader does not split (or that is malformed, for
    // the parser's own message).
    bool runDocument(const QByteArray& json, const EachResult& each);
    void writeReport(const CalculatorSession& session, const QString& caseName, CaseResult& result);
    QString freeReportPath(const QString& base);
    // The case's name made a file name in the report folder (prefix_N when it has none).
    QString reportPathFor(const QString& caseName, const QString& prefix);
    // After a report writer ran: the path, or the failure counted and said.
    void noteReport(bool written, const QString& path, CaseResult& result);

    const FrameData& data_;
    QString reportDir_;
    ReportWriter reportWriter_;
    FieldReportWriter fieldReportWriter_;
    int unnamedReports_ = 0;
    int failedReports_ = 0;
    bool fieldCheck_ = false;
    QSet<QString> claimedReports_; // file names given in this run, case-folded
    bool mayHoldLoneSurrogates_ = true;
    // Opening a calculator costs more than a case: each is opened once and copied per case.
    struct Opened {
        CalculatorSession session;
        std::shared_ptr<const OpenedOutputs> outputs;
    };
    std::map<QString, Opened> opened_;
};

} // namespace kz
