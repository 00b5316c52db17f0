#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// A colour with components in 0..1, as particle colours are mixed in.
struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const ParticleColor&) const = default;
};

enum class ParticleBlend { Normal, Additive };

// What a particle system emits; read from a particle file (docs/particle-format.md)
// or filled in by code. "variance" values spread a quantity uniformly over
// value - variance .. value + variance.
struct ParticleConfig {
    static constexpr float kForever = -1.0f;      // duration: emit until stopped
    static constexpr float kSameAsStart = -1.0f;  // endSize: keep the start size
    static constexpr int kMaxParticlesLimit = 10000;

    int maxParticles = 100;            // live at once; emission waits while this many live
    float emissionRate = 10;           // particles per second
    float duration = kForever;         // seconds of emission
    float life = 1, lifeVariance = 0;  // seconds
    float startSize = 8, startSizeVariance = 0;  // points, the side of a particle's square
    float endSize = kSameAsStart, endSizeVariance = 0;
    ParticleColor startColor, startColorVariance{0, 0, 0, 0};
    ParticleColor endColor, endColorVariance{0, 0, 0, 0};
    float speed = 0, speedVariance = 0;   // points per second
    float angle = 90, angleVariance = 0;  // degrees, counter-clockwise from +x: 90 is up
    Vec2 gravity;                         // points per second squared
    Vec2 positionVariance;                // points around the emitter
    // The picture particles show: a picture file (a full path, or a name FileUtils
    // finds) or else the name of a sprite frame of the SpriteFrameCache.
    std::string textureFile;
    std::string spriteFrameName;
    // Additive suits fire and glows. The renderers blend every draw normally for now,
    // so additive particles are drawn like normal ones.
    ParticleBlend blend = ParticleBlend::Normal;
};

// One live particle, in the system's node space.
struct Particle {
    Vec2 position;
    Vec2 velocity;
    float size = 0, sizeDelta = 0;  // per second
    ParticleColor color, colorDelta;
    float timeToLive = 0;
};

// A node that emits textured square particles from its origin and moves them with
// gravity, fading their size and colour from start to end values over their life.
// Particles live in the system's own space, so they move with the node.
//
// The system starts active and runs while it is in the running scene (it updates
// through scheduleUpdate). A system with a finite duration stops emitting when the
// duration is over; stopSystem() stops any system early. With auto-remove on, a
// system that has stopped and whose last particle has died removes itself from its
// parent with cleanup (it is released at the end of the frame).
//
// Randomness comes from a generator per system, seeded from a process-wide sequence
// that setRandomSeed() restarts, so a headless run is repeatable; setSeed() gives one
// system a seed of its own. All particles are drawn in one batch with one texture.
//
// A particle file that is missing or malformed is reported (an error naming the file
// and each bad field); the system is then inactive and draws nothing.
class ParticleSystem : public Node {
  public:
    explicit ParticleSystem(const ParticleConfig& config);

    static std::unique_ptr<ParticleSystem> create(const std::string& file);
    static std::unique_ptr<ParticleSystem> create(const ParticleConfig& config) {
        return std::make_unique<ParticleSystem>(config);
    }

    // Reads a particle file. Picture names in it are taken relative to the file's
    // folder (textureFile comes back as a full path). False after logging the
    // problems.
    static bool loadConfig(const std::string& file, ParticleConfig& out);
    // The same for a dictionary already read; sourceName heads every error line.
    static bool parseConfig(const ValueMap& map, const std::string& sourceName, ParticleConfig& out,
                            std::vector<std::string>& errors);

    // Restarts the sequence of seeds given to systems made from now on.
    static void setRandomSeed(std::uint32_t seed);
    // Reseeds this system's generator.
    void setSeed(std::uint32_t seed);

    // Starts emitting from the beginning (the duration counts anew); live particles
    // are dropped.
    void resetSystem();
    // Stops emitting; live particles run out their lives.
    void stopSystem();
    // Emitting (a stopped system may still have live particles).
    bool isActive() const { return active_; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    std::size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    const ParticleConfig& getConfig() const { return config_; }
    // The picture particles show (nullptr when there is none).
    const std::shared_ptr<SpriteFrame>& getSpriteFrame() const { return frame_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(RenderQueue& queue, const AffineTransform& transform,
              const VisitState& displayed) override;

  private:
    float random11();  // uniform in -1..1
    void emit();

    ParticleConfig config_;
    std::shared_ptr<SpriteFrame> frame_;
    std::vector<Particle> particles_;
    std::mt19937 random_;
    double emitAccumulator_ = 0;
    double elapsed_ = 0;  // seconds since the system started
    bool active_ = true;
    bool autoRemove_ = false;

    // Per-frame scratch for drawing.
    std::vector<Vec2> points_, uvs_;
    std::vector<Color4B> colors_;
    std::vector<int> indices_;
};

}  // namespace engine
