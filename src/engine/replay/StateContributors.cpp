/*
 * Keeps one list of state functions for the whole process, which Add and Remove edit and WriteAll
 * runs in order.
 */
#include "engine/replay/StateContributors.h"

#include <algorithm>
#include <vector>

#include "engine/replay/StateWriter.h"

namespace engine {

namespace {
struct Entry {
    int id;
    std::string key;
    StateContributors::Contributor fn;
};
// Built on first use, so Add also works during the static initialisation of another file.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
int gNextId = 1;
}  // namespace

int StateContributors::Add(const std::string& key, Contributor contributor) {
    auto& list = Entries();
    const int id = gNextId++;
    auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.key == key; });
    // A replacement keeps its place but gets a new id. If a key was added as 1 and again as 2,
    // Remove(1) does nothing.
    if (it != list.end()) *it = Entry{id, key, std::move(contributor)};
    else list.push_back(Entry{id, key, std::move(contributor)});
    return id;
}

void StateContributors::Remove(int id) {
    std::erase_if(Entries(), [id](const Entry& e) { return e.id == id; });
}

void StateContributors::Clear() { Entries().clear(); }

size_t StateContributors::count() { return Entries().size(); }

void StateContributors::WriteAll(Engine& engine, StateWriter& w) {
    for (const Entry& e : Entries()) w.Object(e.key, [&] { e.fn(engine, w); });
}

}  // namespace engine
