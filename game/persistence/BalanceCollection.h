#pragma once

namespace Veldrin::Save {

// Kept from an older wallet format; it has no members and nothing uses it.
class BalanceCollection {};

}  // namespace Veldrin::Save
