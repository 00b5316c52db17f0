// sandbox: shows one engine feature per scene.
//   sandbox --list
//   sandbox <scene> [--frames N] [--screenshot file.png] [--size WxH]   headless
//   sandbox <scene> --window                                            in a window
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "SandboxScenes.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

// Returns a pointer into the list that sandboxScenes() holds, so it stays good only as long as
// that list is not changed. An unknown name gives nullptr, which main turns into exit code 2.
const SandboxScene* findScene(const std::string& name) {
    for (const SandboxScene& s : sandboxScenes()) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

// Used for --window only. The scene is created in the launch callback rather than in main, so
// scene_.create() runs once the application has started.
class SandboxApp : public ApplicationDelegate {
  public:
    explicit SandboxApp(const SandboxScene& scene) : scene_(scene) {}
    bool applicationDidFinishLaunching() override {
        Director::getInstance()->runWithScene(scene_.create());
        return true;
    }
    void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }

  private:
    // A reference, not a copy: the entry in the scene list has to outlive the app.
    const SandboxScene& scene_;
};

int usage() {
    std::fputs(
        "usage: sandbox --list | <scene> [--frames N] [--screenshot FILE] [--size WxH] "
        "[--window]\n",
        stderr);
    // 2 marks a command line mistake, as for an unknown scene name; failures while rendering or
    // saving give 1.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    const std::string first = argv[1];
    if (first == "--list") {
        for (const SandboxScene& s : sandboxScenes()) {
            std::printf("%-12s %s\n", s.name.c_str(), s.description.c_str());
        }
        return 0;
    }
    const SandboxScene* scene = findScene(first);
    if (!scene) {
        std::fprintf(stderr, "sandbox: no scene \"%s\" (see --list)\n", first.c_str());
        return 2;
    }
    int frames = 60, width = 360, height = 640;
    std::string screenshot;
    bool windowed = false;
    // Options may come in any order. One that needs a value matches only if another argument
    // follows, so a trailing --frames falls through to usage().
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--window") {
            windowed = true;
        } else if (a == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (a == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (a == "--size" && i + 1 < argc) {
            // Both numbers must parse: 720x1280 sets width 720 and height 1280, while 720 alone
            // matches one field and ends in usage().
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2)
                return usage();
        } else {
            return usage();
        }
    }

    std::error_code ec;
    // Resources are looked up beside the executable, not in the caller's working directory. If the
    // link can't be read, ec is set instead of an exception thrown, and the root becomes the
    // current directory.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    FileUtils::getInstance().setResourceRoot(ec ? "." : exe.parent_path().string());
    FileUtils::getInstance().addSearchPath("res");
    Director* director = Director::getInstance();
    director->setDesignResolution({640, 1136});

    // The window path returns here, so frames, size and screenshot affect only the headless run
    // below.
    if (windowed) {
        SandboxApp app(*scene);
        return Application::runWindowed(app, "Lumora sandbox: " + scene->name);
    }

    std::string error;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(width, height, error);
    if (!renderer) {
        std::fprintf(stderr, "sandbox: %s\n", error.c_str());
        return 1;
    }
    // The move below empties renderer, so this plain pointer is kept for the statistics and the
    // pixels. It owns nothing and must not be used after setRenderer(nullptr).
    SdlRenderer* raw = renderer.get();
    director->setRenderer(std::move(renderer));
    director->runWithScene(scene->create());
    // A fixed step makes scene time independent of real speed: the default 60 frames advance one
    // second, and --frames 90 advances 1.5.
    for (int i = 0; i < frames; ++i)
        director->mainLoop(1.0f / 60.0f);
    const RenderStats& stats = raw->lastFrameStats();
    std::printf("%s: %d frames, last frame %d draw calls, %d texture switches, %d triangles\n",
                scene->name.c_str(), frames, stats.drawCalls, stats.textureSwitches,
                stats.triangles);
    int status = 0;
    if (!screenshot.empty()) {
        Image image;
        // The result in ec is not checked, because a bare name such as shot.png has an empty
        // parent path and needs no directory. A failed save is still reported below.
        std::filesystem::create_directories(std::filesystem::path(screenshot).parent_path(), ec);
        if (!raw->readPixels(image, error) || !image.savePng(screenshot, error)) {
            std::fprintf(stderr, "sandbox: %s\n", error.c_str());
            status = 1;
        }
    }
    director->reset();
    director->setRenderer(nullptr);
    return status;
}
