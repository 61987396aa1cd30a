// Prints a PNG's size and the colour of its top-left pixel ("1280x720 15,18,23"), for the window tests,
// then the colour at each further point given as fractions of the width and height from the top left
// ("0.5,0.5" is the middle).
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>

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
        if (std::sscanf(argv[i], "%lf,%lf", &fx, &fy) != 2 || fx < 0 || fx > 1 || fy < 0 || fy > 1) {
            std::fprintf(stderr, "\npng_probe: a point is two fractions from 0 to 1, not \"%s\"\n", argv[i]);
            stbi_image_free(pixels);
            return 2;
        }
        const int x = std::min(w - 1, static_cast<int>(fx * w));
        const int y = std::min(h - 1, static_cast<int>(fy * h));
        const unsigned char* p = pixels + (static_cast<long>(y) * w + x) * 3;
        std::printf(" %d,%d,%d", p[0], p[1], p[2]);
    }
    std::printf("\n");
    stbi_image_free(pixels);
    return 0;
}
