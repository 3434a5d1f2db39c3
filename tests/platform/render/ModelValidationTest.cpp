// `gloam validate` refuses models that do not load, wherever a renderer names them: its own field,
// or an override of a placed template (tests/fixtures/modelcheck/).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/scene/Validator.h"

namespace {

// With GLOAM_SOURCE_DIR unset, the path is relative to the working directory, so such a run has to
// start at the source root to find the fixture.
std::string fixture() {
    const char* root = std::getenv("GLOAM_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/fixtures/modelcheck";
}

TEST(ModelValidation, EveryModelARendererNamesMustLoad) {
    const platform::ValidationReport r = platform::validateContent(fixture(), {});
    // Joining the report into one string lets each expectation match by substring, whichever line
    // it falls on and whatever the order of the report.
    std::string text;
    for (const std::string& l : r.lines) text += l + "\n";
    for (const char* expected : {
             "scenes/Yard.json:4: object 'Shed' (id 2): field 'MeshRenderer.model': model 'models/Broken.gltf' cannot "
             "be loaded, so this renderer draws its mesh instead: ",
             "models/Broken.gltf: node 0: names mesh 3",
             "scenes/Yard.json:5: object 'Ghost' (id 3): field 'SkinnedMeshRenderer.model': model 'models/Missing.glb' "
             "cannot be loaded, so this renderer draws nothing: ",
             "models/Missing.glb: no such model file",
             "scenes/Yard.json:6: object 'Shape' (id 4): field 'SkinnedMeshRenderer.model': no model is named",
             "object 'Walker B' (id 6): field 'SkinnedMeshRenderer.model': model 'models/NotAModel.glb' cannot be "
             "loaded",
             "models/NotAModel.glb: not a readable glTF file",
         })
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // Any mention of these names fails the test, whatever the message says. 'Walker B' is expected
    // in the report while 'Walker A' and the template are not, so a bad model must be charged to
    // the placed object that names it.
    for (const char* clean : {"'Crate'", "'Walker A'", "templates/Walker.json"})
        EXPECT_EQ(text.find(clean), std::string::npos) << clean << " loads\n" << text;
}

}  // namespace
