#pragma once
// Interfaces a component implements to take the primary pointer over its interface object.
// Down goes to the nearest object, from the one under the pointer upward, that has a down
// handler; up goes to the object that took the down; a click goes to it too when the pointer is
// released over the same click handler it was pressed on.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

}  // namespace engine
