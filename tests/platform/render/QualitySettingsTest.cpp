// Quality levels: what each index sets, and which indices are refused.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/QualitySettings.h"

namespace {

using namespace platform;

struct LevelRow {
    int index;
    const char* name;
    ShadowQuality shadows;
    int shadowResolution;
    float renderScale;
    int pixelLightCount;
};

TEST(QualitySettingsTest, EachLevelSetsItsValues) {
    // The game's presets: 0 low, 1 medium, 2 high, 3 lowest; cost falls from high to lowest.
    const LevelRow rows[] = {
        {0, "Low", ShadowQuality::HardOnly, 512, 0.75f, 1},
        {1, "Medium", ShadowQuality::HardOnly, 1024, 1.f, 2},
        {2, "High", ShadowQuality::All, 2048, 1.f, 4},
        {3, "Lowest", ShadowQuality::Disabled, 256, 0.5f, 1},
    };
    World world;
    QualitySettings& quality = world.service<QualitySettings>();
    EXPECT_EQ(quality.qualityLevel(), 1) << "medium until a preset is applied";
    // Visit the levels out of order so each one's values come from setting it, not from the last.
    for (int index : {2, 0, 3, 1}) {
        const LevelRow& row = rows[index];
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(quality.setQualityLevel(index));
        EXPECT_EQ(quality.qualityLevel(), index);
        const QualityLevel& level = quality.current();
        EXPECT_EQ(level.name, row.name);
        EXPECT_EQ(level.shadows, row.shadows);
        EXPECT_EQ(level.shadowResolution, row.shadowResolution);
        EXPECT_FLOAT_EQ(level.renderScale, row.renderScale);
        EXPECT_EQ(level.pixelLightCount, row.pixelLightCount);
        EXPECT_EQ(quality.level(index), &level);
    }
}

TEST(QualitySettingsTest, IndicesOutsideTheListAreRefused) {
    World world;
    QualitySettings& quality = world.service<QualitySettings>();
    ASSERT_TRUE(quality.setQualityLevel(3));
    for (int bad : {-1, 4, 100}) {
        LogCapture log;
        EXPECT_FALSE(quality.setQualityLevel(bad));
        EXPECT_EQ(quality.qualityLevel(), 3);
        EXPECT_TRUE(log.contains("QualitySettings: no quality level " + std::to_string(bad), LogLevel::Warning));
        EXPECT_TRUE(log.contains("staying at 3 \"Lowest\""));
        EXPECT_EQ(quality.level(bad), nullptr);
    }
    EXPECT_TRUE(quality.setQualityLevel(0));
    EXPECT_EQ(quality.current().name, "Low");
}

}  // namespace
