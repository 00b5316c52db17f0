/*
 * Reads particle settings from a value map, then emits, moves and draws particles as textured
 * quads. loadConfig reads the file, parseConfig checks it field by field and collects the errors,
 * and the constructor turns the result into a sprite frame and a seeded random generator. Entering
 * the scene schedules update, which ages the live particles, removes the dead, emits new ones
 * while active_ is set, and may finally take the node out of the tree. draw only reads the
 * particles, rebuilding the vertex lists from them on each call.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

constexpr const char* kTag = "ParticleSystem";
constexpr int kFormatVersion = 1;
// A particle whose remaining life is below this is dead (frame times are floats).
constexpr float kDead = 1e-6f;

// Shared by all systems: each one constructed takes the next counter value, so the order of
// construction decides which system gets which seed.
std::uint32_t seedBase = 0x4c756d6fu;
std::uint32_t seedCounter = 0;

// The n-th seed after setRandomSeed(base): a well-mixed function of both.
std::uint32_t mixSeed(std::uint32_t base, std::uint32_t n) {
    // The base fills the upper half and n the lower, so different pairs start from different
    // 64-bit values. The shifts and multiplications then spread each bit, so that neighbouring n
    // do not give similar seeds.
    std::uint64_t z = (static_cast<std::uint64_t>(base) << 32 | n) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

// Clamps first, because update lets colours drift slightly past 0..1. 0.5 gives 127.5, which
// rounds to 128.
std::uint8_t toByte(float unit) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

// Multiplies two fractions of 255 with rounding, so a displayed value of 255 leaves the particle's
// own value as it is.
std::uint8_t scale(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

// Reads the fields of one particle dictionary, noting an error per bad field.
class ConfigReader {
  public:
    // Keeps references only, so the map, the source name and the error list must outlive the
    // reader.
    ConfigReader(const ValueMap& map, const std::string& source, std::vector<std::string>& errors)
        : map_(map), source_(source), errors_(errors) {}

    void fail(const std::string& field, const std::string& what) {
        errors_.push_back(source_ + ": " + field + ": " + what);
    }

    const Value* find(const char* key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }

    // A finite number of at least min (when given), or out unchanged when absent.
    void number(const char* key, float& out, float min = -HUGE_VALF, bool required = false) {
        // An absent optional field is not an error: the caller's default stays in out. A rejected
        // value leaves out alone too, so that parsing can go on and report further errors.
        const Value* v = find(key);
        if (!v) {
            if (required)
                fail(key, "missing");
            return;
        }
        if (!v->isNumber() || !std::isfinite(v->asDouble())) {
            fail(key, std::string("expected a number, found ") + describe(*v));
            return;
        }
        const float value = v->asFloat();
        // The bound itself is allowed, so a field that must be above 0 needs a further check, as
        // life has.
        if (value < min) {
            fail(key, formatString("%g is below the least allowed value %g", value, min));
            return;
        }
        out = value;
    }

    void integer(const char* key, int& out, int min, int max, bool required) {
        const Value* v = find(key);
        if (!v) {
            if (required)
                fail(key, "missing");
            return;
        }
        const double d = v->asDouble();
        // A number with a fraction differs from its floor and is refused. So is NaN, which differs
        // from everything.
        if (!v->isNumber() || d != std::floor(d)) {
            fail(key, std::string("expected a whole number, found ") + describe(*v));
            return;
        }
        // Checked while still a double, so that the cast to int below cannot overflow.
        if (d < min || d > max) {
            fail(key, formatString("%g is outside %d..%d", d, min, max));
            return;
        }
        out = static_cast<int>(d);
    }

    // [x, y]
    void vec2(const char* key, Vec2& out) {
        const Value* v = find(key);
        if (!v)
            return;
        // Filled through a temporary, so out changes only when both components are valid.
        float xy[2];
        if (components(key, *v, xy, 2))
            out = Vec2(xy[0], xy[1]);
    }

    // [r, g, b, a], each 0..1
    void color(const char* key, ParticleColor& out) {
        const Value* v = find(key);
        if (!v)
            return;
        float c[4];
        if (!components(key, *v, c, 4))
            return;
        for (float component : c) {
            if (component < 0 || component > 1) {
                fail(key, "colour components must lie in 0..1");
                // Stops at the first bad component, which keeps it to one error per field.
                return;
            }
        }
        out = ParticleColor{c[0], c[1], c[2], c[3]};
    }

    void string(const char* key, std::string& out) {
        const Value* v = find(key);
        if (!v)
            return;
        if (v->getType() != Value::Type::String || v->asString().empty()) {
            fail(key, std::string("expected a non-empty string, found ") + describe(*v));
            return;
        }
        out = v->asString();
    }

  private:
    static std::string describe(const Value& v) {
        if (v.getType() == Value::Type::String)
            return "the string \"" + v.asString() + "\"";
        return Value::typeName(v.getType());
    }

    bool components(const char* key, const Value& v, float* out, std::size_t n) {
        const ValueVector& items = v.asValueVector();
        if (v.getType() != Value::Type::Vector || items.size() != n) {
            fail(key, formatString("expected an array of %zu numbers", n));
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (!items[i].isNumber() || !std::isfinite(items[i].asDouble())) {
                // Names the element at fault, for example gravity[1].
                fail(formatString("%s[%zu]", key, i), "expected a number");
                return false;
            }
            out[i] = items[i].asFloat();
        }
        return true;
    }

    const ValueMap& map_;
    const std::string& source_;
    std::vector<std::string>& errors_;
};

}  // namespace

// ---- configuration --------------------------------------------------------------------

bool ParticleSystem::parseConfig(const ValueMap& map, const std::string& sourceName,
                                 ParticleConfig& out, std::vector<std::string>& errors) {
    // The caller's list may already hold errors; only those added from here on make this parse
    // fail.
    const std::size_t before = errors.size();
    ConfigReader r(map, sourceName, errors);
    // Starts from the defaults of ParticleConfig, which stay for absent fields. Keys that are not
    // looked up below are ignored without an error.
    ParticleConfig c;

    // The version is optional, but one that is given has to match.
    if (const Value* format = r.find("format")) {
        if (!format->isNumber() || format->asDouble() != kFormatVersion) {
            r.fail("format", formatString("expected %d, found %s", kFormatVersion,
                                          format->asString().c_str()));
        }
    }
    r.integer("maxParticles", c.maxParticles, 1, ParticleConfig::kMaxParticlesLimit, true);
    r.number("life", c.life, 0, true);
    // Catches a life of exactly 0, which passes the minimum given above.
    if (c.life <= 0)
        r.fail("life", "must be greater than 0");
    r.number("lifeVariance", c.lifeVariance, 0);
    // Without a rate, the system emits just fast enough to keep maxParticles alive.
    c.emissionRate = static_cast<float>(c.maxParticles) / std::max(c.life, 1e-3f);
    // Replaces the rate computed above, which needs maxParticles and life to be read first: 100
    // particles with a life of 2 give 50 per second.
    r.number("emissionRate", c.emissionRate, 0);
    r.number("duration", c.duration);
    // -1 is a marker, so a plain minimum cannot express the rule: -1 and 0 pass, -0.5 does not.
    // endSize is checked in the same way.
    if (c.duration < 0 && c.duration != ParticleConfig::kForever) {
        r.fail("duration", "must be -1 (forever) or at least 0");
    }
    r.number("startSize", c.startSize, 0);
    r.number("startSizeVariance", c.startSizeVariance, 0);
    r.number("endSize", c.endSize);
    if (c.endSize < 0 && c.endSize != ParticleConfig::kSameAsStart) {
        r.fail("endSize", "must be -1 (the start size) or at least 0");
    }
    r.number("endSizeVariance", c.endSizeVariance, 0);
    r.color("startColor", c.startColor);
    r.color("startColorVariance", c.startColorVariance);
    r.color("endColor", c.endColor);
    r.color("endColorVariance", c.endColorVariance);
    r.number("speed", c.speed);
    r.number("speedVariance", c.speedVariance, 0);
    r.number("angle", c.angle);
    r.number("angleVariance", c.angleVariance, 0);
    r.vec2("gravity", c.gravity);
    r.vec2("positionVariance", c.positionVariance);
    // vec2 takes no minimum, so the sign is checked here.
    if (c.positionVariance.x < 0 || c.positionVariance.y < 0) {
        r.fail("positionVariance", "components must be at least 0");
    }

    r.string("texture", c.textureFile);
    r.string("spriteFrame", c.spriteFrameName);
    // Goes by the key's presence, not by the value read, so a texture of the wrong type is not
    // also reported as missing.
    const bool namesTexture = r.find("texture") != nullptr;
    const bool namesFrame = r.find("spriteFrame") != nullptr;
    if (!namesTexture && !namesFrame) {
        r.fail("texture", "missing (name a picture file, or a sprite frame under spriteFrame)");
    } else if (namesTexture && namesFrame) {
        r.fail("texture", "give either texture or spriteFrame, not both");
    }

    if (const Value* blend = r.find("blend")) {
        const std::string mode = blend->getType() == Value::Type::String ? blend->asString() : "";
        if (mode == "normal") {
            c.blend = ParticleBlend::Normal;
        } else if (mode == "additive") {
            c.blend = ParticleBlend::Additive;
        } else {
            r.fail("blend", "expected \"normal\" or \"additive\"");
        }
    }

    if (errors.size() != before)
        return false;
    // Written only on success, so after a failure the caller's config is as it was.
    out = c;
    return true;
}

bool ParticleSystem::loadConfig(const std::string& file, ParticleConfig& out) {
    ValueMap map;
    std::string error;
    if (!FileUtils::getInstance().readValueMap(file, map, error)) {
        logError(kTag, "cannot read particle file: %s", error.c_str());
        return false;
    }
    const std::string full = FileUtils::getInstance().fullPathForFilename(file);
    std::vector<std::string> errors;
    if (!parseConfig(map, full, out, errors)) {
        // Logs all the errors found, so a file with several mistakes can be corrected in one go.
        for (const std::string& line : errors)
            logError(kTag, "%s", line.c_str());
        return false;
    }
    if (!out.textureFile.empty()) {
        namespace fs = std::filesystem;
        // A picture is named relative to the particle file's folder: ../img/spark.png in a file
        // under data/fx becomes data/img/spark.png. An absolute path replaces the folder
        // altogether.
        out.textureFile =
            (fs::path(full).parent_path() / out.textureFile).lexically_normal().string();
    }
    return true;
}

// ---- the system -----------------------------------------------------------------------

void ParticleSystem::setRandomSeed(std::uint32_t seed) {
    // Affects only systems constructed afterwards; those that exist keep their generators.
    seedBase = seed;
    seedCounter = 0;
}

ParticleSystem::ParticleSystem(const ParticleConfig& config)
    : config_(config), random_(mixSeed(seedBase, seedCounter++)) {
    // A config filled in by hand has not been through parseConfig, so the limit is applied again.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, ParticleConfig::kMaxParticlesLimit);
    // Reserves at most 1024 places up front; a larger system grows when it really needs the room.
    particles_.reserve(static_cast<std::size_t>(std::min(config_.maxParticles, 1024)));
    // A texture file takes precedence over a frame name. If neither yields a picture, frame_ stays
    // empty and draw shows nothing, while the particles are still simulated.
    if (!config_.textureFile.empty()) {
        if (auto texture = TextureCache::getInstance().getTexture(config_.textureFile)) {
            // Measured before the next line moves the texture away.
            const Rect whole(0, 0, static_cast<float>(texture->width()),
                             static_cast<float>(texture->height()));
            frame_ = SpriteFrame::create(std::move(texture), whole);
        }
    } else if (!config_.spriteFrameName.empty()) {
        frame_ = SpriteFrameCache::getInstance().getSpriteFrameByName(config_.spriteFrameName);
    }
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    ParticleConfig config;
    if (!loadConfig(file, config)) {
        // Nothing to show: inactive, without a picture.
        auto broken = std::make_unique<ParticleSystem>(ParticleConfig{});
        // The caller still gets a node it can add to the tree. With autoRemove_ set, the first
        // update with a positive dt takes it out again.
        broken->active_ = false;
        return broken;
    }
    return std::make_unique<ParticleSystem>(config);
}

void ParticleSystem::setSeed(std::uint32_t seed) {
    random_.seed(seed);
}

float ParticleSystem::random11() {
    // 24 random bits to a float in -1..1, the same on every standard library.
    const std::uint32_t bits = static_cast<std::uint32_t>(random_()) >> 8;
    // 24 bits fit a float exactly. 0 gives -1, 8388608 gives 0, and the largest value stays just
    // below 1.
    return static_cast<float>(bits) / static_cast<float>(1u << 23) - 1.0f;
}

// Restarts emission from time 0 but leaves the random generator where it is, so the new run
// differs from the last unless setSeed is called.
void ParticleSystem::resetSystem() {
    particles_.clear();
    emitAccumulator_ = 0;
    elapsed_ = 0;
    active_ = true;
}

void ParticleSystem::stopSystem() {
    // Only emission ends; particles already alive live out their time in update.
    active_ = false;
    emitAccumulator_ = 0;
}

void ParticleSystem::onEnter() {
    // Must come first: it sets running_, without which scheduleUpdate would pause the target
    // again.
    Node::onEnter();
    // Also after a removal with cleanup and a new parent, which unscheduled it.
    scheduleUpdate();
}

void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    // The floor keeps a life cut short by its variance above kDead, and keeps the divisions below
    // away from zero.
    p.timeToLive = std::max(c.life + c.lifeVariance * random11(), kDead * 2);
    p.position = Vec2(c.positionVariance.x * random11(), c.positionVariance.y * random11());
    // Degrees run anticlockwise from the x axis, so 90 shoots upwards. This is the opposite sense
    // to a node's rotation.
    const float radians =
        (c.angle + c.angleVariance * random11()) * std::numbers::pi_v<float> / 180.0f;
    const float speed = c.speed + c.speedVariance * random11();
    p.velocity = Vec2(std::cos(radians), std::sin(radians)) * speed;

    const float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * random11());
    float endSize = startSize;
    // With kSameAsStart the end size is the start size already drawn, variance included, so the
    // particle keeps its size and endSizeVariance plays no part.
    if (c.endSize != ParticleConfig::kSameAsStart) {
        endSize = std::max(0.0f, c.endSize + c.endSizeVariance * random11());
    }
    p.size = startSize;
    // Change per second: from size 10 to 30 over a life of 2 gives 10.
    p.sizeDelta = (endSize - startSize) / p.timeToLive;

    // Draws a random number even for a variance of 0, so editing a colour variance does not shift
    // the random values of later particles.
    auto mix = [&](float value, float variance) {
        return std::clamp(value + variance * random11(), 0.0f, 1.0f);
    };
    const ParticleColor start{
        mix(c.startColor.r, c.startColorVariance.r), mix(c.startColor.g, c.startColorVariance.g),
        mix(c.startColor.b, c.startColorVariance.b), mix(c.startColor.a, c.startColorVariance.a)};
    const ParticleColor end{
        mix(c.endColor.r, c.endColorVariance.r), mix(c.endColor.g, c.endColorVariance.g),
        mix(c.endColor.b, c.endColorVariance.b), mix(c.endColor.a, c.endColorVariance.a)};
    p.color = start;
    p.colorDelta =
        ParticleColor{(end.r - start.r) / p.timeToLive, (end.g - start.g) / p.timeToLive,
                      (end.b - start.b) / p.timeToLive, (end.a - start.a) / p.timeToLive};
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(dt > 0))
        return;
    // Live particles first; those born this frame start at age 0.
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        // Velocity changes before position, so the move below already uses the new velocity.
        p.velocity += config_.gravity * dt;
        p.position += p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.color.r += p.colorDelta.r * dt;
        p.color.g += p.colorDelta.g * dt;
        p.color.b += p.colorDelta.b * dt;
        p.color.a += p.colorDelta.a * dt;
    }
    // Done before emission, so the places of particles that have just died can be filled in the
    // same frame.
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= kDead; });

    if (active_) {
        // Only the part of this frame that lies within the duration emits.
        // Time is summed in double, so the emitting time adds up to the duration.
        double emitting = dt;
        if (config_.duration >= 0) {
            // With a duration of 1, 0.75 already elapsed and a dt of 0.5, only 0.25 counts; at 40
            // per second that makes 10 particles.
            emitting = std::clamp(static_cast<double>(config_.duration) - elapsed_, 0.0,
                                  static_cast<double>(dt));
        }
        elapsed_ += dt;
        // Carries fractions from frame to frame. At 50 per second and a dt of 0.016, each frame
        // adds 0.8: the first emits nothing, the second reaches 1.6, emits one and keeps 0.6.
        emitAccumulator_ += static_cast<double>(config_.emissionRate) * emitting;
        // The small allowance keeps rounding from losing a particle that is due.
        const auto due = static_cast<long long>(std::floor(emitAccumulator_ + 1e-4));
        // The allowance can count a particle slightly early, which would leave a tiny negative
        // remainder.
        emitAccumulator_ = std::max(0.0, emitAccumulator_ - static_cast<double>(due));
        const long long room = static_cast<long long>(config_.maxParticles) -
                               static_cast<long long>(particles_.size());
        // While the system is full, what was due is dropped rather than saved up.
        for (long long i = 0; i < std::min(due, room); ++i)
            emit();
        // Tested after emitting, so the frame that reaches the duration still emits its share.
        if (config_.duration >= 0 && elapsed_ >= config_.duration)
            active_ = false;
    }

    // Waits for the last particle to die, not just for emission to end. removeChild retires the
    // node rather than deleting it, so this object still exists when update returns.
    if (!active_ && particles_.empty() && autoRemove_ && getParent() != nullptr) {
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(RenderQueue& queue, const AffineTransform& transform,
                          const VisitState& displayed) {
    if (particles_.empty() || !frame_ || !frame_->getTexture())
        return;
    const Rect uv = frame_->getUvRect();
    // In the same corner order as the points pushed below. The bottom corners take the larger v,
    // so v runs down the picture while y runs up.
    const Vec2 uvCorners[4] = {Vec2(uv.getMinX(), uv.getMaxY()), Vec2(uv.getMaxX(), uv.getMaxY()),
                               Vec2(uv.getMinX(), uv.getMinY()), Vec2(uv.getMaxX(), uv.getMinY())};
    points_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();
    for (const Particle& p : particles_) {
        if (p.size <= 0)
            continue;
        const float h = p.size * 0.5f;
        // Index of this quad's first vertex. Counting points_ rather than particles keeps the
        // indices right when particles of size 0 are skipped.
        const int base = static_cast<int>(points_.size());
        // bottom-left, bottom-right, top-left, top-right
        points_.push_back(transform.apply(p.position + Vec2(-h, -h)));
        points_.push_back(transform.apply(p.position + Vec2(h, -h)));
        points_.push_back(transform.apply(p.position + Vec2(-h, h)));
        points_.push_back(transform.apply(p.position + Vec2(h, h)));
        // The node's displayed colour tints the particle, and its opacity scales the alpha: a
        // particle alpha of 0.5 becomes 128, and a displayed opacity of 128 brings it to 64.
        const Color4B color(scale(toByte(p.color.r), displayed.color.r),
                            scale(toByte(p.color.g), displayed.color.g),
                            scale(toByte(p.color.b), displayed.color.b),
                            scale(toByte(p.color.a), displayed.opacity));
        // One uv and one colour per corner keep these lists the same length as points_.
        for (const Vec2& corner : uvCorners) {
            uvs_.push_back(corner);
            colors_.push_back(color);
        }
        // Two triangles sharing the diagonal from bottom-right to top-left; the second quad, with
        // base 4, gets 4, 5, 6 and 6, 5, 7.
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    queue.addTriangles(frame_->getTexture().get(), points_, uvs_, colors_, indices_);
}

}  // namespace engine
