#include "content/stadium/StandTemplate.h"

#include <algorithm>
#include <cmath>

#include "content/scene/SceneHelpers.h"
#include "content/stadium/StandShell.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/ShaderProperty.h"
#include "game/arena/EnvSpectators.h"
#include "game/arena/SpectatorSeats.h"

namespace content {

namespace {

constexpr float kBoardHeight = 1.0f;     // the boards along the stand's front
constexpr float kBoardDepth = 0.3f;
constexpr float kSeatStripHeight = 0.12f;  // the coloured seats on each step's top
constexpr float kSeatStripDepth = 0.8f;
constexpr float kBackWallDepth = 0.5f;
constexpr float kBackWallAboveTop = 2.2f;
constexpr float kMastGap = 1.2f;           // behind the back wall
constexpr float kLampSize[3] = {0.8f, 2.4f, 6.0f};
constexpr float kSpectatorGap = 0.02f;     // body above the step
constexpr float kHeadSink = 0.8f;          // of its radius, the head's centre above the body's top

/// A unit-box piece spanning x0..x1 by y0..y1, centred on z with `length`.
void AddBlock(engine::Scene& scene, const char* name, engine::Transform* parent, const StandLook& look,
              const std::shared_ptr<engine::Material>& material, float x0, float x1, float y0, float y1, float length) {
  engine::GameObject* piece = scene.CreateObject(name, parent);
  piece->transform().localPosition = {(x0 + x1) / 2.0f, (y0 + y1) / 2.0f, 0.0f};
  piece->transform().localScale = {x1 - x0, y1 - y0, length};
  auto* renderer = piece->AddComponent<engine::MeshRenderer>();
  renderer->mesh = look.block;
  renderer->material = material;
}

int SeatsInRow(const StandLook& look, float length, int row) {
  return static_cast<int>(std::floor(length / look.seatSpacing)) - row % 2;
}

engine::GameObject& AddMesh(engine::Scene& scene, const char* name, engine::Transform* parent,
                            std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                            engine::Vec3 position) {
  engine::GameObject* piece = scene.CreateObject(name, parent);
  piece->transform().localPosition = position;
  auto* renderer = piece->AddComponent<engine::MeshRenderer>();
  renderer->mesh = std::move(mesh);
  renderer->material = std::move(material);
  return *piece;
}

/// What every row of a template's stands shares: the crowd material (with the template's colour
/// sheet), the quads of its longest row, and that row's seats.
struct RowDrawing {
  std::shared_ptr<engine::Material> material;
  std::shared_ptr<engine::Mesh> quads;
  int meshSeats = 1;
};

/// The colour sheet of all the stands one template makes: each stand takes the next block of
/// rows, so that the rows of every stand draw in one go. A template that has made more stands
/// than the sheet holds starts again at the top (by then the stands of those blocks are gone: a
/// set replaces its stands when it places them again).
struct CrowdSheet {
  static constexpr int kStands = 64;  // far more than a set ever places at once
  std::shared_ptr<engine::Texture> texture;
  int nextStand = 0;
};

void AddRow(engine::Scene& scene, engine::Transform* stand, const StandLook& look, const RowDrawing& drawing, int row,
            int sheetRow, float frontX, float length) {
  // The row itself rests at height 0, which is where the crowd's jump curves start and end; its
  // step's height is carried by the spectators under it.
  engine::GameObject* rowObject = scene.CreateObject(EnvSpectators::kRowName, stand);
  rowObject->transform().localPosition = {frontX + look.rowDepth * (static_cast<float>(row) + 0.5f), 0.0f, 0.0f};
  const float stepTop = look.rowRise * static_cast<float>(row + 1);
  const float bodyY = stepTop + kSeatStripHeight + kSpectatorGap + look.bodyHeight / 2.0f;
  // Every other row has one seat fewer, centred the same, so it sits half a seat along and the
  // heads behind show between those in front. The spectators are data the row's one renderer
  // draws: its seats, coloured by the stand's EnvSpectators into the sheet.
  const int seats = SeatsInRow(look, length, row);
  engine::GameObject& drawn = AddMesh(scene, "CrowdRow", &rowObject->transform(), drawing.quads, drawing.material,
                                      {0.0f, bodyY, 0.0f});
  drawn.GetComponent<engine::MeshRenderer>()->shaderParams =
      CrowdRowParams(look.figure, sheetRow, std::min(seats, drawing.meshSeats), drawing.meshSeats);
  auto* spectators = drawn.AddComponent<SpectatorSeats>();
  spectators->count = std::max(seats, 0);
  spectators->firstBody = {0.0f, 0.0f, CrowdRowFirstSeatZ(look.figure, seats)};
  spectators->step = {0.0f, 0.0f, look.seatSpacing};
  spectators->headAbove = {0.0f, look.figure.headAbove, 0.0f};
}

}  // namespace

StandLook ReadStandLook(const Tuning& stadium) {
  const Tuning stand = stadium.Child("stand");
  const Tuning people = stadium.Child("spectators");
  StandLook look;
  look.rows = stand.Int("rows", 1, 12);
  look.rowDepth = stand.Float("rowDepth", 0.5f, 5.0f);
  look.rowRise = stand.Float("rowRise", 0.1, 5.0);
  look.seatSpacing = people.Float("seatSpacing", 0.4, 10.0);
  look.bodyHeight = people.Float("bodyHeight", 0.2, 3.0);
  look.headRadius = people.Float("headRadius", 0.05, 1.0);
  const float bodyRadius = people.Float("bodyRadius", 0.05, 1.0);

  look.block = engine::MakeBoxMesh(engine::Vec3(1.0f));
  look.figure = CrowdFigure{look.seatSpacing, bodyRadius, look.bodyHeight, look.headRadius,
                            look.bodyHeight / 2.0f + look.headRadius * kHeadSink, EnvSpectators::kShadeOfColor};
  look.crowd = MakeCrowdRowMaterial(look.figure);
  look.mast = engine::MakeCylinderMesh(0.35f, 1.0f, 6);
  look.concrete = ToonMaterial("StandConcrete", stand.Color("concrete"));
  look.seats = ToonMaterial("StandSeats", stand.Color("seats"));
  look.boards = ToonMaterial("StandBoards", stand.Color("boards"));
  look.steel = ToonMaterial("MastSteel", stand.Color("mast"));
  look.lamps = engine::Material::Unlit("Floodlights", stand.Color("lamps"));

  const nlohmann::json& skins = people.Raw("skinColors");
  const auto isColour = [](const nlohmann::json& colour) {
    return colour.is_array() && (colour.size() == 3 || colour.size() == 4) &&
           std::all_of(colour.begin(), colour.end(), [](const nlohmann::json& channel) {
             return channel.is_number() && channel.get<double>() >= 0.0 && channel.get<double>() <= 1.0;
           });
  };
  if (!skins.is_array() || skins.empty() || !std::all_of(skins.begin(), skins.end(), isColour)) {
    throw TuningError(stadium.FileName() +
                      ": key \"stadium.spectators.skinColors\" must be a list of at least 1 colour [r, g, b(, a)], each 0 to 1");
  }
  for (const nlohmann::json& skin : skins) {
    look.skinColors.push_back({skin[0].get<float>(), skin[1].get<float>(), skin[2].get<float>(),
                               skin.size() == 4 ? skin[3].get<float>() : 1.0f});
  }
  look.bodyColors = people.Gradient("bodyColors");
  return look;
}

engine::ObjectTemplate MakeStandTemplate(std::string name, const StandLook& look, StandShape shape) {
  engine::ObjectTemplate stand;
  stand.name = name;
  // The longest row's quads serve every row of this template's stands.
  const int mostSeats = std::max(SeatsInRow(look, shape.length, 0), 1);
  auto sheet = std::make_shared<CrowdSheet>();
  sheet->texture = std::make_shared<engine::Texture>(mostSeats, 2 * look.rows * CrowdSheet::kStands);
  sheet->texture->smooth = false;
  sheet->texture->repeat = false;
  RowDrawing drawing{std::make_shared<engine::Material>(*look.crowd), MakeCrowdRowMesh(look.figure, mostSeats), mostSeats};
  drawing.material->SetTexture(engine::ShaderProperty::kMainTex, sheet->texture);
  StandShellShape body;
  body.rows = look.rows;
  body.rowDepth = look.rowDepth;
  body.rowRise = look.rowRise;
  body.length = shape.length;
  body.frontX = shape.frontX;
  body.baseDrop = shape.baseDrop;
  body.boardHeight = kBoardHeight;
  body.boardDepth = kBoardDepth;
  body.seatStripHeight = kSeatStripHeight;
  body.seatStripDepth = kSeatStripDepth;
  body.backWallDepth = kBackWallDepth;
  body.backWallAboveTop = kBackWallAboveTop;
  const StandShell shell = MakeStandShell(body);
  stand.build = [look, shape, name, drawing, sheet, shell](engine::Scene& scene,
                                                            engine::Transform* parent) -> engine::GameObject& {
    engine::GameObject* root = scene.CreateObject(name, parent);
    // This stand's block of rows on the sheet, filled by its EnvSpectators.
    const int firstSheetRow = look.rows * (sheet->nextStand++ % CrowdSheet::kStands);
    engine::Transform* at = &root->transform();
    const float length = shape.length;
    const float front = shape.frontX;
    const float back = front + look.rowDepth * static_cast<float>(look.rows);

    // The steps, the back wall, the seats and the boards: one mesh each, shared by every stand of
    // this template (so each draws as one instanced call for all of them).
    AddMesh(scene, "Boards", at, shell.boards, look.boards, engine::Vec3(0.0f));
    AddMesh(scene, "Steps", at, shell.concrete, look.concrete, engine::Vec3(0.0f));
    AddMesh(scene, "Seats", at, shell.seats, look.seats, engine::Vec3(0.0f));
    for (int row = 0; row < look.rows; ++row) AddRow(scene, at, look, drawing, row, firstSheetRow + row, front, length);

    if (shape.mast) {
      const float mastX = back + kBackWallDepth + kMastGap;
      // A unit-high pole stretched from the stand's foot to the lamps.
      AddMesh(scene, "FloodlightMast", at, look.mast, look.steel, {mastX, (shape.mastHeight - shape.baseDrop) / 2.0f, 0.0f})
          .transform()
          .localScale = {1.0f, shape.mastHeight + shape.baseDrop, 1.0f};
      AddBlock(scene, "Floodlights", at, look, look.lamps, mastX - kLampSize[0], mastX,
               shape.mastHeight - kLampSize[1], shape.mastHeight, kLampSize[2]);
    }

    auto* spectators = root->AddComponent<EnvSpectators>();
    spectators->SkinColors = look.skinColors;
    spectators->BodyColors = look.bodyColors;
    spectators->ColorSheet = sheet->texture;
    spectators->ColorSheetFirstRow = firstSheetRow;
    return *root;
  };
  return stand;
}

}  // namespace content
