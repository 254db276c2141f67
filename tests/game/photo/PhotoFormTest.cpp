// The photo and the magazine cover: what their buttons ask of the host and
// when, the one file per form, and the picture that lands on disk.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "GUI/MagazineForm.h"
#include "GUI/PhotoForm.h"
#include "GUI/UIFactory.h"
#include "base/Log.h"
#include "game/GameTestSupport.h"
#include "game/photo/PhotoTestSupport.h"
#include "render/Image.h"

namespace photo_test {
namespace {

using game_testing::errorLinesMentioning;

// The tests press a form's buttons and compare host->calls, the ordered record of what the form
// asked of the host, with the files found on disk.
class PhotoFormTest : public PhotoTest {
 protected:
  PhotoForm* showPhoto() {
    return shown<PhotoForm>(UIFactory::instance()->showPhotoForm(background, heroine));
  }
  MagazineForm* showMagazine(bool withBoy) {
    return shown<MagazineForm>(UIFactory::instance()->showMagazineForm(background, heroine, withBoy));
  }
};

TEST_F(PhotoFormTest, EmailAsTheFirstPressSavesThenTellsTheGalleryASecondLaterThenMails) {
  PictureForm* photo = showPhoto();
  tap(photo, "Button_email");
  // The file is complete here but the second has not passed, which shows that the gallery call
  // waits for the time and not merely for the writing.
  finishWriting();
  const std::string path = photo->getCapturePath();
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(host->calls, (std::vector<std::string>{"checkCanSaveImg", "getCaptureImgPath"}))
      << "the gallery waits for its second";

  // 50 frames fall short of the second and 15 more pass it. The gallery must hear of the file
  // before the mail uses it, so the order of the calls is compared too.
  runFrames(50);
  EXPECT_EQ(callsOf("flush"), 0u);
  runFrames(15);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"checkCanSaveImg", "getCaptureImgPath", "flush " + path,
                                                   "email " + path}));
  EXPECT_TRUE(photo->isFileSaved());
  EXPECT_FALSE(photo->isEmailPending());
}

TEST_F(PhotoFormTest, PhotosThenEmailWriteOneFileThatTheMailUses) {
  PictureForm* photo = showPhoto();
  tap(photo, "Button_photos");
  finishWriting();
  EXPECT_NE(UIManager::instance()->findForm(WINDOW_DIALOG), nullptr) << "\"saved\" once the file is complete";
  // Runs past the second, so the gallery call is already done when the mail button is pressed.
  runFrames(70);
  dismissMessage();
  tap(photo, "Button_email");
  runFrames(2);
  finishWriting();

  // The second button finds the saved file: no second picture, no new path from the host and no
  // second gallery call, just the mail.
  EXPECT_EQ(picturesOnDisk().size(), 1u);
  EXPECT_EQ(callsOf("getCaptureImgPath"), 1u);
  EXPECT_EQ(callsOf("flush"), 1u);
  EXPECT_EQ(host->calls.back(), "email " + photo->getCapturePath());
}

TEST_F(PhotoFormTest, EmailRightAfterPhotosMailsOnceTheGalleryHasTheFile) {
  PictureForm* photo = showPhoto();
  tap(photo, "Button_photos");
  // The mail is asked for 20 frames into the second, so it has to wait although Button_photos
  // started the save.
  runFrames(20);
  tap(photo, "Button_email");
  finishWriting();
  EXPECT_EQ(callsOf("email"), 0u);
  // 20 and 45 frames make 65, just past the second. The last two calls must then be the gallery's
  // and the mail's, in that order.
  runFrames(45);
  const std::string path = photo->getCapturePath();
  EXPECT_EQ(std::vector<std::string>(host->calls.end() - 2, host->calls.end()),
            (std::vector<std::string>{"flush " + path, "email " + path}));
  EXPECT_EQ(picturesOnDisk().size(), 1u);
}

TEST_F(PhotoFormTest, ASecondEmailPressWithinASecondIsIgnored) {
  PictureForm* photo = showPhoto();
  tap(photo, "Button_email");
  // The second press comes about halfway through the second. If it were taken, the host's
  // permission would be asked twice.
  runFrames(30);
  tap(photo, "Button_email");
  finishWriting();
  runFrames(40);
  EXPECT_EQ(callsOf("checkCanSaveImg"), 1u);
  EXPECT_EQ(callsOf("email"), 1u);

  // By now 70 frames have passed since the first press. Permission is asked again on each accepted
  // press, but the path is not, because the file is already there.
  tap(photo, "Button_email");
  runFrames(2);
  EXPECT_EQ(callsOf("checkCanSaveImg"), 2u) << "the button works again after its second";
  EXPECT_EQ(callsOf("getCaptureImgPath"), 1u) << "and reuses the saved file";
  EXPECT_EQ(picturesOnDisk().size(), 1u);
}

