#pragma once
#include <string>
#include <string_view>

// GLSL ES 3.00 sources of the renderer's programs. Vertex layouts are fixed by explicit
// locations that the renderer's vertex structs mirror (see GlVertexFormats.h).

namespace engine::GlShaders {

/// Meshes, instanced: two-band toon shading (lit, band, shade colours per instance) or unlit,
/// times the main texture. Without their "#version" line: MeshSource puts it first, followed by
/// the variant's defines.
extern const std::string_view kMeshVertex;
extern const std::string_view kMeshFragment;
/// How a variant of the mesh program lights: toon per pixel, toon per vertex (exact, and cheaper,
/// for meshes with flat faces), or not at all (the lit colour as it is).
enum class MeshLighting { Toon, FacetedToon, Unlit };
/// The whole source of one variant of a mesh stage: `textured` samples the main texture.
std::string MeshSource(std::string_view stage, bool textured, MeshLighting lighting);

/// Flat things in the world, batched: ribbons, sprites (rectangle, disc, ring), blob shadows and
/// particles (soft discs), and distance-field text.
extern const std::string_view kOverlayVertex;
extern const std::string_view kOverlayFragment;

/// The sky: one triangle over the whole target at the far plane, a vertical gradient from
/// uBottom at the target's bottom edge to uTop at its top; no texture, no attributes.
extern const std::string_view kSkyVertex;
extern const std::string_view kSkyFragment;

/// Screen-space UI in pixels: rounded, optionally textured rectangles and outlined text.
extern const std::string_view kUiVertex;
extern const std::string_view kUiFragment;

/// `fragmentSource` made to count instead of shade, for the overdraw figure: it still runs its
/// own main (so a fragment it discards is not counted), then writes 1/255 to red and nothing
/// else. Its output is the first `out vec4` the source declares; empty when it declares none.
std::string CountingFragment(std::string_view fragmentSource);

}  // namespace engine::GlShaders
