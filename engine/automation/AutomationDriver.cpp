/*
 * Runs text scripts that drive the game through touches, keys and frames, and writes its state out
 * as JSON. Each script line goes to runCommand, which checks the arguments and calls the matching
 * method; input then goes to the Director's event dispatcher, while frames, screenshots and the
 * like go to the target. Game time moves here only through frames, so a press, move or release on
 * its own is followed by no frame until the script asks for one. Dump sections and the video
 * handler are shared by the whole process, not held per driver.
 */
#include "automation/AutomationDriver.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/SettingsStore.h"
#include "input/EventDispatcher.h"
#include "input/EventListener.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/FrameStats.h"
#include "scene/Node.h"
#include "scene/NodeDescription.h"
#include "scene/Scene.h"

namespace reef {
namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// A local static is built on first use, so a section can be registered even during the start-up of
// other static objects.
std::map<std::string, std::function<std::string()>>& dumpSections() {
  static std::map<std::string, std::function<std::string()>> sections;
  return sections;
}

std::function<void(const std::string&, const std::string&)>& videoHandler() {
  static std::function<void(const std::string&, const std::string&)> handler;
  return handler;
}

// Lets a node describe itself straight into the JSON being written. Each call emits a key and its
// value, so an object must be open in the writer, and the writer must outlive this adapter.
class JsonDescription : public NodeDescription {
 public:
  explicit JsonDescription(Writer& writer) : writer_(writer) {}
  void addText(const char* key, const std::string& value) override {
    writer_.Key(key);
    // The explicit length keeps text that contains a zero byte whole.
    writer_.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
  }
  void addNumber(const char* key, double value) override {
    writer_.Key(key);
    writeNumber(value);
  }
  void addBool(const char* key, bool value) override {
    writer_.Key(key);
    writer_.Bool(value);
  }
  void writeNumber(double value) {
    // JSON has no form for infinity or NaN, so these become null.
    if (!std::isfinite(value)) {
      writer_.Null();
    } else if (value == std::floor(value) && std::fabs(value) < 1e15) {
      writer_.Int64(static_cast<int64_t>(value));
    } else {
      writer_.Double(std::round(value * 1000) / 1000);
    }
  }