TEST_F(PhotoFormTest, WithoutTheHostsPermissionTheButtonsOnlyClick) {
  host->canSave = false;
  PictureForm* photo = showPhoto();
  tap(photo, "Button_photos");
  // The wait keeps the second button from being ignored for coming too soon, so both presses reach
  // the host. Each stops at the refusal, before a path is asked for or a file written.
  runFrames(70);
  tap(photo, "Button_email");
  finishWriting();
  runFrames(70);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"checkCanSaveImg", "checkCanSaveImg"}));
  EXPECT_TRUE(picturesOnDisk().empty());
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_DIALOG), nullptr);
}

// Design point (x, y up) of a 640 x 960 picture, as its file holds it.
reef::Color4B pixelAt(const reef::Image& image, float x, float y) {
  // Image rows count from the top while design y counts from the bottom: in a picture 960 high, y
  // 700 is row 259 and y 0 is row 959. The point must lie inside the picture.
  return image.pixel(static_cast<int>(x), image.height() - 1 - static_cast<int>(y));
}

// Each colour channel may differ by up to 7, which allows for rounding in scaling and blending;
// the alpha must match exactly.
bool near(reef::Color4B a, reef::Color4B b) {
  return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8 && a.a == b.a;
}

// The share of pixels in a rectangle that are not `colour`.
double shareUnlike(const reef::Image& image, reef::Rect rect, reef::Color4B colour,
                   const std::function<reef::Vec2(reef::Vec2)>& place) {
  // Samples every third unit both ways, which is enough for a share. A 140 x 40 rectangle gives 47
  // x 14 = 658 points, each moved by `place` before it is read.
  int unlike = 0, all = 0;
  for (float y = rect.origin.y; y < rect.origin.y + rect.size.height; y += 3) {
    for (float x = rect.origin.x; x < rect.origin.x + rect.size.width; x += 3) {
      const reef::Vec2 p = place({x, y});
      unlike += !near(pixelAt(image, p.x, p.y), colour);
      ++all;
    }
  }
  // An empty rectangle has no samples and gives 0 instead of a division by zero.
  return all ? static_cast<double>(unlike) / all : 0;
}

// `name` becomes the end of the test's name, so it must be unique and hold only letters and
// digits. For the plain photo `withBoy` is not passed to the form; it only sets which colour is
// expected.
struct PictureCase {
  const char* name;
  bool magazine;
  bool withBoy;
};

class SavedPictureTest : public PhotoFormTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(SavedPictureTest, ShowsTheBackdropTheHeroineTheLogoAndTheBoyOnlyWhenHeIsIn) {
  const PictureCase& c = GetParam();
  PictureForm* form = c.magazine ? static_cast<PictureForm*>(showMagazine(c.withBoy)) : showPhoto();
  ASSERT_NE(form, nullptr);
  tap(form, "Button_photos");
  finishWriting();

