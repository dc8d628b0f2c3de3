#pragma once
// The physics tests' fixture: a scene stepped one physics step per frame, builders for the
// usual bodies, and a component that writes down every contact hook it receives.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Raycast.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/ReferenceSkeleton.h"
#include "support/SceneFixture.h"

namespace physics_test {

/// Writes "enter:<other>", "stay:<other>", "exit:<other>" and "hit:<other>" for the contact hooks
/// its object receives, and keeps the collisions.
class ContactLog final : public engine::Component {
 public:
  struct Hit {
    std::string other;
    std::vector<engine::ContactPoint> contacts;
    bool otherHasBody = false;
    engine::Vec3 relativeVelocity{0.0f};
  };
  std::vector<std::string> events;
  std::vector<Hit> hits;

  int Count(std::string_view what) const {
    int n = 0;
    for (const std::string& e : events) n += e == what ? 1 : 0;
    return n;
  }

 protected:
  void OnTriggerEnter(engine::Collider& other) override { events.push_back("enter:" + other.gameObject().name); }
  void OnTriggerStay(engine::Collider& other) override { events.push_back("stay:" + other.gameObject().name); }
  void OnTriggerExit(engine::Collider& other) override { events.push_back("exit:" + other.gameObject().name); }
  void OnCollisionEnter(const engine::Collision& c) override {
    events.push_back("hit:" + c.gameObject->name);
    hits.push_back({c.gameObject->name, c.contacts, c.rigidbody != nullptr, c.relativeVelocity});
  }
};

class PhysicsTest : public testing_support::SceneFixture {
 protected:
  engine::PhysicsWorld& world() { return scene().GetSystem<engine::PhysicsWorld>(); }

  /// Runs `steps` frames of exactly one physics step each.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) driver.StepFrame(engine::Clock::kFixedDeltaSeconds);
  }

  engine::GameObject* Object(std::string name, engine::Vec3 position, engine::Transform* parent = nullptr) {
    engine::GameObject* object = scene().CreateObject(std::move(name), parent);
    object->transform().SetPosition(position);
    return object;
  }

  /// A static box, 40 x 1 x 40 unless told, whose top face lies at `top`.
  engine::BoxCollider* Floor(float top = 0.0f, engine::Vec3 size = {40.0f, 1.0f, 40.0f}) {
    auto* box = Object("Floor", {0.0f, top - size.y * 0.5f, 0.0f})->AddComponent<engine::BoxCollider>();
    box->size = size;
    return box;
  }

  /// A ball of `radius` with a body of 1 kg.
  engine::Rigidbody* Ball(std::string name, engine::Vec3 position, float radius = 0.5f, bool kinematic = false) {
    engine::GameObject* object = Object(std::move(name), position);
    object->AddComponent<engine::SphereCollider>()->radius = radius;
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetKinematic(kinematic);
    return body;
  }

  /// A standing humanoid skeleton of about 1.8 units, `size` times that, facing +z at `feet`.
  engine::HumanoidBones Skeleton(engine::Vec3 feet, float size = 1.0f) {
    return testing_support::BuildReferenceSkeleton(scene(), Object("Ragdoll", feet)->transform(), size);
  }

  /// Game gravity off, for tests about velocities alone.
  engine::Rigidbody* Floating(std::string name, engine::Vec3 position, float radius = 0.5f) {
    engine::Rigidbody* body = Ball(std::move(name), position, radius);
    body->SetUseGravity(false);
    return body;
  }
};

}  // namespace physics_test