 private:
  Writer& writer_;
};

// Writes the node and then its children, depth first, including invisible ones. The rect is in
// window pixels, the unit the tap and press commands take, whereas x and y are the node's own
// position values.
void writeNode(Writer& writer, Node* node) {
  JsonDescription fields(writer);
  writer.StartObject();
  fields.addText("type", node->typeName());
  fields.addText("name", node->getName());
  fields.addNumber("tag", node->getTag());
  fields.addBool("visible", node->isVisible());
  fields.addNumber("opacity", node->getOpacity());
  fields.addNumber("z", node->getLocalZOrder());
  fields.addNumber("x", node->getPositionX());
  fields.addNumber("y", node->getPositionY());
  fields.addNumber("scaleX", node->getScaleX());
  fields.addNumber("scaleY", node->getScaleY());
  const Rect rect = AutomationDriver::windowRectOf(node);
  writer.Key("rect");
  writer.StartObject();
  fields.addNumber("x", rect.origin.x);
  fields.addNumber("y", rect.origin.y);
  fields.addNumber("w", rect.size.width);
  fields.addNumber("h", rect.size.height);
  writer.EndObject();
  // Runs while the node's object is still open, so what the node adds lands beside the common
  // fields.
  node->describe(fields);
  writer.Key("children");
  writer.StartArray();
  for (Node* child : node->getChildren()) writeNode(writer, child);
  writer.EndArray();
  writer.EndObject();
}

// Takes the JSON from the registered producer, or the fallback when there is none. The text is
// parsed and replayed through the writer instead of pasted in, so a broken section cannot spoil
// the rest of the dump and the indentation stays uniform. The fallback must be valid JSON, as its
// own parse is not checked.
void writeSection(Writer& writer, const char* name, const std::string& fallback) {
  writer.Key(name);
  auto& sections = dumpSections();
  auto it = sections.find(name);
  std::string json = it != sections.end() && it->second ? it->second() : fallback;
  rapidjson::Document parsed;
  if (parsed.Parse(json.c_str()).HasParseError()) {
    REEF_LOG_ERROR("automation: the dump section %s is not valid JSON", name);
    parsed.Parse(fallback.c_str());
  }
  parsed.Accept(writer);
}

// Counts the node itself and all its descendants, visible or not.
int countNodes(Node* node) {
  int count = 1;
  for (Node* child : node->getChildren()) count += countNodes(child);
  return count;
}

// Both parameters must write to the same output: the writer opens the object and the adapter fills
// it. Without a scene the node count is 0.
void writeStats(Writer& writer, JsonDescription& fields, Scene* scene) {
  FrameStats& stats = FrameStats::instance();
  const FrameFigures& frame = stats.lastFrame();
  writer.Key("stats");
  writer.StartObject();
  fields.addNumber("frames", static_cast<double>(stats.framesRecorded()));
  fields.addNumber("drawCalls", frame.drawCalls);
  fields.addNumber("quads", frame.quads);
  fields.addNumber("cpuMs", frame.cpuMs());
  fields.addNumber("updateMs", frame.updateMs);
  fields.addNumber("visitMs", frame.visitMs);
  fields.addNumber("renderMs", frame.renderMs);
  fields.addNumber("threadCpuMs", frame.threadCpuMs);
  fields.addNumber("nodes", scene ? countNodes(scene) : 0);
  fields.addNumber("textureBytes", static_cast<double>(Texture2D::liveBytes()));
  fields.addNumber("cachedTextures", static_cast<double>(TextureCache::instance().size()));
  fields.addNumber("cachedTextureBytes", static_cast<double>(TextureCache::instance().heldBytes()));
  fields.addNumber("slowestCpuMs", stats.takeSlowestCpuMs());
  writer.EndObject();
}

// Walks the tree back to front and lets each later match replace the earlier one, so the last
// match is the one in front. Children with negative z come before the node itself, the rest after
// it: for z values -1, 0 and 2 the order is -1, the node, 0, 2. This relies on the children being
// sorted by z.
void collectFrontMost(Node* node, const std::string& name, Node*& best) {
  // A hidden node hides its whole subtree, so nothing below it can match.
  if (!node->isVisible()) return;
  const auto& children = node->getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    collectFrontMost(children[i], name, best);
  if (node->getName() == name) best = node;
  for (; i < children.size(); ++i) collectFrontMost(children[i], name, best);
}

// Splits on white space only, with no quoting, so a node name or path in a script cannot contain a
// space.
std::vector<std::string> splitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Accepts only text that is a finite number from start to end: "12" passes, "12px" and "nan" do
// not. The value is written even when the result is false.
bool parseFloat(const std::string& text, float& value) {
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  return end && *end == '\0' && !text.empty() && std::isfinite(value);
}

}  // namespace

AutomationDriver::AutomationDriver(AutomationTarget& target) : target_(target) {}

// Registering a name again replaces its producer; dumpJson asks only for the section names it
// knows.
void AutomationDriver::setDumpSection(const std::string& name, std::function<std::string()> producer) {
  dumpSections()[name] = std::move(producer);
}

void AutomationDriver::setVideoHandler(std::function<void(const std::string&, const std::string&)> handler) {
  videoHandler() = std::move(handler);
}

// Returns 2 when the file cannot be opened, otherwise the result of runScript.
int AutomationDriver::runScriptFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cannot read the script %s\n", path.c_str());
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  return runScript(text.str(), path);
}

// Stops at the first failing line and returns 2; reaching the end or a quit command returns 0.
// Blank and comment lines count too, so the number printed matches the script.
int AutomationDriver::runScript(const std::string& text, const std::string& sourceName) {
  std::istringstream in(text);
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    std::string error;
    if (!runCommand(line, &error)) {
      std::fprintf(stderr, "%s:%d: %s: %s\n", sourceName.c_str(), lineNumber, line.c_str(), error.c_str());
      return 2;
    }
    if (quit_) break;
  }
  return 0;
}

