#pragma once
// The three unit primitives the 3D view is built from (see SceneView.h), uploaded once as vertex
// arrays of positions and normals.
#include <vector>

#include "model/SceneView.h"
#include "window/GlHeaders.h"

namespace play {

class PrimitiveMesh {
public:
    // CPU-side vertices: x, y, z, nx, ny, nz per vertex, three vertices per triangle.
    static std::vector<float> Build(Primitive p);

    explicit PrimitiveMesh(Primitive p);
    ~PrimitiveMesh();
    PrimitiveMesh(const PrimitiveMesh&) = delete;
    PrimitiveMesh& operator=(const PrimitiveMesh&) = delete;

    void Draw() const;

private:
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLsizei count_ = 0;
};

}  // namespace play
