/*
 * Creates, finds, moves and destroys scene objects, and passes scene loading on to the running
 * engine. A scene owns its objects in one flat list while parent and child links live in the
 * transforms, so a change of parent across scenes must also move ownership. Creation and moves
 * tell the engine that the hierarchy changed. Instantiate puts creation between BeginBuild and
 * EndBuild, so that components wake after the prefab has filled the object.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/HierarchyMoves.h"
#include "engine/core/LookupCache.h"

namespace engine {

GameObject* Scene::CreateGameObject(const std::string& objName, Transform* parent) {
    // A parent's scene wins over the one asked, so a child is owned by the same scene as its
    // parent.
    Scene* home = parent ? parent->gameObject()->scene_ : this;
    home->objects_.push_back(std::make_unique<GameObject>(home, objName));
    GameObject* go = home->objects_.back().get();
    ++engine_->objectsMade_;
    engine_->HierarchyChanged();
    if (parent) {
        go->transform_->SetParentPointer(parent);
        parent->children_.push_back(go->transform_);
        parent->SubtreeChanged();
    }
    // Inside a build the object is marked and queued to wake later, and its active state is not
    // settled here. Outside one it is active at once unless its parent is inactive.
    if (engine_->building()) {
        go->building_ = true;
        engine_->QueueWake(go);
    } else {
        go->activeInHierarchy_ = !parent || parent->gameObject()->activeInHierarchy_;
    }
    return go;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& g : objects_)
        if (!g->transform()->parent()) out.push_back(g.get());
    return out;
}

namespace {
// The first active object with the name, not being destroyed; with passed, noting every object
// with the name met on the way.
GameObject* FindActive(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view objName,
                       PassedNames* passed = nullptr) {
    if (passed) passed->Start();
    for (auto& g : objects) {
        if (g->name != objName) continue;
        if (passed) passed->Note(g.get());
        if (g->activeInHierarchy() && !g->destroyRequested()) return g.get();
    }
    return nullptr;
}
}  // namespace

GameObject* Scene::Find(const std::string& objName) const {
    return engine_->system<LookupCache>().Answer(LookupKind::ActiveInScene, this, objName,
                                                 [&] { return FindActive(objects_, objName); });
}

GameObject* Scene::Find(KeptLookup& kept) const {
    return kept.Answer(LookupKind::ActiveInScene, this, *engine_,
                       [&](PassedNames& passed) { return FindActive(objects_, kept.name(), &passed); });
}

// Scans the list on each call and keeps no answer; the order of objects_ decides which of several
// matches wins.
GameObject* Scene::FindWithTag(std::string_view t) const {
    for (auto& g : objects_)
        if (g->activeInHierarchy_ && !g->destroyRequested_ && g->tag == t) return g.get();
    return nullptr;
}

// The two scenes must differ, as SetParent ensures: with a single scene, the push_back below could
// invalidate the iterator that is erased next.
void Scene::MoveSubtree(GameObject* root, Scene* from, Scene* to) {
    if (Engine* e = Engine::CurrentOrNull()) e->HierarchyChanged();
    HierarchyMoves::Moved();
    std::vector<GameObject*> subtree{root};
    // Goes by index because the list grows while it is walked: children join at the end, so
    // parents are moved before their children.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform()->children()) subtree.push_back(c->gameObject());
    for (GameObject* g : subtree) {
        auto it = std::find_if(from->objects_.begin(), from->objects_.end(), [g](auto& p) { return p.get() == g; });
        if (it == from->objects_.end()) continue;
        // Ownership goes over before the emptied slot is erased; erasing a slot that still held
        // the object would destroy it.
        to->objects_.push_back(std::move(*it));
        from->objects_.erase(it);
        g->scene_ = to;
    }
}

// Static facade.
void SceneManager::Register(const std::string& name, SceneBuilder b) { Engine::Current().RegisterScene(name, std::move(b)); }
bool SceneManager::IsRegistered(const std::string& name) { return Engine::Current().IsSceneRegistered(name); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return Engine::Current().LoadSceneAsync(name, mode);
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return Engine::Current().UnloadSceneAsync(name);
}
Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }
bool SceneManager::SetActiveScene(Scene* s) { return Engine::Current().SetActiveScene(s); }
Scene* SceneManager::GetSceneByName(const std::string& name) { return Engine::Current().GetSceneByName(name); }
int SceneManager::sceneCount() { return static_cast<int>(Engine::Current().scenes().size()); }
Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return Engine::Current().sceneLoaded; }
Event<Scene*>& SceneManager::sceneUnloaded() { return Engine::Current().sceneUnloaded; }

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    Engine& e = Engine::Current();
    e.BeginBuild();
    GameObject* go = GameObject::Create(prefab.name, parent);
    // Set before build runs, so the builder sees the object in place. Both are world values, even
    // under a parent.
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    if (prefab.build) prefab.build(*go);
    e.EndBuild();
    return go;
}

// Takes no placement, so the local transform stays as created unless the builder changes it.
GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    Engine& e = Engine::Current();
    e.BeginBuild();
    GameObject* go = GameObject::Create(prefab.name, parent);
    if (prefab.build) prefab.build(*go);
    e.EndBuild();
    return go;
}

void Destroy(GameObject* obj, float delay) {
    if (obj) Engine::Current().RequestDestroy(obj, delay);
}
void Destroy(Component* comp, float delay) {
    if (!comp) return;
    // An object does not go on without its transform, so this becomes a request for the whole
    // object, with the same delay.
    if (dynamic_cast<Transform*>(comp)) {
        Destroy(comp->gameObject(), delay);
        return;
    }
    Engine::Current().RequestDestroy(comp, delay);
}

}  // namespace engine
