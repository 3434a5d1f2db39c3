// The scene manager: build order queries, Single and Additive loads, asynchronous loads held at
// 0.9, unloads, and content packages unloaded with everything made from them.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/scene/Templates.h"
#include "tests/platform/scene/SceneTestSupport.h"

namespace {

using namespace platform;
using namespace scene_test;
namespace fs = std::filesystem;

// Runs a callback from its update: lets a test act in the middle of a frame.
class Hook : public Component {
public:
    // May be empty, so update tests it before the call. A test sets it after addComponent has
    // returned.
    std::function<void()> onUpdate;
    // The journal line is written before the callback, so it marks where the update falls among
    // the awake and start lines of the same frame.
    void update() override {
        journal().push_back("hook:update");
        if (onUpdate) onUpdate();
    }
};

// Gives up its own scene from its awake, as a level does whose content cannot be loaded.
class Abandoner : public Component {
public:
    // Runs while the roots of its scene are still being switched on, so the manager has to cope
    // with a scene given up in the middle of its own start. The journal line comes first, to show
    // that this awake was reached.
    void awake() override {
        journal().push_back("quitter:awake");
        world().service<SceneManager>().abandonScene(gameObject()->scene());
    }
};

GLOAM_COMPONENT(Abandoner, Component) {}

class SceneManagerTest : public SceneFixture {};

TEST_F(SceneManagerTest, AnAbandonedSceneSwitchesNoMoreRootsOnAndIsGoneAtTheNextFrame) {
    ASSERT_TRUE(scenes.loadScene("Menu"));
    world.tick(0.02f);
    // Drops the lines of the Menu scene, so the next comparison covers the abandoned scene alone.
    journal().clear();
    ASSERT_TRUE(scenes.loadSceneFileNow(fixtures() + "/scenes/Abandoned.json", "scenes/Abandoned.json",
                                        LoadMode::Additive));
    world.tick(0.02f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"before:awake", "quitter:awake"}))
        << "'After' never ran, nor did 'Before' start";
    // The scene stops counting as loaded at once, while its objects go one frame later. That is
    // why the journal shows onDestroy only after the second tick.
    EXPECT_EQ(scenes.loadedScene("Abandoned"), nullptr) << "no longer counts as loaded";
    journal().clear();
    world.tick(0.02f);
    EXPECT_EQ(findAny(world, "After"), nullptr);
    EXPECT_EQ(findAny(world, "Before"), nullptr);
    // 'Before' had its awake, so it gets its onDestroy. Abandoner does not override onDestroy and
    // leaves no line.
    EXPECT_EQ(journal(), (std::vector<std::string>{"before:onDestroy"}));
    EXPECT_NE(findAny(world, "Menu Camera"), nullptr) << "the other scenes stay";
}

TEST_F(SceneManagerTest, BuildOrderQueries) {
    EXPECT_EQ(scenes.sceneCountInBuild(), 3);
    EXPECT_EQ(scenes.sceneNameAt(0), "Menu");
    EXPECT_EQ(scenes.buildIndexOf("Arena"), 2);
    // A scene can be asked for by its path as well as by its bare name.
    EXPECT_EQ(scenes.buildIndexOf("scenes/AllKinds.json"), 1);
    EXPECT_EQ(scenes.buildIndexOf("Nowhere"), -1);
    // Valid indexes are 0 to 2, so 3 is the first one past the end and gives an empty name.
    EXPECT_EQ(scenes.sceneNameAt(3), "");
}

TEST_F(SceneManagerTest, LoadTakesEffectAtTheNextFrameStart) {
    ASSERT_TRUE(scenes.loadScene(0));
    EXPECT_EQ(findAny(world, "Menu Camera"), nullptr) << "parsed at once, built at the next frame start";
    world.tick(0.02f);
    EXPECT_NE(findAny(world, "Menu Camera"), nullptr);
    EXPECT_EQ(scenes.activeScene()->name, "Menu");
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 0);
}

