#pragma once
// A scene base with the lifecycle only (no camera anchors): off from Init until StartScene.
#include "engine/core/Core.h"

class BaseGameScene : public engine::Component {
public:
    virtual void Init();        // deactivates the object
    virtual void StartScene();  // activates the object
    virtual void StopScene();   // deactivates the object
    virtual void Release() {}
};