  // The checks read the picture back from its file, so they cover the encoding and writing as well
  // as the drawing.
  reef::Image saved;
  ASSERT_TRUE(saved.initWithFile(form->getCapturePath()));
  EXPECT_EQ(saved.width(), 640);
  EXPECT_EQ(saved.height(), 960);
  // The composite lies over the whole picture, or over the page's photo area.
  const auto place = [&](reef::Vec2 p) -> reef::Vec2 {
    if (!c.magazine) return p;
    // Shrinks the 640 x 960 composite into a 540 x 660 area whose corner is at (50, 110). The
    // backdrop point (560, 700) lands at (522.5, 591.25).
    return {50 + p.x * 540 / 640, 110 + p.y * 660 / 960};
  };
  const reef::Vec2 backdrop = place({560, 700});
  const reef::Vec2 girl = place({200, 450});
  const reef::Vec2 boySpot = place({460, 450});
  EXPECT_TRUE(near(pixelAt(saved, backdrop.x, backdrop.y), kBackdrop));
  EXPECT_TRUE(near(pixelAt(saved, girl.x, girl.y), kHeroine));
  // Without the boy this spot must show the backdrop, so a boy drawn by mistake is caught as
  // surely as a missing one.
  EXPECT_TRUE(near(pixelAt(saved, boySpot.x, boySpot.y), c.withBoy ? kBoy : kBackdrop));
  // Given in the composite's coordinates, before `place` is applied: on the cover 512 becomes 50 +
  // 432 = 482 on the page.
  const float logoX = c.magazine ? 512 : 480;
  EXPECT_GT(shareUnlike(saved, {{logoX - 70, 45}, {140, 40}}, kBackdrop, place), 0.3) << "the logo";
  if (c.magazine) {
    // x 10 lies left of the photo area, which begins at 50.
    EXPECT_FALSE(near(pixelAt(saved, 10, 500), kBackdrop)) << "the page around the photo";
    // The title is placed on the page and not in the photo, so the points are used unmoved. The
    // photo area ends at y 770, below this rectangle, and the colour at (60, 900) serves as the
    // band's plain colour.
    EXPECT_GT(
        shareUnlike(saved, {{200, 820}, {240, 80}}, pixelAt(saved, 60, 900), [](reef::Vec2 p) { return p; }),
        0.2)
        << "the title over the band";
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, SavedPictureTest,
                         ::testing::Values(PictureCase{"Photo", false, false},
                                           PictureCase{"MagazineWithTheBoy", true, true},
                                           PictureCase{"MagazineWithoutTheBoy", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhotoFormTest, TheFrameShowsTheComposedPictureAtOnce) {
  PictureForm* photo = showPhoto();
  ASSERT_NE(photo->getPictureTarget(), nullptr);
  // Reads the rendered target directly, with no button pressed and no file written.
  const reef::Image shown = photo->getPictureTarget()->newImage(*reef::Renderer::current());
  EXPECT_TRUE(near(pixelAt(shown, 200, 450), kHeroine));
  EXPECT_TRUE(near(pixelAt(shown, 560, 700), kBackdrop));
  // The composite node is hidden once it has been drawn into the target, so it does not show a
  // second time.
  EXPECT_FALSE(photo->getComposite()->isVisible());
  EXPECT_FLOAT_EQ(photo->getScaleX(), 1) << "grown in";
}

TEST_F(PhotoFormTest, AnUnwritableFolderLeavesNoFileOneLineAndALaterPressTriesAgain) {
  // A plain file where the path needs a folder makes the write fail for every user, even one whom
  // folder permissions would not stop.
  std::ofstream(temp.file("not_a_folder")) << "x";
  host->fixedPath = temp.file("not_a_folder/photo.png");
  PictureForm* photo = showPhoto();
  reef::clearErrorLines();
  tap(photo, "Button_photos");
  finishWriting();
  runFrames(70);

  // One line in all, and that line is the one about the picture: the failure is reported once, not
  // again when the second is over.
  EXPECT_EQ(reef::errorLines().size(), 1u);
  EXPECT_EQ(errorLinesMentioning("not saved"), 1u);
  EXPECT_EQ(callsOf("flush"), 0u);
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_DIALOG), nullptr)
      << "no \"saved\" for a picture that is not";
  // The failed path must be forgotten. This is what makes the press below ask the host for a new
  // one, the second getCaptureImgPath call.
  EXPECT_TRUE(photo->getCapturePath().empty());

  host->fixedPath.reset();
  tap(photo, "Button_photos");
  finishWriting();
  EXPECT_EQ(callsOf("getCaptureImgPath"), 2u);
  EXPECT_EQ(picturesOnDisk().size(), 1u);

  dismissMessage();
  tap(photo, "Button_close");
  runFrames(40);
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_PHOTO), nullptr) << "the popup closes as always";
}

TEST_F(PhotoFormTest, AFailedRenderLeavesTheFrameEmptyAndSavesNothing) {
  background->givesPicture = false;
  PictureForm* photo = showPhoto();
  EXPECT_EQ(photo->getComposite(), nullptr);
  // The scale must already be 1, so an empty frame is not left at the small start of an animation.
  EXPECT_FLOAT_EQ(photo->getScaleX(), 1) << "no grow-in for an empty frame";
  // Cleared after the form is shown, so the one line expected below comes from the button press
  // and not from the failed render.
  reef::clearErrorLines();
  tap(photo, "Button_email");
  finishWriting();
  runFrames(70);
  EXPECT_EQ(reef::errorLines().size(), 1u);
  // With no picture to save, the host is not even asked for a path.
  EXPECT_EQ(callsOf("getCaptureImgPath"), 0u);
  EXPECT_TRUE(picturesOnDisk().empty());
}