TEST_F(SceneManagerTest, AdditiveKeepsScenesAndSingleReplacesAllButThePersistentOne) {
    ASSERT_TRUE(scenes.loadScene("Menu"));
    world.tick(0.02f);
    GameObject* keeper = world.createObject("Keeper");
    // Moves the object to the persistent scene, which a Single load spares. loadedScenes does not
    // count that scene: the sizes below are 2 and then 1 although Keeper lives on.
    world.dontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed, so it can still be tested after the Single
    // load, when a plain pointer would dangle.
    Ref<GameObject> camera = findAny(world, "Menu Camera");

    ASSERT_TRUE(scenes.loadScene("Arena", LoadMode::Additive));
    world.tick(0.02f);
    EXPECT_TRUE(camera) << "additive keeps the first scene";
    EXPECT_NE(findAny(world, "Arena Floor"), nullptr);
    EXPECT_EQ(scenes.loadedScenes().size(), 2u);
    EXPECT_EQ(scenes.activeScene()->name, "Menu") << "the active scene stays";

    Ref<GameObject> floor = findAny(world, "Arena Floor");
    journal().clear();
    ASSERT_TRUE(scenes.loadScene("AllKinds", LoadMode::Single));
    world.tick(0.02f);
    EXPECT_FALSE(camera);
    EXPECT_FALSE(floor);
    ASSERT_EQ(scenes.loadedScenes().size(), 1u);
    EXPECT_EQ(scenes.activeScene()->name, "AllKinds");
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 1);
    EXPECT_EQ(world.find("Keeper"), keeper) << "DontDestroyOnLoad survives";
    // Only the first line is checked: with the build done first, it would be an awake of the new
    // scene.
    EXPECT_EQ(journal().front(), "menu:onDestroy") << "old scenes go before the new one is built";
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    // Undoes the fixture's setting, so the parse really runs beside the frames and its progress
    // can be watched. The plain loadScene below still needs just one tick.
    scenes.setWaitForParsing(false);
    ASSERT_TRUE(scenes.loadScene("Menu"));
    world.tick(0.02f);
    auto load = scenes.loadSceneAsync("Arena", LoadMode::Additive);
    load->allowSceneActivation = false;
    // The parse runs on a loader thread; wait for it without stepping frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The deadline keeps a stuck loader from hanging the test; the progress check in the loop
    // below then fails instead. A steady clock is not moved by changes of the system time.
    while (load->progress() < AsyncSceneLoad::kParsed && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Several frames show that the load stays held however often the manager gets a turn.
    for (int i = 0; i < 3; ++i) {
        world.tick(0.02f);
        EXPECT_EQ(load->progress(), 0.9f);
        EXPECT_FALSE(load->isDone());
        EXPECT_EQ(findAny(world, "Arena Floor"), nullptr);
    }
    // Allowed in the middle of a frame: the scene appears at the start of the next one.
    GameObject* host = findAny(world, "Menu Camera");
    // The callback holds load by reference, so no frame may run once this test body has ended.
    host->addComponent<Hook>()->onUpdate = [&] { load->allowSceneActivation = true; };
    journal().clear();
    world.tick(0.02f);
    // The flag is set during the updates, after this frame's start has already passed over the
    // held load.
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(findAny(world, "Arena Floor"), nullptr);
    // Removes the hook line of the previous frame, so the list below holds one frame only.
    journal().clear();
    world.tick(0.02f);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_EQ(load->progress(), 1.f);
    EXPECT_NE(findAny(world, "Arena Floor"), nullptr);
    // The scene is built at the frame start, so its awake and start both come before the update of
    // a component that was there earlier.
    EXPECT_EQ(journal(), (std::vector<std::string>{"arena:awake", "arena:start", "hook:update"}));
}

TEST_F(SceneManagerTest, AHeldLoadHoldsBackLaterAsyncLoads) {
    auto first = scenes.loadSceneAsync("Menu", LoadMode::Additive);
    first->allowSceneActivation = false;
    auto second = scenes.loadSceneAsync("Arena", LoadMode::Additive);
    // The fixture makes the frame start wait for parsing, so one tick is enough to bring both
    // loads to 0.9.
    world.tick(0.02f);
    EXPECT_EQ(first->progress(), 0.9f);
    // The second load may activate by its own flag and waits only for the one ahead of it.
    EXPECT_EQ(second->progress(), 0.9f);
    EXPECT_FALSE(second->isDone()) << "loads apply in the order they were asked for";
    first->allowSceneActivation = true;
    world.tick(0.02f);
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    // The two additive scenes follow the one that was already there, which keeps index 0.
    ASSERT_EQ(scenes.loadedScenes().size(), 3u);
    EXPECT_EQ(scenes.loadedScenes()[1]->name, "Menu");
    EXPECT_EQ(scenes.loadedScenes()[2]->name, "Arena");
}

TEST_F(SceneManagerTest, LoadsCompleteWithTimeFrozen) {
    // With a scale of 0 the tick's 0.02 seconds add nothing to the game time, so a load that
    // waited for game time would never finish.
    world.time().setTimeScale(0);
    auto load = scenes.loadSceneAsync(2);
    world.tick(0.02f);
    EXPECT_TRUE(load->isDone());
    EXPECT_NE(findAny(world, "Arena Floor"), nullptr);
    EXPECT_EQ(world.time().time(), 0.0);
}

