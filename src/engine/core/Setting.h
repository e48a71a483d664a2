#pragma once
// A setting of an object or a component that its owner hears of whenever a write changes it: the
// physics world keeps its copy of collider and body settings (sizes, flags, layers, masses) and
// looks again only at what it was told changed, instead of reading every setting before every
// step and every query.
//
// It reads as the value it holds and takes writes of that value (`box.size = {1, 2, 1}`,
// `rb.mass *= 2`). Parts of a value are read through `->` or value() (`box.size->y`) and written
// through Edit(), whose value goes in when the edit ends (`box.size.Edit()->y = 2`). A write of
// the bits already there tells nothing. Nothing else can reach the value, so no write goes by
// unheard; a setting is not copied itself (`Vector3 s = box.size` copies its value).
//
// The owner is found from the setting's own address (it keeps its distance to the owner, taken
// when the owner makes it), so a setting costs a few bytes beside its value, and its owner
// declares `void SettingWritten()` (friend of Setting).
#include <cassert>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

template <class T, class Owner>
class Setting {
    static_assert(std::is_trivially_copyable_v<T>, "a setting holds plain values, compared bit for bit");

public:
    // Made by its owner, as a member: `Setting<float, Rigidbody> mass{this, 1.f};`.
    Setting(Owner* owner, T value)
        : value_(value),
          back_(static_cast<uint16_t>(reinterpret_cast<const char*>(this) - reinterpret_cast<const char*>(owner))) {
        assert(reinterpret_cast<const char*>(this) - reinterpret_cast<const char*>(owner) >= 0 &&
               reinterpret_cast<const char*>(this) - reinterpret_cast<const char*>(owner) < 65536 &&
               "a setting lies inside its owner");
    }
    Setting(const Setting&) = delete;
    // Takes the other setting's value (never its place in its owner).
    Setting& operator=(const Setting& other) { return *this = other.value_; }

    Setting& operator=(const T& value) {
        if (std::memcmp(&value, &value_, sizeof(T)) != 0) {
            value_ = value;
            owner()->SettingWritten();
        }
        return *this;
    }

    operator const T&() const { return value_; }
    const T& value() const { return value_; }
    const T* operator->() const
        requires std::is_class_v<T>
    {
        return &value_;
    }

    template <class U>
    Setting& operator+=(const U& u) {
        return *this = static_cast<T>(value_ + u);
    }
    template <class U>
    Setting& operator-=(const U& u) {
        return *this = static_cast<T>(value_ - u);
    }
    template <class U>
    Setting& operator*=(const U& u) {
        return *this = static_cast<T>(value_ * u);
    }
    template <class U>
    Setting& operator/=(const U& u) {
        return *this = static_cast<T>(value_ / u);
    }

    // A copy of the value to change in place (a part of it, through a reference or a pointer);
    // it is written to the setting, as one write, when the edit ends.
    class Editing {
    public:
        explicit Editing(Setting& s) : setting_(s), value_(s.value_) {}
        ~Editing() { setting_ = value_; }
        Editing(const Editing&) = delete;
        Editing& operator=(const Editing&) = delete;
        T& operator*() { return value_; }
        T* operator->() { return &value_; }

    private:
        Setting& setting_;
        T value_;
    };
    [[nodiscard]] Editing Edit() { return Editing(*this); }

private:
    Owner* owner() { return reinterpret_cast<Owner*>(reinterpret_cast<char*>(this) - back_); }

    T value_;
    uint16_t back_;  // how far past the start of its owner this setting lies
};

}  // namespace engine
