#pragma once

// The saved item entry of loot bags and chests. Its members arrive with the save records.
class SavePlayerItems {};
