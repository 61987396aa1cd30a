// The `--script` step file read whole before a scripted playthrough starts. What must hold: a bad file
// is refused with its name and the line at fault; a file that reads gives steps in line order whose
// waits are within their bounds and whose numbers are finite, so that the runner never meets a step it
// has to second-guess.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/StepFile.h"
#include "tests/fuzz/support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::engine(), true);
    (void)ready;
    const std::string source = "fuzz.steps";
    std::string error;
    const std::optional<StepFile> file = StepFile::parse(fuzz::text(data, size), source, error);
    if (!file) {
        if (!error.starts_with(source + ":")) {
            std::fprintf(stderr, "a refused step file does not say where: %s\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    int lastLine = 0;
    for (const ScriptedStep& step : file->steps()) {
        if (step.line <= lastLine) {
            fuzz::fail("steps are not in line order");
        }
        lastLine = step.line;
        if (!std::isfinite(step.number)) {
            fuzz::fail("a step with a number that is not finite");
        }
        for (double n : step.numbers) {
            if (!std::isfinite(n)) {
                fuzz::fail("a step with a number that is not finite");
            }
        }
        if (step.kind == ScriptedStepKind::WaitFrames &&
            (step.number < 1 || step.number > 30'000'000 || step.number != std::floor(step.number))) {
            fuzz::fail("a frame wait outside 1 to 30000000 whole frames");
        }
        if (step.kind == ScriptedStepKind::WaitSeconds && (!(step.number > 0) || step.number > 1e6)) {
            fuzz::fail("a wait outside (0, 1000000] seconds");
        }
    }
    return 0;
}
