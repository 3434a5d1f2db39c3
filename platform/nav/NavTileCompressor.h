#pragma once
// The tile cache's layer codec. Debian ships no FastLZ, so layers are stored as they are: a
// 48-cell layer is 7 kB, the 200 m horde level's whole bake 1.4 MB.

#include <DetourTileCacheBuilder.h>

namespace platform {

class NavTileCompressor : public dtTileCacheCompressor {
public:
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override;
};

}  // namespace platform
