#pragma once
// What the five resource counters share: a label that shows one saved value and follows every
// change of it. A counter starts following when the application controller announces that
// start-up is complete (or when its owner initialises it), and refreshes when shown.
#include "engine/core/Core.h"
#include "game/ui/UIForm.h"

namespace engine {
class Text;
}
template <class T>
class StoredValue;

class ResourceCounterForm : public Kelvo::UI::UIForm {
public:
    engine::Ref<engine::Text> coinsCount;

    void Start() override;
    void OnDestroy() override;

    void InitInternal() override;
    void ShowInternal() override;
    void SetConsCount(int count);

protected:
    // The saved value this counter shows.
    virtual StoredValue<int>& Value() const = 0;

private:
    void Unfollow();
    bool listeningInit = false;
    bool following = false;
};
