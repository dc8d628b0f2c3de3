# physics_bench's full world in Godot 3's scene tree on its Bullet physics, stepped at 50 Hz
# without real-time sync, on the same layer plan:
# - a ground box 60 x 1 x 300 at (0, -0.5, 60) and 70 static tiles 8 x 0.1 x 2 at z = 60 + 2 i;
# - 25 chasers, each a kinematic capsule (r 0.4, 1.8 tall) with a sight sphere of radius 12 that
#   sees only the ragdoll layer, walking a circle of 2 around its home at 1 rad/s;
# - 2 humanoid ragdolls: their bodies (poses, capsules, masses, friction) and joints (cone-twists
#   and hinges, frames and limits) read from PEER_WORLD, which physics_bench writes from its own
#   world as built; thrown again every cycle from that pose (poses reset, the cycle's velocity
#   set, turned through eight directions as physics_bench turns them);
# - one downward ray per ragdoll body per step against the tile layer only.
# First times EMPTY frames with nothing in the world (the main loop's own cost), then builds the
# world, lets it land for LANDING frames and times COUNT frames. Prints the mean cost of a frame
# less that of an empty one: the script's work and the physics step, as physics_bench times ours.
extends SceneTree

const L_RAGDOLL = 1
const L_SIGHT = 2
const L_TILES = 4
const L_GROUND = 8
const L_CHASER = 16
const SIGHT = 12.0
const EMPTY = 300
const LANDING = 60
var COUNT = 1000

var chasers = []
var homes = []
var bodies = []
var rests = []
var throw_cycle = 100
var throw_velocity = Vector3(0, 5, 1)
var throw_directions = 8
var throw_turn = 0.08
var ground_friction = 0.5
var tile_friction = 0.5
var space
var frames = 0
var steps = 0
var t0 = 0
var empty_us = 0.0

func numbers(words, from, count):
	var out = []
	for i in range(count):
		out.append(float(words[from + i]))
	return out

func pose(n):
	return Transform(Basis(Quat(n[3], n[4], n[5], n[6])), Vector3(n[0], n[1], n[2]))

func material(friction):
	var m = PhysicsMaterial.new()
	m.friction = friction
	return m

func read_world(path):
	var f = File.new()
	if f.open(path, File.READ) != OK:
		push_error("no world file at " + path)
		quit()
		return []
	var lines = []
	while not f.eof_reached():
		var line = f.get_line().strip_edges()
		if line != "":
			lines.append(line.split(" "))
	f.close()
	return lines

func upright_capsule(body, radius, total_height, centre):
	var cs = CollisionShape.new()
	var s = CapsuleShape.new()
	s.radius = radius
	s.height = max(total_height - 2.0 * radius, 0.01)
	cs.shape = s
	cs.rotation_degrees = Vector3(90, 0, 0)  # Godot 3 capsules lie along z
	cs.translation = centre
	body.add_child(cs)

func static_box(root, extents, at, layer, friction):
	var body = StaticBody.new()
	var cs = CollisionShape.new()
	var box = BoxShape.new()
	box.extents = extents
	cs.shape = box
	body.add_child(cs)
	body.translation = at
	body.collision_layer = layer
	body.collision_mask = 0
	body.physics_material_override = material(friction)
	root.add_child(body)

func add_joint(root, words):
	var a = bodies[int(words[1])]
	var b = bodies[int(words[2])]
	var frame = pose(numbers(words, 3, 7))
	var j
	if words[0] == "cone":
		j = ConeTwistJoint.new()
		# One swing span in Godot 3's cone-twist: the two of the world, averaged.
		var swing = 0.5 * (float(words[10]) + float(words[11]))
		j.set_param(ConeTwistJoint.PARAM_SWING_SPAN, rad2deg(swing))
		j.set_param(ConeTwistJoint.PARAM_TWIST_SPAN, rad2deg(float(words[12])))
		j.set_param(ConeTwistJoint.PARAM_SOFTNESS, 1.0)  # Bullet's own default, as ours
	else:
		j = HingeJoint.new()
		j.set_flag(HingeJoint.FLAG_USE_LIMIT, true)
		j.set_param(HingeJoint.PARAM_LIMIT_LOWER, rad2deg(float(words[10])))
		j.set_param(HingeJoint.PARAM_LIMIT_UPPER, rad2deg(float(words[11])))
	root.add_child(j)
	j.transform = frame
	j.set_node_a(a.get_path())
	j.set_node_b(b.get_path())
	j.set_exclude_nodes_from_collision(true)

