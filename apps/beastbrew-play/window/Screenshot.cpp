/*
 * Saves one rendered frame as a picture and a description of it. Save reads the back buffer, turns
 * the rows over, encodes the PNG in memory and writes it, and only then writes the note that Note
 * builds from the same frame's scene and interface draws. The caller must pass the size and the
 * draws that belong to the frame still in the back buffer.
 */
#include "window/Screenshot.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include <stb_image_write.h>

#include "engine/platform/SafeFile.h"
#include "window/GlHeaders.h"

namespace play {
namespace {

nlohmann::ordered_json Note(int width, int height, const SceneFrame& scene, const std::vector<UiDraw>& ui, double gameTime) {
    nlohmann::ordered_json j;
    j["width"] = width;
    j["height"] = height;
    j["gameTime"] = gameTime;
    j["hasCamera"] = scene.hasCamera;
    j["background"] = {scene.clear.r, scene.clear.g, scene.clear.b};
    j["shapes"] = scene.opaque.size() + scene.transparent.size();
    // The colours the 3D view was drawn in, before lighting, each once.
    auto& colours = j["shapeColours"] = nlohmann::ordered_json::array();
    std::vector<std::array<float, 3>> seen;
    for (const auto* list : {&scene.opaque, &scene.transparent})
        for (const ShapeDraw& d : *list) {
            const std::array<float, 3> c{d.color.r, d.color.g, d.color.b};
            // Colours are compared exactly, so two that differ in the last bit are both listed;
            // the order is that of first appearance, opaque shapes before transparent ones.
            if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
            seen.push_back(c);
            colours.push_back(c);
        }
    auto& draws = j["draws"] = nlohmann::ordered_json::array();
    for (const UiDraw& d : ui) {
        // The box starts inside out, so the first corner sets all four sides. Corners (10, 20),
        // (10, 50), (90, 50) and (90, 20) give the rect [10, 20, 90, 50]; a rotated quad gives its
        // bounding box.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (engine::Vector2 p : d.quad) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        nlohmann::ordered_json e;
        e["path"] = d.path;
        e["kind"] = d.kind == UiDraw::Kind::Text ? "text" : "image";
        if (d.kind == UiDraw::Kind::Text) e["text"] = d.text;
        else e["sprite"] = d.sprite;
        e["rect"] = {x0, y0, x1, y1};
        e["world"] = d.inWorld;
        draws.push_back(std::move(e));
    }
    return j;
}

}  // namespace

bool Screenshot::Save(const std::string& png, int width, int height, const SceneFrame& scene, const std::vector<UiDraw>& ui,
                      double gameTime) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Call this before the buffers are swapped: after a swap the contents of the back buffer are
    // undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; PNG rows top-down.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> flipped(pixels.size());
    // With a height of 600, output row 0 is copied from GL row 599.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // the window is opaque
    // Both files are written whole through SafeFile: a link or a device at either path is never
    // written through, and a reader never sees half a picture.
    std::string bytes;
    // The encoder may deliver the PNG in several pieces, so each one is appended. The lambda
    // captures nothing, which lets it pass as a plain function pointer.
    auto collect = [](void* into, void* data, int size) {
        static_cast<std::string*>(into)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    std::string error;
    // A failed encoding leaves the error text empty, and the message then ends after the path.
    if (!stbi_write_png_to_func(collect, &bytes, width, height, 4, flipped.data(), static_cast<int>(row)) ||
        !engine::WriteFileAtomically(png, bytes, &error)) {
        std::fprintf(stderr, "beastbrew-play: cannot write %s%s%s\n", png.c_str(), error.empty() ? "" : ": ", error.c_str());
        return false;
    }
    // If only the note fails, the result is false although the new PNG is already in place.
    if (!engine::WriteFileAtomically(png + ".json", Note(width, height, scene, ui, gameTime).dump(2) + "\n", &error)) {
        std::fprintf(stderr, "beastbrew-play: cannot write %s.json: %s\n", png.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace play
