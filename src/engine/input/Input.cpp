/*
 * Turns driver calls, which may come at any time, into one fixed pointer picture per frame. Set
 * writes the raw side and remembers presses and releases; Latch copies that to the side the game
 * reads, once per frame number. The game's readers go through Seen(), which latches first, while
 * the driver calls and Peek leave the latched side alone.
 */
#include "engine/input/Input.h"

#include <limits>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// What the drivers said (raw) and what the current frame sees (latched once per frame).
struct InputState final : EngineSystem {
    explicit InputState(Engine& e) : engine(e) {}
    void PreUpdate(float) override { Latch(); }

    void Latch() {
        const uint64_t frame = engine.frameCount();
        if (frame == latchedFrame) return;
        latchedFrame = frame;
        down = pendingDown;
        up = pendingUp;
        held = rawPressed;
        // Taken before position is overwritten: a move from x 100 to 130 gives a delta of 30.
        delta = rawPosition - position;
        position = rawPosition;
        pendingDown = pendingUp = false;
    }
    void Set(Vector2 p, bool pressed) {
        rawPosition = p;
        // Only a change of state sets a flag, and later calls do not clear it: a Tap on a released
        // pointer sets both, and the next latch gives down and up true with held false.
        if (pressed && !rawPressed) pendingDown = true;
        if (!pressed && rawPressed) pendingUp = true;
        rawPressed = pressed;
    }

    Engine& engine;
    bool rawPressed = false, pendingDown = false, pendingUp = false;
    Vector2 rawPosition{};
    // Stands for "no frame latched yet", so the first look latches even in frame 0.
    uint64_t latchedFrame = std::numeric_limits<uint64_t>::max();
    bool down = false, up = false, held = false;
    Vector2 position{}, delta{};
};

InputState& Seen() {
    InputState& s = Engine::Current().system<InputState>();
    s.Latch();
    return s;
}
InputState& Raw() { return Engine::Current().system<InputState>(); }
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && Seen().down; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Seen().up; }
bool Input::GetMouseButton(int button) { return button == 0 && Seen().held; }

Vector3 Input::mousePosition() {
    const Vector2 p = Seen().position;
    return {p.x, p.y, 0.f};
}

int Input::touchCount() {
    const InputState& s = Seen();
    return s.held || s.up ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const InputState& s = Seen();
    Touch t;
    if (index != 0) return t;
    t.position = s.position;
    t.deltaPosition = s.delta;
    // Up is tested first, so a tap, with down and up both true, reports Ended and not Began.
    if (s.up) t.phase = TouchPhase::Ended;
    else if (s.down) t.phase = TouchPhase::Began;
    else if (s.delta != Vector2::zero()) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    return t;
}

void Input::SetPointer(Vector2 position, bool pressed) { Raw().Set(position, pressed); }
void Input::PointerUp() { Raw().Set(Raw().rawPosition, false); }
void Input::MovePointer(Vector2 position) { Raw().Set(position, Raw().rawPressed); }

Input::PointerSnapshot Input::Peek() {
    PointerSnapshot p;
    const InputState* s = Engine::Current().findSystem<InputState>();
    if (!s) return p;
    p.latched = s->latchedFrame == Engine::Current().frameCount();
    p.position = s->position;
    p.down = s->down;
    p.up = s->up;
    p.held = s->held;
    p.rawPosition = s->rawPosition;
    p.rawPressed = s->rawPressed;
    return p;
}

void Input::Tap(Vector2 position) {
    Raw().Set(position, true);
    Raw().Set(position, false);
}

}  // namespace engine
