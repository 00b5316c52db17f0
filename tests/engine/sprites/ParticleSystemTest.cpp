/*
 * Checks how particle systems emit, age, stop, seed themselves, draw and load their settings. The
 * fixture prepares a white texture and a configuration; tests adjust that configuration, create
 * systems from it, step simulated time in 1/60 s frames and count what is alive. The file tests go
 * through property lists on disk instead: one good dictionary is read back, and spoiled copies of
 * it must each log an error and leave an idle system.
 */
#include "engine/scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "tests/engine/sprites/SpriteTestSupport.h"

using namespace engine;
using namespace engine::test;

namespace {

// With 10 particles a second and a life of 100 s, nothing dies within the few seconds a test
// simulates, so counts follow from elapsed time alone unless a test shortens the life.
class ParticleSystemTest : public SpriteFixture {
  protected:
    void SetUp() override {
        // The base set-up empties the texture cache, so it has to run before the picture is added
        // under its key.
        SpriteFixture::SetUp();
        TextureCache::getInstance().addImage(solidImage(8, 8, Color4B(255, 255, 255, 255)),
                                             "spark");
        config.textureFile = "spark";
        config.maxParticles = 100;
        config.emissionRate = 10;
        config.life = 100;
    }

    ParticleConfig config;
};

// A complete valid description that tests copy and alter. It mixes integers (startSize 12) with
// reals (life 1.5), so the loader has to accept both forms for numeric fields.
ValueMap goodFile() {
    return ValueMap{{"format", 1},
                    {"maxParticles", 50},
                    {"emissionRate", 25.5},
                    {"duration", -1},
                    {"life", 1.5},
                    {"lifeVariance", 0.25},
                    {"startSize", 12},
                    {"endSize", 2},
                    {"startColor", ValueVector{Value(1.0), Value(0.5), Value(0.0), Value(1.0)}},
                    {"endColor", ValueVector{Value(1.0), Value(0.0), Value(0.0), Value(0.0)}},
                    {"speed", 40},
                    {"speedVariance", 10},
                    {"angle", 90},
                    {"angleVariance", 20},
                    {"gravity", ValueVector{Value(0), Value(-30)}},
                    {"positionVariance", ValueVector{Value(6), Value(0)}},
                    {"texture", "fire.png"},
                    {"blend", "additive"}};
}

}  // namespace

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToItsCap) {
    config.maxParticles = 15;
    Scene* scene = runScene();
    ParticleSystem* system = scene->addChild(ParticleSystem::create(config));
    advance(1.0f);
    EXPECT_EQ(system->getParticleCount(), 10u);
    advance(0.4f);
    EXPECT_EQ(system->getParticleCount(), 14u);
    // By 2.4 s the rate alone would have produced 24 particles, so the cap of 15 decides the count
    // here. Reaching the cap must not make the system inactive.
    advance(1.0f);
    EXPECT_EQ(system->getParticleCount(), 15u);
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleSystemTest, AFiniteSystemStopsAfterItsDurationAndItsParticlesDie) {
    config.duration = 0.5f;
    config.emissionRate = 20;
    Scene* scene = runScene();
    ParticleSystem* lasting = scene->addChild(ParticleSystem::create(config));
    // The first system already has its own settings, so this shorter life applies to the second
    // one only. If they were shared, the 10 particles expected at 0.75 s would have started dying.
    config.life = 0.25f;
    ParticleSystem* brief = scene->addChild(ParticleSystem::create(config));

    advance(0.25f);
    EXPECT_TRUE(lasting->isActive());
    EXPECT_EQ(lasting->getParticleCount(), 5u);
    advance(0.5f);
    EXPECT_FALSE(lasting->isActive());
    EXPECT_EQ(lasting->getParticleCount(), 10u) << "20 a second for half a second";
    // At 1 s the short-lived particles are gone: emission ended at 0.5 s and the last of them
    // lived about 0.25 s more.
    advance(0.25f);
    EXPECT_EQ(brief->getParticleCount(), 0u);
    EXPECT_EQ(brief->getParent(), scene) << "no auto-remove unless asked";

    // A reset starts the duration again, so a finished system emits as if new: 20 a second for 0.1
    // s gives 2 particles.
    brief->resetSystem();
    EXPECT_TRUE(brief->isActive());
    advance(0.1f);
    EXPECT_EQ(brief->getParticleCount(), 2u);
}

