#pragma once
// Base of the scene elements: an initialised flag and a visibility switch that stays safe after
// the element has been destroyed (it then reads invisible and ignores writes), so code holding an
// element across a scene change never touches a dying object.
#include <string>

#include "engine/core/Core.h"

class GameElement : public engine::Component {
public:
    std::string ToString() const override;
    virtual void Init();
    virtual bool Visible() const;
    virtual void SetVisible(bool visible);

    bool IsInited() const { return isInited; }
    bool IsDestroyed() const { return isDestroyed; }

    void OnDestroy() override;

protected:
    bool isInited = false;

private:
    bool isDestroyed = false;
};
