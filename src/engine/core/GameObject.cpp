/*
 * Keeps an object's components and active state in step, and searches the loaded scenes for
 * objects. Component types and hook bytes sit in arrays parallel to the components, so code that
 * adds or removes a component changes all three at the same index. Activity flows down the tree:
 * PropagateActive derives an object's effective state from its own flag and its parent's,
 * refreshes its components, then goes on to the children. The single-result tag searches hand
 * SearchTag to a cache as a fallback, while the list search scans afresh.
 */
#include "engine/core/GameObject.h"

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/LookupCache.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
std::atomic<uint64_t> gTagChanges{0};
}  // namespace

Tag& Tag::operator=(std::string text) {
    text_ = std::move(text);
    // Assigning the text it already holds counts too; constructing a Tag does not.
    gTagChanges.fetch_add(1, std::memory_order_relaxed);
    return *this;
}

uint64_t Tag::changes() { return gTagChanges.load(std::memory_order_relaxed); }

void GameObject::SettingWritten() {
    if (Transform::Watcher* w = transform_ ? transform_->watcher() : nullptr) w->ObjectSettingsChanged();
}

GameObject::GameObject(Scene* scene, std::string objName) : name(std::move(objName)), scene_(scene) {
    // Wired by hand because Attach copies transform_, which is not set yet. As component 0 it is
    // the last one the destructor pops.
    auto t = std::make_unique<Transform>();
    t->isTransform_ = true;
    t->typeKey_ = detail::TypeKey<Transform>();
    t->go_ = this;
    t->transform_ = t.get();
    transform_ = t.get();
    componentTypes_.push_back(t->typeKey_);
    componentHooks_.push_back(t->physicsHooks_);
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go first (in reverse), the transform last.
    while (!components_.empty()) {
        // Repeated each round, since a destructor run by the previous pop may have left a
        // remembered lookup of the component going now.
        ComponentsChanged();
        components_.pop_back();
        componentTypes_.pop_back();
        componentHooks_.pop_back();
    }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->go_ = this;
    c->transform_ = transform_;
    Component* raw = c.get();
    componentTypes_.push_back(raw->typeKey_);
    componentHooks_.push_back(raw->physicsHooks_);
    physicsHooks_ |= raw->physicsHooks_;
    components_.push_back(std::move(c));
    // A remembered "none" may now be wrong, so lookups are dropped before RefreshActive can ask.
    ComponentsChanged();
    if (!building_) raw->RefreshActive();
}

void GameObject::Detach(Component* c) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == c) {
            componentTypes_.erase(componentTypes_.begin() + static_cast<std::ptrdiff_t>(i));
            componentHooks_.erase(componentHooks_.begin() + static_cast<std::ptrdiff_t>(i));
            components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    // Rebuilt from the rest because components can share a bit: with hooks 1 and 3, removing the 3
    // must leave 1, not 0.
    physicsHooks_ = 0;
    for (const auto& k : components_) physicsHooks_ |= k->physicsHooks_;
    ComponentsChanged();
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    PropagateActive();
}

void GameObject::PropagateActive() {
    if (building_) return;
    Transform* p = transform_->parent();
    const bool now = activeSelf_ && !destroyRequested_ && (!p || p->gameObject()->activeInHierarchy_);
    // An unchanged state ends the walk here. When a parent comes back on, a child whose own flag
    // is off stays false, and its subtree is not visited.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine& e = Engine::Current();
    e.ActivationChanged();
    // Hooks may add components or children: walk by index.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->isTransform_) continue;
        // Routines are stopped before the component hears of the change.
        if (!now) e.StopRoutinesOf(c);
        c->RefreshActive();
    }
    auto& kids = transform_->children_;
    for (size_t i = 0; i < kids.size(); ++i) kids[i]->gameObject()->PropagateActive();
}

GameObject* GameObject::Create(const std::string& objName, Transform* parent) {
    Engine& e = Engine::Current();
    // The parent's scene wins over the build target; with neither, a new scene is made.
    Scene* scene = parent ? parent->gameObject()->scene() : e.buildTarget();
    if (!scene) scene = &e.CreateScene("Untitled");
    return scene->CreateGameObject(objName, parent);
}

GameObject* GameObject::Find(const std::string& objName) {
    for (auto& s : Engine::Current().scenes())
        if (GameObject* g = s->Find(objName)) return g;
    return nullptr;
}

namespace {
GameObject* SearchTag(Engine& e, std::string_view t) {
    for (auto& s : e.scenes())
        if (GameObject* g = s->FindWithTag(t)) return g;
    return nullptr;
}
}  // namespace

GameObject* GameObject::FindWithTag(const std::string& t) {
    Engine& e = Engine::Current();
    return e.system<LookupCache>().Answer(LookupKind::Tag, nullptr, t, [&] { return SearchTag(e, t); });
}

GameObject* GameObject::FindWithTag(KeptLookup& kept) {
    Engine& e = Engine::Current();
    return kept.Answer(LookupKind::Tag, nullptr, e, [&](PassedNames&) { return SearchTag(e, kept.name()); });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& t) {
    std::vector<GameObject*> out;
    for (auto& s : Engine::Current().scenes())
        for (auto& g : s->objects())
            if (g->activeInHierarchy_ && !g->destroyRequested_ && g->tag == t) out.push_back(g.get());
    return out;
}

}  // namespace engine
