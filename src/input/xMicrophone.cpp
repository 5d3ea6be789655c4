/*
 * Reduces a window of samples to a peak and a mean of their squares. Update sizes and fills the
 * window, then calls Calculate, which can also run alone on samples put in through dataSample().
 */
#include "input/xMicrophone.h"

#include <algorithm>

#include "engine/input/Microphone.h"

namespace Quarn {

namespace {
const char* AtLeastOne(const int& v) {
    return v >= 1 && static_cast<std::size_t>(v) <= Engine::Microphone::kKept
               ? nullptr
               : "must lie in 1..4096";
}
}  // namespace

// Squaring makes the sign irrelevant: samples 0.5, -0.5, 0, 0 give a valueMax of 0.25 and a
// valueAverage of 0.125.
void xMicrophone::Calculate() {
    valueMax = valueAverage = 0;
    if (countSample < 1) return;
    const auto n = static_cast<std::size_t>(countSample);
    // Pads a short window with zeros and leaves a longer one alone; the loop measures just the
    // first n samples.
    if (dataSample_.size() < n) dataSample_.resize(n, 0.0f);
    float sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float s = dataSample_[i] * dataSample_[i];
        valueMax = std::max(valueMax, s);
        sum += s;
    }
    valueAverage = sum / static_cast<float>(countSample);
}

void xMicrophone::Update() {
    if (countSample < 1) return;
    dataSample_.resize(static_cast<std::size_t>(countSample));
    Engine::Microphone::GetData(dataSample_);
    Calculate();
}

void xMicrophone::Bind(Engine::TypeBuilder<xMicrophone>& type) {
    type.Field("countSample", &xMicrophone::countSample, AtLeastOne)
        .Method("Calculate", &xMicrophone::Calculate)
        .Method("Init", &xMicrophone::Init);
}

namespace {
const Engine::Registered<xMicrophone> registered("xMicrophone");
}

}  // namespace Quarn
