// Prints a PNG's size and the colour of its top-left pixel ("1280x720 15,18,23"), for the window tests,
// then the colour at each further point given as fractions of the width and height from the top left
// ("0.5,0.5" is the middle). A point given as "FX,FY,R" prints instead the pixel within R pixels either
// side of it that differs most from the top-left one: where a text's ink is, not where it is not.
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: png_probe FILE [FX,FY ...]\n");
        return 2;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &w, &h, &channels, 3);
    if (!pixels) {
        std::fprintf(stderr, "png_probe: %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    std::printf("%dx%d %d,%d,%d", w, h, pixels[0], pixels[1], pixels[2]);
    for (int i = 2; i < argc; ++i) {
        double fx = 0;
        double fy = 0;
        int box = 0;
        const int read = std::sscanf(argv[i], "%lf,%lf,%d", &fx, &fy, &box);
        if (read < 2 || fx < 0 || fx > 1 || fy < 0 || fy > 1 || box < 0 || box > 100) {
            std::fprintf(stderr,
                         "\npng_probe: a point is two fractions from 0 to 1 and an optional box of 0 to 100 "
                         "pixels, not \"%s\"\n",
                         argv[i]);
            stbi_image_free(pixels);
            return 2;
        }
        const int cx = std::min(w - 1, static_cast<int>(fx * w));
        const int cy = std::min(h - 1, static_cast<int>(fy * h));
        const unsigned char* best = pixels + (static_cast<long>(cy) * w + cx) * 3;
        int most = -1;
        for (int y = std::max(0, cy - box); y <= std::min(h - 1, cy + box); ++y) {
            for (int x = std::max(0, cx - box); x <= std::min(w - 1, cx + box); ++x) {
                const unsigned char* p = pixels + (static_cast<long>(y) * w + x) * 3;
                const int away =
                    std::abs(p[0] - pixels[0]) + std::abs(p[1] - pixels[1]) + std::abs(p[2] - pixels[2]);
                if (away > most) {
                    most = away;
                    best = p;
                }
            }
        }
        std::printf(" %d,%d,%d", best[0], best[1], best[2]);
    }
    std::printf("\n");
    stbi_image_free(pixels);
    return 0;
}
