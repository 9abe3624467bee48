// Writes a synthetic firmware image for the simulated DSP:
//   dspimage <file> [channels]
#include <cstdio>
#include <cstdlib>

#include "simdsp/Firmware.h"

// Builds the whole image in memory before opening the file; exits with 2 for bad arguments, 1 for
// a failed open, write or close.
int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: dspimage <file> [channels]\n");
        return 2;
    }
    int channels = argc > 2 ? std::atoi(argv[2]) : 4;
    // Non-numeric text becomes 0 in atoi and is refused here.
    if (channels < 1 || channels > 9) {
        std::fprintf(stderr, "dspimage: channels must be 1 to 9\n");
        return 2;
    }
    auto img = simdsp::firmware::MakeImage((uint16_t)channels);
    FILE *f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(img.data(), 1, img.size(), f) != img.size()) {
        std::perror(argv[1]);
        if (f)
            std::fclose(f);
        return 1;
    }
    // Closing flushes buffered bytes, so a write error may surface only now.
    return std::fclose(f) == 0 ? 0 : 1;
}
