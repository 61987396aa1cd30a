// Prints a PNG's size and the colour of its top-left pixel ("1280x720 15,18,23"), for the window tests.
#include <stb/stb_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: png_probe FILE\n");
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
    std::printf("%dx%d %d,%d,%d\n", w, h, pixels[0], pixels[1], pixels[2]);
    stbi_image_free(pixels);
    return 0;
}
