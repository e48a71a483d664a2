/*
 * Renders a collected SceneFrame with one shader program and three shared meshes. The constructor
 * needs a current OpenGL context, since it compiles the shaders and looks up the uniforms that the
 * draw calls fill. Draw sets the values common to the frame once, then DrawShape sets those of
 * each shape. Solid shapes go first and fill the depth buffer, and blended ones are then tested
 * against it.
 */
#include "window/GlScene.h"

#include <cstdio>
#include <string>

namespace play {
namespace {

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormal;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormal * aNormal;
    gl_Position = uViewProj * w;
}
)";

// The normal is flipped towards the camera, so a surface seen from behind is lit as if it faced
// the viewer. With the light set in Draw, a face pointing straight up gets 0.22 + 0.28 + 0.6 *
// 0.87, about 1.02 times its colour, and one pointing straight down gets 0.22. uEmissive at 1
// bypasses the lighting.
const char* const kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform float uEmissive;
uniform vec3 uLight;
uniform vec3 uCamera;
out vec4 frag;
void main() {
    vec3 n = normalize(vNormal);
    if (dot(n, uCamera - vWorld) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLight), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = uColor.rgb * (0.22 + 0.28 * sky + 0.6 * diffuse);
    frag = vec4(mix(lit, uColor.rgb, uEmissive), uColor.a);
}
)";

GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "beastbrew-play: shader: %s\n", log);
    }
    return s;
}

// The upper-left 3x3 of the inverse transpose: turns model normals into world normals under any
// scale, mirrored or not.
void NormalMatrix(const engine::Matrix4x4& model, float out[9]) {
    const engine::Matrix4x4 inv = model.inverse();
    // Swapping the indices of the inverse while filling column by column gives the transpose. A
    // model stretched by 2 along x scales the normal's x by 0.5; the fragment shader restores unit
    // length.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = inv.at(col, row);
}

}  // namespace

GlScene::GlScene() {
    program_ = glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The shaders stay attached, so OpenGL frees them only when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    uModel_ = glGetUniformLocation(program_, "uModel");
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uNormal_ = glGetUniformLocation(program_, "uNormal");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uEmissive_ = glGetUniformLocation(program_, "uEmissive");
    uLight_ = glGetUniformLocation(program_, "uLight");
    uCamera_ = glGetUniformLocation(program_, "uCamera");
    cube_ = std::make_unique<PrimitiveMesh>(Primitive::Cube);
    sphere_ = std::make_unique<PrimitiveMesh>(Primitive::Sphere);
    cylinder_ = std::make_unique<PrimitiveMesh>(Primitive::Cylinder);
}

GlScene::~GlScene() { glDeleteProgram(program_); }

const PrimitiveMesh& GlScene::Mesh(Primitive p) const {
    if (p == Primitive::Sphere) return *sphere_;
    if (p == Primitive::Cylinder) return *cylinder_;
    // Any primitive other than a sphere or a cylinder is drawn as a cube.
    return *cube_;
}

void GlScene::DrawShape(const ShapeDraw& d) {
    float normal[9];
    NormalMatrix(d.model, normal);
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, d.model.m);
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, normal);
    glUniform4f(uColor_, d.color.r, d.color.g, d.color.b, d.color.a);
    glUniform1f(uEmissive_, d.emissive ? 1.f : 0.f);
    Mesh(d.primitive).Draw();
}

void GlScene::Draw(const SceneFrame& frame, int width, int height) {
    glViewport(0, 0, width, height);
    const engine::Color bg = frame.hasCamera ? frame.clear : engine::Color{0.12f, 0.12f, 0.14f, 1.f};
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!frame.hasCamera) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    // Vectors are columns here: the view applies first, then the projection.
    const engine::Matrix4x4 viewProj = frame.projection * frame.view;
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    // Sunlight from above, a little from the front left.
    const engine::Vector3 light = engine::Vector3{0.35f, -1.f, 0.45f}.normalized();
    glUniform3f(uLight_, light.x, light.y, light.z);
    glUniform3f(uCamera_, frame.cameraPosition.x, frame.cameraPosition.y, frame.cameraPosition.z);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const ShapeDraw& d : frame.opaque) DrawShape(d);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through shapes are hidden by solid ones but write no depth, so they do not cut each
    // other out. Their blending follows the order of the list, which is not sorted here.
    glDepthMask(GL_FALSE);
    for (const ShapeDraw& d : frame.transparent) DrawShape(d);
    // glClear obeys the depth mask; left off, the next frame would start with this frame's depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace play
