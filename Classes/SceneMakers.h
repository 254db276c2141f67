// The scenes the scene manager starts, each made in its own scene's source
// (LogoScene.cpp makes the logo scene): the manager needs no scene's class,
// and the scenes and their forms may use the manager without an include
// loop. Each gives an autoreleased scene, or none when it cannot be built.
#pragma once

namespace reef {
class Scene;
}

namespace scene_makers {

reef::Scene* makeLogoScene();
reef::Scene* makeHomeScene();
reef::Scene* makeHubScene();
reef::Scene* makeRoomScene();

}  // namespace scene_makers
