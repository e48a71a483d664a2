#pragma once
// Scenes: builders registered by name create their objects; loads and unloads are asynchronous
// (a request completes at the end of a later frame). Object templates (Prefab) are builders too:
// Instantiate runs one on a fresh object and only then wakes its components, as a scene load does.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {

class Engine;
class KeptLookup;

class Scene {
public:
    Scene(Engine* engine, std::string name, int handle) : engine_(engine), name_(std::move(name)), handle_(handle) {}
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }

    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // The first active object with the name (or tag) in this scene.
    GameObject* Find(const std::string& name) const;
    // The same, for a name the caller asks for again and again: its answer is kept in the handle.
    GameObject* Find(KeptLookup& name) const;
    GameObject* FindWithTag(std::string_view tag) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    // Moves ownership of an object and its descendants between scenes.
    static void MoveSubtree(GameObject* root, Scene* from, Scene* to);
    Engine* engine_;
    std::string name_;
    int handle_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.f : 0.f; }
    Event<AsyncOperation&> completed;

private:
    friend class Engine;
    bool done_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// Static facade over the running engine's scenes.
class SceneManager {
public:
    static void Register(const std::string& name, SceneBuilder builder);
    static bool IsRegistered(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
};

// An object template: a name and a function that fills a fresh object with children and components.
struct Prefab {
    std::string name;
    std::function<void(GameObject&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

GameObject* Instantiate(const Prefab& prefab, Vector3 position = {}, Quaternion rotation = {}, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Transform* parent);
// Destroys the object (with its children) or the component at the end of the frame, or after the
// delay of game time.
void Destroy(GameObject* obj, float delay = 0.f);
void Destroy(Component* comp, float delay = 0.f);

}  // namespace engine