TEST_F(PhotoFormTest, WithoutABackgroundFormTheFrameStaysEmpty) {
  PictureForm* photo = shown<PhotoForm>(UIFactory::instance()->showPhotoForm(nullptr, heroine));
  EXPECT_EQ(photo->getComposite(), nullptr);
  // The heroine must not be drawn when there is no background to put her on.
  EXPECT_EQ(heroine->renders, 0);
}

TEST_F(PhotoFormTest, AnEmptyPathFromTheHostIsAskedForAgainAtTheNextPress) {
  host->fixedPath = "";
  PictureForm* photo = showPhoto();
  reef::clearErrorLines();
  tap(photo, "Button_photos");
  runFrames(70);
  EXPECT_EQ(errorLinesMentioning("no path"), 1u);
  host->fixedPath.reset();
  tap(photo, "Button_photos");
  finishWriting();
  // The first press left no path behind, so the second asks again and this time a file is written.
  EXPECT_EQ(callsOf("getCaptureImgPath"), 2u);
  EXPECT_EQ(picturesOnDisk().size(), 1u);
}

TEST_F(PhotoFormTest, ClosedBeforeTheGalleryCallThePictureStillJoinsTheGallery) {
  PictureForm* photo = showPhoto();
  tap(photo, "Button_email");
  // Closes the popup while the save is under way and the second is still running; 40 frames let it
  // finish closing. `photo` is not used after this, as the form is gone.
  tap(photo, "Button_close");
  runFrames(40);
  finishWriting();
  ASSERT_EQ(UIManager::instance()->findForm(WINDOW_PHOTO), nullptr);
  // The gallery call must not depend on the form, or the file would stay on disk unknown to the
  // gallery.
  EXPECT_EQ(callsOf("flush"), 1u);
  EXPECT_EQ(callsOf("email"), 0u) << "no mail from a popup the player closed";
}

TEST_F(PhotoFormTest, TheFormTakesNoBackKeyAndShowsOnceAtATime) {
  PictureForm* photo = showPhoto();
  EXPECT_FALSE(photo->isKeyboardEnabled());
  // A second photo popup is refused with null while the first is open, whereas the magazine is a
  // window of its own and still opens.
  EXPECT_EQ(UIFactory::instance()->showPhotoForm(background, heroine), nullptr);
  EXPECT_NE(UIFactory::instance()->showMagazineForm(background, heroine, true), nullptr);
}

// Tests PictureWriter::writeNewFile() alone, without forms or host, in a folder that starts empty,
// so counting its entries shows anything left behind.
class PictureFileTest : public ::testing::Test {
 protected:
  reef::testing::TempFolder temp;
  const std::vector<uint8_t> bytes = std::vector<uint8_t>(64 * 1024, 7);
};

TEST_F(PictureFileTest, NeverReplacesAnEarlierPhoto) {
  const std::string path = temp.file("photo.png");
  std::ofstream(path) << "earlier";
  std::string error;
  // The call must fail with the reason in `error` and leave the old contents as they were.
  EXPECT_FALSE(PictureWriter::writeNewFile(path, bytes, &error));
  EXPECT_NE(error.find("exists"), std::string::npos) << error;
  std::ifstream kept(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "earlier");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1)
      << "no temporary file left";
}

TEST_F(PictureFileTest, AFullDiskLeavesNothingHalfWritten) {
  // A file size limit fails the write part-way, as a full disk would.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Passing the file size limit raises SIGXFSZ, which by default ends the process. Ignored, it
  // lets the write return an error that the writer can handle.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Room for 4096 of the 65536 bytes, so the write starts and then fails. Only the soft limit is
  // lowered, which is why it can be raised again afterwards.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool written = PictureWriter::writeNewFile(temp.file("photo.png"), bytes, &error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // The limit and the handler hold for the whole process, so both are put back before the results
  // are checked.
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_NE(error.find("write"), std::string::npos) << error;
  // Neither the picture nor a temporary file may remain.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 0);
}

TEST_F(PictureFileTest, AWrittenFileHoldsExactlyTheBytes) {
  const std::string path = temp.file("photo.png");
  std::string error;
  ASSERT_TRUE(PictureWriter::writeNewFile(path, bytes, &error)) << error;
  std::ifstream file(path, std::ios::binary);
  // Comparing whole vectors checks the length as well as the contents, so a short or padded file
  // fails.
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}), bytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1);
}

}  // namespace
}  // namespace photo_test
