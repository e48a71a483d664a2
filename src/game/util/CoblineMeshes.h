#pragma once
// Merges the meshes under this object into one mesh on this object's own holder, so a group of
// static pieces draws as one. Every source holder is switched off; the object itself stays on.
#include "engine/core/Core.h"

class CoblineMeshes : public engine::Component {
public:
    void CoblineMeshesStart();
};
