// The built-in named-constant list, built once for a whole test program.
#pragma once

#include "checker/bitvector_list.h"

namespace zq {

inline const BitvectorList &Built_in_constants()
{
    static const BitvectorList list = [] {
        BitvectorList built;
        Load_default_bitvectors(built);
        return built;
    }();
    return list;
}

}  // namespace zq
