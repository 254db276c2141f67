/*
 * Turns a property-list file into emitter settings in two stages: the top-level dictionary becomes
 * a map from key to text, then a KeyReader converts entries into fields, with a default for each
 * absent key. loadFromFile finds and reads the file, then passes its folder to parse, which can
 * also be called with XML already in memory. Broken XML, a malformed number or a non-positive
 * count or life yields null. An excessive count, an unknown blend factor or a missing texture is
 * only logged.
 */
#include "anim/ParticleEmitterConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace reef {
namespace {

constexpr uint32_t kGlOne = 1, kGlSrcAlpha = 0x0302, kGlOneMinusSrcAlpha = 0x0303;
// Far above any effect of the game (a few hundred); a file asking for more
// gets this many rather than memory for millions.
constexpr int kMaxParticles = 10000;

// GL_ZERO, GL_ONE and GL_SRC_COLOR ... GL_SRC_ALPHA_SATURATE.
bool isBlendFactor(float value) {
  // The whole-number test matters because callers cast the value afterwards: 770.5 lies in the
  // range but would be cut to 770, a different factor from the one written.
  return value == std::trunc(value) && (value == 0 || value == 1 || (value >= 0x0300 && value <= 0x0308));
}

// Keeps the trailing slash so that a file name can be appended directly: "fx/fire.plist" gives
// "fx/", and a bare "fire.plist" gives an empty string.
std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The top-level <dict> of a property list as key -> value text.
// <true/> and <false/> read as 1 and 0.
bool readDictionary(const pugi::xml_document& document, std::map<std::string, std::string>& values,
                    std::string& problem) {
  const pugi::xml_node dict = document.child("plist").child("dict");
  if (!dict) {
    problem = "no <plist><dict>";
    return false;
  }
  for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element) continue;
    // Keys and values alternate as siblings, and each pass of the loop consumes one pair, so the
    // element met here has to be a key.
    if (std::string(node.name()) != "key") {
      problem = "element <" + std::string(node.name()) + "> without a <key>";
      return false;
    }
    pugi::xml_node value = node.next_sibling();
    while (value && value.type() != pugi::node_element) value = value.next_sibling();
    if (!value) {
      problem = "key \"" + std::string(node.text().get()) + "\" has no value";
      return false;
    }
    const std::string kind = value.name();
    // Booleans carry their value in the element name and have no text. Other kinds are stored as
    // raw text without a check, so a malformed number matters only if parse asks for its key. A
    // repeated key keeps its last value.
    if (kind == "true" || kind == "false")
      values[node.text().get()] = kind == "true" ? "1.0" : "0.0";
    else
      values[node.text().get()] = value.text().get();
    // Moves on to the value so that the loop's own step reaches the next key; otherwise the value
    // would be reported as an element without a key.
    node = value;
  }
  return true;
}

// Reads typed values and remembers the first bad number instead of stopping there, so parse can
// fill all fields in a row and check once at the end. It holds a reference to the map, which must
// outlive it.
class KeyReader {
 public:
  explicit KeyReader(const std::map<std::string, std::string>& values) : values_(values) {}

  float number(const char* key, float fallback) {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    char* end = nullptr;
    const float value = std::strtof(found->second.c_str(), &end);
    // strtof leaves end at the start when it finds no number and short of the terminator when text
    // follows one, so both an empty value and "12px" are refused. The finite check refuses "inf",
    // "nan" and numbers too large for a float.
    if (end == found->second.c_str() || *end != '\0' || !std::isfinite(value)) {
      if (problem.empty()) problem = "the value of " + std::string(key) + " is not a finite number";
      return fallback;
    }
    return value;
  }

  // Each channel falls back separately, so a file may give only some of the four.
  Color4F color(const char* prefix, Color4F fallback) {
    const std::string p = prefix;
    return {number((p + "Red").c_str(), fallback.r), number((p + "Green").c_str(), fallback.g),
            number((p + "Blue").c_str(), fallback.b), number((p + "Alpha").c_str(), fallback.a)};
  }
  std::string text(const char* key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second;
  }

  std::string problem;

 private:
  const std::map<std::string, std::string>& values_;
};

}  // namespace

std::shared_ptr<const ParticleEmitterConfig> ParticleEmitterConfig::loadFromFile(const std::string& file) {
  const std::string path = FileUtils::instance().fullPathForFilename(file);
  // An empty path means that the file was not found, which is reported in the same way as a failed
  // read.
  const auto xml = path.empty() ? std::nullopt : FileUtils::instance().readText(path);
  if (!xml) {
    REEF_LOG_FILE_ERROR(file, "particles: cannot read %s", file.c_str());
    return nullptr;
  }
  // The folder comes from the resolved path, so textures are looked for where the file was really
  // found, while errors name the file as the caller did.
  return parse(*xml, folderOf(path), file);
}