func build():
	var root = Spatial.new()
	get_root().add_child(root)
	var lines = read_world(OS.get_environment("PEER_WORLD"))
	var body = null
	for words in lines:
		match words[0]:
			"throw":
				throw_cycle = int(words[1])
				throw_velocity = Vector3(float(words[2]), float(words[3]), float(words[4]))
				throw_directions = int(words[5])
				throw_turn = float(words[6])
			"statics":
				ground_friction = float(words[1])
				tile_friction = float(words[2])
			"chaser":
				homes.append(Vector3(float(words[1]), float(words[2]), float(words[3])))
			"body":
				var n = numbers(words, 1, 9)
				body = RigidBody.new()
				body.mass = n[7]
				body.physics_material_override = material(n[8])
				body.linear_damp = 0.0
				body.angular_damp = 0.0
				body.collision_layer = L_RAGDOLL
				body.collision_mask = L_GROUND | L_TILES | L_CHASER
				body.transform = pose(n)
				root.add_child(body)
				bodies.append(body)
				rests.append(body.transform)
			"capsule":
				var c = numbers(words, 1, 9)
				var cs = CollisionShape.new()
				var s = CapsuleShape.new()
				s.radius = c[0]
				s.height = c[1]
				cs.shape = s
				cs.transform = pose([c[2], c[3], c[4], c[5], c[6], c[7], c[8]])
				body.add_child(cs)
			"cone", "hinge":
				add_joint(root, words)
	static_box(root, Vector3(30, 0.5, 150), Vector3(0, -0.5, 60), L_GROUND, ground_friction)
	for n in range(70):
		static_box(root, Vector3(4, 0.05, 1), Vector3(0, 0.05, 60 + 2.0 * n), L_TILES, tile_friction)
	for home in homes:
		var k = KinematicBody.new()
		upright_capsule(k, 0.4, 1.8, Vector3(0, 0.9, 0))
		k.collision_layer = L_CHASER
		k.collision_mask = L_RAGDOLL
		var area = Area.new()
		var as_ = CollisionShape.new()
		var sp = SphereShape.new()
		sp.radius = SIGHT
		as_.shape = sp
		area.add_child(as_)
		area.monitorable = false
		area.collision_layer = L_SIGHT
		area.collision_mask = L_RAGDOLL
		k.add_child(area)
		k.translation = home
		root.add_child(k)
		chasers.append(k)

func _init():
	var c = OS.get_environment("PEER_STEPS")
	if c != "":
		COUNT = int(c)

func throw():
	var cycle = steps / throw_cycle
	var turn = throw_turn * (float(cycle % throw_directions) - 0.5 * (throw_directions - 1))
	var v = throw_velocity.rotated(Vector3.UP, turn)
	for i in range(bodies.size()):
		bodies[i].transform = rests[i]
		bodies[i].linear_velocity = v
		bodies[i].angular_velocity = Vector3()
		bodies[i].sleeping = false

func _iteration(delta):
	frames += 1
	if frames == 50:
		t0 = OS.get_ticks_usec()
	if frames == EMPTY:
		empty_us = float(OS.get_ticks_usec() - t0) / (EMPTY - 50)
		build()
	if frames <= EMPTY:
		return false
	steps += 1
	for i in range(chasers.size()):
		var a = 0.02 * steps + 0.7 * i
		chasers[i].translation = homes[i] + Vector3(2 * cos(a), 0, 2 * sin(a))
	if steps % throw_cycle == 0:
		throw()
	if space == null:
		space = get_root().get_world().direct_space_state
	for b in bodies:
		var p = b.global_transform.origin
		space.intersect_ray(p + Vector3(0, 10, 0), p + Vector3(0, -990, 0), [], L_TILES)
	if steps == LANDING:
		t0 = OS.get_ticks_usec()
	if steps == LANDING + COUNT:
		var us = float(OS.get_ticks_usec() - t0) / COUNT
		print("godot3 physics frame: %.1f us" % (us - empty_us))
		print("godot3 empty frame: %.1f us" % empty_us)
		var low = 1e9
		var high = -1e9
		for b in bodies:
			low = min(low, b.global_transform.origin.y)
			high = max(high, b.global_transform.origin.y)
		print("godot3 ragdoll bodies between y = %.2f and %.2f" % [low, high])
		quit()
	return false
