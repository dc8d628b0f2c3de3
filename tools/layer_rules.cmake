# The layering of the code, in one table (design.md, Layout). The build's include check
# (tools/check_layers.cmake), its link check and the refusal fixtures of tests/layering are all
# made from it, so a rule written here is enforced and tested at once.
#
# For each layer:
#   dirs      the folders (or single files) it holds; a file belongs to the layer with the longest
#             matching entry
#   uses      the project layers whose headers it may include (itself included)
#   platform  the platform header groups it may include (below); standard, GLM and JSON headers
#             are open to every layer
#   probe     one header of the layer, included by the generated fixtures
#
# The engine's bottom parts (math, time, input, the platform services, the routine scheduler, the
# audio backend interface with its clips, and the result type) know nothing of the runtime built from them, nor of scenes and components; the
# rest of the engine core sits on them. The engine core stays free of the platform so it runs
# headless and in any test; each backend owns one platform library; render components are drawn
# by the renderer and used by the UI, never the other way round; game and content sit on the
# engine core; only the app sees SDL.

set(ENDZONE_LAYERS engine_base engine engine_ui engine_render engine_gl engine_openal game content app)

set(layer_engine_base_dirs engine/math engine/time engine/input engine/platform engine/routine engine/core/Result.h
    engine/audio/AudioBackend.h engine/audio/NullAudioBackend.h engine/audio/NullAudioBackend.cpp
    engine/audio/AudioClip.h engine/audio/AudioClip.cpp)
set(layer_engine_base_uses engine_base)
set(layer_engine_base_platform)
set(layer_engine_base_probe engine/platform/RuntimeParts.h)

set(layer_engine_dirs engine)
set(layer_engine_uses engine_base engine engine_ui engine_render)
set(layer_engine_platform bullet)
set(layer_engine_probe engine/core/Component.h)

set(layer_engine_ui_dirs engine/ui)
set(layer_engine_ui_uses engine_base engine engine_ui engine_render)
set(layer_engine_ui_platform)
set(layer_engine_ui_probe engine/ui/Canvas.h)

set(layer_engine_render_dirs engine/render)
set(layer_engine_render_uses engine_base engine engine_render)
set(layer_engine_render_platform)
set(layer_engine_render_probe engine/render/MeshRenderer.h)

set(layer_engine_gl_dirs engine/render/gl)
set(layer_engine_gl_uses engine_base engine engine_ui engine_render engine_gl)
set(layer_engine_gl_platform gl stb)
set(layer_engine_gl_probe engine/render/gl/GlRenderer.h)

set(layer_engine_openal_dirs engine/audio/openal)
set(layer_engine_openal_uses engine_base engine engine_openal)
set(layer_engine_openal_platform al)
set(layer_engine_openal_probe engine/audio/openal/OpenAlBackend.h)

set(layer_game_dirs game)
set(layer_game_uses engine_base engine engine_ui engine_render game)
set(layer_game_platform)
set(layer_game_probe game/core/LevelManager.h)

set(layer_content_dirs content)
set(layer_content_uses engine_base engine engine_ui engine_render game content)
set(layer_content_platform)
set(layer_content_probe content/LevelScene.h)

set(layer_app_dirs app)
set(layer_app_uses ${ENDZONE_LAYERS})
set(layer_app_platform gl sdl stb)
set(layer_app_probe app/App.h)

# Platform header groups: a regular expression on the include's target, and one header of the
# group for the fixtures.
set(ENDZONE_PLATFORM_GROUPS gl al sdl bullet stb)
set(platform_gl_match "^(GLES[0-9]*|GL|EGL|KHR)/")
set(platform_gl_probe GLES3/gl3.h)
set(platform_al_match "^(AL/|alc?\\.h$|alext\\.h$|efx\\.h$)")
set(platform_al_probe AL/al.h)
set(platform_sdl_match "^(SDL2?/|SDL[A-Za-z0-9_]*\\.h$)")
set(platform_sdl_probe SDL.h)
set(platform_bullet_match "^(btBullet[A-Za-z]*\\.h$|bullet/|BulletCollision/|BulletDynamics/|BulletSoftBody/|LinearMath/)")
set(platform_bullet_probe btBulletDynamicsCommon.h)
set(platform_stb_match "^stb_[a-z_]*\\.h$")
set(platform_stb_probe stb_truetype.h)

# endzone_layer_of(out path): the layer holding `path` (relative to the repository root), or
# empty when it lies in none (tests, tools, generated files).
function(endzone_layer_of out path)
  set(best "")
  set(best_length 0)
  foreach(layer IN LISTS ENDZONE_LAYERS)
    foreach(dir IN LISTS layer_${layer}_dirs)
      string(LENGTH "${dir}" length)
      string(FIND "${path}/" "${dir}/" at)
      if(at EQUAL 0 AND length GREATER best_length)
        set(best ${layer})
        set(best_length ${length})
      endif()
    endforeach()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()
