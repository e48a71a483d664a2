#include "engine/replay/WorldState.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Core.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/AppEventsService.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/replay/StateContributors.h"
#include "engine/replay/StateHasher.h"
#include "engine/replay/StateJson.h"

namespace engine {

namespace {
using Purpose = WorldState::Purpose;

std::string TypeName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

void WriteEngine(Engine& e, StateWriter& w) {
    w.Object("engine", [&] {
        w.Int("frame", static_cast<int64_t>(e.frameCount()));
        w.Double("time", e.time());
        w.Double("unscaledTime", e.unscaledTime());
        w.Float("timeScale", e.timeScale());
        w.Double("clock", e.clock().Now());
        // The generator's next draw stands for its whole state.
        RandomGenerator copy = e.random();
        w.Text("random", std::to_string(copy.NextU64()));
    });
}

void WriteObject(const GameObject& go, StateWriter& w, Purpose purpose) {
    w.Object({}, [&] {
        w.Text("name", go.name);
        const Transform* t = go.transform();
        if (purpose == Purpose::Snapshot) {
            w.Text("path", WorldState::PathOf(go));
            w.Bool("active", go.activeInHierarchy());
            w.Bool("activeSelf", go.activeSelf());
            if (go.tag != "Untagged") w.Text("tag", go.tag.str());
            if (go.layer != 0) w.Int("layer", go.layer);
            w.Vec3("position", t->position());
            w.Vec3("euler", t->eulerAngles());
            // What kind of object it is: the classes of its components (every object has a Transform).
            w.Array("components", [&] {
                for (auto& c : go.components())
                    if (c.get() != go.transform()) w.Text({}, TypeName(*c));
            });
            return;
        }
        // The local placement and the parent's name fix the world placement, and are cheaper to
        // read every frame than world positions computed through the hierarchy.
        const Transform* parent = t->parent();
        w.Text("parent", parent ? std::string_view(parent->gameObject()->name) : std::string_view());
        w.Int("flags", (go.activeInHierarchy() ? 1 : 0) | (go.activeSelf() ? 2 : 0) | (int64_t{go.layer} << 2));
        w.Text("tag", go.tag.str());
        w.Vec3("position", t->localPosition());
        w.Quat("rotation", t->localRotation());
        w.Vec3("scale", t->localScale());
        // Which components are switched on.
        uint64_t enabledBits = 0;
        int i = 0;
        for (auto& c : go.components()) {
            if (c->enabled() && i < 64) enabledBits |= 1ull << i;
            ++i;
        }
        w.Int("components", static_cast<int64_t>(go.components().size()));
        w.Int("enabled", static_cast<int64_t>(enabledBits));
    });
}

void WriteScenes(Engine& e, StateWriter& w, Purpose purpose) {
    w.Array("scenes", [&] {
        for (auto& scene : e.scenes())
            w.Object({}, [&] {
                w.Text("name", scene->name());
                w.Bool("activeScene", scene.get() == e.activeScene());
                w.Array("objects", [&] {
                    for (auto& go : scene->objects()) WriteObject(*go, w, purpose);
                });
            });
    });
}

void WritePreferences(Engine& e, StateWriter& w) {
    Preferences* prefs = e.findSystem<Preferences>();
    if (!prefs) return;
    const PreferenceStore& store = prefs->store();
    w.Object("preferences", [&] {
        w.Object("strings", [&] {
            for (auto& [key, value] : store.strings()) {
                // Values that hold JSON (the saved record) show as JSON in a snapshot.
                const bool json = !value.empty() && (value.front() == '{' || value.front() == '[');
                if (json) w.JsonText(key, value);
                else w.Text(key, value);
            }
        });
        w.Object("ints", [&] {
            for (auto& [key, value] : store.ints()) w.Int(key, value);
        });
    });
}

// A service that does not exist yet has received nothing: it reads as an empty list, so a run
// that made the service early (to set its events file) hashes like one that did not.
void WriteEventList(std::string_view key, const EventService* s, StateWriter& w) {
    w.Array(key, [&] {
        if (!s) return;
        for (const auto& list : {s->sent(), s->pending()})
            for (const EventRecord& r : list) w.JsonText({}, r.ToJsonLine());
    });
}

void WriteEvents(Engine& e, StateWriter& w) {
    w.Object("events", [&] {
        WriteEventList("analytics", e.findSystem<AnalyticsService>(), w);
        WriteEventList("appEvents", e.findSystem<AppEventsService>(), w);
    });
}
}  // namespace

std::string WorldState::PathOf(const GameObject& go) {
    std::string path = go.name;
    for (const Transform* t = go.transform()->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}

void WorldState::Write(Engine& engine, StateWriter& w, Purpose purpose) {
    WriteEngine(engine, w);
    WriteScenes(engine, w, purpose);
    WritePreferences(engine, w);
    WriteEvents(engine, w);
    w.Object("game", [&] { StateContributors::WriteAll(engine, w); });
}

uint64_t WorldState::Hash(Engine& engine) {
    StateHasher h;
    Write(engine, h, Purpose::Hash);
    return h.value();
}

std::string WorldState::Snapshot(Engine& engine, int indent) {
    StateJson j;
    Write(engine, j, Purpose::Snapshot);
    return j.Dump(indent);
}

}  // namespace engine
