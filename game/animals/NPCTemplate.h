#pragma once

// A creature definition. Its fields arrive with the design data.
class NPCTemplate {};
