#!/usr/bin/env bash
# The peer figure for physics_bench's full world: the same world (read from PEER_WORLD, which
# physics_bench writes) in Godot 3's scene tree on its Bullet physics. Prints the median of five
# runs of the cost of one physics frame less the cost of an empty one, in microseconds.
set -eu
cd "$(dirname "$0")"
command -v godot3-server >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y godot3-server >/dev/null 2>&1
: "${PEER_WORLD:?PEER_WORLD must name the world file physics_bench writes}"
export PEER_WORLD
for i in 1 2 3 4 5; do godot3-server --path . -s bench.gd --fixed-fps 50 2>/dev/null | sed -n 's/godot3 physics frame: \([0-9.-]*\) us/\1/p'; done | sort -n | sed -n 3p
