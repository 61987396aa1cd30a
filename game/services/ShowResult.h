#pragma once

// How a shown ad ended.
enum class ShowResult { Finished = 0, Skipped = 1, Failed = 2 };
