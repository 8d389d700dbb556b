#pragma once
// TutorialConfig: the tutorial script, the settings asset "TutorialConfig"
// (assets/settings/TutorialConfig.json).
//   gridInit    the colour value of every cell of the tutorial board in cell-index order,
//               separated by commas ("0,1,1,2,...")
//   stepConfig  the steps; their order in the list does not matter, they are found by stepId
#include <string>
#include <vector>

#include "framework/core/ScriptableSingleton.h"
#include "game/play/GuideStepConfig.h"

namespace NimboBlocks {

struct TutorialConfig : NimboFramework::ScriptableSingleton<TutorialConfig> {
  std::string gridInit;
  std::vector<GuideStepConfig> stepConfig;

  // The step numbered `stepId`, or null.
  const GuideStepConfig* FindStep(int stepId) const {
    for (const GuideStepConfig& step : stepConfig)
      if (step.stepId == stepId) return &step;
    return nullptr;
  }

  template <class V>
  void VisitFields(V& v) {
    v("gridInit", gridInit);
    v("stepConfig", stepConfig);
  }
};

}  // namespace NimboBlocks
