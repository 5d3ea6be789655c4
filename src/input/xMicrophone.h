#pragma once
// A loudness meter: each frame it takes the most recent `countSample` samples from the
// microphone into its window and measures them: `valueMax` the largest squared sample,
// `valueAverage` the mean squared sample (the loudness). With no microphone it measures silence.
#include <vector>

#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class xMicrophone : public Engine::Component {
public:
    int countSample = 128;
    float valueMax = 0;
    float valueAverage = 0;

    // Measures the window; samples it does not have yet count as silence.
    void Calculate();
    void Init(bool /*value*/) {}
    // The window the next Calculate measures, oldest first.
    std::vector<float>& dataSample() { return dataSample_; }

    void Update() override;
    static void Bind(Engine::TypeBuilder<xMicrophone>& type);

private:
    std::vector<float> dataSample_;
};

}  // namespace Quarn
