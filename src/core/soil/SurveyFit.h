#pragma once

#include "core/soil/SoilSurvey.h"

#include <array>
#include <functional>
#include <optional>

// The soil models fitted to a sounding: the uniform earth and the two-layer earth, by least squares
// on log ρa (Levenberg–Marquardt over log ρ1, log ρ2, log h from several fixed starting points, so
// that the same readings always give the same model), with their deviations, the two-layer
// parameters' ±1σ bands from the fit's covariance and the readings that look like outliers.
namespace kz::soil {

struct Band {
    double low = 0;
    double high = 0;
};

// One reading against the models.
struct ReadingFit {
    Reading reading;
    double uniform = 0;   // ρa of the uniform model
    double twoLayer = 0;  // ρa of the two-layer model (0 when none was fitted)
    double deviation = 0; // (model − reading)/reading of the model taken, %
    bool outlier = false; // more than three times the RMS of the other readings off
};

struct SurveyFit {
    // Why there is no model at all (each names its row): nothing may be shown as fitted.
    QStringList errors;
    // What the user should read beside the model: readings kept despite a doubt, and why the
    // answer is the uniform model when it is.
    QStringList notes;

    bool fitted() const { return errors.isEmpty() && uniformFitted; }
    bool uniformFitted = false;
    double rho = 0;
    double uniformRms = 0; // %
    double uniformMax = 0; // largest single deviation, % (by magnitude)

    bool twoLayerFitted = false; // a two-layer model was found (it may still not be the answer)
    bool twoLayer = false;       // the two-layer model is the answer
    TwoLayerModel model;
    double rms = 0;
    double maxDeviation = 0;
    Band rho1Band, rho2Band, hBand;
    // Covariance of log ρ1, log ρ2, log h.
    std::array<std::array<double, 3>, 3> covariance{};

    Array array = Array::Wenner;
    QList<ReadingFit> readings; // every read row, the excluded ones too
    int outlierCount() const;
    // RMS and largest deviation of the answer.
    double answerRms() const { return twoLayer ? rms : uniformRms; }
};

// Two readings less than this far apart in per cent are never called outliers, however small the
// RMS of an exact fit.
constexpr double outlierFloorPercent = 1.0;

SurveyFit fitSurvey(const Survey& survey);
// The fit of readings already read (their excluded flags honoured).
SurveyFit fitReadings(Array array, const QList<Reading>& readings);

// The range of a value over the ±1σ box of ρ1, ρ2 and h: the value at the fitted model and at
// the box's eight corners (a value monotone in each parameter has its extremes there). nullopt
// without a two-layer answer, or when the value has none at any of these points.
std::optional<Band> rangeOverBands(const SurveyFit& fit,
                                   const std::function<std::optional<double>(const TwoLayerModel&)>& value);

} // namespace kz::soil
