#include "platform/scene/TextFile.h"

#include <fstream>
#include <iterator>

namespace platform {

bool readTextFile(const std::string& path, std::string& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace platform
