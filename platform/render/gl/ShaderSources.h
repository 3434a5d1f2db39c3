#pragma once
// GLSL 3.30 sources of the renderer's programs. The scene programs are assembled from a shared
// part (lighting and noise) and their own stage code.

namespace platform::shaders {

extern const char* const kSceneCommon;
extern const char* const kSkinning;  // vertex stages only
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

extern const char* const kFullscreenVertex;
extern const char* const kBloomPrefilterFragment;
extern const char* const kBloomDownFragment;
extern const char* const kBloomUpFragment;
extern const char* const kCompositeFragment;
extern const char* const kBlurFragment;
extern const char* const kFxaaFragment;
extern const char* const kCopyFragment;

extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace platform::shaders