// Runs one line and returns false, with a message if error is not null, when it cannot be done. A
// known command with wrong arguments matches no branch and ends in the same last message as an
// unknown one.
bool AutomationDriver::runCommand(const std::string& rawLine, std::string* error) {
  // Everything from the first # on is a comment, even in the middle of a line; a line left with no
  // words succeeds.
  std::string line = rawLine.substr(0, rawLine.find('#'));
  const std::vector<std::string> words = splitWords(line);
  if (words.empty()) return true;
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  const std::string& command = words[0];
  std::vector<float> numbers;
  bool allNumbers = words.size() > 1;
  for (size_t i = 1; i < words.size(); ++i) {
    float value = 0;
    if (!parseFloat(words[i], value)) allNumbers = false;
    // Pushed even when parsing fails, so the list always has one entry per argument; needNumbers
    // looks at both the flag and the count before a value is used.
    numbers.push_back(value);
  }
  auto needNumbers = [&](size_t count) { return allNumbers && numbers.size() == count; };

  if (command == "wait" && needNumbers(1) && numbers[0] >= 0) {
    wait(numbers[0]);
  } else if (command == "frames" && needNumbers(1) && numbers[0] >= 0) {
    frames(static_cast<int>(numbers[0]));
  } else if (command == "tap" && needNumbers(2)) {
    tapAt({numbers[0], numbers[1]});
  } else if (command == "tap" && words.size() == 2) {
    if (!tap(words[1])) return fail("no visible node named " + words[1]);
  } else if ((command == "press" || command == "move" || command == "release") &&
             (needNumbers(2) ||
              (needNumbers(3) && numbers[2] >= 0 && numbers[2] == std::floor(numbers[2])))) {
    const Vec2 point{numbers[0], numbers[1]};
    const int touchId = numbers.size() == 3 ? static_cast<int>(numbers[2]) : 0;
    if (command == "press") press(point, touchId);
    if (command == "move") move(point, touchId);
    if (command == "release") release(point, touchId);
  } else if (command == "drag" && needNumbers(5) && numbers[4] >= 0) {
    drag({numbers[0], numbers[1]}, {numbers[2], numbers[3]}, numbers[4]);
  } else if (command == "key" && words.size() == 2 && words[1] == "back") {
    keyBack();
  } else if (command == "video" && words.size() == 3) {
    if (!video(words[1], words[2])) return fail("no host takes video results");
  } else if (command == "dump" && words.size() == 2) {
    if (!dump(words[1])) return fail("cannot write " + words[1]);
  } else if (command == "screenshot" && words.size() == 2) {
    if (!screenshot(words[1])) return fail("cannot save the screenshot " + words[1]);
  } else if (command == "drawing" && words.size() == 2 &&
             (words[1] == "every-frame" || words[1] == "on-read")) {
    setFrameDrawing(words[1] == "on-read" ? FrameDrawing::OnRead : FrameDrawing::EveryFrame);
  } else if (command == "background" && words.size() == 1) {
    if (!background()) return fail("this run has no background");
  } else if (command == "foreground" && words.size() == 1) {
    if (!foreground()) return fail("this run has no background");
  } else if (command == "lose-context" && words.size() == 1) {
    if (!loseContext()) return fail("the GL context cannot be made again");
  } else if (command == "quit" && words.size() == 1) {
    quit_ = true;
  } else {
    return fail("unknown command or bad arguments");
  }
  return true;
}

void AutomationDriver::setFrameDrawing(FrameDrawing drawing) {
  drawing_ = drawing;
  target_.setFrameDrawing(drawing);
}

// With a frame of 0.02 s, 0.05 s is 2.5 frames and rounds up to 3. Subtracting 0.001 keeps 0.06 s
// at 3 even if the division gives slightly more than 3, and a wait of 0 runs no frame.
void AutomationDriver::wait(float seconds) {
  // Whole frames; a wait that is a frame count within rounding error is that count.
  frames(static_cast<int>(std::lround(std::ceil(seconds / kFrameTime - 1e-3))));
}

void AutomationDriver::frames(int count) {
  for (int i = 0; i < count; ++i) target_.advanceFrame(kFrameTime);
}

// Returns null when no scene runs or no visible node has the name.
Node* AutomationDriver::findFrontMostVisible(const std::string& name) {
  Node* best = nullptr;
  if (Scene* scene = Director::instance().getRunningScene()) collectFrontMost(scene, name, best);
  return best;
}

