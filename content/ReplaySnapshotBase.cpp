/*
 * Writes the fixed objects of the base, from reception points to resource boxes, as one array per
 * kind. Write hands each list of the index to List, which does the common part of an entry and
 * calls back for the fields of that kind. The order of the calls is the order of the output, which
 * recordings hash.
 */
#include "content/ReplaySnapshotBase.h"

#include "content/ReplaySnapshotActors.h"
#include "content/ReplaySnapshotIndex.h"
#include "engine/anim/Animator.h"
#include "engine/replay/StateWriter.h"
#include "game/world/Chest.h"
#include "game/world/ColbaPlaceHolder.h"
#include "game/world/Door.h"
#include "game/world/Gate.h"
#include "game/world/PiggyBank.h"
#include "game/world/ReceptionPoint.h"
#include "game/world/ResoursesChest.h"
#include "game/world/TransformationStation.h"

using engine::StateWriter;

namespace {
// Opens an object for each item, writes its name and active flag, then lets the callback add its
// own fields to that same open object. Items are dereferenced without a check, so the lists must
// hold no null pointers.
template <class T, class F>
void List(StateWriter& w, std::string_view key, const std::vector<T*>& items, F each) {
    w.Array(key, [&] {
        for (const T* item : items)
            w.Object({}, [&] {
                w.Text("name", item->gameObject()->name);
                w.Bool("active", item->gameObject()->activeInHierarchy());
                each(*item);
            });
    });
}

const char* Kind(ResType t) { return ReplaySnapshotActors::KindName(static_cast<int>(t)); }
}  // namespace

void ReplaySnapshotBase::Write(const ReplaySnapshotIndex& index, StateWriter& w) {
    List(w, "receptionPoints", index.points, [&](const ReceptionPoint& p) {
        w.Int("id", p.id);
        w.Text("type", Kind(p.curentType));
        w.Int("cost", p.cost);
        w.Bool("IsOpen", p.IsOpen);
        w.Bool("isActive", p.isActive);
        // Progress is written as the raw value next to its limit, not as a ratio, so a changed
        // limit shows up by itself.
        w.Float("curRes", p.curRes);
        w.Float("maxRes", p.maxRes);
        w.Float("curMakeTime", p.curMakeTime);
        w.Float("makeTime", p.makeTime);
        w.Bool("MakeDone", p.MakeDone);
        w.Int("curentResourses", p.curentResourses);
    });
    List(w, "slots", index.slots, [&](const ColbaPlaceHolder& s) {
        w.Int("id", s.id);
        w.Int("cost", s.cost);
        w.Int("curentCost", s.curentCost);
        w.Bool("Full", s.Full);
        w.Bool("IsOpen", s.IsOpen);
        w.Bool("isActive", s.isActive);
    });
    List(w, "stations", index.stations, [&](const TransformationStation& s) {
        // The count and the list are separate members of the station; writing both shows when they
        // differ.
        w.Int("colbasCount", s.colbasCount);
        w.Array("ResTypes", [&] {
            for (ResType t : s.ResTypes) w.Text({}, Kind(t));
        });
    });
    List(w, "gates", index.gates, [&](const Gate& g) {
        w.Int("id", g.id);
        w.Int("cost", g.cost);
        w.Int("curentCoins", g.curentCoins);
        w.Bool("open", g.open);
        w.Bool("isActive", g.isActive);
    });
    List(w, "doors", index.doors, [&](const Door& d) {
        w.Int("id", d.id);
        const engine::Animator* a = d.animator.get();
        // A door's condition is read from its animator. Without an animator the value is taken as
        // 0, and whatever equals neither kOpen nor kClosed is written as "initial".
        const int state = a ? a->GetInteger("state") : 0;
        w.Text("state", state == Door::kOpen ? "open" : state == Door::kClosed ? "closed" : "initial");
    });
    List(w, "chests", index.chests, [&](const Chest& c) {
        w.Int("index", c.index);
        w.Int("cost", c.cost);
        w.Bool("isOpen", c.isOpen);
    });
    List(w, "piggyBanks", index.piggyBanks, [&](const PiggyBank& p) {
        w.Int("cost", p.cost);
        w.Bool("isOpen", p.isOpen);
        // The timer is a running value, so two runs that drift apart in time differ here even
        // while isOpen still agrees.
        w.Float("timer", p.timer);
    });
    List(w, "resourceBoxes", index.resourceBoxes, [&](const ResoursesChest& r) {
        w.Text("curentRes", Kind(r.curentRes));
        w.Int("dropParts", r.dropParts);
        w.Bool("isOpen", r.isOpen);
    });
}
