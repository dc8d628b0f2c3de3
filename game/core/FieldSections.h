#pragma once

/// World units per ground section along the field (+z): the field is laid out, numbered and
/// highlighted in sections, and a drawn route is measured against the same ones.
inline constexpr float kSectionLength = 10.0f;