// Converts two opposite corners and takes the difference, so the size follows the scale of the
// mapping and any offset cancels out.
Rect AutomationDriver::windowRectOf(const Node* node) {
  const Rect world = node->getWorldBoundingBox();
  const Vec2 a = Director::instance().designToWindow(world.origin);
  const Vec2 b = Director::instance().designToWindow({world.maxX(), world.maxY()});
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// Sends the touch to the centre of the node's rect, not to the node itself, so the event
// dispatcher decides who receives it.
bool AutomationDriver::tap(const std::string& name) {
  Node* node = findFrontMostVisible(name);
  if (!node) return false;
  tapAt(windowRectOf(node).center());
  return true;
}

// The frame in between lets the game see the touch held down; the one after lets it react before
// the next command.
void AutomationDriver::tapAt(Vec2 windowPixel) {
  press(windowPixel);
  frames(1);
  release(windowPixel);
  frames(1);
}

// Points arrive in window pixels and are converted to design coordinates before they are
// dispatched; move and release do the same. No frame runs here.
void AutomationDriver::press(Vec2 windowPixel, int touchId) {
  Director::instance().getEventDispatcher().dispatchTouch(TouchPhase::Began, touchId,
                                                          Director::instance().windowToDesign(windowPixel));
}

void AutomationDriver::move(Vec2 windowPixel, int touchId) {
  Director::instance().getEventDispatcher().dispatchTouch(TouchPhase::Moved, touchId,
                                                          Director::instance().windowToDesign(windowPixel));
}

void AutomationDriver::release(Vec2 windowPixel, int touchId) {
  Director::instance().getEventDispatcher().dispatchTouch(TouchPhase::Ended, touchId,
                                                          Director::instance().windowToDesign(windowPixel));
}

// Moves once per frame in equal steps. With a frame of 0.02 s, 0.1 s gives 5 moves, at 0.2, 0.4,
// 0.6, 0.8 and 1.0 of the way, plus one frame after the press and one after the release.
void AutomationDriver::drag(Vec2 from, Vec2 to, float seconds) {
  // At least one step, so a drag of 0 seconds still moves to the end point and the division below
  // has no zero divisor.
  const int steps = std::max(1, static_cast<int>(std::lround(seconds / kFrameTime)));
  press(from);
  frames(1);
  for (int i = 1; i <= steps; ++i) {
    move(Vec2::lerp(from, to, static_cast<float>(i) / steps));
    frames(1);
  }
  release(to);
  frames(1);
}

// Down and up are sent together, before the single frame that follows.
void AutomationDriver::keyBack() {
  EventDispatcher& dispatcher = Director::instance().getEventDispatcher();
  dispatcher.dispatchKey(KeyCode::Back, true);
  dispatcher.dispatchKey(KeyCode::Back, false);
  frames(1);
}

// Hands both words unchanged to the handler, and returns false when none is set.
bool AutomationDriver::video(const std::string& result, const std::string& kind) {
  if (!videoHandler()) return false;
  videoHandler()(result, kind);
  return true;
}

// Builds the whole dump in a fixed key order without advancing a frame. Sections with a producer
// come from the registry; the rest is read directly from the running game.
std::string AutomationDriver::dumpJson() const {
  rapidjson::StringBuffer buffer;
  Writer writer(buffer);
  writer.SetIndent(' ', 1);
  JsonDescription fields(writer);
  Director& director = Director::instance();
  writer.StartObject();
  writeSection(writer, "scene", "0");
  writer.Key("design");
  writer.StartObject();
  fields.addNumber("w", director.getWinSize().width);
  fields.addNumber("h", director.getWinSize().height);
  writer.EndObject();
  writeSection(writer, "scale", "{\"x\":1,\"y\":1}");
  writer.Key("tree");
  if (Scene* scene = director.getRunningScene()) {
    writeNode(writer, scene);
  } else {
    // The key is always written, so a reader finds null, not a gap, when no scene runs.
    writer.Null();
  }
  writeSection(writer, "settings", SettingsStore::instance().toJson());
  writeSection(writer, "sounds", "[]");
  writeSection(writer, "host", "[]");
  writeSection(writer, "app", "{}");
  writeStats(writer, fields, director.getRunningScene());
  writer.Key("log");
  writer.StartArray();
  for (const std::string& line : errorLines()) writer.String(line.c_str());
  writer.EndArray();
  writer.EndObject();
  return buffer.GetString();
}

// Creates the parent directories when the path names any. A file that could not be opened leaves
// the stream in a failed state, so the final check covers that case too.
bool AutomationDriver::dump(const std::string& path) const {
  const auto slash = path.rfind('/');
  if (slash != std::string::npos) FileUtils::createDirectories(path.substr(0, slash));
  std::ofstream out(path);
  out << dumpJson() << '\n';
  return static_cast<bool>(out);
}

// Prepares the directories as dump does, then leaves capturing and saving to the target and passes
// on its result.
bool AutomationDriver::screenshot(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash != std::string::npos) FileUtils::createDirectories(path.substr(0, slash));
  return target_.saveScreenshot(path);
}

}  // namespace reef
