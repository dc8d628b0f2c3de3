// Stands in for the renderer's header in this small tree; only its place matters.
#pragma once
