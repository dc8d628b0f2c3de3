/*
 * Works out world poses on demand from the local fields. World reads go through World(), which
 * climbs to the root and then refreshes each outdated cache on the way back down. World setters
 * convert through the parent and write only local values, so the next read notices the change by
 * itself. Hierarchy edits use the scene's ObjectStore for the sibling lists, while SetParent
 * changes parent_ itself.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Compares raw bytes, so T must have no padding. 0.0 and -0.0 count as different, which costs no
// more than a recompute.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Versions carry a change downwards: when a moved parent goes from version 3 to 4, a child that
// stored parentVersion 3 no longer matches, recomputes and bumps its own version, which its
// children notice in turn. Even an unchanged read walks the whole chain.
const Transform::WorldCache& Transform::World() const {
  const WorldCache* parentWorld = parent_ ? &parent_->World() : nullptr;
  // 0 can stand for "no parent" because a cache returned by World() has been computed at least
  // once, so its version is 1 or more.
  const std::uint64_t parentVersion = parentWorld ? parentWorld->version : 0;
  WorldCache& c = world_;
  // Bitwise: the same bits give the same matrix, and a NaN written in is never "unchanged".
  if (c.valid && c.parent == parent_ && c.parentVersion == parentVersion && SameBits(c.localPosition, localPosition) &&
      SameBits(c.localRotation, localRotation) && SameBits(c.localScale, localScale)) {
    return c;
  }
  c.localPosition = localPosition;
  c.localRotation = localRotation;
  c.localScale = localScale;
  c.parent = parent_;
  c.parentVersion = parentVersion;
  // The same formulas, in the same order, as reading each value up the chain would use.
  const Mat4 local = LocalMatrix();
  if (parentWorld) {
    c.localToWorld = parentWorld->localToWorld * local;
    // The full parent matrix applies: under an unrotated parent at (10, 0, 0) with scale 2, local
    // (1, 0, 0) lands at (12, 0, 0).
    c.position = Vec3(parentWorld->localToWorld * Vec4(localPosition, 1.0f));
    c.rotation = glm::normalize(parentWorld->rotation * localRotation);
    c.lossyScale = parentWorld->lossyScale * localScale;
  } else {
    c.localToWorld = local;
    c.position = localPosition;
    c.rotation = localRotation;
    c.lossyScale = localScale;
  }
  ++c.version;
  c.valid = true;
  return c;
}

int Transform::Depth() const {
  int depth = 0;
  for (const Transform* t = parent_; t; t = t->parent_) ++depth;
  return depth;
}

std::uint64_t Transform::WorldVersion() const { return World().version; }

Vec3 Transform::Position() const { return World().position; }

void Transform::SetPosition(Vec3 worldPosition) {
  // The reverse of the step in World(): with that same parent, world x 12 becomes local (12 - 10)
  // / 2 = 1.
  localPosition = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

Quat Transform::Rotation() const { return World().rotation; }

void Transform::SetRotation(Quat worldRotation) {
  // World rotation is parent * local, so the parent's inverse must multiply from the left;
  // quaternion products depend on order.
  localRotation = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * worldRotation)
                          : glm::normalize(worldRotation);
}

Vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(Vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
Vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation); }
void Transform::SetLocalEulerAngles(Vec3 degrees) { localRotation = EulerToQuat(degrees); }

Vec3 Transform::LossyScale() const { return World().lossyScale; }

Vec3 Transform::Forward() const { return engine::Forward(Rotation()); }
Vec3 Transform::Right() const { return engine::Right(Rotation()); }
Vec3 Transform::Up() const { return engine::Up(Rotation()); }

void Transform::SetForward(Vec3 worldForward, Vec3 worldUp) {
  // Facing "nowhere" (a zero direction) keeps the current rotation rather than snapping to none.
  if (glm::dot(worldForward, worldForward) < 1e-12f) return;
  SetRotation(LookRotation(worldForward, worldUp));
}

// SetForward tests the squared length against 1e-12, so a target closer than about a millionth of
// a unit leaves the rotation alone.
void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) { SetForward(worldPoint - Position(), worldUp); }

Mat4 Transform::LocalMatrix() const {
  // Points are scaled first, then rotated, then moved: with scale 2, no rotation and position (5,
  // 0, 0), point (1, 0, 0) becomes (7, 0, 0).
  Mat4 m = glm::translate(Mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

Mat4 Transform::LocalToWorldMatrix() const { return World().localToWorld; }

Mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vec3 Transform::TransformPoint(Vec3 localPoint) const {
  return Vec3(LocalToWorldMatrix() * Vec4(localPoint, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
  return Vec3(WorldToLocalMatrix() * Vec4(worldPoint, 1.0f));
}

// Uses the rotation alone, so position and scale have no effect, unlike in TransformPoint.
Vec3 Transform::TransformDirection(Vec3 localDirection) const { return Rotate(Rotation(), localDirection); }

Vec3 Transform::InverseTransformDirection(Vec3 worldDirection) const {
  return Rotate(glm::inverse(Rotation()), worldDirection);
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose is read while the old parent is still in place; after the switch it would
  // follow the new one.
  const Vec3 worldPosition = Position();
  const Quat worldRotation = Rotation();
  const Vec3 worldScale = LossyScale();
  ObjectStore& store = owner_.scene().Objects();
  // parent_ changes between the two store calls, so detaching sees the old parent and attaching
  // the new one.
  store.DetachFromParent(*this);
  parent_ = newParent;
  world_.valid = false;  // the parent it was computed from may be gone, its address reused
  store.AttachToParent(*this);
  if (keepWorldPose) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3(1.0f);
    // World scale 6 under parent scale 2 gives local 3. An axis where the parent's scale is 0 gets
    // 0 instead of a division by zero, and its world scale then reads 0.
    for (int i = 0; i < 3; ++i) localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
  }
  store.RefreshSubtree(owner_);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>& siblings = owner_.scene().Objects().SiblingsOf(*this);
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

// The index counts positions after this transform is taken out: in [A, B, C], moving A to 2 leaves
// [B, C] and then gives [B, C, A]. Larger values also put it last, negative ones first.
void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>& siblings = owner_.scene().Objects().SiblingsOf(*this);
  auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return;
  siblings.erase(it);
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->owner_.name != head) continue;
    if (slash == std::string_view::npos) return child;
    // Siblings may share a name, so a dead end moves on to the next match: for "a/b" with two
    // children "a", the second is searched if the first has no "b".
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  // Starting at this transform lets SetParent's cycle test also refuse a transform as its own
  // parent.
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace engine
