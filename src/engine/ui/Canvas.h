#pragma once
// The root of a piece of interface. A canvas on screen covers the whole screen; its size in
// canvas units is the screen size divided by its scale factor. With ScaleWithScreenSize the scale
// factor makes the reference resolution fit: it follows the width (match 0), the height
// (match 1), or a blend in between, as a phone game's layouts expect. A world-space canvas is a
// rectangle placed in the scene like any object (health bars above monsters).
//
// Canvases need a RectTransform on the same object; interface objects under them carry their own.
#include <cstdint>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"

namespace engine {

class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.f, 1920.f};
    float matchWidthOrHeight = 0.f;
    float constantScaleFactor = 1.f;  // ConstantPixelSize
    int sortingOrder = 0;             // higher draws over lower
    Ref<Camera> worldCamera;          // world-space canvases: the camera that sees them (main camera if empty)

    Canvas();
    ~Canvas() override;

    // Canvas units per screen pixel; 1 for a world-space canvas.
    float scaleFactor() const;
    // The canvas' size in canvas units (its rectangle's size).
    Vector2 size() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    bool onScreen() const { return renderMode != RenderMode::WorldSpace; }
    // The camera through which world-space interface is seen.
    Camera* eventCamera() const;

    // Adds the RectTransform when content left it out.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RectTransform;
    // The last scale factor and what it was worked out from (it is read for every rectangle laid
    // out on screen, and changes only with the screen or the settings above). The screen is known
    // by its count of size changes and the engine it belongs to, so checking it asks the engine
    // nothing; the screen's size and centre are kept with the scale factor.
    struct ScaleInputs {
        std::uint64_t screenChanges = 0, engine = 0;
        RenderMode renderMode{};
        ScaleMode uiScaleMode{};
        Vector2 referenceResolution{};
        float matchWidthOrHeight = 0.f, constantScaleFactor = 0.f;
    };
    ScaleInputs ScaleInputsNow() const;
    static bool SameInputs(const ScaleInputs& a, const ScaleInputs& b);
    float ComputeScaleFactor() const;
    // Brings the kept scale factor, screen size and centre up to date.
    void Rescale() const {
        if (!scaled_ || !SameInputs(ScaleInputsNow(), scaledFrom_)) Recompute();
    }
    void Recompute() const;
    // The screen's centre in pixels, as of the last Rescale.
    Vector3 screenCentre() const { return screenCentre_; }
    mutable ScaleInputs scaledFrom_{};
    mutable float scale_ = 1.f;
    mutable Vector2 screenSize_{};    // the screen in canvas units at scale_
    mutable Vector3 screenCentre_{};  // the screen's centre in pixels
    mutable bool scaled_ = false;
    // Whether a canvas is above this one, remembered while the hierarchy and the set of canvases hold.
    mutable bool rootKnown_ = false, root_ = true;
    mutable uint64_t rootHierarchy_ = 0, rootStructure_ = 0;
};

}  // namespace engine
