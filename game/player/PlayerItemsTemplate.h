#pragma once

// One inventory stack. Its fields arrive with the inventory.
class PlayerItemsTemplate {};
