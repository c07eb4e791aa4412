#pragma once
// Draws the MeshRenderers of its object's subtree merged: one mesh per look (texture,
// glow, lighting, shadows), with each part's colour baked into its vertices, placed by this
// object's transform. For parts that keep still relative to the group (a car's body, a row of
// props, the course): dozens of parts cost a handful of draws. The merge is redone when a part
// is added, removed, (de)activated, moved relative to the group or changes its look; moving
// the group itself costs nothing. Parts with colour alpha < 1 are drawn on their own.

#include "engine/core/Component.h"

namespace engine {

class MeshGroup final : public Component {
public:
    static constexpr std::string_view StaticTypeName = "MeshGroup";
    std::string_view TypeName() const override { return StaticTypeName; }
};

}  // namespace engine
