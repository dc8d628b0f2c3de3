#pragma once

// The property names of our stylised shading, as the content and the game write them.

namespace engine::ShaderProperty {

/// Colour of the lit side.
inline constexpr const char* kColor = "_Color";
/// Colour of the side in shade.
inline constexpr const char* kColorDim = "_ColorDim";
/// Colour of the narrow band between lit and shaded.
inline constexpr const char* kColorDimSteps = "_ColorDimSteps";
/// The main texture, multiplied with the shading.
inline constexpr const char* kMainTex = "_MainTex";

}  // namespace engine::ShaderProperty
