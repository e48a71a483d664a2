/*
 * Builds scene objects from a few layers of helpers. Obj and Child create a placed object, the
 * shape and collider helpers each add one component to it and hand that component back for further
 * tuning, and Model, Block and WorldCanvas combine these steps. Label and Bar expect the object of
 * a canvas as their parent, so WorldCanvas comes before them. No state is kept between calls, and
 * calling a helper twice on one object adds a second component.
 */
#include "content/SceneKit.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/world/LookToCam.h"

using namespace engine;

// With `active` false the object is already switched off when the caller starts adding components
// to it.
GameObject* SceneKit::Obj(Scene& s, Transform* parent, const std::string& name, Vector3 localPosition, bool active) {
    GameObject* go = s.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    go->SetActive(active);
    return go;
}

// Needs no scene argument, unlike Obj: the new object is attached through the parent's transform.
GameObject* SceneKit::Child(GameObject& parent, const std::string& name, Vector3 localPosition, bool active) {
    GameObject* go = GameObject::Create(name, parent.transform());
    go->transform()->SetLocalPosition(localPosition);
    go->SetActive(active);
    return go;
}

Shape* SceneKit::Box(GameObject* go, Vector3 size, Color color, Vector3 center) {
    auto* shape = go->AddComponent<Shape>(Shape::Kind::Box, color);
    shape->size = size;
    shape->center = center;
    return shape;
}

Shape* SceneKit::Ball(GameObject* go, float radius, Color color, Vector3 center) {
    auto* shape = go->AddComponent<Shape>(Shape::Kind::Sphere, color);
    shape->radius = radius;
    shape->center = center;
    return shape;
}

Shape* SceneKit::Pill(GameObject* go, float radius, float height, Color color, Vector3 center) {
    auto* shape = go->AddComponent<Shape>(Shape::Kind::Capsule, color);
    shape->radius = radius;
    shape->height = height;
    shape->center = center;
    return shape;
}

// Reads `size` as full extents and turns it into what each shape needs. For {2, 3, 2} a box keeps
// all three numbers, a sphere gets radius 1 from x alone, and a capsule gets radius 1 and height
// 3, with z ignored.
GameObject* SceneKit::Model(GameObject& parent, const std::string& name, Shape::Kind kind, Vector3 size, Color color,
                            Vector3 localPosition) {
    GameObject* go = Child(parent, name, localPosition);
    switch (kind) {
        case Shape::Kind::Box: Box(go, size, color); break;
        case Shape::Kind::Sphere: Ball(go, size.x * 0.5f, color); break;
        case Shape::Kind::Capsule: Pill(go, size.x * 0.5f, size.y, color); break;
    }
    return go;
}

BoxCollider* SceneKit::SolidBox(GameObject* go, Vector3 size, Vector3 center) {
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->center = center;
    return box;
}

BoxCollider* SceneKit::TriggerBox(GameObject* go, Vector3 size, Vector3 center) {
    // Differs from a solid box only in the flag, so changes to SolidBox reach triggers too.
    BoxCollider* box = SolidBox(go, size, center);
    box->isTrigger = true;
    return box;
}

SphereCollider* SceneKit::TriggerBall(GameObject* go, float radius, Vector3 center) {
    auto* ball = go->AddComponent<SphereCollider>();
    ball->radius = radius;
    ball->center = center;
    ball->isTrigger = true;
    return ball;
}

Rigidbody* SceneKit::KinematicBody(GameObject* go) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    return rb;
}

// The object itself sits at `center`, so the collider and the shape both keep a zero offset and
// the same size. What is seen and what is hit therefore match.
GameObject* SceneKit::Block(Scene& s, Transform* parent, const std::string& name, Vector3 center, Vector3 size,
                            Color color, int layer) {
    GameObject* go = Obj(s, parent, name, center);
    go->layer = layer;
    SolidBox(go, size);
    Box(go, size, color);
    return go;
}

GameObject* SceneKit::WorldCanvas(GameObject& parent, const std::string& name, Vector3 localPosition, Vector2 size) {
    GameObject* go = Child(parent, name, localPosition);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    auto* rt = go->GetComponent<RectTransform>();
    // Adding a second rectangle is avoided when the object already has one once the canvas is on
    // it.
    if (!rt) rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    // Set again after the canvas and its rectangle are in place, so the requested position holds
    // whatever those steps did to it.
    go->transform()->SetLocalPosition(localPosition);
    go->AddComponent<LookToCam>();
    return go;
}

Text* SceneKit::Label(GameObject& canvas, const std::string& name, const std::string& text, int fontSize) {
    GameObject* go = Child(canvas, name);
    auto* rt = go->AddComponent<RectTransform>();
    // Anchors at opposite corners with no extra size make the label exactly as large as its
    // canvas: 2 by 0.5 on one of the default size.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    auto* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = Text::Anchor::MiddleCenter;
    label->raycastTarget = false;
    label->color = Color::white();
    return label;
}

Image* SceneKit::Bar(GameObject& canvas, const std::string& name, Color color) {
    GameObject* go = Child(canvas, name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    auto* image = go->AddComponent<Image>();
    // The filled type lets a bar be shown in part along its width while its rectangle stays the
    // full size of the canvas.
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

ParticleSystem* SceneKit::Effect(GameObject* go, float duration, bool loop, bool playOnAwake) {
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->duration = duration;
    ps->loop = loop;
    ps->playOnAwake = playOnAwake;
    // Each particle lives as long as the effect lasts. At 8 a second, a looping effect of 1 second
    // holds about 8 particles at once; from 2 seconds on, the cap of 16 sets the limit.
    ps->startLifetime = duration;
    ps->rateOverTime = 8.f;
    ps->maxParticles = 16;
    return ps;
}