TEST_F(SceneManagerTest, UnknownScenesAreLoggedAndChangeNothing) {
    ASSERT_TRUE(scenes.loadScene("Menu"));
    world.tick(0.02f);
    // Made after the Menu load, so it holds only messages of the calls below.
    LogCapture log;
    EXPECT_FALSE(scenes.loadScene("Nowhere"));
    EXPECT_TRUE(log.contains("'Nowhere'", LogLevel::Error));
    EXPECT_FALSE(scenes.loadScene(7));
    EXPECT_TRUE(log.contains("build index 7", LogLevel::Error));
    // An unknown name still returns a load object. It is done and failed at once, so code that
    // waits for isDone does not wait forever.
    auto load = scenes.loadSceneAsync("Elsewhere");
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    // Arena is in the build order but not loaded, so there is nothing to unload.
    EXPECT_FALSE(scenes.unloadScene("Arena"));
    // Gives anything queued by the failed calls a frame in which to show.
    world.tick(0.02f);
    EXPECT_EQ(scenes.activeScene()->name, "Menu");
    EXPECT_NE(findAny(world, "Menu Camera"), nullptr);
}

TEST_F(SceneManagerTest, UnloadSceneAtTheNextFrameStart) {
    ASSERT_TRUE(scenes.loadScene("Menu"));
    // Both loads are queued before the tick and built in the same frame, in the order of the
    // calls.
    ASSERT_TRUE(scenes.loadScene("Arena", LoadMode::Additive));
    world.tick(0.02f);
    EXPECT_TRUE(scenes.unloadScene("Menu"));
    EXPECT_NE(findAny(world, "Menu Camera"), nullptr);
    world.tick(0.02f);
    EXPECT_EQ(findAny(world, "Menu Camera"), nullptr);
    EXPECT_EQ(scenes.activeScene()->name, "Arena") << "another loaded scene becomes active";
    EXPECT_TRUE(scenes.unloadScene("Arena"));
    world.tick(0.02f);
    // Unloading the last scene must still leave an active one, since new objects are placed there.
    ASSERT_NE(scenes.activeScene(), nullptr);
    EXPECT_FALSE(scenes.activeScene()->hidden) << "never the hidden template scene";
    EXPECT_EQ(world.createObject("late")->scene(), scenes.activeScene());
}

// A content package unpacked in a temporary folder: a scene and a template of its own named
// like one of the game's.
class PackageTest : public SceneFixture {
protected:
    void SetUp() override {
        // The process id keeps test runs at the same time out of each other's folder. The folder
        // is removed first because an earlier process with the same id may have left files behind.
        folder = fs::temp_directory_path() / ("gloam-scene-package-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "scenes");
        fs::create_directories(folder / "prefabs");
        write("manifest.json", R"({"name": "pack", "version": 1, "scenes": ["scenes/Extra.json"]})");
        // The path is the same as that of a game template but the object's name differs, so the
        // name tells which file was loaded.
        write("prefabs/Zombie.json", R"({"format": 1, "objects": [
            {"id": 1, "name": "Pack Zombie", "components": [{"type": "Probe", "fields": {"label": "pz"}}]}]})");
        // The crate refers to a Blood template that is not written here, which makes the lookup go
        // on to the game's content.
        write("scenes/Extra.json", R"({"format": 1, "objects": [
            {"id": 1, "name": "Pack Spawner", "components": [{"type": "Probe", "fields": {
                "label": "spawner", "spawn": "prefabs/Zombie.json"}}]},
            {"id": 2, "name": "Pack Crate", "parent": 1,
             "components": [{"type": "Probe", "fields": {"spawn": "prefabs/Blood.json"}}]}]})");
    }
    // gtest also runs this after a failed assertion, so the folder does not stay behind.
    void TearDown() override { fs::remove_all(folder); }
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before a load reads it. The subfolder has to exist already.
    void write(const std::string& rel, const std::string& text) { std::ofstream(folder / rel) << text; }

    fs::path folder;
};