TEST_F(ParticleSystemTest, AutoRemoveReleasesTheNodeOnceTheLastParticleDies) {
    config.duration = 0.2f;
    config.life = 0.2f;
    Scene* scene = runScene();
    ParticleSystem* finite = scene->addChild(ParticleSystem::create(config));
    finite->setAutoRemoveOnFinish(true);
    // The token reports whether the node still exists without keeping it alive. The raw pointer
    // must not be used once the node may have been removed, so the later checks go through the
    // token.
    const auto finiteToken = finite->lifeToken();
    // Only the duration changes; this system keeps the same 0.2 s life.
    config.duration = ParticleConfig::kForever;
    ParticleSystem* endless = scene->addChild(ParticleSystem::create(config));
    endless->setAutoRemoveOnFinish(true);
    const auto endlessToken = endless->lifeToken();

    // Ten a second for 0.2 s gives 2 particles, the last born near 0.2 s. It is still alive at 0.3
    // s and dies near 0.4 s, so the node has to be gone by 0.5 s.
    advance(0.3f);
    EXPECT_FALSE(finiteToken.expired()) << "particles born at 0.2 s still live";
    advance(0.2f);
    EXPECT_TRUE(finiteToken.expired());
    EXPECT_FALSE(endlessToken.expired());

    // Stopping ends emission but leaves living particles alone, and removal waits for the last of
    // them. The wait that follows must therefore stay shorter than a particle's life.
    endless->stopSystem();
    advance(0.1f);
    EXPECT_FALSE(endlessToken.expired()) << "its particles live 100 s";
    ASSERT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    // Without these variances every system would produce identical particles, and the comparisons
    // between different seeds would fail.
    config.lifeVariance = 5;
    config.speed = 50, config.speedVariance = 30;
    config.angleVariance = 180;
    config.startSizeVariance = 4;
    config.startColorVariance = ParticleColor{0.5f, 0.5f, 0.5f, 0};
    config.positionVariance = Vec2(10, 10);
    config.gravity = Vec2(0, -20);

    // Flattens five values per particle, in particle order, so whole systems can be compared
    // exactly with one vector comparison.
    auto state = [](const ParticleSystem& s) {
        std::vector<float> values;
        for (const Particle& p : s.getParticles()) {
            values.insert(values.end(),
                          {p.position.x, p.position.y, p.size, p.color.r, p.timeToLive});
        }
        return values;
    };
    Scene* scene = runScene();
    ParticleSystem* a = scene->addChild(ParticleSystem::create(config));
    ParticleSystem* b = scene->addChild(ParticleSystem::create(config));
    ParticleSystem* c = scene->addChild(ParticleSystem::create(config));
    // Seeds are set before any time passes, because particles already emitted would have used the
    // earlier seed.
    a->setSeed(7);
    b->setSeed(7);
    c->setSeed(8);
    // A new system draws its seed from a shared sequence at creation. The sequence has to be
    // restarted before each of the two creations; with a single restart the second system would
    // get the next seed instead.
    ParticleSystem::setRandomSeed(3);
    ParticleSystem* d = scene->addChild(ParticleSystem::create(config));
    ParticleSystem::setRandomSeed(3);
    ParticleSystem* e = scene->addChild(ParticleSystem::create(config));
    advance(0.5f);

    ASSERT_EQ(a->getParticleCount(), 5u);
    EXPECT_EQ(state(*a), state(*b));
    EXPECT_NE(state(*a), state(*c));
    EXPECT_EQ(state(*d), state(*e)) << "the sequence restarts with setRandomSeed";
    EXPECT_NE(state(*d), state(*a));
}

TEST_F(ParticleSystemTest, AllParticlesGoOutInOneDraw) {
    Scene* scene = runScene();
    ParticleSystem* system = scene->addChild(ParticleSystem::create(config));
    system->setPosition(320, 568);
    advance(1.0f);
    ASSERT_EQ(system->getParticleCount(), 10u);
    // Each particle is a quad of 2 triangles, so 10 particles make 20 triangles. The statistics
    // describe the last frame that advance drew.
    const RenderStats& stats = director->getRenderer()->lastFrameStats();
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.triangles, 20);
}

