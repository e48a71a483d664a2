#pragma once
// Small builders the level's scene files share, so each reads like a list of objects and their
// values: plain objects, visual stand-ins (a Shape on every visible model), solid and trigger
// boxes, world-space labels and bars that turn toward the camera.
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Shape.h"

namespace engine {
class BoxCollider;
class SphereCollider;
class Image;
class Text;
class Rigidbody;
class ParticleSystem;
}  // namespace engine

class SceneKit {
public:
    // An object at a local position under `parent` (or at a world position without one).
    static engine::GameObject* Obj(engine::Scene& s, engine::Transform* parent, const std::string& name,
                                   engine::Vector3 localPosition = {}, bool active = true);
    // The same inside a template's build: the object goes under `parent`.
    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name, engine::Vector3 localPosition = {},
                                     bool active = true);

    // Visual stand-ins.
    static engine::Shape* Box(engine::GameObject* go, engine::Vector3 size, engine::Color color, engine::Vector3 center = {});
    static engine::Shape* Ball(engine::GameObject* go, float radius, engine::Color color, engine::Vector3 center = {});
    static engine::Shape* Pill(engine::GameObject* go, float radius, float height, engine::Color color,
                               engine::Vector3 center = {});
    // A child object that only shows a shape.
    static engine::GameObject* Model(engine::GameObject& parent, const std::string& name, engine::Shape::Kind kind,
                                     engine::Vector3 size, engine::Color color, engine::Vector3 localPosition = {});

    // Colliders.
    static engine::BoxCollider* SolidBox(engine::GameObject* go, engine::Vector3 size, engine::Vector3 center = {});
    static engine::BoxCollider* TriggerBox(engine::GameObject* go, engine::Vector3 size, engine::Vector3 center = {});
    static engine::SphereCollider* TriggerBall(engine::GameObject* go, float radius, engine::Vector3 center = {});
    // A kinematic body without gravity (moving triggers and bodies driven by code).
    static engine::Rigidbody* KinematicBody(engine::GameObject* go);

    // A static block of the level: a solid box and its shape, on the given layer.
    static engine::GameObject* Block(engine::Scene& s, engine::Transform* parent, const std::string& name,
                                     engine::Vector3 center, engine::Vector3 size, engine::Color color, int layer);

    // A small world-space canvas above an object that turns toward the camera, and what goes on it.
    static engine::GameObject* WorldCanvas(engine::GameObject& parent, const std::string& name, engine::Vector3 localPosition,
                                           engine::Vector2 size = {2.f, 0.5f});
    static engine::Text* Label(engine::GameObject& canvas, const std::string& name, const std::string& text, int fontSize = 24);
    static engine::Image* Bar(engine::GameObject& canvas, const std::string& name, engine::Color color);

    // A short effect: a particle system that plays once (and, for spawned effects, removes itself).
    static engine::ParticleSystem* Effect(engine::GameObject* go, float duration, bool loop = false, bool playOnAwake = false);
};
