#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/ColorGradient.h"
#include "engine/math/Rgba.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/arena/SpectatorSeats.h"

/// Colours the spectators of one stand when the stand is made, and hands its rows to the crowd.
/// Every row ("RowSpec") gets its jump and joins VfxManager's crowd; every head ("head") takes a
/// skin colour picked from `SkinColors`, every body ("body") a colour drawn from `BodyColors`.
/// Names match exactly: a renderer named "Head" stays as authored. A row may also keep its
/// spectators as data (SpectatorSeats): each seat is then coloured as a head and a body renderer
/// would be, where the seats stand in the hierarchy, and its colours go to the seats.
///
/// With a `ColorSheet` the colours are also written into it, one texel per spectator, so that
/// one renderer per row can draw the whole row (its heads and bodies then are not drawn on
/// their own): with f = `ColorSheetFirstRow`, texel (i, 2 (f + r)) is the colour of the i-th body
/// of the r-th row, (i, 2 (f + r) + 1) of its i-th head, rows and the spectators in each counted
/// in hierarchy order (a row's seats kept as data in seat order). Several stands can so share one
/// sheet, each its own block of rows.
/// Spectators that are in no row, or beyond the sheet, are left out of it.
class EnvSpectators final : public engine::Component {
 public:
  static constexpr const char* kRowName = "RowSpec";
  static constexpr const char* kHeadName = "head";
  static constexpr const char* kBodyName = "body";
  /// Our toon material draws "_ColorDimSteps" only in the narrow band between light and shade,
  /// so the same colour also goes to the lit side and, this much darker, to the shaded side:
  /// each spectator then reads as one colour.
  static constexpr float kShadeOfColor = 0.62f;

  // Authored
  /// Skin colours to pick from; at least one on a stand with heads.
  std::vector<engine::Rgba> SkinColors;
  /// Body colours, drawn at a uniform position in 0..1 (the teams' colours).
  engine::ColorGradient BodyColors;
  /// Optional: where the colours also go, laid out as above. Its texels outside the layout are
  /// left as they are.
  std::shared_ptr<engine::Texture> ColorSheet;
  /// Where this stand's first row lies on the sheet, in rows (two texel rows each).
  int ColorSheetFirstRow = 0;

  /// The skin colour given to the head coloured last.
  engine::Rgba MyHeadColor{1.0f, 1.0f, 1.0f, 1.0f};

  /// Collects the stand's rows, heads and bodies (renderers and seats), and gives each row its jump.
  void Init();
  /// Gives every head and body its colour, heads first, each in hierarchy order.
  void ApplyColors();

  const std::vector<engine::Ref<engine::MeshRenderer>>& HeadRenderers() const { return Heads; }
  const std::vector<engine::Ref<engine::MeshRenderer>>& BodyRenderers() const { return Bodies; }

 protected:
  void Awake() override;

 private:
  /// Some heads or bodies as collected: one renderer, or the `count` seats of a SpectatorSeats;
  /// `texel` is the first one's place on the sheet (negative: none), the others following along x.
  struct Part {
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Ref<SpectatorSeats> seats;
    int count = 1;
    engine::Vec2 texel{-1.0f};
  };
  /// Applies `color` through `block` to `renderer`, on the lit side, the band and the shade.
  static void Paint(engine::MeshRenderer& renderer, engine::MaterialPropertyBlock& block, engine::Rgba color);
  /// Writes the colour of the `i`-th of `part` into the sheet, when there is a sheet and the
  /// part's texel is on it.
  void Record(engine::Rgba color, const Part& part, int i) const;

  std::vector<engine::Ref<engine::MeshRenderer>> Heads;
  std::vector<engine::Ref<engine::MeshRenderer>> Bodies;
  // Every head and body to colour in order, with its texel on the sheet (x: its place in its row,
  // y: 2 row, + 1 for a head); negative for one in no row.
  std::vector<Part> headParts;
  std::vector<Part> bodyParts;
  engine::MaterialPropertyBlock headBlock;
  engine::MaterialPropertyBlock bodyBlock;
};
