/*
 * Adds the boy to the picture that PictureForm composes, and lays out the page to be saved.
 * takeOwnWidgets() finds the title widgets first; pictureToSave() later clones them and draws them
 * with the finished photo into an off-screen target as large as the window. When the composite,
 * the renderer, the page or the target is lacking, it returns an empty image.
 */
#include "GUI/MagazineForm.h"

#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Support/SupWidget.h"
#include "base/Log.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "render/Sprite.h"

// The boy's form is looked up once, here, and kept as a plain pointer: to be in the picture it has
// to exist before this form is made and still be there when addSnapshots() runs.
MagazineForm::MagazineForm(Form* backgroundForm, Form* heroineForm, bool withBoy)
    : PictureForm(WINDOW_MAGAZINE, backgroundForm, heroineForm),
      m_withBoy(withBoy),
      m_pBoyForm(UIManager::instance()->findForm(WINDOW_PERSON_BOY)) {}

MagazineForm::~MagazineForm() = default;

bool MagazineForm::init() { return PictureForm::init(); }

bool MagazineForm::takeOwnWidgets() {
  m_frameHome = m_pFrameImage->getPosition();
  m_pTitleMiddle = sup::SupWidget::find(m_pFrameImage, "Image_middle", kLayoutFile);
  m_pTitleTop = sup::SupWidget::find(m_pFrameImage, "Image_top", kLayoutFile);
  return true;
}

void MagazineForm::addSnapshots(reef::Sprite* composite) {
  PictureForm::addSnapshots(composite);
  if (!m_withBoy) return;
  if (!m_pBoyForm) {
    REEF_LOG_ERROR("MagazineForm: the boy is to be in the picture, but there is no boy layer");
    return;
  }
  if (reef::Sprite* boy = snapshotOf(m_pBoyForm, "boy")) composite->addChild(boy, 1);
}

reef::Image MagazineForm::pictureToSave() {
  reef::Renderer* renderer = reef::Renderer::current();
  if (!m_pComposite || !renderer) return {};
  reef::Sprite* page = reef::Sprite::create(kPageFile);
  reef::RenderTexture* target =
      reef::RenderTexture::create(static_cast<int>(m_winWidth), static_cast<int>(m_winHeight));
  if (!page || !target) {
    REEF_LOG_ERROR("MagazineForm: cannot lay out the magazine page");
    return {};
  }
  // The page's own space is the frame's: the photo area and the titles sit
  // where the frame shows them.
  const reef::Size frame = m_pFrameImage->getContentSize();
  page->setScale(m_winWidth / frame.width, m_winHeight / frame.height);
  page->setPosition(m_winWidth / 2, m_winHeight / 2);

  reef::Sprite* photo = reef::Sprite::createWithTexture(m_pRenderTarget->getTexture());
  photo->setFlippedY(true);
  const reef::Size panel = m_pPhotoPanel->getContentSize();
  // Taking off the anchor gives the panel's lower left corner whatever its anchor: at (300, 400),
  // 200 x 100 with a centred anchor, the corner is (200, 350) and the photo's centre (300, 400)
  // again.
  const reef::Vec2 corner = m_pPhotoPanel->getPosition() - m_pPhotoPanel->getAnchorPointInPoints();
  photo->setPosition(corner.x + panel.width / 2, corner.y + panel.height / 2);
  photo->setScale(panel.width / photo->getContentSize().width, panel.height / photo->getContentSize().height);
  page->addChild(photo, 0);
  int order = 1;
  // The middle title gets order 1 and the top one 2, above the photo's 0; a title the layout lacks
  // is skipped.
  for (reef::ui::Widget* title : {m_pTitleMiddle, m_pTitleTop}) {
    if (!title) continue;
    reef::ui::Widget* copy = title->clone();
    copy->setPosition(title->getPosition());
    page->addChild(copy, order++);
  }

  target->beginWithClear(*renderer, {0, 0, 0, 0});
  page->visit(*renderer, reef::Mat4::identity(), 0);
  target->end(*renderer);
  return target->newImage(*renderer);
}

Form* UIFactory::showMagazineForm(Form* backgroundForm, Form* heroineForm, bool withBoy) {
  return show<MagazineForm>(WINDOW_MAGAZINE, backgroundForm, heroineForm, withBoy);
}