TEST_F(ParticleSystemTest, ReadsItsFileWithPicturesNextToIt) {
    writeImage("fx/fire.png", solidImage(4, 4, Color4B(255, 255, 255, 255)));
    writePlist("fx/fire.plist", goodFile());
    ParticleConfig read;
    ASSERT_TRUE(ParticleSystem::loadConfig("fx/fire.plist", read));
    EXPECT_EQ(read.maxParticles, 50);
    EXPECT_FLOAT_EQ(read.emissionRate, 25.5f);
    EXPECT_EQ(read.duration, ParticleConfig::kForever);
    EXPECT_FLOAT_EQ(read.lifeVariance, 0.25f);
    EXPECT_EQ(read.endColor, (ParticleColor{1, 0, 0, 0}));
    EXPECT_EQ(read.gravity, Vec2(0, -30));
    EXPECT_EQ(read.blend, ParticleBlend::Additive);
    // The list names just "fire.png"; the loader resolves it against the folder of the list, not
    // the resource root.
    EXPECT_EQ(read.textureFile, path("fx/fire.png"));

    auto system = ParticleSystem::create("fx/fire.plist");
    EXPECT_TRUE(system->isActive());
    ASSERT_NE(system->getSpriteFrame(), nullptr);
    // A width of 4 identifies the picture from the file, as the fixture's own texture is 8 wide.
    EXPECT_EQ(system->getSpriteFrame()->getTexture()->width(), 4);

    // A sprite frame of a loaded atlas works as well; without a rate the system keeps
    // maxParticles alive.
    SpriteFrameCache::getInstance().addSpriteFrame(
        SpriteFrame::create(TextureCache::getInstance().getTexture("spark"), Rect(2, 2, 4, 4)),
        "spark.png");
    ValueMap framed = goodFile();
    // The texture entry has to go, since a list naming both a texture and a sprite frame is
    // rejected.
    framed.erase("texture");
    framed.erase("emissionRate");
    framed["spriteFrame"] = "spark.png";
    writePlist("fx/framed.plist", framed);
    auto fromFrame = ParticleSystem::create("fx/framed.plist");
    ASSERT_NE(fromFrame->getSpriteFrame(), nullptr);
    EXPECT_EQ(fromFrame->getSpriteFrame()->getRect(), Rect(2, 2, 4, 4));
    // The fallback rate is maxParticles / life: 50 / 1.5 is about 33.3 a second, enough to replace
    // particles as they die.
    EXPECT_FLOAT_EQ(fromFrame->getConfig().emissionRate, 50 / 1.5f);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log->errors.empty()) << log->errors.front();
}

TEST_F(ParticleSystemTest, BadFilesAreReportedAndEmitNothing) {
    struct Case {
        const char* what;
        std::function<void(ValueMap&)> spoil;
        const char* field;  // expected after "<file>: "
    };
    // Each entry spoils one thing in an otherwise valid dictionary, so the error has to name that
    // field.
    const Case cases[] = {
        {"text for a number", [](ValueMap& m) { m["life"] = "long"; },
         "life: expected a number, found the string \"long\""},
        {"no particles", [](ValueMap& m) { m["maxParticles"] = 0; }, "maxParticles: 0 is outside"},
        {"short colour",
         [](ValueMap& m) {
             m["startColor"] = ValueVector{Value(1), Value(1)};
         },
         "startColor: expected an array of 4 numbers"},
        {"colour out of range",
         [](ValueMap& m) {
             m["endColor"] = ValueVector{Value(2), Value(0), Value(0), Value(1)};
         },
         "endColor: colour components must lie in 0..1"},
        {"unknown blend", [](ValueMap& m) { m["blend"] = "glow"; }, "blend: expected"},
        {"no picture", [](ValueMap& m) { m.erase("texture"); }, "texture: missing"},
        {"two pictures", [](ValueMap& m) { m["spriteFrame"] = "x.png"; },
         "texture: give either texture or spriteFrame"},
        {"negative duration", [](ValueMap& m) { m["duration"] = -3; }, "duration: must be -1"},
        {"missing life", [](ValueMap& m) { m.erase("life"); }, "life: missing"},
    };
    // The picture exists for every case, so a missing file cannot be the cause of an error.
    writeImage("fx/fire.png", solidImage(4, 4, Color4B(255, 255, 255, 255)));
    Scene* scene = runScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log->errors.clear();
        ValueMap file = goodFile();
        c.spoil(file);
        // Every case overwrites the same file, so create has to read it afresh each time rather
        // than reuse an earlier result.
        writePlist("fx/bad.plist", file);
        ParticleSystem* system = scene->addChild(ParticleSystem::create("fx/bad.plist"));
        EXPECT_TRUE(log->sawError(path("fx/bad.plist") + ": " + c.field))
            << (log->errors.empty() ? "no error" : log->errors.front());
        EXPECT_FALSE(system->isActive());
        EXPECT_EQ(system->getSpriteFrame(), nullptr);
        advance(0.2f);
        EXPECT_EQ(system->getParticleCount(), 0u);
    }

    log->errors.clear();
    auto missing = ParticleSystem::create("fx/none.plist");
    EXPECT_FALSE(missing->isActive());
    EXPECT_TRUE(log->sawError("fx/none.plist: file not found"));
}
