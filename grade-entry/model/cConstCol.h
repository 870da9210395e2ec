#pragma once
// Change states of the records of the grade model. Every record is loaded
// as NoModificado; a save rewrites every loaded record whatever its state.

#include <cstdint>

namespace brumel {

struct cConstCol {
    static constexpr uint8_t NoModificado = 0;
    static constexpr uint8_t NUEVO = 1;
    static constexpr uint8_t Modificado = 2;
    static constexpr uint8_t Eliminado = 3;
};

} // namespace brumel
