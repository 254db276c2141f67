// Shared set-up of the photo tests: a running scene with simple forms whose
// snapshots are flat colour boxes, a host that hands out picture paths in a
// temporary folder and records its calls, taps on the forms' buttons and
// waiting for the picture writer.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GUI/Form.h"
#include "GUI/PictureWriter.h"
#include "GUI/UIManager.h"
#include "Platform/Host.h"
#include "Platform/SupSDK.h"
#include "game/shell/ShellTest.h"
#include "input/EventDispatcher.h"
#include "render/LayerColor.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "scene/Scene.h"
#include "ui/Helper.h"

namespace photo_test {

// A form whose picture is a window-sized render: a box of one colour over
// `box` (design points), clear elsewhere; or none when `renders` is false.
class SnapshotForm : public Form {
 public:
  SnapshotForm(WINDOW_ID id, reef::Color4B colour, reef::Rect box) : Form(id), colour_(colour), box_(box) {}
  static SnapshotForm* create(WINDOW_ID id, reef::Color4B colour, reef::Rect box) {
    auto* form = new SnapshotForm(id, colour, box);
    form->init();
    form->setKeyboardEnabled(false);
    form->autorelease();
    return form;
  }

  reef::Node* getPictureRender() override {
    ++renders;
    if (!givesPicture) return nullptr;
    const reef::Size window = reef::Director::instance().getWinSize();
    auto* target =
        reef::RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
    target->setPosition(window.width / 2, window.height / 2);
    reef::LayerColor* fill = reef::LayerColor::create(colour_, box_.size.width, box_.size.height);
    fill->setPosition(box_.origin);
    target->beginWithClear(*reef::Renderer::current(), {0, 0, 0, 0});
    fill->visit(*reef::Renderer::current(), reef::Mat4::identity(), 0);
    target->end(*reef::Renderer::current());
    return target;
  }

  bool givesPicture = true;
  int renders = 0;

 private:
  reef::Color4B colour_;
  reef::Rect box_;
};

// Picture paths in a folder of the test's, numbered; every call recorded.
class PhotoHost : public Host {
 public:
  explicit PhotoHost(std::string folder) : folder_(std::move(folder)) {}
  std::vector<std::string> calls;
  bool canSave = true;
  // Empty: a new numbered name in the folder.
  std::optional<std::string> fixedPath;

  std::optional<bool> checkCanSaveImg() override {
    calls.push_back("checkCanSaveImg");
    return canSave;
  }
  std::optional<std::string> getCaptureImgPath() override {
    calls.push_back("getCaptureImgPath");
    if (fixedPath) return fixedPath;
    return folder_ + "/photo_" + std::to_string(++handedOut_) + ".png";
  }
  void flushCameraEnviroment(const std::string& path) override { calls.push_back("flush " + path); }
  void sendEmail(const std::string& path) override { calls.push_back("email " + path); }

 private:
  std::string folder_;
  int handedOut_ = 0;
};

class PhotoTest : public shell_test::ShellTest {
 protected:
  static constexpr reef::Color4B kBackdrop{40, 90, 220, 255};
  static constexpr reef::Color4B kHeroine{230, 40, 40, 255};
  static constexpr reef::Color4B kBoy{40, 200, 60, 255};
  // Where the snapshots put their boxes (design points of a 640 x 960 window).
  static constexpr reef::Rect kHeroineBox{{120, 300}, {160, 300}};
  static constexpr reef::Rect kBoyBox{{380, 300}, {160, 300}};

  void SetUp() override {
    ShellTest::SetUp();
    reef::FileUtils::instance().addSearchPath("res");
    std::filesystem::create_directories(pictures());
    auto recording = std::make_unique<PhotoHost>(pictures());
    host = recording.get();
    SupSDK::instance()->setHost(std::move(recording));
    scene = reef::Scene::create();
    reef::Director::instance().runWithScene(scene);
    background = addForm(WINDOW_BACKGROUND, kBackdrop, {{0, 0}, {640, 960}});
    heroine = addForm(WINDOW_PERSON, kHeroine, kHeroineBox);
    boy = addForm(WINDOW_PERSON_BOY, kBoy, kBoyBox);
  }

  void TearDown() override {
    PictureWriter::instance().waitUntilIdle();
    runFrames(1);
    ShellTest::TearDown();
  }

  SnapshotForm* addForm(WINDOW_ID id, reef::Color4B colour, reef::Rect box) {
    SnapshotForm* form = SnapshotForm::create(id, colour, box);
    scene->addChild(form, 0);
    return form;
  }

  std::string pictures() const { return temp.file("Pictures"); }

  std::vector<std::string> picturesOnDisk() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(pictures()))
      names.push_back(entry.path().filename().string());
    return names;
  }

  // Adds a form made by the factory as its creators do, and lets it grow in.
  template <typename F>
  F* shown(Form* form) {
    EXPECT_NE(form, nullptr);
    if (!form) return nullptr;
    scene->addChild(form, 5);
    runFrames(30);
    return static_cast<F*>(form);
  }

  // A tap on the middle of a widget of `form`.
  static void tap(Form* form, const char* name) {
    reef::ui::Widget* widget = reef::ui::seekWidgetByName(form, name);
    ASSERT_NE(widget, nullptr) << name;
    const reef::Size size = widget->getContentSize();
    const reef::Vec2 point = widget->convertToWorldSpace({size.width / 2, size.height / 2});
    reef::EventDispatcher& dispatcher = reef::Director::instance().getEventDispatcher();
    dispatcher.dispatchTouch(reef::TouchPhase::Began, 0, point);
    dispatcher.dispatchTouch(reef::TouchPhase::Ended, 0, point);
  }

  // Taps the "saved" message box away.
  static void dismissMessage() {
    Form* box = UIManager::instance()->findForm(WINDOW_DIALOG);
    ASSERT_NE(box, nullptr);
    tap(box, "Button_ok");
    runFrames(30);
  }

  // Lets the writer finish and its answer arrive on the main thread.
  static void finishWriting() {
    PictureWriter::instance().waitUntilIdle();
    runFrames(1);
  }

  size_t callsOf(const std::string& prefix) const {
    size_t count = 0;
    for (const std::string& call : host->calls) count += call.rfind(prefix, 0) == 0;
    return count;
  }

  PhotoHost* host = nullptr;
  reef::Scene* scene = nullptr;
  SnapshotForm* background = nullptr;
  SnapshotForm* heroine = nullptr;
  SnapshotForm* boy = nullptr;
};

}  // namespace photo_test
