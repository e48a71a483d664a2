#pragma once
// The render module in one include: cameras, screen, renderers, materials, meshes and shapes.
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Ray.h"
#include "engine/render/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shape.h"
