#pragma once
// What the game adds to the world state. The engine knows objects, transforms and its services;
// the game registers functions that write its own state (wave counters, hit points, the saved
// record) into the world hash and the snapshot, each under its own key of the "game" object, in
// the order they were added.
#include <functional>
#include <string>

namespace engine {

class Engine;
class StateWriter;

class StateContributors {
public:
    using Contributor = std::function<void(Engine&, StateWriter&)>;

    // Returns an id for Remove. A contributor added again under a key already present replaces it.
    static int Add(const std::string& key, Contributor contributor);
    static void Remove(int id);
    static void Clear();
    static size_t count();
    // Writes every contribution as a member named by its key.
    static void WriteAll(Engine& engine, StateWriter& w);
};

// Adds a contributor for its own lifetime (tests, a session).
class ScopedStateContributor {
public:
    ScopedStateContributor(const std::string& key, StateContributors::Contributor c)
        : id_(StateContributors::Add(key, std::move(c))) {}
    ~ScopedStateContributor() { StateContributors::Remove(id_); }
    ScopedStateContributor(const ScopedStateContributor&) = delete;
    ScopedStateContributor& operator=(const ScopedStateContributor&) = delete;

private:
    int id_;
};

}  // namespace engine
