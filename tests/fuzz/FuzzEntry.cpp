// The libFuzzer entry of one target; the build names it with ZEL_FUZZ_TARGET.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return zel::fuzz::ZEL_FUZZ_TARGET(data, size);
}