std::shared_ptr<const ParticleEmitterConfig> ParticleEmitterConfig::parse(const std::string& xml,
                                                                          const std::string& folder,
                                                                          const std::string& sourceName) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    REEF_LOG_FILE_ERROR(sourceName, "particles %s: bad XML at offset %td: %s", sourceName.c_str(),
                        parsed.offset, parsed.description());
    return nullptr;
  }
  std::map<std::string, std::string> values;
  std::string problem;
  if (!readDictionary(document, values, problem)) {
    REEF_LOG_FILE_ERROR(sourceName, "particles %s: %s", sourceName.c_str(), problem.c_str());
    return nullptr;
  }

  KeyReader keys(values);
  auto config = std::make_shared<ParticleEmitterConfig>();
  ParticleEmitterConfig& c = *config;
  // Any number other than 1 selects gravity mode; unknown position types likewise become Free.
  c.mode = keys.number("emitterType", 0) == 1 ? Mode::Radius : Mode::Gravity;
  const float positionType = keys.number("positionType", 0);
  c.positionType = positionType == 1   ? PositionType::Relative
                   : positionType == 2 ? PositionType::Grouped
                                       : PositionType::Free;
  // Stays a float until it has been capped below, because casting a huge value straight to int
  // would be undefined.
  const float maxParticles = keys.number("maxParticles", 0);
  c.duration = keys.number("duration", -1);
  c.life = keys.number("particleLifespan", 0);
  c.lifeVariance = keys.number("particleLifespanVariance", 0);
  c.angle = keys.number("angle", 0);
  c.angleVariance = keys.number("angleVariance", 0);
  c.sourcePositionVariance = {keys.number("sourcePositionVariancex", 0),
                              keys.number("sourcePositionVariancey", 0)};
  c.startColor = keys.color("startColor", {1, 1, 1, 1});
  c.startColorVariance = keys.color("startColorVariance", {0, 0, 0, 0});
  // The start colour must be read first: it is the fallback here, so a file without a finish
  // colour keeps its colour for the whole life. The end spin below works the same way.
  c.endColor = keys.color("finishColor", c.startColor);
  c.endColorVariance = keys.color("finishColorVariance", {0, 0, 0, 0});
  c.startSize = keys.number("startParticleSize", 0);
  c.startSizeVariance = keys.number("startParticleSizeVariance", 0);
  c.endSize = keys.number("finishParticleSize", -1);
  c.endSizeVariance = keys.number("finishParticleSizeVariance", 0);
  c.startSpin = keys.number("rotationStart", 0);
  c.startSpinVariance = keys.number("rotationStartVariance", 0);
  c.endSpin = keys.number("rotationEnd", c.startSpin);
  c.endSpinVariance = keys.number("rotationEndVariance", 0);
  c.gravity = {keys.number("gravityx", 0), keys.number("gravityy", 0)};
  c.speed = keys.number("speed", 0);
  c.speedVariance = keys.number("speedVariance", 0);
  c.radialAcceleration = keys.number("radialAcceleration", 0);
  c.radialAccelerationVariance = keys.number("radialAccelVariance", 0);
  c.tangentialAcceleration = keys.number("tangentialAcceleration", 0);
  c.tangentialAccelerationVariance = keys.number("tangentialAccelVariance", 0);
  // Particles in radius mode travel from the maximum radius to the minimum one, hence the start
  // radius is read from the "max" keys.
  c.startRadius = keys.number("maxRadius", 0);
  c.startRadiusVariance = keys.number("maxRadiusVariance", 0);
  c.endRadius = keys.number("minRadius", 0);
  c.endRadiusVariance = keys.number("minRadiusVariance", 0);
  c.rotatePerSecond = keys.number("rotatePerSecond", 0);
  c.rotatePerSecondVariance = keys.number("rotatePerSecondVariance", 0);
  const float blendSource = keys.number("blendFuncSource", kGlOne);
  const float blendDestination = keys.number("blendFuncDestination", kGlOneMinusSrcAlpha);

  // Checked before any value is used, since a bad number has already been replaced by its fallback
  // and would otherwise pass unnoticed.
  if (!keys.problem.empty()) {
    REEF_LOG_FILE_ERROR(sourceName, "particles %s: %s", sourceName.c_str(), keys.problem.c_str());
    return nullptr;
  }
  // The emission rate is the count divided by the life, so neither may be zero or negative.
  if (maxParticles <= 0 || c.life <= 0) {
    REEF_LOG_FILE_ERROR(sourceName, "particles %s: maxParticles and particleLifespan must be positive",
                        sourceName.c_str());
    return nullptr;
  }
  // The rest is only logged: the effect still plays, within sane bounds.
  c.maxParticles = static_cast<int>(std::min<float>(maxParticles, kMaxParticles));
  if (maxParticles > kMaxParticles) {
    REEF_LOG_ERROR("particles %s: maxParticles %g is more than %d; %d used", sourceName.c_str(), maxParticles,
                   kMaxParticles, kMaxParticles);
  }
  // The test comes before the cast, as a negative or huge float cannot be converted to uint32_t.
  // Each factor falls back independently of the other.
  c.blendSource = isBlendFactor(blendSource) ? static_cast<uint32_t>(blendSource) : kGlOne;
  c.blendDestination =
      isBlendFactor(blendDestination) ? static_cast<uint32_t>(blendDestination) : kGlOneMinusSrcAlpha;
  if (!isBlendFactor(blendSource) || !isBlendFactor(blendDestination)) {
    REEF_LOG_ERROR(
        "particles %s: blendFuncSource %g / blendFuncDestination %g: not GL blend factors; the "
        "default used for the unknown one",
        sourceName.c_str(), blendSource, blendDestination);
  }
  // Colours are premultiplied, so a straight-alpha source factor would apply alpha twice.
  if (c.blendSource == kGlSrcAlpha) c.blendSource = kGlOne;

  const std::string texture = keys.text("textureFileName");
  if (!texture.empty()) {
    // A relative name is tried beside the particle file first, then by itself: with folder "fx/",
    // "spark.png" is looked up as "fx/spark.png" and then as "spark.png".
    const std::string besideFile = FileUtils::isAbsolutePath(texture) ? texture : folder + texture;
    c.texturePath = FileUtils::instance().fullPathForFilename(besideFile);
    if (c.texturePath.empty()) c.texturePath = FileUtils::instance().fullPathForFilename(texture);
  }
  if (c.texturePath.empty()) {
    REEF_LOG_ERROR("particles %s: texture \"%s\" not found; the particles run but are not drawn",
                   sourceName.c_str(), texture.c_str());
  }
  return config;
}

}  // namespace reef
