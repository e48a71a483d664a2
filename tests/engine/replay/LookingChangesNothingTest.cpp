// A front-end reads the world between frames (to draw it); reading must not change what the game
// sees in the next frame. Interface rectangles are laid out when read, so the engine keeps them
// laid out at both ends of every frame: after a scene loads at the end of a frame, and before a
// frame that follows a change of the screen size.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Screen.h"
#include "engine/replay/WorldState.h"
#include "engine/ui/UIModel.h"

using namespace engine;

namespace {
// Records, every Update, where a top-anchored label sits, as a game reads it; and hides a second
// label in its first Update, as forms hide themselves when the game starts.
struct Reader final : Component {
    Ref<Transform> label;
    Ref<GameObject> form;
    std::vector<Vector3> seen;
    void Update() override {
        seen.push_back(label->localPosition());
        if (GameObject* f = form.get()) f->SetActive(false);
    }
};

// A scene with a screen canvas and a label anchored to its top edge, and the reader.
void BuildHud(Scene& s) {
    GameObject* canvas = s.CreateGameObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto topLabel = [&](const char* name, float below) {
        GameObject* label = s.CreateGameObject(name, canvas->transform());
        auto* rt = label->AddComponent<RectTransform>();
        rt->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
        rt->SetAnchoredPosition({0.f, -below});
        return label;
    };
    auto* reader = s.CreateGameObject("Reader")->AddComponent<Reader>();
    reader->label = topLabel("Label", 100.f)->transform();
    reader->form = topLabel("Form", 300.f);
}

Reader* FindReader(Engine& e) {
    for (auto& s : e.scenes())
        for (auto& go : s->objects())
            if (auto* r = go->GetComponent<Reader>()) return r;
    return nullptr;
}

// Loads the scene while a window is still opening (a tiny screen), gives the screen its size and
// later a new one between frames and, when `look`, reads every rectangle between frames after
// that, as a front-end drawing would.
std::pair<std::vector<Vector3>, uint64_t> Play(bool look) {
    Engine e;
    Screen::SetResolution(1, 1);
    e.RegisterScene("Hud", BuildHud);
    e.LoadSceneAsync("Hud", LoadSceneMode::Single);
    auto lookAtEverything = [&] {
        if (!look) return;
        for (auto& s : e.scenes())
            for (auto& go : s->objects())
                if (auto* rt = go->GetComponent<RectTransform>()) rt->GetWorldCorners();
    };
    for (int frame = 1; frame <= 6; ++frame) {
        if (frame == 2) Screen::SetResolution(1080, 1920);
        if (frame == 4) Screen::SetResolution(1080, 2400);
        lookAtEverything();
        e.Step(1.0 / 60.0);
    }
    Reader* r = FindReader(e);
    return {r ? r->seen : std::vector<Vector3>{}, WorldState::Hash(e)};
}
}  // namespace

TEST(LookingChangesNothing, ReadingRectanglesBetweenFramesLeavesTheGameAlone) {
    const auto unseen = Play(false);
    const auto seen = Play(true);
    ASSERT_EQ(unseen.first.size(), 5u);  // the scene loads at the end of the first frame
    EXPECT_EQ(seen.first.size(), unseen.first.size());
    for (size_t i = 0; i < unseen.first.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen.first[i].x, unseen.first[i].x);
        EXPECT_EQ(seen.first[i].y, unseen.first[i].y);
    }
    // The label is where the layout puts it from the first frame the game sees it, and moves
    // with the taller screen in the first frame after the change. The form hidden in the first
    // of them is laid out alike too (the world hashes alike).
    EXPECT_EQ(unseen.first.front().y, 960.f - 100.f);
    EXPECT_EQ(unseen.first[2].y, 1200.f - 100.f);
    EXPECT_EQ(seen.second, unseen.second);
}
