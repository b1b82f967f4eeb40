#pragma once
// MeshRenderer: draws a shared mesh with a shared material at its object's transform. Pure data until the
// Renderer finds it: it works the same with no GL context.

#include "engine/core/Bounds.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Registry.h"

namespace engine {

class MeshRenderer : public Behaviour<MeshRenderer> {
  public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material)
        : mesh_(std::move(mesh)), material_(std::move(material)) {}
    ~MeshRenderer() override { Registry<MeshRenderer>::Remove(slot_); }

    const MeshPtr& mesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }
    // Never null: without one of its own the renderer shares a plain white material.
    const MaterialPtr& material() const;
    void SetMaterial(MaterialPtr material) { material_ = std::move(material); }

    bool castShadows = true;

    // The mesh's bounds in world space (empty at the object's position without a mesh).
    Bounds bounds() const;

    void OnEnable() override { Registry<MeshRenderer>::Add(this, slot_); }
    void OnDisable() override { Registry<MeshRenderer>::Remove(slot_); }
    Registry<MeshRenderer>::Slot& registrySlot() { return slot_; }

  private:
    MeshPtr mesh_;
    MaterialPtr material_;
    Registry<MeshRenderer>::Slot slot_;
};

}  // namespace engine
