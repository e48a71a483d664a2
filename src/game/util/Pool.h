#pragma once
// A stack of reusable objects. Create() hands back the most recently stored object untouched, or
// makes a new one (running the one-time initialisation on it); Store() resets an object and keeps
// it. T is usually a handle (a pointer, Ref or smart pointer); an empty T{} means "nothing".
#include <functional>
#include <utility>
#include <vector>

template <class T>
class Pool {
public:
    using CreateFunc = std::function<T()>;
    using Action = std::function<void(T&)>;

    explicit Pool(int capacity = 0, CreateFunc create = {}, Action reset = {}, Action init = {})
        : createFunc(std::move(create)), resetAction(std::move(reset)), initAction(std::move(init)) {
        if (capacity > 0) stack.reserve(static_cast<size_t>(capacity));
    }

    T Create() {
        if (!stack.empty()) {
            T obj = std::move(stack.back());
            stack.pop_back();
            return obj;
        }
        if (!createFunc) return T{};
        T obj = createFunc();
        if (initAction) initAction(obj);
        return obj;
    }

    void Store(T obj) {
        if (resetAction) resetAction(obj);
        stack.push_back(std::move(obj));
    }

    int GetSize() const { return static_cast<int>(stack.size()); }

private:
    std::vector<T> stack;
    CreateFunc createFunc;
    Action resetAction;
    Action initAction;
};
