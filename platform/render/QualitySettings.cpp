#include "platform/render/QualitySettings.h"

#include "platform/core/Log.h"

namespace platform {

QualitySettings::QualitySettings(World&)
    : levels_{{
          {"Low", ShadowQuality::HardOnly, 512, 25.f, 0.75f, 1},
          {"Medium", ShadowQuality::HardOnly, 1024, 40.f, 1.f, 2},
          {"High", ShadowQuality::All, 2048, 60.f, 1.f, 4},
          // The flashlight stays a per-pixel light even here: the levels are dark without it.
          {"Lowest", ShadowQuality::Disabled, 256, 0.f, 0.5f, 1},
      }} {}

bool QualitySettings::setQualityLevel(int level) {
    if (level < 0 || level >= kLevelCount) {
        logWarning("QualitySettings: no quality level ", level, " (there are 0 to ", kLevelCount - 1,
                   "); staying at ", current_, " \"", current().name, "\"");
        return false;
    }
    current_ = level;
    return true;
}

}  // namespace platform
