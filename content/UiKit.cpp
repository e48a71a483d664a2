/*
 * Builds interface objects on two kinds of rectangle: Place makes one of fixed size around an
 * anchor point, Fill one that follows its parent's size. Label puts text on a filled rectangle,
 * and ButtonAt joins a placed rectangle, a picture, a caption and the click handler.
 */
#include "content/UiKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
constexpr Vector2 kButtonSize{360.f, 130.f};
// Button clicks reach their form through this key; the subscription lasts as long as the button.
const int kClickKey = 0;
}  // namespace

RectTransform* UiKit::Place(Scene& s, Transform* parent, const std::string& name, Vector2 anchor, Vector2 pivot,
                            Vector2 position, Vector2 size, bool active) {
    GameObject* go = s.CreateGameObject(name, parent);
    go->SetActive(active);
    auto* rt = go->AddComponent<RectTransform>();
    // Both anchor corners are the same point, so the parent's size adds nothing and `size` is the
    // real size of the rectangle.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

RectTransform* UiKit::Fill(Scene& s, Transform* parent, const std::string& name, bool active) {
    GameObject* go = s.CreateGameObject(name, parent);
    go->SetActive(active);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    // A new rectangle keeps its object's place as its offset; stretched, it must sit on the parent.
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

Image* UiKit::Picture(GameObject* go, const std::string& sprite, bool catchesPointer) {
    auto* image = go->AddComponent<Image>();
    image->sprite = sprite;
    image->raycastTarget = catchesPointer;
    return image;
}

Text* UiKit::Label(Scene& s, Transform* parent, const std::string& name, const std::string& text, int fontSize) {
    auto* label = Fill(s, parent, name)->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = Text::Anchor::MiddleCenter;
    // Text lets the pointer through, so a button's caption does not take the click from the
    // picture under it.
    label->raycastTarget = false;
    return label;
}

Button* UiKit::ButtonAt(Scene& s, Transform* panel, const std::string& name, const std::string& caption, Vector2 position,
                        std::function<void()> onClick, bool active) {
    RectTransform* rt = Place(s, panel, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, kButtonSize, active);
    // The picture has to catch the pointer, since the caption over it does not.
    Picture(rt->gameObject(), "button", true);
    Label(s, rt->transform(), "Caption", caption, 40);
    auto* button = rt->gameObject()->AddComponent<Button>();
    // An empty function is not subscribed, because calling one on a click would throw.
    if (onClick) button->onClick.Subscribe(&kClickKey, std::move(onClick));
    return button;
}
