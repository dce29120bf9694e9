// A library named like a converter that exports none of the conversion entry points.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t InitConverter32(void *, const char *)
{
    return 0;
}
