/*
 * Turns parsed JSON node objects into a scene tree by recursion. For each object, read makes a
 * node from its type string, applies the common properties, then those of its kind, then calls
 * itself for the children. The property getters report malformed values themselves and return
 * nothing, so a setter is called only with a usable value and the node otherwise keeps what it
 * had. A nested layout goes back through LayoutLoader, whose counters limit the nesting, and an
 * unknown type is looked up in LayoutLoader's factory registry.
 */
#include "ui/LayoutNodeReader.h"

#include <initializer_list>
#include <utility>

#include "base/Log.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"
#include "ui/LoadingBar.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"

namespace reef::ui {
namespace {

// A text property that names one of a few choices.
template <typename T>
std::optional<T> choice(const LayoutProperties& properties, const char* key,
                        std::initializer_list<std::pair<const char*, T>> choices) {
  // An absent key is silent here and a value that is not text has been logged by the getter, so
  // the error further down is left for text outside the list.
  std::optional<std::string> text = properties.text(key);
  if (!text) return std::nullopt;
  std::string expected;
  for (const auto& [name, value] : choices) {
    // The match is exact, including case: "Left" does not select "left".
    if (*text == name) return value;
    // The list is still empty only before the first name, so the separator falls between names:
    // left, center, right.
    expected += expected.empty() ? "" : ", ";
    expected += name;
  }
  properties.error("bad \"%s\" \"%s\" (expected one of %s); ignored", key, text->c_str(), expected.c_str());
  return std::nullopt;
}

// Serves plain panels and scroll views alike; applyKind calls it for both.
void applyPanel(Layout* panel, const LayoutProperties& properties) {
  if (std::optional<bool> clipping = properties.flag("clipping")) panel->setClippingEnabled(*clipping);
  std::optional<LayoutProperties> background = properties.object("background");
  // Nothing after this return runs for a panel without a background, so a new property of the
  // panel itself belongs above it.
  if (!background) return;
  // The fill type is switched to solid only together with a valid color; an "opacity" alone sets
  // the opacity and leaves the type as it was.
  if (std::optional<Color3B> color = background->color("color")) {
    panel->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    panel->setBackGroundColor(*color);
  }
  if (std::optional<uint8_t> opacity = background->opacity("opacity")) {
    panel->setBackGroundColorOpacity(*opacity);
  }
  if (std::optional<bool> scale9 = background->flag("scale9"))
    panel->setBackGroundImageScale9Enabled(*scale9);
  if (std::optional<Rect> insets = background->rect("capInsets")) panel->setBackGroundImageCapInsets(*insets);
  if (std::optional<LayoutPicture> image = background->picture("image")) {
    panel->setBackGroundImage(image->name, image->type);
  }
}

void applyScrollView(ScrollView* view, const LayoutProperties& properties) {
  using Direction = ScrollView::Direction;
  // The enum type is spelled out because a template parameter cannot be deduced from nested
  // braces.
  if (auto direction = choice<Direction>(properties, "direction",
                                         {{"vertical", Direction::Vertical},
                                          {"horizontal", Direction::Horizontal},
                                          {"both", Direction::Both},
                                          {"none", Direction::None}})) {
    view->setDirection(*direction);
  }
  if (std::optional<bool> bounce = properties.flag("bounce")) view->setBounceEnabled(*bounce);
  if (std::optional<bool> inertia = properties.flag("inertia")) view->setInertiaScrollEnabled(*inertia);
  if (std::optional<bool> bar = properties.flag("scrollBar")) view->setScrollBarEnabled(*bar);
  // The inner container is kept at least as large as the view, so this relies on applyCommon
  // having already set the view's own "size".
  if (std::optional<Size> inner = properties.size("innerSize")) view->setInnerContainerSize(*inner);
}

void applyImageView(ImageView* image, const LayoutProperties& properties) {
  if (std::optional<bool> scale9 = properties.flag("scale9")) image->setScale9Enabled(*scale9);
  if (std::optional<Rect> insets = properties.rect("capInsets")) image->setCapInsets(*insets);
  if (std::optional<LayoutPicture> picture = properties.picture("image")) {
    image->loadTexture(picture->name, picture->type);
  }
}

void applyButton(Button* button, const LayoutProperties& properties) {
  if (std::optional<bool> scale9 = properties.flag("scale9")) button->setScale9Enabled(*scale9);
  if (std::optional<Rect> insets = properties.rect("capInsets")) button->setCapInsets(*insets);
  if (std::optional<LayoutPicture> normal = properties.picture("normal")) {
    button->loadTextureNormal(normal->name, normal->type);
  }
  if (std::optional<LayoutPicture> pressed = properties.picture("pressed")) {
    button->loadTexturePressed(pressed->name, pressed->type);
  }
  if (std::optional<LayoutPicture> disabled = properties.picture("disabled")) {
    button->loadTextureDisabled(disabled->name, disabled->type);
  }
  if (std::optional<bool> zoom = properties.flag("zoomOnPress")) button->setPressedActionEnabled(*zoom);
  if (std::optional<double> zoomScale = properties.number("zoomScale")) {
    button->setZoomScale(static_cast<float>(*zoomScale));
  }
  // The title has to stay the last part: a button property read below the return would be ignored
  // on buttons without a title.
  std::optional<LayoutProperties> title = properties.object("title");
  if (!title) return;
  if (std::optional<std::string> font = title->text("font")) button->setTitleFontName(*font);
  if (std::optional<double> size = title->number("fontSize"))
    button->setTitleFontSize(static_cast<float>(*size));
  if (std::optional<Color3B> color = title->color("color")) button->setTitleColor(*color);
  if (std::optional<std::string> text = title->text("text")) button->setTitleText(*text);
}

void applyText(Text* text, const LayoutProperties& properties) {
  using H = Text::HorizontalAlignment;
  using V = Text::VerticalAlignment;
  if (std::optional<std::string> font = properties.text("font")) text->setFontName(*font);
  if (std::optional<double> size = properties.number("fontSize"))
    text->setFontSize(static_cast<float>(*size));
  // Separate from the common "color", which applyCommon has already passed to setColor. This one
  // can carry alpha: "#ff000080" is red with alpha 128 of 255.
  if (std::optional<Color4B> color = properties.color4("textColor")) text->setTextColor(*color);
  if (auto align =
          choice<H>(properties, "hAlign", {{"left", H::Left}, {"center", H::Center}, {"right", H::Right}})) {
    text->setTextHorizontalAlignment(*align);
  }
  if (auto align =
          choice<V>(properties, "vAlign", {{"top", V::Top}, {"center", V::Center}, {"bottom", V::Bottom}})) {
    text->setTextVerticalAlignment(*align);
  }
  if (std::optional<Size> area = properties.size("areaSize")) text->setTextAreaSize(*area);
  if (std::optional<std::string> string = properties.text("text")) text->setString(*string);
}

void applyTextAtlas(TextAtlas* atlas, const LayoutProperties& properties) {
  std::optional<std::string> charMap = properties.text("charMap");
  std::optional<int> itemWidth = properties.integer("itemWidth");
  std::optional<int> itemHeight = properties.integer("itemHeight");
  // All three are read before this test, so each malformed one logs its own line ahead of this
  // one. The node itself stays in the tree, unconfigured, and its children are still read.
  if (!charMap || !itemWidth || !itemHeight) {
    properties.error("a TextAtlas needs \"charMap\", \"itemWidth\" and \"itemHeight\"; it shows nothing");
    return;
  }
  // A missing or malformed start character falls back to the digit zero, which suits a character
  // map that begins with the digits.
  const std::string startChar = properties.text("startChar").value_or("0");
  atlas->setProperty(properties.text("text").value_or(""), *charMap, *itemWidth, *itemHeight, startChar);
}

void applyLoadingBar(LoadingBar* bar, const LayoutProperties& properties) {
  using Direction = LoadingBar::Direction;
  // The bar's content size follows its picture unless scale 9 is on, so the flag is set before the
  // picture loads; the other way round, loading could replace the size applyCommon has just set.
  if (std::optional<bool> scale9 = properties.flag("scale9")) bar->setScale9Enabled(*scale9);
  if (std::optional<Rect> insets = properties.rect("capInsets")) bar->setCapInsets(*insets);
  if (std::optional<LayoutPicture> picture = properties.picture("image")) {
    bar->loadTexture(picture->name, picture->type);
  }
  if (auto direction = choice<Direction>(properties, "direction",
                                         {{"left", Direction::Left}, {"right", Direction::Right}})) {
    bar->setDirection(*direction);
  }
  // The setter clamps to 0-100, so 140 shows a full bar.
  if (std::optional<double> percent = properties.number("percent")) {
    bar->setPercent(static_cast<float>(*percent));
  }
}

// A nested layout file; optionally playing one of its own animations.
Node* createProjectNode(const LayoutProperties& properties) {
  std::optional<std::string> file = properties.text("file");
  if (!file) {
    properties.error("a ProjectNode needs a \"file\"; node skipped");
    return nullptr;
  }
  // Going through the loader rather than a reader of its own keeps the nesting count right. The
  // top file loads at count 0 and each nested one at one more; with a limit of 8, counts 0 to 7
  // load and a file reached at count 8 is refused, which ends a self-including file.
  Node* node = LayoutLoader::createNode(*file);
  // The nested file's own load has said why (once, by its name): the node is skipped.
  if (!node) return nullptr;
  std::optional<LayoutProperties> play = properties.object("play");
  // Without a named animation the file is not loaded a second time for its timeline.
  std::optional<std::string> animation = play ? play->text("animation") : std::nullopt;
  if (animation) {
    if (ActionTimeline* timeline = LayoutLoader::createTimeline(*file)) {
      node->runAction(timeline);
      // An animation name exists only if the "play" object does, so dereferencing play is valid
      // here. Looping is off unless asked for.
      timeline->play(*animation, play->flag("loop").value_or(false));
    }
  }
  return node;
}

}  // namespace

// Children come last, so a node that is dropped takes its whole subtree with it unread. Common
// properties come before those of the kind because some of the latter depend on the size.
Node* LayoutNodeReader::read(const rapidjson::Value& object) const {
  if (!object.IsObject()) {
    REEF_LOG_ERROR("%s: a child that is not a node object; skipped", document_.fileName().c_str());
    return nullptr;
  }
  // The name is taken straight from the JSON because the properties object needs it for its error
  // lines. A name that is not text becomes empty here without a log line; applyCommon reports it
  // when it reads the key again.
  auto nameMember = object.FindMember("name");
  const std::string name =
      nameMember != object.MemberEnd() && nameMember->value.IsString() ? nameMember->value.GetString() : "";
  // This holds a pointer into the parsed document, which the loader frees once the tree is built,
  // so a factory must not keep the properties beyond its call.
  LayoutProperties properties(document_.fileName(), name, object);
  std::optional<std::string> type = properties.text("type");
  if (!type) {
    properties.error("no \"type\"; node skipped");
    return nullptr;
  }
  Node* node = create(*type, properties);
  if (!node) return nullptr;
  applyCommon(node, properties);
  applyKind(node, properties);
  readChildren(node, properties, object);
  return node;
}

// Built-in names are tested first, so a factory registered under one of them, such as "Button", is
// not reached.
Node* LayoutNodeReader::create(const std::string& type, const LayoutProperties& properties) const {
  if (type == "Node") return Node::create();
  if (type == "Panel" || type == "Layout") return Layout::create();
  if (type == "ScrollView") return ScrollView::create();
  if (type == "ImageView") return ImageView::create();
  if (type == "Button") return Button::create();
  if (type == "Text") return Text::create();
  if (type == "TextAtlas") return TextAtlas::create();
  if (type == "LoadingBar") return LoadingBar::create();
  if (type == "ProjectNode") return createProjectNode(properties);
  // The pointer refers to the entry in the loader's map, so a factory must not unregister its own
  // type while it runs.
  if (const LayoutLoader::NodeFactory* factory = LayoutLoader::nodeFactory(type)) {
    // Comparing the error count shows whether the factory logged anything: 5 before and 6 after
    // means it has explained itself, 5 and 5 means the line below is needed.
    const uint64_t errorsBefore = errorCount();
    Node* node = (*factory)(properties);
    // A factory that said why it made nothing needs no second line.
    if (!node && errorCount() == errorsBefore) {
      properties.error("the \"%s\" factory made no node; node skipped", type.c_str());
    }
    return node;
  }
  properties.error("unknown node type \"%s\"; node skipped", type.c_str());
  return nullptr;
}

// For a ProjectNode the node is the nested file's root, so values given here replace those the
// nested file set, and keys left out keep them.
void LayoutNodeReader::applyCommon(Node* node, const LayoutProperties& properties) const {
  auto* widget = dynamic_cast<Widget*>(node);
  if (std::optional<std::string> name = properties.text("name")) node->setName(*name);
  if (std::optional<int> tag = properties.integer("tag")) node->setTag(*tag);
  // On a node that is not a widget this key is dropped without an error line, unlike the three
  // keys checked further down.
  if (std::optional<int> actionTag = properties.integer("actionTag")) {
    if (widget) widget->setActionTag(*actionTag);
  }
  if (std::optional<Size> size = properties.size("size")) node->setContentSize(*size);
  if (std::optional<Vec2> anchor = properties.vec2("anchor")) node->setAnchorPoint(*anchor);
  if (std::optional<Vec2> position = properties.vec2("position")) node->setPosition(*position);
  if (std::optional<Vec2> scale = properties.scale("scale")) node->setScale(scale->x, scale->y);
  if (std::optional<double> rotation = properties.number("rotation")) {
    node->setRotation(static_cast<float>(*rotation));
  }
  if (std::optional<bool> visible = properties.flag("visible")) node->setVisible(*visible);
  if (std::optional<bool> cascade = properties.flag("cascadeOpacity"))
    node->setCascadeOpacityEnabled(*cascade);
  if (std::optional<bool> cascade = properties.flag("cascadeColor")) node->setCascadeColorEnabled(*cascade);
  if (std::optional<uint8_t> opacity = properties.opacity("opacity")) node->setOpacity(*opacity);
  if (std::optional<Color3B> color = properties.color("color")) node->setColor(*color);
  // Must be set before the node is added to its parent, since readChildren reads the order back
  // from the child.
  if (std::optional<int> z = properties.integer("z")) node->setLocalZOrder(*z);
  if (!widget) {
    // The test is for presence alone, so each of these keys logs a line whatever its value.
    for (const char* key : {"touchEnabled", "swallowTouches", "enabled"}) {
      if (properties.has(key)) properties.error("\"%s\" applies to widgets only; ignored", key);
    }
    return;
  }
  if (std::optional<bool> touch = properties.flag("touchEnabled")) widget->setTouchEnabled(*touch);
  if (std::optional<bool> swallow = properties.flag("swallowTouches")) widget->setSwallowTouches(*swallow);
  if (std::optional<bool> enabled = properties.flag("enabled")) widget->setEnabled(*enabled);
}

// Chooses by the node's class, not by its type string, so the root of a nested layout or a
// factory's node that derives from one of these widgets gets that widget's properties too. Other
// nodes pass through unchanged.
void LayoutNodeReader::applyKind(Node* node, const LayoutProperties& properties) const {
  // ScrollView derives from Layout and must be tested first; otherwise the Layout branch would
  // take it and its direction, bounce and inner size would be ignored.
  if (auto* view = dynamic_cast<ScrollView*>(node)) {
    applyPanel(view, properties);
    applyScrollView(view, properties);
  } else if (auto* panel = dynamic_cast<Layout*>(node)) {
    applyPanel(panel, properties);
  } else if (auto* button = dynamic_cast<Button*>(node)) {
    applyButton(button, properties);
  } else if (auto* image = dynamic_cast<ImageView*>(node)) {
    applyImageView(image, properties);
  } else if (auto* text = dynamic_cast<Text*>(node)) {
    applyText(text, properties);
  } else if (auto* atlas = dynamic_cast<TextAtlas*>(node)) {
    applyTextAtlas(atlas, properties);
  } else if (auto* bar = dynamic_cast<LoadingBar*>(node)) {
    applyLoadingBar(bar, properties);
  }
}

void LayoutNodeReader::readChildren(Node* node, const LayoutProperties& properties,
                                    const rapidjson::Value& object) const {
  auto children = object.FindMember("children");
  // A node without the key is an ordinary leaf, so nothing is logged.
  if (children == object.MemberEnd()) return;
  if (!children->value.IsArray()) {
    properties.error("\"children\" is not an array; no children read");
    return;
  }
  for (const rapidjson::Value& childObject : children->value.GetArray()) {
    // A skipped child does not stop its siblings. The child's own order is passed on because
    // ScrollView's addChild would otherwise default to 0: a child with "z" 5 is added at 5. On a
    // scroll view the call puts the child into the inner container.
    if (Node* child = read(childObject)) node->addChild(child, child->getLocalZOrder());
  }
}

}  // namespace reef::ui
