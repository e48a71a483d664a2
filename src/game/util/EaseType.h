#pragma once
// Easing curves selectable by value.
enum class EaseType : int {
    easeNone = 0,
    easeInOutSine = 1,
    easeOutCubic = 2,
    easeOutQuint = 3,
    easeOutBounce = 4,
    easeOutElastic = 5,
};
