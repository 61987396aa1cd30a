#pragma once

enum class UniqueObjectType { Unique = 0, Animal = 1 };
