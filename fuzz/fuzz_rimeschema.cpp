#include "fuzzutil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *, size_t)
{
    return 0;
}
