/*
 * Builds the one engine that the fuzz targets share, together with the private folder it keeps its
 * data in. A single holder, made on the first call that needs either, owns both, so asking for the
 * data folder alone starts the engine too. The folder helpers go through that holder, while the
 * content override and the plain file helpers stand apart from it.
 */
#include "tests/fuzz/support/FuzzEngine.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace fuzz {

namespace {

// Under $TMPDIR when set (the scripts point it at a folder they remove), else in memory when the machine
// has /dev/shm: the save targets write and sync a few files per input.
std::filesystem::path tempRoot() {
    std::error_code ec;
    if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", ec) &&
        ::access("/dev/shm", W_OK) == 0) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

std::filesystem::path makeDataDir() {
    // The process id keeps runs side by side apart: process 4321 gets island-fuzz-4321.
    std::filesystem::path dir = tempRoot() / ("island-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

struct Holder {
    // Declared before the engine because members are initialised in order and the constructor body
    // passes this path on.
    std::filesystem::path data = makeDataDir();
    std::unique_ptr<eng::Engine> engine;

    Holder() {
        eng::Log::setQuiet(true);
        eng::Engine::resetSingletons();
        eng::Engine::Options options;
        options.contentDir = eng::Resources::contentRoot();
        options.dataDir = data;
        options.randomSeed = 12345;
        options.deviceId = "0123456789abcdef0123456789abcdef";
        engine = std::make_unique<eng::Engine>(options);
    }
    ~Holder() {
        // The engine goes first, while the folder it was given still exists; a failed removal is
        // ignored.
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

Holder& holder() {
    static Holder h;
    return h;
}

}  // namespace

eng::Engine& engine() {
    return *holder().engine;
}

const std::filesystem::path& dataDir() {
    return holder().data;
}

std::filesystem::path scratchFolder(std::string_view name, std::string_view sub) {
    eng::Log::setQuiet(true);
    const std::filesystem::path folder = dataDir() / name;
    std::filesystem::create_directories(folder / sub);
    return folder;
}

std::filesystem::path emptyFolder(std::string_view name) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir() / name, ec);
    return scratchFolder(name);
}

// The old root is saved before the body replaces it, so nested objects must end in reverse order.
OwnContent::OwnContent(const std::filesystem::path& root) : before_(eng::Resources::contentRoot()) {
    eng::Resources::setContentRoot(root);
}

OwnContent::~OwnContent() {
    eng::Resources::setContentRoot(before_);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