TEST_F(PackageTest, PackageTemplatesAreCachedPerPackageAndUnloadedWithEverythingMadeFromThem) {
    ASSERT_TRUE(scenes.loadScene("Menu"));
    // The 7 is the origin number that the objects of this load carry; the game's own content has
    // origin 0.
    auto load = scenes.loadSceneFile((folder / "scenes" / "Extra.json").string(), LoadMode::Additive, "pack", 7);
    world.tick(0.02f);
    ASSERT_TRUE(load->isDone());
    ASSERT_FALSE(load->failed());
    ASSERT_NE(scenes.loadedScene("Extra"), nullptr);
    EXPECT_EQ(scenes.loadedScene("Extra")->package, "pack");

    GameObject* spawner = findAny(world, "Pack Spawner");
    EXPECT_EQ(spawner->origin(), 7u);
    EXPECT_EQ(findAny(world, "Pack Crate")->origin(), 7u);
    GameObject* packZombie = spawner->getComponent<Probe>()->spawn.root.get();
    ASSERT_NE(packZombie, nullptr);
    EXPECT_EQ(packZombie->name(), "Pack Zombie") << "the package's own template, not the game's of that path";
    EXPECT_EQ(packZombie->origin(), 7u);
    Ref<GameObject> blood = findAny(world, "Pack Crate")->getComponent<Probe>()->spawn.root;
    ASSERT_TRUE(blood) << "a path the package lacks falls back to the game's content";
    EXPECT_EQ(blood->origin(), 0u);
    // Asked for without a package, the same path gives the game's template, so the cache must keep
    // the two apart.
    GameObject* gameZombie = Templates::load(world, "prefabs/Zombie.json");
    ASSERT_NE(gameZombie, nullptr);
    EXPECT_EQ(gameZombie->name(), "Zombie");

    // Copies placed in the game's own scene.
    Ref<GameObject> packCopy = world.instantiate(*packZombie);
    Ref<GameObject> gameCopy = world.instantiate(*gameZombie);
    Ref<GameObject> bloodCopy = world.instantiate(*blood);
    // A copy takes the origin of its template, not that of the scene it is placed in. This is how
    // the unload finds it in Menu.
    EXPECT_EQ(packCopy->origin(), 7u);
    EXPECT_EQ(packCopy->scene()->name, "Menu");
    // Taken before the unload, because packZombie is a plain pointer and dangles afterwards.
    Ref<GameObject> packTemplate = packZombie;

    scenes.unloadPackage("pack");
    world.tick(0.02f);
    EXPECT_EQ(scenes.loadedScene("Extra"), nullptr);
    EXPECT_FALSE(packTemplate);
    EXPECT_FALSE(packCopy) << "copies of the package's templates go with it";
    EXPECT_TRUE(gameCopy);
    EXPECT_TRUE(bloodCopy);
    EXPECT_TRUE(blood) << "the game's templates stay";
    EXPECT_NE(findAny(world, "Menu Camera"), nullptr);
    // Getting the same object back shows that the cache entry survived too, not just the object.
    EXPECT_EQ(Templates::load(world, "prefabs/Blood.json"), blood.get());
}

// Services that components of a loaded scene create on first use, from their awake.
template <int N>
class LateService : public WorldService {
public:
    // The five services share one kind, but each N makes a type of its own, so the world holds
    // five separate services.
    static constexpr ServiceKind kKind = ServiceKind::RunWatcher;
    explicit LateService(World&) {}
    void beginFrame(World&) override { ++frames; }
    int frames = 0;
};

class NeedsServices : public Component {
public:
    // Runs while a frame start is still building the scene, so the world's set of services grows
    // by five in the middle of that step.
    void awake() override {
        world().service<LateService<1>>();
        world().service<LateService<2>>();
        world().service<LateService<3>>();
        world().service<LateService<4>>();
        world().service<LateService<5>>();
    }
};

// Registration lets the "type" entry of a scene file find the class by name; the empty body adds
// no fields or methods.
GLOAM_COMPONENT(NeedsServices, Component) {}

TEST_F(SceneManagerTest, ComponentsOfALoadingSceneMayCreateServices) {
    const std::string path = (fs::temp_directory_path() / ("gloam-scene-services-" + std::to_string(::getpid()) + ".json")).string();
    std::ofstream(path) << R"({"format": 1, "objects": [{"id": 1, "components": [{"type": "NeedsServices"}]}]})";
    auto load = scenes.loadSceneFile(path, LoadMode::Single);
    world.tick(0.02f);
    // The first tick builds the scene and creates the services, and the second gives them their
    // first beginFrame. A count of 2 would mean they had also run in the frame that made them.
    world.tick(0.02f);
    // Removed before the assertions, so a failing one does not leave the file behind.
    fs::remove(path);
    ASSERT_TRUE(load->isDone());
    // findService only looks and does not create, so null here would mean that the awake never
    // ran.
    ASSERT_NE(world.findService<LateService<5>>(), nullptr);
    EXPECT_EQ(world.findService<LateService<5>>()->frames, 1) << "a service made in a frame start runs from the next";
}

}  // namespace
